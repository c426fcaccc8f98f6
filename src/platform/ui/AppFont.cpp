/*
 * Registers one substitute face for both names before setting the default font; removing earlier
 * substitutions first keeps repeated calls from piling up entries.
 */
#include "platform/ui/AppFont.h"
#include <QApplication>
#include <QFont>

namespace ui {

void InstallApplicationFont()
{
    const QString face = QString::fromLatin1(kMetricFace);
    for (const char* name : {"MS Sans Serif", "Arial"}) {
        const QString family = QString::fromLatin1(name);
        QFont::removeSubstitutions(family);
        QFont::insertSubstitution(family, face);
    }
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
}

} // namespace ui
