// "Imported Data Error List" as a user meets it: the companies with rejected rows and their lists,
// the rows by SSN with the total, Delete of a company's last list, View / Print through the
// "errorinfo" report read back from its PDF, and the message of an empty list.
#include "app/Screens.h"
#include "data/DBObj.h"
#include "import/frmDataImportPrep.h"
#include "import/frmPayeesErr.h"
#include "platform/report/PreviewWindow.h"
#include "printing/ReportPreview.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include <QProcess>
#include <gtest/gtest.h>

using testing_support::Click;
using testing_support::Pick;

namespace {

// Asks gDatabase for its handle on every call and dereferences it unchecked, so it may be called
// only between OpenProgramDatabase in SetUp and CloseDB in TearDown.
db::Database& Db() { return *gDatabase().GetDBHandle(); }

// Skips row 0, which is there even when the list is empty, and joins the cells below it in
// displayed order. One comparison thus checks values, order and row count: rows for Ames and Bond
// give "Ames|Bond", and a grid with row 0 alone gives an empty string.
QString GridText(const ui::Grid* g, int column)
{
    QStringList cells;
    for (int r = 1; r < g->Rows(); ++r)
        cells << g->TextMatrix(r, column);
    return cells.join('|');
}

// Every test works on its own copy of the delivered database, with the companies and rejected rows
// replaced by known ones. The screen fills its lists when it is shown, so a test that needs other
// data has to change the tables before it calls Open().
class PayeesErrScreen : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp ends it and keeps the test body from running, but TearDown
        // still runs.
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder.file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        Db().Execute("DELETE FROM COMPANY");
        // Company 9 gets no rejected rows, which lets the tests see that such a company is left
        // out. The double quote stored in the name of 123456 is there to be shown as an
        // apostrophe.
        Db().Execute("INSERT INTO COMPANY (COMPANYID, NAME, NAME2) VALUES (7, 'Acme Tools', ''), (123456, 'Zeta \"s Shop', 'West'), "
                     "(9, 'No Errors Inc', '')");
        Db().Execute("DELETE FROM TempPayeeErr");
        // The rows go in against the expected order: SSN 0002 before 0001, and "Missing ZIP code"
        // before "Code 1E needs an amount". A screen or report that kept the insertion order would
        // fail. The two 1095-C rows share one SSN, so counting persons instead of rows would fail
        // too.
        Db().Execute("INSERT INTO TempPayeeErr (CompanyID, SSN, FirstName, MidName, LastName, Address1, City, State, Zip, Phone, "
                     "FILETYPE, NOTES) VALUES "
                     "(7, '555-01-0002', 'Bea', '', 'Bond', '2 Elm', 'Troy', 'NY', '12180', '', 'Employees List', 'Invalid TIN'), "
                     "(7, '555-01-0001', 'Al', 'J', 'Ames', '1 Elm', 'Troy', 'NY', '12180', '', 'Employees List', 'Incorrect TIN'), "
                     "(7, '301-22-3333', 'Cy', '', 'Doe', '', '', '', '', '', '1095-C', 'Missing ZIP code'), "
                     "(7, '301-22-3333', 'Cy', '', 'Doe', '', '', '', '', '', '1095-C', 'Code 1E needs an amount'), "
                     "(123456, '444-55-6666', 'Eve', NULL, 'O\"Toole', '5 Oak St', 'Waco', 'TX', '76701', '', '1095-B', 'Invalid TIN')");
    }

    void TearDown() override
    {
        // A preview left open would be counted by the next test that expects exactly one, or none.
        // They are closed while the database is still open.
        for (report::PreviewWindow* w : reports::OpenReportPreviews())
            w->close();
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
    }

    // Returns null, after recording a failure, when the screen did not come up; callers therefore
    // assert the pointer before using it.
    frmPayeesErr* Open()
    {
        InstallImportScreens();
        entryScreens().showPayeesErr();
        testing_support::Settle();
        frmPayeesErr* s = ui::Forms::Find<frmPayeesErr>();
        EXPECT_NE(s, nullptr);
        return s;
    }

    testing_support::ProgramFolder folder;
};

TEST_F(PayeesErrScreen, ListsTheCompaniesTheirListsAndTheRowsBySsnWithTheTotal)
{
    frmPayeesErr* s = Open();
    ASSERT_TRUE(s);
    // Three companies are stored, but only 7 and 123456 have rejected rows.
    ASSERT_EQ(s->cboCompany->ListCount(), 2);
    // The entry is the name, a gap and the company id, compared space for space. The gap is one
    // space wider here than in the next entry, which fits an empty NAME2 still bringing its
    // separating space.
    EXPECT_EQ(s->cboCompany->List(0), "Acme Tools        7");
    EXPECT_EQ(s->cboCompany->List(1), "Zeta 's Shop West       123456");
    EXPECT_EQ(s->txtCompanyID->Text(), "7");
    EXPECT_EQ(s->txtCompName->Text(), "Acme Tools");
    ASSERT_EQ(s->cboList->ListCount(), 2);
    // The first list chosen is 1095-C, although the Employees List rows were inserted first.
    EXPECT_EQ(s->cboList->Text(), "1095-C");
    // The total counts rows: both belong to SSN 301-22-3333.
    EXPECT_EQ(s->lblCount->Caption(), "Total: 2");

    Pick(s->cboList, "Employees List");
    EXPECT_EQ(GridText(s->grdError, 0), "555-01-0001|555-01-0002");
    EXPECT_EQ(GridText(s->grdError, 3), "Ames|Bond");
    EXPECT_EQ(s->lblCount->Caption(), "Total: 2");

    // A company id above five digits is the chosen company's own.
    Pick(s->cboCompany, 1);
    EXPECT_EQ(s->txtCompanyID->Text(), "123456");
    EXPECT_EQ(s->txtCompName->Text(), "Zeta 's Shop West");
    EXPECT_EQ(s->cboList->Text(), "1095-B");
    EXPECT_EQ(GridText(s->grdError, 3), "O'Toole");
    EXPECT_EQ(s->lblCount->Caption(), "Total: 1");
    testing_support::SaveScreenshot(s, "frmPayeesErr");
}

TEST_F(PayeesErrScreen, DeletingACompanysLastListTakesTheCompanyOffTheList)
{
    frmPayeesErr* s = Open();
    ASSERT_TRUE(s);
    Pick(s->cboCompany, 1);
    // The answer has to be registered before the click, because the question comes up while the
    // click is being handled.
    dialogs.ExpectMsgBox("Are you sure to delete this Employee's Error List?", ui::vbNo, "Import Data Error List");
    Click(s->cmdDelete);
    // Answering No keeps all five rows.
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM TempPayeeErr").toLongLong(), 5);

    dialogs.ExpectMsgBox("Are you sure to delete this Employee's Error List?", ui::vbYes, "Import Data Error List");
    Click(s->cmdDelete);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM TempPayeeErr WHERE CompanyID = 123456").toLongLong(), 0);
    // Of five rows only the one of company 123456 is gone; the four of company 7 stay.
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM TempPayeeErr").toLongLong(), 4);
    // With its only list deleted, company 123456 leaves the combo box, and the screen moves to
    // company 7 and its first list.
    ASSERT_EQ(s->cboCompany->ListCount(), 1);
    EXPECT_EQ(s->txtCompanyID->Text(), "7");
    EXPECT_EQ(s->cboList->Text(), "1095-C");
    EXPECT_EQ(s->lblCount->Caption(), "");
}

TEST_F(PayeesErrScreen, ViewPrintShowsTheListWithItsErrorTextsThroughTheReport)
{
    // A query of the report's name left over from an earlier run is no obstacle.
    Db().CreateQueryDef("Error_Info", "SELECT 1 AS Leftover");
    frmPayeesErr* s = Open();
    ASSERT_TRUE(s);
    Click(s->cmdPrint);
    const auto previews = reports::OpenReportPreviews();
    ASSERT_EQ(previews.size(), 1u);
    // Neither the leftover query nor one made for the report stays in the database once the
    // preview is open.
    EXPECT_FALSE(Db().QueryDefNames().contains("Error_Info"));
    const QString pdf = folder.file("errors.pdf");
    dialogs.ExpectSaveFile(pdf);
    ASSERT_TRUE(previews[0]->SaveAsPdf());
    QProcess p;
    // Needs the pdftotext program on the search path; "-" sends the text to standard output. If it
    // cannot be started or takes over 30 seconds, the wait below returns false and the test stops.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    // -layout pads the text with spaces and line breaks to imitate the page. simplified() reduces
    // each run of them to one space, so a phrase such as "Cy Doe" can be found as written.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    // Each search starts behind the previous hit, so the texts must appear in this order, not
    // merely somewhere. A text that is missing leaves the position alone, and the later ones are
    // still checked from there.
    qsizetype at = 0;
    // Ordered by SSN, then by the error text.
    for (const QString& t : {QStringLiteral("Import Data Error List"), QStringLiteral("Acme Tools"), QStringLiteral("List: 1095-C"),
                             QStringLiteral("301-22-3333"), QStringLiteral("Cy Doe"), QStringLiteral("Error: Code 1E needs an amount"),
                             QStringLiteral("Error: Missing ZIP code"), QStringLiteral("Errors listed: 2")}) {
        const qsizetype found = text.indexOf(t, at);
        EXPECT_GE(found, 0) << t.toStdString() << " after " << at << " in " << text.toStdString();
        if (found >= 0)
            at = found + t.size();
    }
}

TEST_F(PayeesErrScreen, AnEmptyErrorListShowsNothingAndViewPrintAsksForACompany)
{
    // Has to come before Open(), which would otherwise show the seeded rows.
    Db().Execute("DELETE FROM TempPayeeErr");
    frmPayeesErr* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->cboCompany->ListCount(), 0);
    EXPECT_EQ(s->cboList->ListCount(), 0);
    EXPECT_EQ(s->grdError->Rows(), 1);
    // Only the View / Print click has a message registered.
    dialogs.ExpectMsgBox("Please select the company that \r\nyou would like to view its employees list.", ui::vbOK,
                         "Import Data Error List");
    Click(s->cmdPrint);
    Click(s->cmdDelete);   // nothing chosen: no question
    EXPECT_TRUE(reports::OpenReportPreviews().empty());
}

} // namespace
