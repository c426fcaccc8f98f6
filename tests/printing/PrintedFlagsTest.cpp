// The printed marks of the stored forms: set by a print that succeeded, never by one that failed;
// moved back for reprinting; and the emptying of the print tables.
#include "TaxPrintFixture.h"

using taxprint::TaxForm;

namespace {

// Joins PRINTED and YEAR with a slash so that one comparison checks both: a printed row with YEAR
// 94 reads "-1/94", and an empty YEAR leaves nothing after the slash, as in "0/". It reads the
// first row found without testing for the end of the set, so the form must have been added
// beforehand.
QString Marks(const QString& table, int persId)
{
    auto rs = gDatabase().GetDBHandle()->OpenRecordset(
        QStringLiteral("SELECT PRINTED, YEAR FROM [%1] WHERE PERSID = ?").arg(table), {persId}, db::dbOpenSnapshot);
    return rs->Fields(0).value().toString() + QLatin1Char('/') + rs->Fields(1).value().toString();
}

} // namespace

// Walks one 1095-B and one 1095-C through their mark procedures in sequence. Each expected mark
// builds on the one before, so reordering or removing a step changes what the later ones should
// show.
TEST_F(TaxPrintTest, EachMarkProcedureMovesTheRowAsTheCopyChosenSays)
{
    AddCompany(1);
    AddForm("1095B", 1, 1, "1", "234-56-7890");
    AddForm("1095C", 1, 1, "1", "234-56-7890");
    AddForm("1095C", 1, 2, "1", "234-56-7891");   // a neighbour that no step may touch
    // PRINTED and YEAR move separately. The employee copy of the 1095-C sets PRINTED to -1 and
    // keeps YEAR, giving "-1/OLD"; the IRS copy then writes 94. Printing the 1094-C turns 94 into
    // C94, moving the IRS copy back clears PRINTED but keeps C94, and moving the 1094-C back
    // returns YEAR to 94. Moving the other copy back empties YEAR.
    struct Step {
        const char* what;
        std::function<bool()> run;
        const char* table;
        const char* after;
    } steps[] = {
        {"1095-B printed", [] { return taxprint::SetPrinted1095B(Key(1)); }, "1095B", "-1/94"},
        {"1094-B printed", [] { return taxprint::SetPrinted1094B(Key(1)); }, "1095B", "-1/B94"},
        {"1095-B printed again", [] { return taxprint::SetPrinted1095B(Key(1)); }, "1095B", "-1/94"},
        {"1095-B moved back", [] { return taxprint::ResetPrinted1095B(Key(1)); }, "1095B", "0/94"},
        {"1094-B moved back", [] { return taxprint::ResetPrinted1094B(Key(1)); }, "1095B", "0/94"},
        {"1095-C employee copy", [] { return taxprint::SetPrinted1095C(Key(1), false); }, "1095C", "-1/OLD"},
        {"1095-C IRS copy", [] { return taxprint::SetPrinted1095C(Key(1), true); }, "1095C", "-1/94"},
        {"1094-C printed", [] { return taxprint::SetPrinted1094C(Key(1)); }, "1095C", "-1/C94"},
        {"1095-C moved back, IRS copy", [] { return taxprint::ResetPrinted1095C(Key(1), true); }, "1095C", "0/C94"},
        {"1094-C moved back", [] { return taxprint::ResetPrinted1094C(Key(1)); }, "1095C", "0/94"},
        {"1095-C moved back, other copy", [] { return taxprint::ResetPrinted1095C(Key(1), false); }, "1095C", "0/"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A procedure that reports failure ends the test here, because the following steps would
        // start from the wrong mark.
        ASSERT_TRUE(s.run());
        EXPECT_EQ(Marks(QString::fromLatin1(s.table), 1), QString::fromLatin1(s.after));
    }
    // Still the mark both forms started with, which shows that the procedures pick their row by
    // the whole key and not by company alone.
    EXPECT_EQ(Marks("1095C", 2), "0/OLD");
}

TEST_F(TaxPrintTest, ClearPrintTablesEmptiesTheFormTablesOnly)
{
    AddCompany(1);
    AddForm("1095B", 1, 1, "1", "234-56-7890");
    AddForm("1095C", 1, 1, "1", "234-56-7890");
    ASSERT_TRUE(taxprint::CopyPrint1095BMasked(Key(1), false));
    ASSERT_TRUE(taxprint::CopyPrint1095CMasked(Key(1), false));
    // Puts a row in the transmittal's work table, so that the count after the clearing can tell a
    // table that was spared from one that was never filled.
    ASSERT_TRUE(taxprint::BuildTempPrint1094B("1"));
    ASSERT_TRUE(taxprint::ClearPrintTables());
    for (const char* t : {"Print1095B", "Print1095B2", "Print1095C", "Print1095C2"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TempPrint1094B"), 1);
    ASSERT_TRUE(taxprint::ClearPrintTables());   // empty already: nothing to do, no failure
}

// Gives each test one 1095-B and two 1095-C forms of the same company, all starting at "0/OLD".
// The second 1095-C lets a transmittal cover more than one form.
class PrintRun : public TaxPrintTest {
protected:
    void SetUp() override
    {
        TaxPrintTest::SetUp();
        AddCompany(1);
        AddForm("1095B", 1, 1, "1", "234-56-7890");
        AddForm("1095C", 1, 1, "1", "234-56-7890");
        AddForm("1095C", 1, 2, "1", "234-56-7891");
        MakeTemplateQueries();
    }
};

TEST_F(PrintRun, AFailedPrintLeavesTheFormsUnmarkedAndASuccessfulOneMarksThem)
{
    // The three failures come first because they all expect the starting mark "0/OLD"; the
    // successful print changes it for good and so must be last.
    struct Case {
        const char* what;
        int refuse;                 // the printer's refusal, 0 none
        bool printer;               // a tax-form printer chosen
        const char* message;        // shown, or null
        int result;
        const char* marks;
    } cases[] = {
        {"cancelled", report::errCancelled, true, nullptr, report::errCancelled, "0/OLD"},
        {"refused", report::errOutputFailed, true, "Error # 20530 - The printer refused the job.", report::errOutputFailed, "0/OLD"},
        {"no printer", 0, false,
         "Please check your printer setup for ACA.\r\n\r\nNo printer is chosen for tax forms, and the system names no default printer.",
         report::errObjectNotSet, "0/OLD"},
        {"printed", 0, true, nullptr, 0, "-1/94"},
    };
    taxprint::RunnerChoices choices;
    choices.laser = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, since the refusal would otherwise carry over into the next one.
        printers.refuseWith = c.refuse;
        // The missing printer is a failure of its own: refuse is 0 in that case, yet the print
        // returns errObjectNotSet.
        if (!c.printer)
            gTaxFormPrinter.reset();
        else
            gTaxFormPrinter = PrinterInfo{"Office Laser", "Generic", "lpd://Office Laser"};
        // A cancelled print expects no message, unlike a refused one: the user already knows about
        // it.
        if (c.message)
            dialogs.ExpectMsgBox(QString::fromLatin1(c.message), ui::vbOK, QString::fromLatin1(kAppTitle));
        taxprint::Print1095Options o;
        o.irsCopy = true;
        EXPECT_EQ(taxprint::PrintForm1095(TaxForm::F1095B, Key(1), o, choices, "rpt95b_b_hor_p1_lazer.rpt"), c.result);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Marks("1095B", 1), QString::fromLatin1(c.marks));
        // The print tables are left empty either way.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095B"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095B2"), 0);
    }
    // Four attempts leave a single job, the one that succeeded.
    EXPECT_EQ(printers.jobs.size(), 1);
}

TEST_F(PrintRun, ATransmittalMarksItsFormsOnlyWhenEveryPagePrinted)
{
    // The company's saved 1094-C, which the transmittal prints the filer from.
    Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME) VALUES (1, '', '20-1234567', 'Acme')");
    const std::vector<taxprint::FormKey> keys{Key(1), Key(2)};
    const QStringList pages{"rpt94c_hor_p1_pre.rpt", "rpt94c_hor_p2_pre.rpt"};
    taxprint::RunnerChoices choices;
    // The refusal stays in force for the whole first call, so neither page prints and both forms
    // must keep their marks.
    printers.refuseWith = report::errCancelled;
    EXPECT_EQ(taxprint::PrintTransmittal(TaxForm::F1095C, "1", keys, false, choices, pages), report::errCancelled);
    EXPECT_EQ(Marks("1095C", 1), "0/OLD");
    EXPECT_EQ(Marks("1095C", 2), "0/OLD");
    printers.refuseWith = 0;
    EXPECT_EQ(taxprint::PrintTransmittal(TaxForm::F1095C, "1", keys, false, choices, pages), 0);
    // One job for each of the two templates; the cancelled attempt added none.
    EXPECT_EQ(printers.jobs.size(), 2);
    // Only YEAR moves, from OLD to C94. PRINTED stays 0 because the transmittal's mark does not
    // touch it.
    EXPECT_EQ(Marks("1095C", 1), "0/C94");
    EXPECT_EQ(Marks("1095C", 2), "0/C94");
    // The transmittal's work row outlasts the print, and its total equals the two keys passed in.
    EXPECT_EQ(Count("SELECT TOTAL1095C FROM TempPrint1094C"), 2);
}

TEST_F(PrintRun, APreviewMarksNothing)
{
    taxprint::RunnerChoices choices;
    taxprint::Print1095Options o;
    EXPECT_EQ(taxprint::PreviewForm1095(TaxForm::F1095C, Key(1), o, choices, "rpt95c_b_hor_p1_lazer.rpt"), 0);
    EXPECT_EQ(Marks("1095C", 1), "0/OLD");
    // The row built for the preview is still in the work table, whereas a print leaves its tables
    // empty.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095C"), 1);
    // Must stop the test when there is no preview, since the next line dereferences the pointer.
    ASSERT_NE(taxprint::rptMain().LastPreview(), nullptr);
    taxprint::rptMain().LastPreview()->close();
    testing_support::Settle();
}
