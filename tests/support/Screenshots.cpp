/*
 * Renders a widget into a PNG file, creating the target folder on the way. A missing widget, form
 * or folder setting ends the work early with false or an empty path.
 */
#include "support/Screenshots.h"
#include "support/Drivers.h"
#include "platform/ui/Form.h"
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testing_support {

bool SaveWidgetPicture(QWidget* widget, const QString& path)
{
    if (!widget)
        return false;
    widget->ensurePolished();
    const QPixmap picture = widget->grab();
    // Saving a pixmap creates no folders, so the folder has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return picture.save(path, "PNG");
}

QString SaveScreenshot(ui::Form* form, const QString& name)
{
    const QString folder = qEnvironmentVariable("FILARION_SHOTS");
    if (folder.isEmpty() || !form)
        return QString();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return SaveWidgetPicture(KitAccess::Window(*form), path) ? path : QString();
}

} // namespace testing_support
