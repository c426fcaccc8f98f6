// The company notes window: the check for a chosen company, loading and replacing the note.
#include "ShellTest.h"
#include "shell/frmCompNotes.h"
#include "companies/frmCompany.h"
#include "support/Drivers.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"

using namespace shell_test;

namespace {

// Drives the notes window through its own controls and then reads the CompanyNotes table with SQL
// to see what was stored. The tests that need a company go through Open, which puts a company name
// on the company screen and an ID in the notes window before showing it. Boxes are tolerated by
// default, so a test that expects a certain box turns leniency off first.
class Notes : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        OpenDatabase();
        dialogs.SetLenient(true); // the company screen's own boxes are not what these tests are about
    }
    frmCompNotes* Open(const QString& company, const QString& id)
    {
        frmCompanyForm()->txtCoName->SetText(company);
        frmCompNotes* n = frmCompNotesForm();
        n->txtCompanyID->SetText(id);
        n->Show();
        ui::DoEvents();
        return n;
    }
};

TEST_F(Notes, ANoteWithAnApostropheIsStoredWithAQuoteAndShownAgain)
{
    frmCompNotes* n = Open("Acme", "5");
    EXPECT_EQ(n->Caption(), "Notes");
    n->txtNotes->SetText("Call Bob's office");
    testing_support::Click(n->cmdSave);
    // The apostrophe goes into the table as a double quote, and the second Open below shows that
    // loading turns it back.
    EXPECT_EQ(Text("SELECT Notes FROM CompanyNotes WHERE CompanyID = 5"), "Call Bob\"s office");
    // Unloading makes the second Open start from a new window, so the text it shows has to come
    // from the table.
    n->Unload();
    ui::DoEvents();
    n = Open("Acme", "5");
    EXPECT_EQ(n->txtNotes->Text(), "Call Bob's office");
}

TEST_F(Notes, SavingTwiceLeavesOneRow)
{
    frmCompNotes* n = Open("Acme", "6");
    n->txtNotes->SetText("first");
    testing_support::Click(n->cmdSave);
    n->txtNotes->SetText("second");
    testing_support::Click(n->cmdSave);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM CompanyNotes WHERE CompanyID = 6"), "1");
    EXPECT_EQ(Text("SELECT Notes FROM CompanyNotes WHERE CompanyID = 6"), "second");
    // Saving does not close the window; both saves were made from the same one.
    EXPECT_TRUE(ui::Forms::IsLoaded<frmCompNotes>());
}

TEST_F(Notes, AFailedInsertIsReportedAndKeepsTheNoteStoredBefore)
{
    frmCompNotes* n = Open("Acme", "7");
    n->txtNotes->SetText("kept");
    testing_support::Click(n->cmdSave);
    // The insert fails once the table refuses new rows; the delete before it must not stand.
    Sql("CREATE TRIGGER no_notes BEFORE INSERT ON CompanyNotes BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Turned strict only now, after the first save, so that the failure box has to match.
    dialogs.SetLenient(false);
    dialogs.ExpectMsgBox(testing_support::Containing("The note could not be saved"), ui::vbOK);
    n->txtNotes->SetText("lost?");
    testing_support::Click(n->cmdSave);
    dialogs.VerifyAndClear();
    // The expectation covers the text and the answer, so the icon is checked on the last box
    // shown.
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_EQ(Text("SELECT Notes FROM CompanyNotes WHERE CompanyID = 7"), "kept");
}

TEST_F(Notes, WithoutACompanyTheWindowSaysSoAndCloses)
{
    dialogs.SetLenient(false);
    // Blanks alone count as no company. Open is not used here because it would also fill in an ID.
    frmCompanyForm()->txtCoName->SetText("   ");
    dialogs.ExpectMsgBox("Please select a company first.", ui::vbOK, "DAR eva 2015");
    frmCompNotes* n = frmCompNotesForm();
    n->Show();
    ui::DoEvents();
    dialogs.VerifyAndClear();
    // Nothing in the test unloads the window, so it must have closed itself after the box.
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompNotes>());
}

} // namespace
