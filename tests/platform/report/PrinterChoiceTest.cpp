// The choice of a printer before a preview prints: the printers are listed through the program's
// own bounded requests, off the screen's thread, and the choice itself asks the printing system
// nothing. The screen keeps answering while the printing system is slow, and a printing system
// that falls silent in the middle of its answer ends the choice with the printer named unreachable.
#include "PrivateCups.h"
#include "ReportTestSupport.h"
#include "StallingServer.h"
#include "support/Drivers.h"
#include "support/FaultyFiles.h"
#include "platform/ui/WaitWindow.h"
#include "platform/db/Database.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportJob.h"
#include "platform/report/SpoolerThread.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace report;
using report_testing::StandInSpooler;
using report_testing::WriteFile;

namespace {

// A printing system that keeps its first listing until the test lets it go, and notes the thread
// each request was asked on.
class HeldListing : public StandInSpooler {
public:
    QueueList List() override
    {
        Note();
        if (!held_.exchange(true)) {
            holding = true;
            go.acquire();
        }
        return StandInSpooler::List();
    }
    QueueState State(const QString& queue) override
    {
        Note();
        return StandInSpooler::State(queue);
    }
    SpoolAnswer Submit(const SpoolRequest& request) override
    {
        Note();
        return StandInSpooler::Submit(request);
    }
    bool AnswersAtOnce() const override { return false; }

    bool AskedOn(const QThread* thread)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::find(threads_.begin(), threads_.end(), thread) != threads_.end();
    }
    int Requests()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(threads_.size());
    }

    std::atomic<bool> holding{false};
    QSemaphore go;

private:
    void Note()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        threads_.push_back(QThread::currentThread());
    }
    std::atomic<bool> held_{false};
    std::mutex mutex_;
    std::vector<const QThread*> threads_;
};

// An IPP server of the test's own that reads a request, sends the header of its answer and the
// first bytes of it, and then says nothing more on that connection until it goes.
class MidAnswerStall {
public:
    MidAnswerStall()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listener_, 16) == 0) {
            socklen_t len = sizeof a;
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
            port_ = ntohs(a.sin_port);
        }
        thread_ = std::thread([this] { Serve(); });
    }
    ~MidAnswerStall()
    {
        stop_ = true;
        thread_.join();
        for (int fd : open_)
            ::close(fd);
        ::close(listener_);
    }
    MidAnswerStall(const MidAnswerStall&) = delete;
    MidAnswerStall& operator=(const MidAnswerStall&) = delete;

    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    int Answered() const { return answered_; }

private:
    void Serve()
    {
        std::vector<int> reading;
        while (!stop_) {
            std::vector<pollfd> polls{{listener_, POLLIN, 0}};
            for (int fd : reading)
                polls.push_back({fd, POLLIN, 0});
            if (::poll(polls.data(), polls.size(), 20) <= 0)
                continue;
            if (polls[0].revents & POLLIN)
                if (const int fd = ::accept(listener_, nullptr, nullptr); fd >= 0)
                    reading.push_back(fd);
            for (size_t i = 1; i < polls.size(); ++i) {
                if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const int fd = polls[i].fd;
                char buffer[8192];
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                std::erase(reading, fd);
                open_.push_back(fd);
                if (n <= 0)
                    continue;
                // The answer begins as a server's does (version 2.0, status successful-ok, the
                // request's number), then stops.
                static const char answer[] = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 4096\r\n\r\n"
                                             "\x02\x00\x00\x00\x00\x00\x00\x01\x01";
                ::send(fd, answer, sizeof answer - 1, MSG_NOSIGNAL);
                ++answered_;
            }
        }
        for (int fd : reading)
            open_.push_back(fd);
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::thread thread_;
    std::vector<int> open_;
};

class PrinterChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = testing_support::CreateEmptyDatabase(folder);
        database->Execute(QStringLiteral("CREATE TABLE Names (ID INTEGER, NAME TEXT)"));
        database->Execute(QStringLiteral("INSERT INTO Names VALUES (1, 'Name 1')"));
        const QString path = WriteFile(folder.file(QStringLiteral("Forms1/names.rpt")),
                                       R"({"format": 1, "data": {"source": "Names", "orderBy": ["ID"]},
          "sections": [{"name": "detail", "height": 400, "items": [{"type": "field", "field": "NAME", "x": 0, "y": 0, "w": 3000, "h": 300}]}]})");
        job = std::make_shared<ReportJob>(database.get(), path);
    }

    // A preview of the job, printing offered; it goes with the test.
    PreviewWindow* Preview(const QString& printerName = QString())
    {
        PreviewWindow::Options options;
        options.printerName = printerName;
        auto* preview = new PreviewWindow(job, options);
        preview->setAttribute(Qt::WA_DeleteOnClose, false);
        preview->resize(600, 400);
        preview->show();
        previews.emplace_back(preview);
        return preview;
    }

    testing_support::ProgramFolder folder{false};
    std::unique_ptr<db::Database> database;
    std::shared_ptr<const ReportJob> job;
    std::vector<std::unique_ptr<PreviewWindow>> previews;
};

// While the printing system takes its time over the list, the screen's thread keeps running its
// events; the list then opens with the system's default marked and chosen, and what the user picks
// there is printed. Every request went to the printing system's thread, none was asked on the
// screen's.
TEST_F(PrinterChoice, ThePrintersAreListedOffTheScreensThreadAndTheDefaultIsMarked)
{
    HeldListing spool;
    PreviewWindow* preview = Preview();
    int ticksWhileHeld = 0;
    QStringList offered;
    QString chosenAtOpen;
    QStringList unexpected;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            unexpected << box->text();
            box->reject();
            return;
        }
        if (modal && modal->objectName() == QLatin1String("printerChoice")) {
            auto* list = modal->findChild<QListWidget*>(QStringLiteral("printers"));
            if (!list)
                return;
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            chosenAtOpen = list->currentItem() ? list->currentItem()->text() : QString();
            list->setCurrentRow(1);
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return;
        }
        // The listing is held: the screen's events go on meanwhile, and then it is let go.
        if (spool.holding && ++ticksWhileHeld == 20)
            spool.go.release();
    });
    driver.start(1);
    ui::Dialogs* scripted = ui::SetDialogs(nullptr);
    const bool printed = preview->PrintFromPreview();
    ui::SetDialogs(scripted);
    driver.stop();
    DrainSpoolerThread();

    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(printed);
    EXPECT_GE(ticksWhileHeld, 20) << "the screen's events ran while the printing system was asked";
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Office Laser  (default)"), QStringLiteral("Front Desk")}));
    EXPECT_EQ(chosenAtOpen, QStringLiteral("Office Laser  (default)"));
    ASSERT_EQ(spool.jobs.size(), 1u);
    EXPECT_EQ(spool.jobs[0].queue, QStringLiteral("Front Desk"));
    EXPECT_GT(spool.Requests(), 0);
    EXPECT_FALSE(spool.AskedOn(QThread::currentThread())) << "no request was asked on the screen's thread";
}

// The printer the preview was made for is chosen as the list opens (letter case as the system
// writes it); a cancelled choice prints nothing; a system with no printer says so, and offers no
// empty list.
TEST_F(PrinterChoice, ThePrinterInUseIsProposedACancelPrintsNothingAndNoPrinterIsSaid)
{
    StandInSpooler spool;
    testing_support::ScriptedDialogs dialogs;
    PreviewWindow* preview = Preview(QStringLiteral("front desk"));
    dialogs.ExpectPrinter(QString());
    EXPECT_FALSE(preview->PrintFromPreview());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, QStringLiteral("Front Desk"));
    EXPECT_EQ(dialogs.Shown()[0].captions, (QStringList{QStringLiteral("Office Laser"), QStringLiteral("Front Desk")}));
    EXPECT_TRUE(spool.jobs.empty());

    spool.listed.clear();
    dialogs.ExpectMsgBox(testing_support::Containing("The printing system lists no printer."), ui::vbOK, QStringLiteral("Print"));
    EXPECT_FALSE(preview->PrintFromPreview());
    dialogs.VerifyAndClear();
    EXPECT_TRUE(spool.jobs.empty());
}

// A print server that sends the beginning of its answer and then nothing: the choice ends by the
// program's own limit, the printer named unreachable in the words for a silence, no list offered,
// nothing printed, and the screen's events ran throughout.
TEST_F(PrinterChoice, AServerStallingMidAnswerEndsTheChoiceWithThePrinterNamedUnreachable)
{
    qputenv("FILARION_PRINT_LIMIT_MS", "300");
    MidAnswerStall server;
    {
        report_testing::ServerInUse inUse(server.Address(), true);
        testing_support::ScriptedDialogs dialogs;
        PreviewWindow* preview = Preview(QStringLiteral("Office Laser"));
        dialogs.ExpectMsgBox(testing_support::Containing("The printing system did not answer in 0.3 s, so the printer \"Office Laser\" "
                                                         "cannot be reached."),
                             ui::vbOK, QStringLiteral("Print"));
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(1);
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(preview->PrintFromPreview());
        const qint64 ms = took.elapsed();
        ticker.stop();
        dialogs.VerifyAndClear();
        // One silence ends the listing: one request reached the server and was held there.
        EXPECT_EQ(server.Answered(), 1);
        EXPECT_GT(ticks, 0) << "the screen's events ran while the server was silent";
        // A guard against a wait without end, far above the limit: the exact time is the bench's.
        EXPECT_LT(ms, 60000);
    }
    qunsetenv("FILARION_PRINT_LIMIT_MS");
}

// A long report printed from the preview, its document going slowly to the server: every wait of
// the print (the list, the queue's state, the document) shows over the preview the user printed
// from, not over the main window the preview covers, and the Cancel of the document's wait stops
// the print: the job made for it is cancelled, and the preview says nothing was printed.
TEST_F(PrinterChoice, ALongDocumentFromThePreviewWaitsOverThePreviewAndItsCancelCancelsTheJob)
{
    testing_support::ScopedEnvironment limit("FILARION_PRINT_LIMIT_MS", "400");
    ui::SetPauseScale(0.01);   // the waiting window shows after 10 ms
    testing_support::ShowMainWindowHost();
    struct Restore {
        ~Restore()
        {
            ui::SetPauseScale(1);
            ui::Forms::UnloadAll();
            testing_support::Settle();
        }
    } restore;
    for (int i = 2; i <= 106; ++i)
        database->Execute(QStringLiteral("INSERT INTO Names VALUES (?, ?)"), {db::Value(i), db::Value(QStringLiteral("Name %1").arg(i))});
    const QString path = WriteFile(folder.file(QStringLiteral("Forms1/pages.rpt")),
                                   R"({"format": 1, "data": {"source": "Names", "orderBy": ["ID"]}, "groups": [{"field": "ID"}],
          "sections": [{"name": "detail", "height": 400, "items": [{"type": "field", "field": "NAME", "x": 0, "y": 0, "w": 3000, "h": 300}]},
                       {"name": "GF1", "height": 360, "newPageAfter": true}]})");
    job = std::make_shared<ReportJob>(database.get(), path);
    ASSERT_EQ(job->PageCount(), 106);
    report_testing::StallingServer server(true);   // reads as a slow line does
    const report_testing::ServerInUse inUse(server.Address(), true);
    PreviewWindow* preview = Preview();
    QApplication::setActiveWindow(preview);
    testing_support::Settle();
    ASSERT_EQ(QApplication::activeWindow(), preview);

    QStringList shownOver, boxes;
    bool cancelled = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->accept();
            return;
        }
        if (modal && modal->objectName() == QLatin1String("printerChoice")) {
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return;
        }
        QWidget* wait = ui::ShownWaitWindow();
        if (!wait || !wait->isVisible())
            return;
        const QString over = wait->parentWidget() ? QString::fromLatin1(wait->parentWidget()->metaObject()->className()) : QStringLiteral("none");
        if (shownOver.isEmpty() || shownOver.back() != over)
            shownOver << over;
        // The document is going: the job is made, and its document coming in.
        const std::vector<quint16> ops = server.Operations();
        if (!cancelled && std::count(ops.begin(), ops.end(), report_testing::kCreateJob) > 0 && server.Streaming()) {
            cancelled = true;
            ui::CancelShownWait();
        }
    });
    driver.start(1);
    ui::Dialogs* scripted = ui::SetDialogs(nullptr);
    const bool printed = preview->PrintFromPreview();
    ui::SetDialogs(scripted);
    driver.stop();
    DrainSpoolerThread();

    EXPECT_FALSE(printed);
    EXPECT_TRUE(cancelled) << "no waiting window while the document went";
    EXPECT_EQ(shownOver.join(QStringLiteral(", ")).toStdString(), "report::PreviewWindow");
    EXPECT_EQ(boxes.join(QStringLiteral(" | ")).toStdString(),
              "You stopped the print: the job for the printer \"Office\" was cancelled. Nothing was printed.");
    EXPECT_EQ(server.Cancelled(), std::vector<int>{7});
    EXPECT_EQ(server.DocumentBytes(), 0) << "the document went whole before the Cancel";
}

} // namespace
