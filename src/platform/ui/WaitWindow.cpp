#include "platform/ui/WaitWindow.h"
#include "platform/ui/Events.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Internal.h"
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

QPointer<QWidget>& Shown()
{
    static QPointer<QWidget> shown;
    return shown;
}

// Drops the user's input for every window but the wait's own and a box that comes up in front of
// it meanwhile (the questions of the program's close, which the window manager's close can start
// during the wait).
class HoldInput : public QObject {
public:
    explicit HoldInput(const QPointer<QWidget>& window) : window_(window), before_(QApplication::activeModalWidget())
    {
        qApp->installEventFilter(this);
    }
    ~HoldInput() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return !Ours(watched);
        default: return false;
        }
    }

private:
    // The wait's window, or the box in front of all that came up after the wait began: the
    // window, its widgets, or the window system's window under it.
    bool Ours(QObject* o) const
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == before_)
            modal = nullptr;
        for (QWidget* front : {static_cast<QWidget*>(window_.data()), modal}) {
            if (!front)
                continue;
            if (auto* w = qobject_cast<QWidget*>(o); w && (w == front || front->isAncestorOf(w)))
                return true;
            if (auto* win = qobject_cast<QWindow*>(o); win && win == front->windowHandle())
                return true;
        }
        return false;
    }

    const QPointer<QWidget>& window_;
    const QPointer<QWidget> before_; // a modal window the wait began in, held as the rest
};

// The window manager's close of another window of the program (its close button, Alt+F4) while
// the wait's window stands in front: Qt drops it, as it drops any close of a window a modal one
// holds off, and the program would go on as if nothing was asked. It goes to the window as the
// program's own close of it does (QWindow::close), once the window system's event is handled: for
// the main window, the same way out as Exit, which ends the wait as the program closes.
class TakeWindowManagerClose : public QAbstractNativeEventFilter {
public:
    explicit TakeWindowManagerClose(const QPointer<QWidget>& window) : window_(window)
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return;
        protocols_ = Atom(x11->connection(), "WM_PROTOCOLS");
        deleteWindow_ = Atom(x11->connection(), "WM_DELETE_WINDOW");
        if (protocols_ != XCB_NONE && deleteWindow_ != XCB_NONE)
            qApp->installNativeEventFilter(this);
    }
    ~TakeWindowManagerClose() override
    {
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        if (m->format != 32 || m->type != protocols_ || m->data.data32[0] != deleteWindow_)
            return false;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (!w->handle() || xcb_window_t(w->winId()) != m->window)
                continue;
            if (window_ && window_->windowHandle() == w)
                return false; // the wait's own window: its close box is its Cancel
            QPointer<QWindow> closing = w;
            QTimer::singleShot(0, w, [closing] {
                if (closing)
                    closing->close();
            });
            return true;
        }
        return false;
    }

private:
    static xcb_atom_t Atom(xcb_connection_t* c, const char* name)
    {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_NONE);
        std::free(r);
        return atom;
    }

    const QPointer<QWidget>& window_;
    xcb_atom_t protocols_ = XCB_NONE;
    xcb_atom_t deleteWindow_ = XCB_NONE;
};

// The window that waits: the one with the keyboard, else the main window.
QWidget* WaitingWindow()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    if (Form* main = Forms::Main(); main && main->Visible())
        return detail::KitAccess::Window(*main)->window();
    return nullptr;
}

int& Cancelled()
{
    static int cancelled = 0;
    return cancelled;
}

} // namespace

struct WaitWindow::State {
    QString text;
    int showAfterMs = 1000;
    bool finished = false;
    bool cancelled = false;
    QEventLoop* loop = nullptr;
    QPointer<QWidget> window;
    QPointer<QWidget> waiting; // the window that had the keyboard as the wait began
};

WaitWindow::WaitWindow(const QString& text, int showAfterMs) : s_(std::make_unique<State>())
{
    s_->text = text;
    s_->showAfterMs = showAfterMs;
}

WaitWindow::~WaitWindow()
{
    delete s_->window.data();
}

void WaitWindow::Finish()
{
    s_->finished = true;
    // Gone at once: the wait may end inside work that goes on before Run returns (the program's
    // close), whose boxes it would otherwise stand over.
    if (s_->window)
        s_->window->hide();
    if (s_->loop)
        s_->loop->quit();
}

bool WaitWindow::Run()
{
    if (s_->finished)
        return true;
    State* s = s_.get();
    s->waiting = WaitingWindow();
    QEventLoop loop;
    s->loop = &loop;
    HoldInput hold(s->window);
    TakeWindowManagerClose closes(s->window);
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, [s] {
        // A dialog of the waiting window opens centred on it, with or without a window manager.
        QWidget* over = s->waiting && s->waiting->isVisible() ? s->waiting.data() : nullptr;
        auto* w = new QDialog(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        w->setObjectName(QStringLiteral("waitWindow"));
        w->setWindowTitle(QApplication::applicationDisplayName());
        w->setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(w);
        layout->addWidget(new QLabel(s->text, w));
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), w);
        cancel->setObjectName(QStringLiteral("cancel"));
        // Cancel is the only answer: Enter presses it as the default button, Esc as the window's
        // rejection, as on every other window of the program.
        cancel->setDefault(true);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        QObject::connect(cancel, &QPushButton::clicked, w, &QDialog::reject);
        QObject::connect(w, &QDialog::rejected, [s] {
            s->cancelled = true;
            if (s->loop)
                s->loop->quit();
        });
        s->window = w;
        Shown() = w;
        detail::GiveKeyboardOnceShown(w, QStringLiteral("cancel"));
        w->show();
    });
    show.start(static_cast<int>(std::lround(std::max(0, s->showAfterMs) * PauseScale())));
    {
        detail::EventLoopScope scope;
        loop.exec();
    }
    s->loop = nullptr;
    const bool shown = s->window != nullptr;
    if (s->window) {
        s->window->hide();
        s->window->deleteLater();
    }
    if (s->cancelled)
        ++Cancelled();
    // The keyboard goes back to the window that had it: without a window manager the window
    // system would leave it on its root window, and no key would reach the program.
    if (QWidget* back = s->waiting.data(); shown && back && back->isVisible()) {
        if (QWidget* modal = QApplication::activeModalWidget(); !modal || modal == back) {
            if (QApplication::activeWindow() != back)
                back->activateWindow();
            detail::TakeBackKeyboard(back);
        }
    }
    return s->finished && !s->cancelled;
}

int CancelledWaits() { return Cancelled(); }

QWidget* ShownWaitWindow() { return Shown().data(); }

void CancelShownWait()
{
    if (QWidget* w = Shown().data())
        if (auto* b = w->findChild<QPushButton*>())
            b->click();
}

} // namespace ui
