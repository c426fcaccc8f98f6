// Every window of its own opens inside the screen: once it is on the screen and the frame the
// window system draws around it is known (a window manager draws it only then), a window that runs
// past an edge of the screen's available area (less panels and task bars) is moved inside, and made
// smaller where it is larger and may be resized; so again when it leaves the maximised state. A
// window shown maximised has the whole area as its own size, which it keeps where no window manager
// maximises it.
#include "platform/ui/Internal.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace ui::detail {

QRect FitOnScreen(const QRect& client, const QMargins& frame, const QRect& available, const QSize& minimum, const QSize& maximum)
{
    if (available.isEmpty())
        return client;
    const QRect room = available.marginsRemoved(frame);
    // Smaller where it may be: never below its minimum size (a window pinned to its size keeps it).
    const int width = std::clamp(client.width(), std::min(minimum.width(), maximum.width()),
                                 std::max(room.width(), minimum.width()));
    const int height = std::clamp(client.height(), std::min(minimum.height(), maximum.height()),
                                  std::max(room.height(), minimum.height()));
    // Inside; a window still larger than the area keeps its title bar and close box in it.
    auto place = [](int pos, int size, int start, int length) {
        return size > length ? start : std::clamp(pos, start, start + length - size);
    };
    return QRect(place(client.x(), width, room.left(), room.width()), place(client.y(), height, room.top(), room.height()),
                 width, height);
}

QRect MaximisedArea(const QRect& available, const QMargins& frame)
{
    return available.marginsRemoved(frame);
}

void GiveMaximisedArea(QWidget* window, const QMargins& frame)
{
    const QRect area = MaximisedArea(AvailableArea(window), frame);
    if (area.isEmpty() || window->geometry() == area)
        return;
    const Qt::WindowStates state = window->windowState();
    window->setGeometry(area);
    if (window->windowState() != state) // a new size takes the maximised state away
        window->setWindowState(state);
}

QMargins FrameOf(const QWidget* window)
{
    const QRect f = window->frameGeometry(), g = window->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

QRect AvailableArea(const QWidget* window)
{
    QScreen* screen = window->screen();
    if (QScreen* at = QGuiApplication::screenAt(window->frameGeometry().center()))
        screen = at;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

// The windows the rule keeps inside: windows and dialogs of their own (not menus, lists that drop
// down, tips or the screens inside the main window, which place themselves).
bool Kept(const QWidget* w)
{
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

void Fit(QWidget* window, const QMargins& frame)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return; // placed by the window manager, or given the whole area as it showed
    const QRect now = window->geometry();
    const QRect fitted = FitOnScreen(now, frame, AvailableArea(window), window->minimumSize(), window->maximumSize());
    if (fitted != now)
        window->setGeometry(fitted);
}

// The windows shown and not yet seen on the screen: the only ones an exposure is looked up for.
std::vector<QPointer<QWidget>>& Pending()
{
    static std::vector<QPointer<QWidget>> pending;
    return pending;
}

class OnScreenWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType() && Kept(static_cast<QWidget*>(watched))) {
                auto* w = static_cast<QWidget*>(watched);
                // Where it lies is told once it is on the screen: before, its position may still be
                // its frame's or its client area's.
                if (std::find(Pending().begin(), Pending().end(), w) == Pending().end())
                    Pending().emplace_back(w);
                // Maximised before any frame was drawn around it (the window system's own
                // maximising, where there is one, comes after).
                if ((w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && FrameOf(w).isNull())
                    GiveMaximisedArea(w, QMargins());
            }
            break;
        case QEvent::Expose:
            if (Pending().empty())
                break;
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed()) {
                auto& pending = Pending();
                pending.erase(std::remove(pending.begin(), pending.end(), nullptr), pending.end());
                const auto it = std::find_if(pending.begin(), pending.end(),
                                             [window](const QPointer<QWidget>& w) { return w->windowHandle() == window; });
                if (it != pending.end()) {
                    QWidget* w = *it;
                    pending.erase(it);
                    if (Kept(w))
                        Fit(w, FrameOf(w));
                }
            }
            break;
        case QEvent::WindowStateChange:
            if (watched->isWidgetType() && Kept(static_cast<QWidget*>(watched))) {
                auto* w = static_cast<QWidget*>(watched);
                if (w->isVisible() && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
                    Fit(w, FrameOf(w));
            }
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void KeepWindowsOnScreen()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new OnScreenWatch(qApp));
}

} // namespace ui::detail
