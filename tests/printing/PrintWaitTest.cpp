// A print whose printing system takes the request and never answers: the "Waiting for the printing
// system" window takes the keyboard, Esc, Enter and its Cancel each end the wait, the run ends
// with its one message, nothing is sent or marked, and the keyboard is back on the print screen
// where the print began.
#include "PrintScreenFixture.h"
#include "platform/report/SpoolerThread.h"
#include "platform/ui/Events.h"
#include "platform/ui/Internal.h"
#include "platform/ui/WaitWindow.h"
#include "printing/PrintRun.h"
#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QtTest/QTest>

using report_testing::StandInSpooler;
using testing_support::Click;
using testing_support::Pick;

namespace {

// A printing system that takes the question about a queue and keeps it until the test lets it go
// (one question per release), asked off the screen's thread as a server is.
class HeldSpooler : public StandInSpooler {
public:
    report::QueueState State(const QString& queue) override
    {
        if (holdStates.loadAcquire())
            go.acquire();
        return StandInSpooler::State(queue);
    }
    report::SpoolAnswer Submit(const report::SpoolRequest& request) override
    {
        const report::SpoolAnswer answer = StandInSpooler::Submit(request);
        if (holdAfterJob.loadAcquire())
            holdStates = 1;
        return answer;
    }
    bool AnswersAtOnce() const override { return false; }
    QAtomicInt holdStates = 1;
    QAtomicInt holdAfterJob = 0;   // the questions after a job is taken are kept
    QSemaphore go;
};

class PrintWait : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        testing_support::ShowMainWindowHost();
        AddEmployee(10, 1, "Ann", "Lee", "234-56-7010");
        AddEmployee(11, 1, "Bob", "Lee", "234-56-7011");
        AddFinished("1095C", 1, 10, "1");
        AddFinished("1095C", 1, 11, "1");
        ui::SetPauseScale(0.01); // the waiting window shows after 10 ms
    }
    void TearDown() override
    {
        ui::SetPauseScale(1);
        PrintScreen::TearDown();
    }

    // Answers the waiting window, once it has the keyboard, by `answer`; the first attempt of the
    // wait gives up by Cancel where the window never takes the keyboard, so that the test ends.
    struct Answerer {
        QTimer timer;
        bool hadKeyboard = false;
        int ticks = 0;
        explicit Answerer(std::function<void(QWidget*)> answer)
        {
            QObject::connect(&timer, &QTimer::timeout, [this, answer] {
                ++ticks;
                QWidget* w = ui::ShownWaitWindow();
                if (w && w->isVisible() && QApplication::activeWindow() == w && QApplication::focusWidget()
                    && w->isAncestorOf(QApplication::focusWidget())) {
                    timer.stop();
                    hadKeyboard = true;
                    answer(w);
                } else if (w && ticks > 3000) {
                    timer.stop();
                    ui::CancelShownWait();
                }
            });
            timer.start(1);
        }
    };

    static ui::Control* AtCursor() { return ui::detail::ControlOf(QApplication::focusWidget()); }
};

// Esc, Enter and Cancel each end the wait with the run's one message; nothing went, nothing is
// recorded or marked, the employee is still offered, and the keyboard is back on Print.
TEST_F(PrintWait, EscEnterAndCancelEachEndTheWaitWithOneMessage)
{
    const struct {
        const char* what;
        std::function<void(QWidget*)> answer;
    } cases[] = {
        {"Esc", [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Enter", [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Cancel", [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(), Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldSpooler spool;
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        dialogs.VerifyAndClear();
        Pick(f->lstPayees, EntryOf(f->lstPayees, 10, "1"));
        testing_support::Focus(f->cmdPrint);
        dialogs.ExpectMsgBox(taxprint::StoppedWaitingText(), ui::vbOK, QString::fromLatin1(kAppTitle));
        Answerer answerer(c.answer);
        Click(f->cmdPrint);
        testing_support::Settle();
        EXPECT_TRUE(answerer.hadKeyboard) << "the waiting window took the keyboard";
        dialogs.VerifyAndClear();
        spool.holdStates = 0;
        spool.go.release();
        report::DrainSpoolerThread();
        testing_support::Settle();
        EXPECT_TRUE(spool.jobs.empty()) << "nothing was sent";
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
        EXPECT_EQ(Printed("1095C", 10, "1"), 0);
        EXPECT_GE(EntryOf(f->lstPayees, 10, "1"), 0) << "still offered";
        EXPECT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(ui::Forms::Main()->MainWindow()));
        EXPECT_EQ(AtCursor(), f->cmdPrint) << "the keyboard is back where the print began";
        f->Unload();
        testing_support::Settle();
    }
}

// Given up at the second form, after the first went: the run's account names the forms not sent.
TEST_F(PrintWait, AWaitGivenUpAfterAFormWentNamesTheFormsNotSent)
{
    HeldSpooler spool;
    spool.holdStates = 0;
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ChooseLaserEmployeeLandscape(f);
    dialogs.VerifyAndClear();
    Click(f->cmdSelectAllTop);
    // The first form goes at once; the question before the second is kept.
    spool.holdAfterJob = 1;
    Answerer answerer([](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    dialogs.ExpectMsgBox(testing_support::Containing("You stopped waiting for the printing system; these forms were not sent to the "
                                                     "printer:\r\n    Form 1095-C, "),
                         ui::vbOK, QString::fromLatin1(kAppTitle));
    Click(f->cmdPrint);
    spool.holdStates = 0;
    spool.go.release();
    report::DrainSpoolerThread();
    AwaitJobs();
    dialogs.VerifyAndClear();
    EXPECT_EQ(spool.jobs.size(), 1u);
}

} // namespace
