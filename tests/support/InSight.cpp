#include "support/InSight.h"
#include "support/Drivers.h"
#include <QMdiSubWindow>

namespace testing_support {

bool WhollySeenInMainWindow(const ui::Form& form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(KitAccess::Window(form));
    QWidget* viewport = sub ? sub->parentWidget() : nullptr;
    if (!viewport || !sub->isVisible())
        return false;
    const QRect at = sub->geometry();
    if (!viewport->rect().contains(at))
        return false;
    // The window in front at points all over it, its frame and title bar included; the style
    // rounds the frame's corners off (a mask), and what shows through those few pixels is
    // whatever lies behind, the window in front or not.
    const QRegion shape = sub->mask();
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const QPoint p(at.left() + (at.width() - 1) * i / 8, at.top() + (at.height() - 1) * j / 8);
            if (!shape.isEmpty() && !shape.contains(p - at.topLeft()))
                continue;
            QWidget* w = viewport->childAt(p);
            if (!w || (w != sub && !sub->isAncestorOf(w)))
                return false;
        }
    return true;
}

} // namespace testing_support
