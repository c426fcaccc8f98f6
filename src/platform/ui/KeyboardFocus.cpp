// The keyboard back in the program after a box or dialog goes. A window manager gives the focus to
// the window under the one that went; without one the X server hands it to its root window as the
// dialog unmaps, and a request for the focus stamped with the time of the key that closed the
// dialog (earlier than that moment) is refused: no key would reach the program until a click.
#include "platform/ui/Internal.h"
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace ui::detail {

void TakeBackKeyboard(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!focus)
        return;
    const xcb_window_t at = focus->focus;
    free(focus);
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
