// A print run's account: a form is marked printed only when its job completed in the printing
// system (a job held, aborted or still waiting marks nothing), a run that meets a refusal stops,
// and what did not print is said once for the run, with each cause and its forms. The printing
// system not answering is named so, apart from a printer that is not installed. Jobs are known in
// the queue by the form and its recipient.
#include "PrintScreenFixture.h"
#include "platform/report/PrivateCups.h"
#include "support/FaultyFiles.h"
#include "printing/PrintRun.h"

using report::JobPhase;
using report_testing::StandInSpooler;
using testing_support::Click;
using testing_support::Pick;

namespace {

class PrintRunAccount : public PrintScreen {
protected:
    // Employees 10, 11, ... of company 1 with finished 1095-Cs, listed (by TIN) in that order;
    // employee n is "Emp<n> O'Neil".
    void AddForms(int count)
    {
        for (int i = 0; i < count; ++i) {
            const long long persId = 10 + i;
            AddEmployee(persId, 1, QStringLiteral("Emp%1").arg(persId), "Lee", QStringLiteral("234-56-%1").arg(7000 + i));
            AddFinished("1095C", 1, persId, "1");
        }
        Exec("UPDATE [1095C] SET R_FNAME = 'Emp' || PERSID, R_SSN = '234-56-' || (7000 + PERSID)");
    }
    // The print screen on the company's 1095-Cs, blank paper, employee copy.
    frmTaxPrint* Ready()
    {
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        dialogs.VerifyAndClear();
        return f;
    }
    // Every form of the top list printed.
    static void PrintAll(frmTaxPrint* f)
    {
        Click(f->cmdSelectAllTop);
        Click(f->cmdPrint);
    }
    static long long MarkedCount() { return Count("SELECT COUNT(*) FROM [1095C] WHERE PRINTED <> 0"); }
};

// The job of each form is followed: completed marks it, aborted and held do not; the user is told
// once which forms did not print and why. Each job is titled with the form and its recipient.
TEST_F(PrintRunAccount, OnlyACompletedJobMarksItsFormAndTheOthersAreSaidOnce)
{
    StandInSpooler spool;
    AddForms(3);
    spool.jobPhases[102] = JobPhase::Aborted;
    spool.jobPhases[103] = JobPhase::Held;
    spool.jobMessage = "Jammed";
    frmTaxPrint* f = Ready();
    // The held job may print once released: it is not yet printed, not "not printed".
    dialogs.ExpectMsgBox("1 of 3 forms printed; 1 did not; 1 has not printed yet.\r\n\r\n"
                         "Not printed: the printing system aborted the job (\"Jammed\").\r\n    Form 1095-C, Emp11 O'Neil\r\n\r\n"
                         + taxprint::StillQueuedText("the queue holds the job (\"Jammed\")") + "\r\n    Form 1095-C, Emp12 O'Neil",
                         ui::vbOK, QString::fromLatin1(kAppTitle));
    {
        testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "20");
        PrintAll(f);
        AwaitJobs();
    }
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 10, "1"), -1);
    EXPECT_EQ(Printed("1095C", 11, "1"), 0);
    EXPECT_EQ(Printed("1095C", 12, "1"), 0);
    EXPECT_EQ(f->lstPrinted->ListCount(), 1);
    EXPECT_EQ(EntryOf(f->lstPayees, 11, "1"), 0);
    EXPECT_EQ(EntryOf(f->lstPayees, 12, "1"), 1);
    ASSERT_EQ(spool.jobs.size(), 3u);
    EXPECT_TRUE(spool.jobs[0].title.startsWith("Form 1095-C, Emp10 O'Neil [1095C 1-10-1 ")) << spool.jobs[0].title.toStdString();
    for (const auto& job : spool.jobs)
        EXPECT_FALSE(job.title.contains("234-56")) << job.title.toStdString();
}

// A job still waiting when the run ends is followed without holding the screen: it is marked when
// it completes. One still printing when the watch stops (nothing moved for its limit) is not yet
// printed: it keeps its record and is marked on a later look (the screen activated again)
// once it has completed, without a word.
TEST_F(PrintRunAccount, AJobWaitingAfterTheRunIsFollowedWithoutHoldingTheScreen)
{
    StandInSpooler spool;
    AddForms(2);
    spool.jobEnd = [](int) { return JobPhase::Waiting; };
    frmTaxPrint* f = Ready();
    PrintAll(f);
    EXPECT_TRUE(dialogs.MessageTexts().filter("forms printed").isEmpty());
    EXPECT_EQ(MarkedCount(), 0) << "taken, not yet printed";
    EXPECT_TRUE(f->cmdPrint->Enabled()) << "the screen is not held while the jobs are followed";
    EXPECT_EQ(report::FollowedJobSets(), 1) << "the run's jobs are followed together";
    spool.jobPhases[101] = JobPhase::Printing;
    spool.jobPhases[102] = JobPhase::Completed;
    {
        // Job 101 prints on past the (shortened) limit.
        testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "20");
        dialogs.ExpectMsgBox("1 of 2 forms printed; 1 has not printed yet.\r\n\r\n" + taxprint::StillQueuedText("the job was still printing")
                                 + "\r\n    Form 1095-C, Emp10 O'Neil",
                             ui::vbOK, QString::fromLatin1(kAppTitle));
        AwaitJobs();
    }
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 10, "1"), 0);
    EXPECT_EQ(Printed("1095C", 11, "1"), -1);
    EXPECT_EQ(EntryOf(f->lstPrinted, 11, "1"), 0) << "the printed list shows it once marked";
    EXPECT_EQ(Text("SELECT PERSID || ' ' || JOB FROM PrintJobs"), "10 101");
    // Still printing at the next look: nothing said, the record kept.
    f->OnActivate();
    testing_support::Settle();
    EXPECT_EQ(Printed("1095C", 10, "1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 1);
    // Then it comes out.
    spool.jobPhases[101] = JobPhase::Completed;
    f->OnActivate();
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 10, "1"), -1);
    EXPECT_EQ(EntryOf(f->lstPrinted, 10, "1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
}

// A printing system that stops answering while jobs are followed: after a few rounds without an
// answer the watch gives up, the forms stay unmarked and the cause is said.
TEST_F(PrintRunAccount, AWatchThePrintingSystemNoLongerAnswersEndsUnmarked)
{
    StandInSpooler spool;
    AddForms(2);
    spool.jobEnd = [](int) { return JobPhase::Waiting; };
    frmTaxPrint* f = Ready();
    PrintAll(f);
    ASSERT_EQ(report::FollowedJobSets(), 1);
    spool.silence = "Connection refused";
    dialogs.SetLenient(true);
    const size_t before = dialogs.Shown().size();
    AwaitJobs();
    dialogs.SetLenient(false);
    const QStringList texts = dialogs.MessageTexts();
    ASSERT_EQ(dialogs.Shown().size() - before, 1u);
    // Whether they printed cannot be known while the printing system is silent: nothing is said to
    // have failed, and both are followed again later.
    EXPECT_TRUE(texts.back().startsWith("0 of 2 forms printed; ")) << texts.back().toStdString();
    EXPECT_FALSE(texts.back().contains("did not")) << texts.back().toStdString();
    EXPECT_TRUE(texts.back().contains("Form 1095-C, Emp10 O'Neil\r\n    Form 1095-C, Emp11 O'Neil")) << texts.back().toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 2);
    dialogs.VerifyAndClear();
    EXPECT_EQ(MarkedCount(), 0);
}

// Each page sent is recorded before its job goes and its record goes with the outcome. Records a
// program that ended meanwhile left are taken up when the print screen opens: a job that has
// completed marks its form; a record without a job number is named as not known.
TEST_F(PrintRunAccount, APrintIsRecordedBeforeItGoesAndTakenUpAfterARestart)
{
    StandInSpooler spool;
    AddForms(3);
    spool.jobEnd = [](int) { return JobPhase::Waiting; };
    frmTaxPrint* f = Ready();
    Pick(f->lstPayees, EntryOf(f->lstPayees, 10, "1"));
    Click(f->cmdPrint);
    EXPECT_EQ(Text("SELECT FORM || ' ' || COMPFEDID || ' ' || PERSID || ' ' || ID_CLIENT || ' ' || PAGE || ' ' || QUEUE || ' ' || JOB "
                   "FROM PrintJobs"),
              "1095C 1 10 1 1 Office Laser 101");
    spool.jobPhases[101] = JobPhase::Completed;
    AwaitJobs();
    EXPECT_EQ(Printed("1095C", 10, "1"), -1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
    f->Unload();

    // What a program that ended while its jobs were followed leaves behind: a job taken (its
    // title as it went) and one going without its number yet.
    const int taken = spool.Submit({"Office Laser", "Form 1095-C, Emp11 O'Neil [1095C 1-11-1 x]", QByteArray("%PDF"), 1}).jobId;
    Exec("INSERT INTO PrintJobs (FORM, COMPFEDID, PERSID, ID_CLIENT, PAGE, IRSCOPY, QUEUE, JOB, TITLE, SEND) VALUES "
         "('1095C', 1, 11, '1', 1, 0, 'Office Laser', ?, 'Form 1095-C, Emp11 O''Neil [1095C 1-11-1 x]', 'x'), "
         "('1095C', 1, 12, '1', 1, 0, 'Office Laser', 0, 'Form 1095-C, Emp12 O''Neil [1095C 1-12-1 y]', 'y')",
         {taken});
    spool.jobPhases[taken] = JobPhase::Completed;
    dialogs.ExpectMsgBox("1 of 2 forms printed; for 1 it is not known.\r\n\r\nThese forms were being sent to the printer when the "
                         "program last ended, and whether they printed is not known. They are not marked printed; look at the "
                         "printer's output before printing them again:\r\n    Form 1095-C, Emp12 O'Neil",
                         ui::vbOK, QString::fromLatin1(kAppTitle));
    f = Open();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 11, "1"), -1);
    EXPECT_EQ(Printed("1095C", 12, "1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
}

// A run longer than the printing system's memory of jobs: it looks at its jobs while it sends them,
// so that each form is marked once its job completed, before the job is forgotten. Thirty forms
// to a printing system keeping ten jobs: every one marked, nothing said. A job forgotten before
// any look saw it is still named as not known, never taken as printed.
TEST_F(PrintRunAccount, ARunLongerThanThePrintingSystemKeepsJobsMarksEveryForm)
{
    StandInSpooler spool;
    spool.keeps = 10;   // as a server keeps its last jobs (CUPS 500 unless told otherwise)
    AddForms(30);
    frmTaxPrint* f = Ready();
    PrintAll(f);
    AwaitJobs();
    dialogs.VerifyAndClear();
    ASSERT_EQ(spool.jobs.size(), 30u);
    EXPECT_EQ(MarkedCount(), 30);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
    EXPECT_EQ(f->lstPrinted->ListCount(), 30);
    EXPECT_EQ(f->lstPayees->ListCount(), 0);
    f->Unload();

    // Job 101 completes as the eleventh job goes, and the printing system forgets it then.
    Exec("UPDATE [1095C] SET PRINTED = 0");
    Exec("DELETE FROM [1095C] WHERE PERSID > 21");
    StandInSpooler forgets;
    forgets.keeps = 10;
    forgets.jobEnd = [&](int job) {
        return job != 101 || forgets.jobs.size() > 10 ? JobPhase::Completed : JobPhase::Printing;
    };
    f = Ready();
    dialogs.ExpectMsgBox("11 of 12 forms printed; for 1 it is not known.\r\n\r\n"
                             + taxprint::NotKnownText("the printing system no longer knows the job") + "\r\n    Form 1095-C, Emp10 O'Neil",
                         ui::vbOK, QString::fromLatin1(kAppTitle));
    PrintAll(f);
    AwaitJobs();
    dialogs.VerifyAndClear();
    EXPECT_EQ(MarkedCount(), 11);
    EXPECT_EQ(Printed("1095C", 10, "1"), 0);
}

// The same against a CUPS server of the test's own that keeps ten jobs (MaxJobs 10): thirty forms
// in one run, each marked once its job completed.
TEST_F(PrintRunAccount, ARunLongerThanACupsServerKeepsJobsMarksEveryForm)
{
    report_testing::PrivateCups cups("MaxJobs 10\n");
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue("FrontDesk"));
    const report_testing::ServerInUse server(cups.Server(), true);
    gTaxFormPrinter = PrinterInfo{"FrontDesk", "Local Raw Printer", "file:/dev/null"};
    AddForms(30);
    frmTaxPrint* f = Ready();
    PrintAll(f);
    AwaitJobs();
    dialogs.VerifyAndClear();
    EXPECT_EQ(MarkedCount(), 30);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
    EXPECT_LE(cups.Jobs().size(), 10) << "the server forgot the earlier jobs";
}

// A run that fails says so in one message, whatever the number of forms: a rejecting queue, a
// queue that stops part-way, a printing system that does not answer, a disk that is full for the
// print tables or for the marks. The marks stay right.
TEST_F(PrintRunAccount, AFailedRunGivesOneMessage)
{
    const struct {
        const char* what;
        int forms;
        std::function<void(StandInSpooler&)> arrange;
        size_t sent;                // jobs the printing system took
        long long marked;
        const char* starts;         // the message's first words
        const char* holds;          // and a part of it
    } cases[] = {
        {"rejecting queue", 100, [](StandInSpooler& s) { s.states["Office Laser"] = StandInSpooler::Rejecting("Rejecting Jobs"); }, 0, 0,
         "0 of 100 forms printed; 100 did not.",
         "Error # 20530 - The printer \"Office Laser\" did not take the job: it is not accepting jobs (\"Rejecting Jobs\"). Nothing "
         "was printed.\r\n    Form 1095-C, Emp10 O'Neil\r\n\r\nThe print stopped there; these forms were not sent to the printer:"
         "\r\n    Form 1095-C, Emp11 O'Neil"},
        {"queue stopped after 2 of 8", 8, [](StandInSpooler& s) { s.stopsAfter = 2; }, 2, 2, "2 of 8 forms printed; 6 did not.",
         "it is stopped (\"Paused\")"},
        {"printing system silent", 5, [](StandInSpooler& s) { s.silence = "Connection refused"; }, 0, 0, "0 of 5 forms printed; 5 did not.",
         "The printing system does not answer (\"Connection refused\"), so the printer \"Office Laser\" cannot be reached."},
        {"disk full for the print tables", 200,
         [](StandInSpooler&) {
             Exec("CREATE TRIGGER FullDisk BEFORE DELETE ON Print1095C BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
         },
         // The first form's tables were empty: it printed; emptying them after it failed, and
         // every form after it stopped there.
         1, 1, "1 of 200 forms printed; 199 did not.", "The print step \"Clear off\" failed:\r\nNot enough space on disk.\r\n    Form 1095-C, Emp11 O'Neil\r\n    Form 1095-C, Emp12"},
        {"disk full for the marks", 4,
         [](StandInSpooler&) {
             Exec("CREATE TRIGGER FullDisk BEFORE UPDATE OF PRINTED ON [1095C] BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
         },
         4, 0, "4 of 4 forms printed.", "These forms printed, but could not be marked printed:"},
        // No room to record that a form goes to the printer: nothing goes.
        {"disk full for the record of the print", 3,
         [](StandInSpooler&) {
             Exec("CREATE TRIGGER FullDisk BEFORE INSERT ON PrintJobs BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
         },
         0, 0, "0 of 3 forms printed; 3 did not.", "The print could not be recorded before it went, so nothing was sent: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM [1095C]");
        Exec("DELETE FROM [1095C2]");
        Exec("DELETE FROM PERSON");
        AddForms(c.forms);
        StandInSpooler spool;
        c.arrange(spool);
        frmTaxPrint* f = Ready();
        dialogs.SetLenient(true);
        const size_t before = dialogs.Shown().size();
        PrintAll(f);
        AwaitJobs();
        dialogs.SetLenient(false);
        Exec("DROP TRIGGER IF EXISTS FullDisk");
        const QStringList texts = dialogs.MessageTexts();
        ASSERT_EQ(dialogs.Shown().size() - before, 1u) << texts.join("\n----\n").toStdString();
        EXPECT_TRUE(texts.back().startsWith(QString::fromLatin1(c.starts))) << texts.back().toStdString();
        EXPECT_TRUE(texts.back().contains(QString::fromLatin1(c.holds))) << texts.back().toStdString();
        EXPECT_FALSE(texts.back().contains("is not installed")) << texts.back().toStdString();
        EXPECT_EQ(MarkedCount(), c.marked);
        EXPECT_EQ(spool.jobs.size(), c.sent);
        // The record that a form went stays only where its printed mark could not be saved.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), static_cast<long long>(c.sent) - c.marked);
        Exec("DELETE FROM PrintJobs");
        f->Unload();
    }
}

// A printer named at the start that is gone, or a printing system that does not answer then: the
// message names the printer and the reason.
TEST_F(PrintRunAccount, AMissingTaxFormPrinterIsNamedWithItsReason)
{
    AddForms(1);
    StandInSpooler spool;
    StoreTaxFormPrinter("P10PDF");
    const struct {
        const char* what;
        QString silence;
        QString message;
    } cases[] = {
        {"not installed", {}, "Please check your printer setup for ACA.\r\n\r\nThe printer \"P10PDF\" chosen for tax forms is not installed."},
        {"printing system silent", "Connection refused",
         "Error # 20530 - The printing system does not answer (\"Connection refused\"), so the printer \"P10PDF\" cannot be reached. "
         "Nothing was printed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gTaxFormPrinter.reset();
        spool.silence = c.silence;
        frmTaxPrint* f = Ready();
        dialogs.ExpectMsgBox(c.message, ui::vbOK, QString::fromLatin1(kAppTitle));
        PrintAll(f);
        f->Unload();
        dialogs.VerifyAndClear();
        EXPECT_EQ(MarkedCount(), 0);
    }
}

} // namespace
