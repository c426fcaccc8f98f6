// A print record goes with its row and knows the job and the form as they went. Deleting an
// employee, a form or a company takes its records along, on every route, so that a new employee
// or form given the freed number inherits nothing; a job is titled so that it is told apart from
// any other; a form changed after its job went is not marked printed by that job.
#include "PrintScreenFixture.h"
#include "printing/PrintRecords.h"
#include "printing/PrintRun.h"
#include "printing/PrintingTables.h"
#include "platform/report/PrivateCups.h"
#include "support/FaultyFiles.h"
#include "platform/report/SpoolerThread.h"
#include <QRegularExpression>
#include <cups/cups.h>
#include <QTextBoundaryFinder>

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
    dialogs.ExpectMsgBox(testing_support::Containing("printing system may still have their jobs"), ui::vbYes, "Print Tax Form");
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

// A printing system keeps 255 bytes of a job's title: a long name (accented letters, letters with
// combining marks, CJK, letters beyond the 16-bit range) is cut, between two letters, so that the
// whole title fits; the form's key and the send stay whole, and a short name is left as it is.
TEST_F(PrintRecords, ATitleFitsWhatThePrintingSystemKeepsWithTheKeyAndTheSendWhole)
{
    const taxprint::FormKey key{"10", "1", "1"};
    const QString send = "20261215T053738123-12";
    const QString tail = " [1095C 1-10-1 " + send + "]";
    const struct {
        const char* what;
        QString name;
    } names[] = {
        {"120 accented letters", QString(120, QChar(0xE9))},
        {"120 letters with a combining accent", QString("e\u0301").repeated(120)},
        {"120 CJK letters", QString::fromUtf8("\xE5\xB1\xB1\xE7\x94\xB0").repeated(60)},
        {"70 letters beyond the 16-bit range", QString::fromUtf8("\xF0\x9D\x90\x80").repeated(70)},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        const QString label = "Form 1095-C, " + n.name;
        const QString title = taxprint::PrintJobTitle(label, "1095C", key, send);
        const QByteArray bytes = title.toUtf8();
        EXPECT_LE(bytes.size(), 255);
        EXPECT_GT(bytes.size(), 250) << "cut where it must, not before";
        EXPECT_EQ(QString::fromUtf8(bytes), title) << "valid UTF-8, no broken letter";
        ASSERT_TRUE(title.endsWith(tail)) << title.toStdString();
        const QString kept = title.chopped(tail.size());
        // What stays of the name ends between two letters as the reader sees them.
        const QString whole = QString::fromUtf8(label.toUtf8());
        ASSERT_TRUE(whole.startsWith(kept));
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, whole);
        letters.setPosition(kept.size());
        EXPECT_TRUE(letters.isAtBoundary()) << kept.size();
    }
    EXPECT_EQ(taxprint::PrintJobTitle("Form 1095-C, Ann O'Neil", "1095C", key, send), "Form 1095-C, Ann O'Neil" + tail);
    // A lone surrogate goes as the printing system will hand it back.
    const QString odd = taxprint::PrintJobTitle("Form 1095-C, Ann" + QString(QChar(0xD800)), "1095C", key, send);
    EXPECT_EQ(QString::fromUtf8(odd.toUtf8()), odd);
    EXPECT_EQ(taxprint::PrintJobTitle("Form 1094-C, Acme", "1094C", {"0", "", "1"}, send, 2), "Form 1094-C, Acme [1094C 1-0- " + send + "/2]");
}

// The same names printed to a CUPS server of the test's own: the job is found under the title it
// went with, and the form is marked once its job completed.
TEST_F(PrintRecords, AFormWithALongNameIsMarkedWhenItsCupsJobCompletes)
{
    report_testing::PrivateCups cups;
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue("FrontDesk"));
    const report_testing::ServerInUse server(cups.Server(), true);
    gTaxFormPrinter = PrinterInfo{"FrontDesk", "Local Raw Printer", "file:/dev/null"};
    const struct {
        const char* what;
        QString first, last;
        bool tooWide;   // the name may run past its box on the page: the user goes on
    } names[] = {
        {"accented", QString(50, QChar(0x1EC7)), QString(50, QChar(0xE9)), false},
        {"CJK", QString(50, QChar(0x5C71)), QString(50, QChar(0x7530)), true},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        Exec("UPDATE [1095C] SET PRINTED = 0, R_FNAME = ?, R_LNAME = ?", {n.first, n.last});
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        dialogs.VerifyAndClear();
        // Whether the CJK name runs past its box depends on the fonts the machine has: the word
        // that it does not fit, if it comes, is answered OK and the print goes on.
        dialogs.SetLenient(n.tooWide);
        Pick(f->lstPayees, EntryOf(f->lstPayees, 10, "1"));
        Click(f->cmdPrint);
        AwaitJobs();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Printed("1095C", 10, "1"), -1);
        EXPECT_EQ(Records(), 0);
        f->Unload();
    }
}

// A form sent to a queue that holds its job, then edited and printed again (the user answering
// Yes to printing it again): the second print marks it. When the held job is released and
// completes, the form is not said to need printing again: the earlier copy is named as holding the
// earlier values, the form stays marked, and the record goes. At a later look, or at the next
// opening.
TEST_F(PrintRecords, AHeldJobReleasedAfterALaterPrintMarkedTheFormAsksNoReprint)
{
    const QString told = "The form printed.\r\n\r\n" + taxprint::ChangedButMarkedText() + "\r\n    Form 1095-C, Ann O'Neil";
    ASSERT_FALSE(told.contains("print them again"));
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "at the next opening" : "at a later look");
        Exec("UPDATE [1095C] SET PRINTED = 0, R_ADDR = '1 Elm St'");
        StandInSpooler spool;
        spool.jobPhases[101] = JobPhase::Held;
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        dialogs.VerifyAndClear();
        dialogs.ExpectMsgBox(taxprint::StillQueuedText("the queue holds the job") + "\r\n    Form 1095-C, Ann O'Neil", ui::vbOK,
                             QString::fromLatin1(kAppTitle));
        {
            testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "20");
            Pick(f->lstPayees, EntryOf(f->lstPayees, 10, "1"));
            Click(f->cmdPrint);
            AwaitJobs();
        }
        dialogs.VerifyAndClear();
        EXPECT_EQ(Printed("1095C", 10, "1"), 0);

        Exec("UPDATE [1095C] SET R_ADDR = '2 Elm St'");
        dialogs.ExpectMsgBox(testing_support::Containing("printing system may still have their jobs"), ui::vbYes, "Print Tax Form");
        Pick(f->lstPayees, EntryOf(f->lstPayees, 10, "1"));
        Click(f->cmdPrint);
        AwaitJobs();
        dialogs.VerifyAndClear();
        ASSERT_EQ(spool.jobs.size(), 2u);
        EXPECT_EQ(Printed("1095C", 10, "1"), -1) << "marked by the second print";
        EXPECT_EQ(Records(), 1) << "the held job's record";

        // Released, the first job comes out.
        spool.jobPhases[101] = JobPhase::Completed;
        dialogs.ExpectMsgBox(told, ui::vbOK, QString::fromLatin1(kAppTitle));
        f = LookAgain(f, reopen, "Acme", "1095-C");
        dialogs.VerifyAndClear();
        EXPECT_EQ(Printed("1095C", 10, "1"), -1);
        EXPECT_EQ(Records(), 0);
        EXPECT_EQ(EntryOf(f->lstPrinted, 10, "1"), 0);
        f->Unload();
    }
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
    for (const char* column : {"TITLE", "SEND", "FINGERPRINT", "DONE", "SUBSCRIPTION", "EVENTS"})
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

// Forty forms to a queue that prints one job after another. A watch that stops while the queue
// still holds some of them (here: ended after 28 came out) says those as not yet printed, never as
// not printed; the screen marks them on a later look once they have come out, each form once,
// without another word.
TEST_F(PrintRecords, ALongQueueIsMarkedAsItPrintsAndWhatItStillHoldsIsNotCalledNotPrinted)
{
    Exec("DELETE FROM [1095C]");
    Exec("DELETE FROM [1095C2]");
    for (int i = 0; i < 40; ++i) {
        AddEmployee(20 + i, 1, "Emp", "Lee", QStringLiteral("234-56-%1").arg(7100 + i));
        AddFinished("1095C", 1, 20 + i, "1");
    }
    Exec("UPDATE [1095C] SET R_SSN = '234-56-' || (7080 + PERSID)");
    // Each mark counted as it is set.
    Exec("CREATE TEMP TABLE Marks (PERSID INTEGER)");
    Exec("CREATE TEMP TRIGGER CountMarks AFTER UPDATE OF PRINTED ON [1095C] WHEN NEW.PRINTED <> 0 "
         "BEGIN INSERT INTO Marks VALUES (NEW.PERSID); END");
    StandInSpooler spool;
    int printedUpTo = 100;   // the jobs up to this number have come out
    spool.jobEnd = [&](int job) { return job <= printedUpTo ? JobPhase::Completed : JobPhase::Waiting; };
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ChooseLaserEmployeeLandscape(f);
    dialogs.VerifyAndClear();
    Click(f->cmdSelectAllTop);
    Click(f->cmdPrint);
    ASSERT_EQ(spool.jobs.size(), 40u);
    // 28 come out; the watch looks at the queue once more, then stops.
    printedUpTo = 128;
    const qsizetype looked = spool.looks.size();
    const QDeadlineTimer deadline(60000);
    while (spool.looks.size() == looked && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    dialogs.SetLenient(true);
    const size_t before = dialogs.Shown().size();
    report::EndJobWatch();
    testing_support::Settle();
    dialogs.SetLenient(false);
    ASSERT_EQ(dialogs.Shown().size() - before, 1u);
    const QString told = dialogs.MessageTexts().back();
    EXPECT_TRUE(told.startsWith("28 of 40 forms printed; 12 have not printed yet.\r\n\r\n"
                                + taxprint::StillQueuedText("the job is still waiting in the queue")))
        << told.toStdString();
    EXPECT_FALSE(told.contains("Not printed")) << told.toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Marks"), 28);
    EXPECT_EQ(Records(), 12);
    // The rest come out; the screen, activated again, marks them.
    printedUpTo = 140;
    f->OnActivate();
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Marks"), 40);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT PERSID) FROM Marks"), 40) << "each form marked once";
    EXPECT_EQ(Records(), 0);
    EXPECT_EQ(f->lstPayees->ListCount(), 0);
    EXPECT_EQ(f->lstPrinted->ListCount(), 40);
}

// A job the printing system no longer knows when the screen looks again: the message says that
// whether it printed is not known and names the form, also when it is the only one.
TEST_F(PrintRecords, AJobThePrintingSystemNoLongerKnowsIsNamedAsNotKnown)
{
    StandInSpooler spool;
    frmTaxPrint* f = SendForm(spool);
    dialogs.SetLenient(true);
    report::EndJobWatch();
    testing_support::Settle();
    dialogs.SetLenient(false);
    // The printing system lost its history: the number is another program's job now.
    spool.jobs.clear();
    spool.jobPhases[101] = JobPhase::Completed;
    dialogs.ExpectMsgBox(taxprint::NotKnownText("the printing system no longer knows the job") + "\r\n    Form 1095-C, Ann O'Neil", ui::vbOK,
                         QString::fromLatin1(kAppTitle));
    f->OnActivate();
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 10, "1"), 0);
    EXPECT_EQ(Records(), 0);
}

// A single form whose job had no number yet when the program ended: the opening names it (a
// message about one form still lists the form).
TEST_F(PrintRecords, TheOneFormWhosePrintIsNotKnownIsNamed)
{
    Exec("INSERT INTO PrintJobs (FORM, COMPFEDID, PERSID, ID_CLIENT, PAGE, IRSCOPY, QUEUE, JOB, TITLE, SEND) VALUES "
         "('1095C', 1, 10, '1', 1, 0, 'Office Laser', 0, 'Form 1095-C, Ann O''Neil [1095C 1-10-1 y]', 'y')");
    StandInSpooler spool;
    dialogs.ExpectMsgBox(testing_support::Containing("whether they printed is not known. They are not marked printed; look at the "
                                                     "printer's output before printing them again:\r\n    Form 1095-C, Ann O'Neil"),
                         ui::vbOK, QString::fromLatin1(kAppTitle));
    frmTaxPrint* f = Open();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 10, "1"), 0);
    EXPECT_EQ(Records(), 0);
    f->Unload();
}

// The program ended while a form's job was going, before its document had all gone: the printing
// system holds the job for good, waiting for the rest. The next opening finds the job by the title
// it went under, cancels it, and says once that the form did not print; the record goes. A form
// whose job had gone whole is followed as any job, and marked once it printed.
TEST_F(PrintRecords, AJobLeftHalfSentWhenTheProgramEndedIsCancelledAtTheNextOpening)
{
    report_testing::PrivateCups cups;
    if (!cups.Running())
        GTEST_SKIP() << "No CUPS server of the test's own: " << cups.Failure().toStdString();
    ASSERT_TRUE(cups.AddQueue("Office"));
    const report_testing::ServerInUse server(cups.Server(), true);
    AddEmployee(11, 1, "Bob", "Lee", "234-56-7011");
    AddFinished("1095C", 1, 11, "1");
    const QString half = "Form 1095-C, Ann O'Neil [1095C 1-10-1 h]", whole = "Form 1095-C, Bob O'Neil [1095C 1-11-1 w]";
    Exec("INSERT INTO PrintJobs (FORM, COMPFEDID, PERSID, ID_CLIENT, PAGE, IRSCOPY, QUEUE, JOB, TITLE, SEND) VALUES "
         "('1095C', 1, 10, '1', 1, 0, 'Office', 0, ?, 'h'), ('1095C', 1, 11, '1', 1, 0, 'Office', 0, ?, 'w')",
         {half, whole});
    // The half-sent job: made, and no document sent to it.
    int halfJob = 0;
    {
        const QByteArray socket = cups.Server().toUtf8();
        http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
        ASSERT_NE(http, nullptr);
        for (const QString& title : {half, whole}) {
            ipp_t* request = ippNewRequest(title == half ? IPP_OP_CREATE_JOB : IPP_OP_PRINT_JOB);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/printers/Office");
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
            ipp_t* answer = nullptr;
            if (title == half) {
                answer = cupsDoRequest(http, request, "/");
            } else {
                ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
                const QString pdf = report_testing::WriteFile(folder.file("doc.pdf"), "%PDF-1.4\n%%EOF\n");
                answer = cupsDoFileRequest(http, request, "/", pdf.toUtf8().constData());
            }
            ASSERT_LE(cupsLastError(), IPP_STATUS_OK_CONFLICTING) << cupsLastErrorString();
            if (title == half)
                halfJob = ippGetInteger(ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER), 0);
            ippDelete(answer);
        }
        httpClose(http);
    }
    ASSERT_GT(halfJob, 0);

    dialogs.ExpectMsgBox(testing_support::Containing(taxprint::HalfSentText() + "\r\n    Form 1095-C, Ann O'Neil"), ui::vbOK,
                         QString::fromLatin1(kAppTitle));
    frmTaxPrint* f = Open();
    AwaitJobs();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Printed("1095C", 10, "1"), 0);
    EXPECT_EQ(Printed("1095C", 11, "1"), -1);
    EXPECT_EQ(Records(), 0);
    const std::optional<report::QueueJobs> jobs = report::WaitForSpooler([] { return report::spooler().Jobs("Office"); });
    ASSERT_TRUE(jobs && jobs->answered);
    for (const report::JobState& j : jobs->jobs) {
        if (j.id == halfJob) {
            EXPECT_EQ(j.phase, JobPhase::Cancelled);
        }
    }
    f->Unload();
}

// A 1094-C sent to a queue that holds it marks nothing and says it is not yet printed; printing it
// again is asked. Once released and printed, the forms it covers are marked: at a later look
// without closing the screen, or at the next opening.
TEST_F(PrintRecords, ATransmittalHeldByItsQueueIsMarkedOnceReleasedAndPrinted)
{
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "at the next opening" : "at a later look");
        Exec("DELETE FROM [1095C]");
        Exec("DELETE FROM [1095C2]");
        Exec("DELETE FROM [1094C]");
        Exec("DELETE FROM PERSON");
        AddTwoPrinted1095C(QStringLiteral("94"));
        Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME) VALUES (1, '', '20-1234567', 'Acme')");
        entryScreens().confirmAuthoritativePrint = [] { return true; };
        StandInSpooler spool;
        spool.jobEnd = [](int) { return JobPhase::Held; };
        frmTaxPrint* f = OpenWith("Acme", "1094-C");
        Click(f->cmdSelectAllTop);
        Click(f->optA);
        const QString question = "Would you like to print 1094-C form for 2 employee(s) only?\r\nClick YES to print 1094-C form for "
                                 "those employees.\r\nClick NO to terminate this process.";
        dialogs.ExpectMsgBox(question, ui::vbYes, "Print Tax Form");
        dialogs.ExpectMsgBox(taxprint::StillQueuedText("the queue holds the job") + "\r\n    Form 1094-C, Acme's Bakery", ui::vbOK,
                             QString::fromLatin1(kAppTitle));
        {
            testing_support::ScopedEnvironment limit("FILARION_PRINT_WATCH_MS", "20");
            Click(f->cmdPrint);
            AwaitJobs();
        }
        dialogs.VerifyAndClear();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE YEAR = 'C94'"), 0);
        EXPECT_EQ(Records(), 2) << "a record for each form it covers";
        EXPECT_EQ(f->lstPayees->ListCount(), 2);
        // Another 1094-C for them is asked before it goes.
        Click(f->cmdSelectAllTop);
        dialogs.ExpectMsgBox(testing_support::Containing("A transmittal covering these forms went to the printer earlier"), ui::vbNo,
                             "Print Tax Form");
        dialogs.ExpectMsgBox("Nothing was printed: a transmittal covering these forms went to the printer earlier, and the printing "
                             "system may still have its job.",
                             ui::vbOK, "Print Tax Form");
        Click(f->cmdPrint);
        dialogs.VerifyAndClear();
        EXPECT_EQ(spool.jobs.size(), 1u);
        // Released, it prints.
        spool.jobEnd = nullptr;
        f = LookAgain(f, reopen, "Acme", "1094-C");
        dialogs.VerifyAndClear();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE YEAR = 'C94'"), 2);
        EXPECT_EQ(Records(), 0);
        EXPECT_EQ(f->lstPayees->ListCount(), 0);
        f->Unload();
    }
}

} // namespace
