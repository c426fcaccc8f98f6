// Closing the program while the watch follows a printed job: the watch ends without a word as
// the main window closes, so that no box of the printing system comes up over the backup offer
// or after it, and nothing more is asked of the printing system; the job's record stays for the
// next start.
#include "ShellTest.h"
#include "app/RunState.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "support/Drivers.h"
#include "platform/report/JobWatch.h"
#include "platform/report/Spooler.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QCoreApplication>

using namespace shell_test;

namespace {

// A printing system whose one job waits to print; once the program closes (Abandon) it answers
// nothing, as a CUPS server's requests then fail at once ("the program is closing").
class WaitingJobs : public report::Spooler {
public:
    WaitingJobs() : previous_(report::SetSpooler(this)), previousPrinters_(report::SetPrinters(nullptr)) {}
    ~WaitingJobs() override
    {
        report::SetSpooler(previous_);
        report::SetPrinters(previousPrinters_);
    }
    report::QueueList List() override { return {{{QStringLiteral("Office"), {}, {}, true}}, true, {}}; }
    report::QueueState State(const QString&) override { return {true, true, true, false, {}, {}}; }
    report::SpoolAnswer Submit(const report::SpoolRequest&) override { return {0, QStringLiteral("not here")}; }
    report::QueueJobs Jobs(const QString& queue) override
    {
        ++looks;
        report::QueueJobs out;
        if (closing) {
            out.why = QStringLiteral("the program is closing");
            return out;
        }
        out.answered = true;
        out.jobs.push_back({true, true, 7, queue, QStringLiteral("Form 1095-C, Ann Lee"), report::JobPhase::Waiting, {}, {}});
        return out;
    }
    void Abandon() override { closing = true; }

    int looks = 0;
    bool closing = false;

private:
    report::Spooler* previous_;
    report::PrinterProvider* previousPrinters_;
};

// The machine's printers as the shell lists them.
class OnePrinter : public PrinterList {
public:
    std::vector<PrinterInfo> Installed() override { return {{"Office", "Generic", "lp0"}}; }
    std::optional<PrinterInfo> Default() override { return PrinterInfo{"Office", "Generic", "lp0"}; }
};

class ExitDuringWatch : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([] {});
        gBackupDone = 0;
    }
    void TearDown() override
    {
        report::EndJobWatch();
        gBackupDone = -1;
        ShellTest::TearDown();
        gBackupDone = 0;
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
    }
    OnePrinter printers;
    PrinterList* previousPrinters = nullptr;
};

TEST_F(ExitDuringWatch, TheWatchEndsWithoutAWordAndAsksNothingMore)
{
    WaitingJobs spool;
    frmMain* m = frmMainForm();
    m->Show();
    ui::DoEvents();
    dialogs.VerifyAndClear();

    bool told = false;
    report::FollowJobs({{7, QStringLiteral("Office"), QStringLiteral("Form 1095-C, Ann Lee")}},
                       [&](const std::vector<report::JobResult>&) { told = true; });
    ASSERT_EQ(report::FollowedJobSets(), 1);

    // Exit, and No to the backup offer: the offer is the one box.
    dialogs.ExpectMsgBox(testing_support::Containing("Would you like to back up your data now?"), ui::vbNo);
    testing_support::ChooseMenu(m->mnuExit);
    ui::DoEvents();
    dialogs.VerifyAndClear();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMain>());
    EXPECT_TRUE(spool.closing) << "the printing system was let go";
    EXPECT_EQ(report::FollowedJobSets(), 0) << "the watch still follows the job";

    // The event loop runs on, as it does while the program ends: the watch (which looks again at
    // once in a test) neither looks nor tells anything.
    const int looks = spool.looks;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(spool.looks, looks);
    EXPECT_FALSE(told) << "the watch told its end while the program closed";
    dialogs.VerifyAndClear();
}

} // namespace
