// A job in doubt is not "nothing went": when the user stopped waiting while the printing system
// was taking a job, the job may have been taken and may print. Its record stays, the job is looked
// for by its title in its queue, the message says what is known of it, and a form whose job turns
// up completed is marked, once. A plain refusal still lets the record go and says nothing printed.
#include "PrintScreenFixture.h"
#include "printing/PrintRun.h"

using report::JobPhase;
using report_testing::StandInSpooler;
using testing_support::Click;
using testing_support::Pick;

namespace {

// The machine's printers over the stand-in printing system, but every print ends in doubt, as when
// the user cancels the wait during the submit: the printing system took the job first where
// `takes`, and `afterwards` runs before the doubt is raised.
class PrintsInDoubt : public report::PrinterProvider {
public:
    PrintsInDoubt() : inner_(report::printers()) { previous_ = report::SetPrinters(this); }
    ~PrintsInDoubt() override { report::SetPrinters(previous_); }

    QList<report::PrinterInfo> Installed() override { return inner_.Installed(); }
    QString DefaultPrinterName() override { return inner_.DefaultPrinterName(); }
    bool Listing(QList<report::PrinterInfo>* printers, QString* why) override { return inner_.Listing(printers, why); }
    report::PrinterInfo Require(const QString& name) override { return inner_.Require(name); }
    report::QueueJobs Jobs(const QString& queue) override { return inner_.Jobs(queue); }
    int Print(const report::Layout& layout, const QString& printerName, int copies, const QString& jobName) override
    {
        if (takes)
            inner_.Print(layout, printerName, copies, jobName);
        if (afterwards)
            afterwards();
        throw report::ReportError(report::errJobInDoubt, QStringLiteral("You stopped waiting while the printing system was taking "
                                                                         "the job: it may have taken the job, and the job may print."));
    }

    bool takes = true;
    std::function<void()> afterwards;

private:
    report::PrinterProvider& inner_;
    report::PrinterProvider* previous_ = nullptr;
};

class PrintInDoubt : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(10, 1, "Ann", "Lee", "234-56-7010");
        AddFinished("1095C", 1, 10, "1");
        // Each mark counted as it is set.
        Exec("CREATE TEMP TABLE Marks (PERSID INTEGER)");
        Exec("CREATE TEMP TRIGGER CountMarks AFTER UPDATE OF PRINTED ON [1095C] WHEN NEW.PRINTED <> 0 "
             "BEGIN INSERT INTO Marks VALUES (NEW.PERSID); END");
    }
    // Prints the 1095-C of employee 10 on blank paper, employee copy; the message of the run is
    // expected to be `told` (none where empty), and the watch is ended as when the program ends.
    frmTaxPrint* Send(const QString& told)
    {
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        dialogs.VerifyAndClear();
        if (!told.isEmpty())
            dialogs.ExpectMsgBox(told, ui::vbOK, QString::fromLatin1(kAppTitle));
        Pick(f->lstPayees, EntryOf(f->lstPayees, 10, "1"));
        Click(f->cmdPrint);
        report::EndJobWatch();
        testing_support::Settle();
        dialogs.VerifyAndClear();
        return f;
    }
    static long long Records() { return Count("SELECT COUNT(*) FROM PrintJobs"); }
    static long long Marks() { return Count("SELECT COUNT(*) FROM Marks"); }
    static QString Form() { return QStringLiteral("\r\n    Form 1095-C, Ann O'Neil"); }
};

// What the printing system turns out to have decides the message and whether the record stays: a
// job it holds may print (the record stays to be looked at again); one it does not answer about
// is not known (the record stays); one it has no job of that title for is not known and the record
// goes; a job it refused outright printed nothing. None of them marks the form.
TEST_F(PrintInDoubt, WhatThePrintingSystemHasOfAJobInDoubtDecidesTheMessageAndTheRecord)
{
    const struct {
        const char* what;
        bool takes;
        bool silentAfter;
        bool refused;
        QString told;
        long long records;
    } cases[] = {
        {"taken, waiting in the queue", true, false, false, taxprint::StillQueuedText("the job is still waiting in the queue") + Form(), 1},
        {"taken, then the printing system fell silent", true, true, false,
         taxprint::NotKnownText("the printing system does not answer (\"Connection refused\")") + Form(), 1},
        {"never taken", false, false, false, taxprint::NotKnownText("the printing system no longer knows the job") + Form(), 0},
        {"refused", false, false, true,
         "Error # 20530 - The printer \"Office Laser\" did not take the job: Unsupported document-format. Nothing was printed.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM PrintJobs");
        StandInSpooler spool;
        spool.jobEnd = [](int) { return JobPhase::Waiting; };
        std::optional<PrintsInDoubt> doubt;
        if (c.refused) {
            spool.refuseSubmit = "Unsupported document-format";
        } else {
            doubt.emplace();
            doubt->takes = c.takes;
            if (c.silentAfter)
                doubt->afterwards = [&] { spool.silence = "Connection refused"; };
        }
        frmTaxPrint* f = Send(c.told);
        EXPECT_EQ(Records(), c.records);
        if (c.records) {
            EXPECT_EQ(Text("SELECT JOB || '|' || QUEUE FROM PrintJobs"), QStringLiteral("%1|Office Laser").arg(report::kJobNumberNotKnown));
        }
        EXPECT_EQ(Printed("1095C", 10, "1"), 0);
        EXPECT_EQ(EntryOf(f->lstPayees, 10, "1"), 0) << "still offered";
        f->Unload();
        doubt.reset();
    }
    EXPECT_EQ(Marks(), 0);
}

// A job in doubt that the printing system had and completes later is marked at the next look:
// while the screen stays open, or at its next opening. It is marked once, and asked about no more.
TEST_F(PrintInDoubt, AJobInDoubtFoundCompletedByItsTitleMarksTheFormOnce)
{
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "at the next opening" : "at a later look");
        Exec("UPDATE [1095C] SET PRINTED = 0");
        Exec("DELETE FROM Marks");
        StandInSpooler spool;
        spool.jobEnd = [](int) { return JobPhase::Waiting; };
        // Another job of the queue under another title, and one of another queue under this
        // form's title, are not taken for it.
        spool.jobPhases[7] = JobPhase::Completed;
        PrintsInDoubt doubt;
        frmTaxPrint* f = Send(taxprint::StillQueuedText("the job is still waiting in the queue") + Form());
        ASSERT_EQ(Records(), 1);
        spool.jobs.push_back(spool.jobs.front());
        spool.jobs.back().queue = "Front Desk";
        spool.jobEnd = [](int job) { return job == 102 ? JobPhase::Completed : JobPhase::Waiting; };
        f->OnActivate();
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Printed("1095C", 10, "1"), 0) << "a job of another queue under the same title is not the one sent";
        EXPECT_EQ(Records(), 1);

        spool.jobEnd = nullptr;   // everything completed
        f = LookAgain(f, reopen, "Acme", "1095-C");
        dialogs.VerifyAndClear();
        EXPECT_EQ(Printed("1095C", 10, "1"), -1);
        EXPECT_EQ(Marks(), 1);
        EXPECT_EQ(Records(), 0);
        EXPECT_EQ(EntryOf(f->lstPrinted, 10, "1"), 0);
        const qsizetype looks = spool.looks.size();
        f->OnActivate();
        testing_support::Settle();
        EXPECT_EQ(spool.looks.size(), looks) << "nothing left to ask about";
        EXPECT_EQ(Marks(), 1);
        f->Unload();
    }
}

// After a print left one form's job in doubt, a print of it with another form asks first; the
// default No leaves out only the form in doubt and prints the other. Chosen alone, No prints
// nothing and says so, and why.
TEST_F(PrintInDoubt, NoToPrintingAgainLeavesOutOnlyTheFormsInDoubt)
{
    AddEmployee(11, 1, "Bob", "Lee", "234-56-7011");
    AddFinished("1095C", 1, 11, "1");
    StandInSpooler spool;
    spool.jobEnd = [](int) { return JobPhase::Waiting; };
    std::optional<PrintsInDoubt> doubt;
    doubt.emplace();
    frmTaxPrint* f = Send(taxprint::StillQueuedText("the job is still waiting in the queue") + Form());
    doubt.reset();
    ASSERT_EQ(Records(), 1);
    const size_t sent = spool.jobs.size();
    spool.jobEnd = nullptr;

    // Both chosen: No prints Bob's form alone.
    const QString asked = "These forms went to the printer earlier, and the printing system may still have their jobs";
    dialogs.ExpectMsgBox(testing_support::Containing(asked), ui::vbNo, "Print Tax Form");
    Click(f->cmdSelectAllTop);
    Click(f->cmdPrint);
    report::EndJobWatch();
    testing_support::Settle();
    dialogs.VerifyAndClear();
    ASSERT_EQ(spool.jobs.size(), sent + 1) << "one form went";
    EXPECT_TRUE(spool.jobs.back().title.contains("[1095C 1-11-1 ")) << "Bob's: " << spool.jobs.back().title.toStdString();
    EXPECT_EQ(Printed("1095C", 11, "1"), -1);
    EXPECT_EQ(Printed("1095C", 10, "1"), 0);
    EXPECT_EQ(Records(), 1) << "the job in doubt is still followed";

    // Ann's form alone: No prints nothing, and says so.
    dialogs.ExpectMsgBox(testing_support::Containing(asked), ui::vbNo, "Print Tax Form");
    dialogs.ExpectMsgBox("Nothing was printed: every form chosen went to the printer earlier, and the printing system may still "
                         "have their jobs.",
                         ui::vbOK, "Print Tax Form");
    Pick(f->lstPayees, EntryOf(f->lstPayees, 10, "1"));
    Click(f->cmdPrint);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(spool.jobs.size(), sent + 1) << "nothing went";
    EXPECT_EQ(Marks(), 1);
    f->Unload();
}

// A transmittal whose job is in doubt keeps a record for every form it covers and says it is not
// yet printed while its queue holds it; once printed, the forms it covers are marked.
TEST_F(PrintInDoubt, ATransmittalInDoubtIsFollowedAndMarkedOncePrinted)
{
    Exec("DELETE FROM [1095C]");
    Exec("DELETE FROM [1095C2]");
    Exec("DELETE FROM PERSON");
    AddTwoPrinted1095C(QStringLiteral("94"));
    Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME) VALUES (1, '', '20-1234567', 'Acme')");
    entryScreens().confirmAuthoritativePrint = [] { return true; };
    StandInSpooler spool;
    spool.jobEnd = [](int) { return JobPhase::Held; };
    PrintsInDoubt doubt;
    frmTaxPrint* f = OpenWith("Acme", "1094-C");
    Click(f->cmdSelectAllTop);
    Click(f->optA);
    dialogs.ExpectMsgBox(testing_support::Containing("Would you like to print 1094-C form for 2 employee(s) only?"), ui::vbYes,
                         "Print Tax Form");
    dialogs.ExpectMsgBox(taxprint::StillQueuedText("the queue holds the job") + "\r\n    Form 1094-C, Acme's Bakery", ui::vbOK,
                         QString::fromLatin1(kAppTitle));
    Click(f->cmdPrint);
    report::EndJobWatch();
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE YEAR = 'C94'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs WHERE JOB = ?", {report::kJobNumberNotKnown}), 2);

    spool.jobEnd = nullptr;
    f->OnActivate();
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE YEAR = 'C94'"), 2);
    EXPECT_EQ(Records(), 0);
    f->Unload();
}

} // namespace
