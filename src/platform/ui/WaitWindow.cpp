#include "platform/ui/WaitWindow.h"
#include "platform/ui/Events.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Internal.h"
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
#include <cmath>

namespace ui {

namespace {

QPointer<QWidget>& Shown()
{
    static QPointer<QWidget> shown;
    return shown;
}

// Drops the user's input for every window but the wait's own.
class HoldInput : public QObject {
public:
    explicit HoldInput(const QPointer<QWidget>& window) : window_(window) { qApp->installEventFilter(this); }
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
    // The wait's window, its widgets, or the window system's window under it.
    bool Ours(QObject* o) const
    {
        if (!window_)
            return false;
        if (auto* w = qobject_cast<QWidget*>(o))
            return w == window_ || window_->isAncestorOf(w);
        if (auto* win = qobject_cast<QWindow*>(o))
            return win == window_->windowHandle();
        return false;
    }

    const QPointer<QWidget>& window_;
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
