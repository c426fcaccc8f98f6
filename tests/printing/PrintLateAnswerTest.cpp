// A printing system that takes each job and answers too late for its document: the form is in
// doubt, followed by its title, and the run goes on with the next form instead of stopping; each
// form whose job completed is marked once. A printing system that then falls silent stops the run
// at the next form, and the forms after it are named as not sent. A refusal in the printing
// system's own words is said once, its sentence ended once.
#include "PrintScreenFixture.h"
#include "printing/PrintRun.h"

using report::JobPhase;
using report_testing::StandInSpooler;
using testing_support::Click;
using testing_support::Containing;

namespace {

// The machine's printers over the stand-in printing system, where the answer to each document
// comes after the limit: the printing system took the job, the print is told it fell silent.
class AnswersLate : public report::PrinterProvider {
public:
    AnswersLate() : inner_(report::printers()) { previous_ = report::SetPrinters(this); }
    ~AnswersLate() override { report::SetPrinters(previous_); }

    QList<report::PrinterInfo> Installed() override { return inner_.Installed(); }
    QString DefaultPrinterName() override { return inner_.DefaultPrinterName(); }
    bool Listing(QList<report::PrinterInfo>* printers, QString* why) override { return inner_.Listing(printers, why); }
    report::PrinterInfo Require(const QString& name) override { return inner_.Require(name); }
    report::QueueJobs Jobs(const QString& queue) override { return inner_.Jobs(queue); }
    int Print(const report::Layout& layout, const QString& printerName, int copies, const QString& jobName) override
    {
        inner_.Print(layout, printerName, copies, jobName);
        ++sent;
        if (afterwards)
            afterwards();
        throw report::ReportError(report::errJobInDoubt, QStringLiteral("The printing system stopped answering while it was taking "
                                                                         "the job: it may have taken the job, and the job may print."));
    }

    int sent = 0;   // the jobs the printing system took
    std::function<void()> afterwards;

private:
    report::PrinterProvider& inner_;
    report::PrinterProvider* previous_ = nullptr;
};

class PrintLateAnswer : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(10, 1, "Ann", "Lee", "234-56-7010");
        AddEmployee(11, 1, "Bob", "Lee", "234-56-7011");
        AddEmployee(12, 1, "Cy", "Lee", "234-56-7012");
        for (const long long id : {10, 11, 12})
            AddFinished("1095C", 1, id, "1");
        // Each mark counted as it is set.
        Exec("CREATE TEMP TABLE Marks (PERSID INTEGER)");
        Exec("CREATE TEMP TRIGGER CountMarks AFTER UPDATE OF PRINTED ON [1095C] WHEN NEW.PRINTED <> 0 "
             "BEGIN INSERT INTO Marks VALUES (NEW.PERSID); END");
    }
    // Prints the three 1095-Cs on blank paper, the run's message expected to be `told` (none when
    // empty); the watch then follows the jobs to their end.
    void PrintAll(const std::optional<testing_support::TextMatch>& told)
    {
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        dialogs.VerifyAndClear();
        if (told)
            dialogs.ExpectMsgBox(*told, ui::vbOK, QString::fromLatin1(kAppTitle));
        Click(f->cmdSelectAllTop);
        Click(f->cmdPrint);
        AwaitJobs();
        report::EndJobWatch();
        testing_support::Settle();
        dialogs.VerifyAndClear();
        f->Unload();
    }
    static long long Marks() { return Count("SELECT COUNT(*) FROM Marks"); }
};

TEST_F(PrintLateAnswer, EveryFormAnsweredLateIsSentFollowedAndMarkedOnce)
{
    StandInSpooler spool;   // every job it took completes
    AnswersLate late;
    PrintAll(std::nullopt);
    EXPECT_EQ(late.sent, 3) << "the run stopped at a late answer";
    EXPECT_EQ(spool.jobs.size(), 3u);
    for (const long long id : {10, 11, 12})
        EXPECT_EQ(Printed("1095C", id, "1"), -1) << id;
    EXPECT_EQ(Marks(), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
}

// After the late answer the printing system answers nothing more: the next form's first request
// meets the silence, the run stops there, and the form after it is named as not sent.
TEST_F(PrintLateAnswer, ASilenceAfterALateAnswerStopsTheRunAndNamesTheFormsNotSent)
{
    StandInSpooler spool;
    AnswersLate late;
    late.afterwards = [&] { spool.silence = QStringLiteral("Connection refused"); };
    PrintAll(Containing(QStringLiteral("The print stopped there; these forms were not sent to the printer:")));
    EXPECT_EQ(late.sent, 1);
    EXPECT_EQ(spool.jobs.size(), 1u);
    EXPECT_EQ(Marks(), 0) << "nothing could be asked about the job";
}

// The server's refusal ends in a period of its own: the message goes on after it without another.
TEST_F(PrintLateAnswer, ARefusalInTheServersOwnWordsEndsItsSentenceOnce)
{
    StandInSpooler spool;
    spool.refuseSubmit = QStringLiteral("Too many active jobs.");
    PrintAll(Containing(QStringLiteral("did not take the job: Too many active jobs. Nothing was printed.")));
    EXPECT_EQ(Marks(), 0);
}

} // namespace
