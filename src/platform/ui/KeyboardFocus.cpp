// The keyboard back in the program after a box or dialog goes. A window manager gives the focus to
// the window under the one that went; without one the X server hands it to its root window as the
// dialog unmaps, and a request for the focus stamped with the time of the key that closed the
// dialog (earlier than that moment) is refused: no key would reach the program until a click.
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Internal.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <cstring>
#include <map>

namespace ui::detail {

namespace {

xcb_connection_t* XConnection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t XFocus(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!focus)
        return XCB_NONE;
    const xcb_window_t at = focus->focus;
    free(focus);
    return at;
}

// Whether a window manager runs: it names a window of its own on the root window (the desktop
// standard's check), and that window is there.
bool WindowManagerRuns(xcb_connection_t* c)
{
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t check = atom->atom;
    free(atom);
    if (check == XCB_NONE)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_property_reply_t* prop =
        xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!prop)
        return false;
    xcb_window_t wm = XCB_NONE;
    if (prop->type == XCB_ATOM_WINDOW && prop->format == 32 && xcb_get_property_value_length(prop) >= 4)
        std::memcpy(&wm, xcb_get_property_value(prop), sizeof wm);
    free(prop);
    if (wm == XCB_NONE)
        return false;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, wm), nullptr);
    const bool there = attributes != nullptr;
    free(attributes);
    return there;
}

} // namespace

void TakeBackKeyboard(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    xcb_connection_t* c = XConnection();
    if (!c)
        return;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_window_t at = XFocus(c);
    // Only where the focus was lost: to nothing, to the pointer's window, or to a root window.
    bool lost = at == XCB_NONE || at == XCB_INPUT_FOCUS_POINTER_ROOT;
    for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(setup); !lost && s.rem; xcb_screen_next(&s))
        lost = at == s.data->root;
    if (!lost)
        return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
}

} // namespace ui::detail

namespace ui::detail {

void GiveKeyboard(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    xcb_connection_t* c = XConnection();
    if (!c || WindowManagerRuns(c))
        return;
    // Without a window manager the request above is stamped with the time of the last event the
    // program saw, and refused where the focus moved later (given back after a box): asked now.
    const xcb_window_t own = xcb_window_t(window->winId());
    if (XFocus(c) == own)
        return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, own, XCB_CURRENT_TIME);
    xcb_flush(c);
}

namespace {

// A window of its own that the program opens in front of its windows, not through the kit's forms
// or dialogs service (those give the keyboard back by themselves): a report's preview, the help
// window. Not a modal dialog, nor a window that shows without taking the activation.
bool FrontWindow(const QWidget* w)
{
    if (!w || !w->isWindow() || w->windowType() != Qt::Window || w->isModal() || w->testAttribute(Qt::WA_ShowWithoutActivating))
        return false;
    for (Form* f : Forms::All())
        if (!f->IsUnloaded() && KitAccess::Window(*f)->window() == w)
            return false;
    return true;
}

// Gives the keyboard to such a window once it is on the screen, and back to the window that had it
// as it showed when it hides.
class FrontWindows : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                auto* w = static_cast<QWidget*>(watched);
                if (!FrontWindow(w))
                    break;
                for (auto it = shown_.begin(); it != shown_.end();)
                    it = it->second.window ? std::next(it) : shown_.erase(it);
                Shown& s = shown_[w];
                s = Shown{};
                s.window = w;
                if (QWidget* active = QApplication::activeWindow(); active && active != w)
                    s.opener = active;
                s.pending = true;
                s.order = ++shows_;
                if (w->windowHandle() && w->windowHandle()->isExposed())
                    Take(s);
            }
            break;
        case QEvent::Expose:
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && handle->isExposed()) {
                // Taken one by one, as found: taking the keyboard delivers events that may show
                // other windows.
                const auto it = std::find_if(shown_.begin(), shown_.end(), [handle](const auto& entry) {
                    return entry.second.pending && entry.second.window && entry.second.window->windowHandle() == handle;
                });
                if (it != shown_.end())
                    Take(it->second);
            }
            break;
        case QEvent::Hide:
            if (watched->isWidgetType()) {
                const auto it = shown_.find(static_cast<QWidget*>(watched));
                if (it == shown_.end())
                    break;
                const Shown s = it->second;
                shown_.erase(it);
                GiveBack(s);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Shown {
        QPointer<QWidget> window;
        QPointer<QWidget> opener; // the window active as it showed
        bool pending = false;     // not on the screen yet
        quint64 order = 0;        // the how-manieth shown
    };
    static void Take(Shown& s)
    {
        s.pending = false;
        if (s.window && s.window->isVisible())
            GiveKeyboard(s.window);
    }
    void GiveBack(const Shown& s) const
    {
        // The window in front after it: the last other such window shown and still open (two
        // previews opened at once), else the window that had the keys as it showed.
        QWidget* back = nullptr;
        quint64 latest = 0;
        for (const auto& [key, other] : shown_)
            if (other.window && other.window != s.window && other.window->isVisible() && other.order > latest) {
                back = other.window;
                latest = other.order;
            }
        if (!back)
            back = s.opener.data();
        if (!back || !back->isVisible()) {
            Form* main = Forms::Main();
            back = main && main->Visible() ? KitAccess::Window(*main)->window() : nullptr;
        }
        if (!back || back == s.window)
            return;
        // A box or modal window open meanwhile keeps the keyboard, and so does another window that
        // took it since.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != back)
            return;
        if (QWidget* active = QApplication::activeWindow(); active && active != s.window && active != back)
            return;
        back->activateWindow();
        TakeBackKeyboard(back);
    }

    std::map<const QObject*, Shown> shown_;
    quint64 shows_ = 0;
};

} // namespace

namespace {

// Gives the keyboard to its window once the window is on the screen, once.
class KeyboardOnceShown : public QObject {
public:
    KeyboardOnceShown(QWidget* window, const QString& focus) : QObject(window), window_(window), focus_(focus)
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_ && watched == window_->windowHandle() && window_->windowHandle()->isExposed()) {
            qApp->removeEventFilter(this);
            GiveKeyboard(window_);
            if (auto* focus = window_->findChild<QWidget*>(focus_); focus && focus->isVisible() && !focus->hasFocus())
                focus->setFocus(Qt::ActiveWindowFocusReason);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QString focus_;
};

} // namespace

void GiveKeyboardOnceShown(QWidget* window, const QString& focus)
{
    if (window && qApp)
        new KeyboardOnceShown(window, focus);
}

void KeepKeyboardWithFrontWindow()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new FrontWindows(qApp));
}

} // namespace ui::detail
