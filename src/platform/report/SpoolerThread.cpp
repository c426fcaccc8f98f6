#include "platform/report/SpoolerThread.h"
#include "platform/report/Printers.h"
#include "platform/ui/WaitWindow.h"
#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

namespace report {

namespace {

// The printing system's thread: requests run there one after the other. It stops with the
// application (a request in flight ends at its limit).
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
            qAddPostRoutine(&Stop);
        }
        QMetaObject::invokeMethod(worker_, std::move(work), Qt::QueuedConnection);
    }

private:
    static void Stop()
    {
        if (!thread_)
            return;
        thread_->quit();
        thread_->wait();
        delete worker_;
        delete thread_;
        worker_ = nullptr;
        thread_ = nullptr;
    }

    static inline QThread* thread_ = nullptr;
    static inline QObject* worker_ = nullptr;
};

} // namespace

bool SpoolerAnswersAtOnce() { return printers().AnswersAtOnce(); }

void RunOnSpoolerThread(std::function<void()> work, std::function<void()> then)
{
    QPointer<QCoreApplication> app = QCoreApplication::instance();
    SpoolerThread::Post([work = std::move(work), then = std::move(then), app]() mutable {
        work();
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

bool WaitOnSpoolerThread(std::function<void()> work)
{
    auto wait = std::make_shared<ui::WaitWindow>(QStringLiteral("Waiting for the printing system\u2026"));
    std::weak_ptr<ui::WaitWindow> weak = wait;
    RunOnSpoolerThread(std::move(work), [weak] {
        if (const auto w = weak.lock())
            w->Finish();
    });
    return wait->Run();
}

} // namespace report
