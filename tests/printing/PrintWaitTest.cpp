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
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QtTest/QTest>

using report_testing::StandInSpooler;
using testing_support::Click;
using testing_support::Pick;

namespace {

// A printing system that takes the question about a queue (or, where told, the listing of its
// queues) and keeps it until the test lets it go (one question per release), asked off the
// screen's thread as a server is. `holding` says a question is being kept now.
class HeldSpooler : public StandInSpooler {
public:
    report::QueueList List() override
    {
        ++listings;
        if (holdLists.loadAcquire())
            Hold();
        return StandInSpooler::List();
    }
    report::QueueState State(const QString& queue) override
    {
        if (holdStates.loadAcquire())
            Hold();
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
    QAtomicInt holdLists = 0;
    QAtomicInt holding = 0;
    QAtomicInt listings = 0;
    QSemaphore go;

private:
    void Hold()
    {
        holding = 1;
        go.acquire();
        holding = 0;
    }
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

    // Answers the waiting window by `answer` once the printing system keeps the question the test
    // waits for (`held`) and the window has the keyboard: ordered by what it waits for, never by
    // time. Every wait window seen is counted. Where the window never takes the keyboard, the wait
    // is given up by Cancel after a long while, so that the test ends (and fails).
    struct Answerer {
        QTimer timer;
        bool hadKeyboard = false;
        int ticks = 0;
        int windows = 0;               // wait windows shown while it ran
        QPointer<QWidget> last;        // the last one seen
        bool answered = false;         // the last one was answered
        Answerer(const QAtomicInt& held, std::function<void(QWidget*)> answer)
        {
            QObject::connect(&timer, &QTimer::timeout, [this, &held, answer] {
                QWidget* w = ui::ShownWaitWindow();
                if (!w || !w->isVisible())
                    return;
                if (w != last) {
                    last = w;
                    ++windows;
                    answered = false;
                    ticks = 0;
                }
                if (answered || !held.loadAcquire())
                    return;
                if (QApplication::activeWindow() == w && QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget())) {
                    hadKeyboard = answered = true;
                    answer(w);
                } else if (++ticks > 30000) {
                    answered = true;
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
        Answerer answerer(spool.holding, c.answer);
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
    // The first form goes at once; the question before the second is kept, and the wait is given up
    // only then: once the stand-in holds a question, which it does only after it took a form.
    spool.holdAfterJob = 1;
    Answerer answerer(spool.holding, [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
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

// The first print after the database opened asks the printing system which printer prints tax
// forms. A wait for that answer given up is one message, the run's own; no second wait follows,
// no printer is guessed or kept, and the next print asks the printing system again and prints on
// the printer it names.
TEST_F(PrintWait, AFirstWaitGivenUpIsOneMessageAndTheNextPrintAsksAgain)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "a printer stored" : "no printer stored");
        const long long persId = stored ? 11 : 10;   // the other's form printed in the round before
        if (stored)
            StoreTaxFormPrinter(QStringLiteral("Front Desk"));
        else
            os::DeleteSetting(QString::fromLatin1(kAppTitle), QStringLiteral("Settings"), QStringLiteral("Tax Form Printer"));
        HeldSpooler spool;
        spool.holdStates = 0;
        spool.holdLists = 1;
        ForgetTaxFormPrinter();   // as when the database opens
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        dialogs.VerifyAndClear();
        Pick(f->lstPayees, EntryOf(f->lstPayees, persId, "1"));
        testing_support::Focus(f->cmdPrint);
        dialogs.ExpectMsgBox(taxprint::StoppedWaitingText(), ui::vbOK, QString::fromLatin1(kAppTitle));
        {
            Answerer answerer(spool.holding, [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
            Click(f->cmdPrint);
            testing_support::Settle();
            EXPECT_TRUE(answerer.hadKeyboard);
            EXPECT_EQ(answerer.windows, 1) << "no second wait";
        }
        dialogs.VerifyAndClear();
        EXPECT_FALSE(gTaxFormPrinter.has_value()) << "no printer taken for an answer never given";
        const int entry = EntryOf(f->lstPayees, persId, "1");
        ASSERT_GE(entry, 0) << "still offered";
        EXPECT_EQ(AtCursor(), f->cmdPrint);

        // The printing system answers again: the next print asks it.
        spool.holdLists = 0;
        spool.go.release();
        report::DrainSpoolerThread();
        testing_support::Settle();
        const int listings = spool.listings.loadAcquire();
        Pick(f->lstPayees, entry);
        Click(f->cmdPrint);
        AwaitJobs();
        dialogs.VerifyAndClear();
        EXPECT_GT(spool.listings.loadAcquire(), listings) << "asked again";
        ASSERT_EQ(spool.jobs.size(), 1u);
        EXPECT_EQ(spool.jobs[0].queue, stored ? QStringLiteral("Front Desk") : QStringLiteral("Office Laser"));
        f->Unload();
        testing_support::Settle();
    }
    os::DeleteSetting(QString::fromLatin1(kAppTitle), QStringLiteral("Settings"), QStringLiteral("Tax Form Printer"));
}

} // namespace
