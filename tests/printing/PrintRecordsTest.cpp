// A print record goes with its row and knows the job and the form as they went. Deleting an
// employee, a form or a company takes its records along, on every route, so that a new employee
// or form given the freed number inherits nothing; a job is titled so that it is told apart from
// any other; a form changed after its job went is not marked printed by that job.
#include "PrintScreenFixture.h"
#include "printing/PrintRecords.h"
#include "printing/PrintRun.h"
#include "printing/PrintingTables.h"
#include "support/FaultyFiles.h"

using report::JobPhase;
using report_testing::StandInSpooler;
using testing_support::Click;
using testing_support::Pick;

namespace {

class PrintRecords : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(10, 1, "Ann", "Lee", "234-56-7010");
        AddFinished("1095C", 1, 10, "1");
        AddFinished("1095B", 1, 10, "1");
    }
    // The 1095-C of employee 10 sent on blank paper, employee copy; its job waits in the queue.
    frmTaxPrint* SendForm(StandInSpooler& spool, const QString& form = "1095-C")
    {
        spool.jobEnd = [](int) { return JobPhase::Waiting; };
        frmTaxPrint* f = OpenWith("Acme", form);
        ChooseLaserEmployeeLandscape(f);
        dialogs.VerifyAndClear();
        Pick(f->lstPayees, EntryOf(f->lstPayees, 10, "1"));
        Click(f->cmdPrint);
        return f;
    }
    // The program ends while the job waits (what the watch said then aside): its record stays for
    // the next opening.
    void ProgramEnds(frmTaxPrint* f)
    {
        dialogs.SetLenient(true);
        report::EndJobWatch();
        testing_support::Settle();
        dialogs.SetLenient(false);
        f->Unload();
    }
    static long long Records() { return Count("SELECT COUNT(*) FROM PrintJobs"); }
};

// Whatever route deletes the row a record names (the employee screen's form delete, an import that
// resets a company's employees, a company's removal), the record goes in the same statement. A new
// employee given the freed number later, with a form of its own, is not marked when the old job
// completes, and nothing is asked at the next opening.
TEST_F(PrintRecords, ARecordGoesWithItsRowAndANewEmployeeOnTheFreedNumberInheritsNothing)
{
    const struct {
        const char* route;
        const char* sql;
    } routes[] = {
        {"the employee's forms deleted", "DELETE FROM [1095C] WHERE PersID = 10 AND COMPFEDID = 1"},
        {"the employee deleted", "DELETE FROM PERSON WHERE PERSID = 10 AND COMPANYID = 1"},
        {"the company's employees reset by an import", "DELETE FROM PERSON WHERE CompanyID = 1"},
        {"the company deleted", "DELETE FROM COMPANY WHERE COMPANYID = 1"},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        StandInSpooler spool;
        frmTaxPrint* f = SendForm(spool);
        ASSERT_EQ(Records(), 1);
        ProgramEnds(f);
        Exec(QString::fromLatin1(r.sql));
        EXPECT_EQ(Records(), 0);
        // The freed numbers taken again: the same company, employee and form key.
        Exec("DELETE FROM [1095C]");
        Exec("DELETE FROM [1095C2]");
        Exec("DELETE FROM PERSON");
        Exec("DELETE FROM COMPANY WHERE COMPANYID = 1");
        AddCompany(1);
        AddEmployee(10, 1, "Bob", "Ray", "234-56-7099");
        AddFinished("1095C", 1, 10, "1");
        spool.jobPhases[101] = JobPhase::Completed;
        f = Open();   // no message expected
        AwaitJobs();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Printed("1095C", 10, "1"), 0);
        f->Unload();
    }
}

// The same while the screen still follows the job: the form deleted and made again under its
// number before the job completes is not marked by it.
TEST_F(PrintRecords, AFormDeletedAndMadeAgainWhileItsJobWaitsIsNotMarked)
{
    StandInSpooler spool;
    SendForm(spool);
    ASSERT_EQ(report::FollowedJobSets(), 1);
    Exec("DELETE FROM [1095C] WHERE PERSID = 10");
    AddFinished("1095C", 1, 10, "1");
    spool.jobPhases[101] = JobPhase::Completed;
    AwaitJobs();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 10, "1"), 0);
    EXPECT_EQ(Records(), 0);
}

// A form edited and saved while its job waits is not marked printed by that job, whether the job
// completes while the screen follows it or is found completed at the next opening: the user is
// told which forms the paper shows with their earlier values. A form saved unchanged (its print
// mark cleared aside) is marked.
TEST_F(PrintRecords, AFormChangedAfterItsJobWentIsNotMarkedByIt)
{
    const QString told = "The form printed.\r\n\r\n" + taxprint::ChangedAfterSendingText() + "\r\n    Form 1095-C, Ann O'Neil";
    const struct {
        const char* what;
        const char* edit;
        bool restart;
        bool marked;
    } cases[] = {
        {"a box of page 1 edited", "UPDATE [1095C] SET CODE_14_ALL = '1E'", false, false},
        {"a line of the continuation page edited", "UPDATE [1095C2] SET PART3_23A = 'Kid Lee'", false, false},
        {"edited, found at the next opening", "UPDATE [1095C] SET R_ADDR = '2 Elm St'", true, false},
        {"saved unchanged, its print mark cleared", "UPDATE [1095C] SET PRINTED = 0, YEAR = '', EFILE = 'N'", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("UPDATE [1095C] SET PRINTED = 0, CODE_14_ALL = '1A', R_ADDR = '1 Elm St'");
        Exec("UPDATE [1095C2] SET PART3_23A = ''");
        StandInSpooler spool;
        frmTaxPrint* f = SendForm(spool);
        if (c.restart)
            ProgramEnds(f);
        Exec(QString::fromLatin1(c.edit));
        spool.jobPhases[101] = JobPhase::Completed;
        if (!c.marked)
            dialogs.ExpectMsgBox(told, ui::vbOK, QString::fromLatin1(kAppTitle));
        if (c.restart)
            f = OpenWith("Acme", "1095-C");
        AwaitJobs();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Printed("1095C", 10, "1"), c.marked ? -1 : 0);
        EXPECT_EQ(Records(), 0);
        if (!c.marked) {
            EXPECT_EQ(EntryOf(f->lstPayees, 10, "1"), 0) << "still offered to print";
        }
        f->Unload();
    }
}

// Each job goes under a title of its own: the form and its recipient as the user knows them, then
// the form's key and the send, so that a job number the printing system gives again (another
// queue, a lost history) is not taken for it. No TIN.
TEST_F(PrintRecords, EachSendIsTitledWithTheFormItsKeyAndTheSend)
{
    StandInSpooler spool;
    dialogs.SetLenient(true);
    frmTaxPrint* f = SendForm(spool);
    report::EndJobWatch();
    testing_support::Settle();
    // The first job is still with the printing system: printing the form again is asked.
    dialogs.SetLenient(false);
    dialogs.ExpectMsgBox(testing_support::Containing("printing system may still have the job"), ui::vbYes, "Print Tax Form");
    Pick(f->lstPayees, EntryOf(f->lstPayees, 10, "1"));
    Click(f->cmdPrint);
    dialogs.VerifyAndClear();
    dialogs.SetLenient(true);
    report::EndJobWatch();
    testing_support::Settle();
    ASSERT_EQ(spool.jobs.size(), 2u);
    const QString first = spool.jobs[0].title, second = spool.jobs[1].title;
    EXPECT_TRUE(first.startsWith("Form 1095-C, Ann O'Neil [1095C 1-10-1 ")) << first.toStdString();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains("234-56")) << first.toStdString();
    // The record holds the job as it went.
    EXPECT_EQ(Text("SELECT QUEUE || '|' || JOB || '|' || TITLE FROM PrintJobs ORDER BY rowid LIMIT 1"), "Office Laser|101|" + first);
    EXPECT_EQ(Text("SELECT length(FINGERPRINT) FROM PrintJobs ORDER BY rowid LIMIT 1"), "40");
}

// A database of an earlier build: its record table lacks the new columns and the triggers, and may
// hold a record of a form deleted meanwhile. The start's upkeep (or the print screen) adds the
// columns and triggers; the record of the deleted form is dropped without a word. An old record
// keeps the job's number and queue alone: its job is matched by the title it went under (the form
// and its recipient), so a key that now names another person is not marked, and said as not known.
TEST_F(PrintRecords, ARecordOfAnEarlierBuildIsMatchedByTheTitleItsJobWentUnder)
{
    Exec("DROP TABLE PrintJobs");
    Exec("CREATE TABLE PrintJobs (FORM TEXT, COMPFEDID INTEGER, PERSID INTEGER, ID_CLIENT TEXT, PAGE INTEGER, IRSCOPY INTEGER, "
         "QUEUE TEXT, JOB INTEGER, SENT TEXT)");
    for (int persId : {11, 13}) {
        AddEmployee(persId, 1, "Cy", "Day", QStringLiteral("234-56-70%1").arg(persId));
        AddFinished("1095C", 1, persId, "1");
    }
    Exec("UPDATE [1095C] SET R_FNAME = 'Cy' WHERE PERSID = 11");
    Exec("UPDATE [1095C] SET R_FNAME = 'Eve' WHERE PERSID = 13");
    StandInSpooler spool;
    // The jobs as the earlier build sent them: employee 13's number then named Dee.
    for (const char* title : {"Form 1095-C, Cy O'Neil", "Form 1095-C, Dee O'Neil", "Form 1095-C, Al O'Neil"})
        ASSERT_GT(spool.Submit({"Office Laser", QString::fromLatin1(title), QByteArray("%PDF"), 1}).jobId, 0);
    // Employee 12's form was deleted before records went with their rows.
    Exec("INSERT INTO PrintJobs VALUES ('1095C', 1, 11, '1', 1, 0, 'Office Laser', 101, NULL), "
         "('1095C', 1, 13, '1', 1, 0, 'Office Laser', 102, NULL), ('1095C', 1, 12, '1', 1, 0, 'Office Laser', 103, NULL)");
    ASSERT_TRUE(taxprint::EnsureContinuationMarks());
    QStringList columns;
    for (const db::FieldDef& field : Db().GetTableDef("PrintJobs").fields)
        columns << field.name;
    for (const char* column : {"TITLE", "SEND", "FINGERPRINT", "DONE"})
        EXPECT_TRUE(columns.contains(QLatin1String(column), Qt::CaseInsensitive)) << column;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'PrintJobs_%'"), 4);
    dialogs.ExpectMsgBox("1 of 2 forms printed; for 1 it is not known.\r\n\r\n"
                             + taxprint::NotKnownText("the printing system no longer knows the job") + "\r\n    Form 1095-C, Eve O'Neil",
                         ui::vbOK, QString::fromLatin1(kAppTitle));
    frmTaxPrint* f = Open();
    AwaitJobs();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 11, "1"), -1);
    EXPECT_EQ(Printed("1095C", 13, "1"), 0);
    EXPECT_EQ(Records(), 0);
    f->Unload();
}

} // namespace
