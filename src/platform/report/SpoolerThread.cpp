#include "platform/report/SpoolerThread.h"
#include "platform/report/Printers.h"
#include "platform/report/Spooler.h"
#include "platform/ui/Internal.h"
#include "platform/ui/WaitWindow.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QWidget>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <vector>

namespace report {

namespace {

// Requests posted before the program began to close are not sent once it has.
std::atomic<int> gEra{0};

// The stop of the work running on the printing system's thread (StopOfThisWork).
thread_local const std::atomic<bool>* tStop = nullptr;

// The printing system's thread: requests run there one after the other. It stops with the
// application; a request in flight then is abandoned, and the thread is waited for a moment only.
class SpoolerThread {
public:
    static bool Running() { return thread_ != nullptr; }
    static bool Here() { return thread_ && QThread::currentThread() == thread_; }

    static void Post(std::function<void()> work)
    {
        if (!thread_) {
            thread_ = new QThread();
            thread_->setObjectName(QStringLiteral("printing system"));
            worker_ = new QObject();
            worker_->moveToThread(thread_);
            thread_->start();
            static const bool stopAtExit = (qAddPostRoutine(&Stop), true);
            Q_UNUSED(stopAtExit);
        }
        QMetaObject::invokeMethod(worker_, std::move(work), Qt::QueuedConnection);
    }

    // Asks the thread to give back what the program holds at the printing system (Spooler::LetGo)
    // and then to stop; waits at most `waitMs` (in a wait window where `window` says so). True when
    // it ended; one that did not is left running, not destroyed under its work.
    static bool End(int waitMs, bool window)
    {
        if (!thread_)
            return true;
        QThread* thread = thread_;
        // Behind the work queued before the close (which no longer asks anything).
        QMetaObject::invokeMethod(
            worker_,
            [thread] {
                spooler().LetGo();
                thread->quit();
            },
            Qt::QueuedConnection);
        bool ended = thread->wait(window ? 50 : waitMs);
        if (!ended && window && QCoreApplication::instance()) {
            auto wait = std::make_shared<ui::WaitWindow>(QStringLiteral("Closing: waiting for the printing system to let go\u2026"), 300);
            std::weak_ptr<ui::WaitWindow> weak = wait;
            const auto finish = [weak] {
                if (const auto w = weak.lock())
                    w->Finish();
            };
            QObject guard;
            QObject::connect(thread, &QThread::finished, &guard, finish, Qt::QueuedConnection);
            QTimer::singleShot(qMax(0, waitMs - 50), &guard, finish);
            if (!thread->isFinished())
                wait->Run();
            ended = thread->wait(0);
        }
        if (ended) {
            delete worker_;
            delete thread;
        } else {
            Left().push_back(thread);   // still reachable: it ends with the process
        }
        worker_ = nullptr;
        thread_ = nullptr;
        return ended;
    }

private:
    // The application is going: a request still running is abandoned, as at the program's close.
    static void Stop()
    {
        if (!thread_)
            return;
        ++gEra;
        spooler().Abandon();
        End(1000, false);
    }

    static std::vector<QThread*>& Left()
    {
        static std::vector<QThread*> left;
        return left;
    }

    static inline QThread* thread_ = nullptr;
    static inline QObject* worker_ = nullptr;
};

// How often a wait that may end early looks whether it has (WaitOnSpoolerThread).
constexpr int kEarlyLookMs = 50;

// The window the last wait on the printing system showed over, and when that wait ended: a wait
// that follows it within kFollowsMs shows over it too.
QPointer<QWidget> gWaitedOver;
QElapsedTimer gWaitEnded;
constexpr int kFollowsMs = 1000;
// How long the window system is given to activate a window a wait shows over.
constexpr int kActivationMs = 300;

// The waits on the printing system now running on the screen's thread (ended when it closes).
std::vector<std::weak_ptr<ui::WaitWindow>>& OpenWaits()
{
    static std::vector<std::weak_ptr<ui::WaitWindow>> waits;
    return waits;
}

} // namespace

bool SpoolerAnswersAtOnce() { return printers().AnswersAtOnce(); }

const std::atomic<bool>* StopOfThisWork() { return tStop; }

void RunOnSpoolerThread(std::function<void()> work, std::function<void()> then, std::shared_ptr<std::atomic<bool>> stop)
{
    QPointer<QCoreApplication> app = QCoreApplication::instance();
    const int era = gEra;
    SpoolerThread::Post([work = std::move(work), then = std::move(then), app, era, stop = std::move(stop)]() mutable {
        if (era != gEra)
            return;   // the program closed meanwhile: not sent
        // A wait given up before the work's turn came: nothing is asked for it.
        if (!stop || !*stop) {
            tStop = stop.get();
            work();
            tStop = nullptr;
        }
        if (app)
            QMetaObject::invokeMethod(app.data(), std::move(then), Qt::QueuedConnection);
    });
}

void DrainSpoolerThread()
{
    if (!SpoolerThread::Running() || SpoolerThread::Here())
        return;
    QSemaphore done;
    SpoolerThread::Post([&done] { done.release(); });
    done.acquire();
}

void WaitOver(QWidget* window)
{
    if (!window || !window->isVisible() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    window->raise();
    ui::detail::GiveKeyboard(window);
    const QDeadlineTimer until(kActivationMs);
    while (window->isVisible() && !window->isActiveWindow() && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 10);
}

bool WaitOnSpoolerThread(std::function<void()> work, std::shared_ptr<std::atomic<bool>> stop, std::function<bool()> endsEarly)
{
    // Right after another wait, whose window went and left the keyboard on its way back.
    if (QWidget* before = gWaitedOver.data(); before && gWaitEnded.isValid() && gWaitEnded.elapsed() < kFollowsMs
                                              && QApplication::activeWindow() != before && !QApplication::activeModalWidget())
        WaitOver(before);
    gWaitedOver = QApplication::activeWindow();
    auto wait = std::make_shared<ui::WaitWindow>(QStringLiteral("Waiting for the printing system\u2026"));
    std::weak_ptr<ui::WaitWindow> weak = wait;
    auto done = std::make_shared<bool>(false);
    RunOnSpoolerThread(
        std::move(work),
        [weak, done] {
            *done = true;
            if (const auto w = weak.lock())
                w->Finish();
        },
        stop);
    OpenWaits().push_back(weak);
    QTimer early;
    if (endsEarly) {
        QObject::connect(&early, &QTimer::timeout, [&early, &endsEarly, weak] {
            if (endsEarly()) {
                early.stop();
                if (const auto w = weak.lock())
                    w->Finish();
            }
        });
        early.start(kEarlyLookMs);
    }
    const bool finished = wait->Run();
    early.stop();
    gWaitEnded.start();
    std::erase_if(OpenWaits(), [&wait](const std::weak_ptr<ui::WaitWindow>& w) {
        const auto open = w.lock();
        return !open || open == wait;
    });
    // A wait the program's closing ended has no answer: as if the user gave it up. The user's
    // Cancel ends the request it gave up, so that the next one does not wait behind its silence.
    if (!(finished && *done) && stop)
        *stop = true;
    return finished && *done;
}

bool ClosePrintingSystem(int waitMs)
{
    ++gEra;
    spooler().Abandon();
    for (const std::weak_ptr<ui::WaitWindow>& w : OpenWaits())
        if (const auto open = w.lock())
            open->Finish();
    return SpoolerThread::End(waitMs, true);
}

} // namespace report
