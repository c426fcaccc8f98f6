// The 1094-B screen beside the forms data list: loading the company's transmittal, the required
// entries and the save, the stored entries surviving a rebuild, the save notice and the list of
// the company's 1095-B recipients.
#include "Form1095BFixture.h"
#include "data/TextRoutines.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"
#include "forms/1094c/modTransmittal.h"
#include "forms/1095b/frm1094B.h"

using namespace f1095b_test;
using testing_support::Containing;
using testing_support::Leave;
using testing_support::Paste;
using testing_support::Type;

namespace {

const QString kSsn1 = QStringLiteral("111-22-3333");
const QString kSsn2 = QStringLiteral("444-55-6666");

class Form1094BTest : public Form1095BTest {
protected:
    void SetUp() override
    {
        Form1095BTest::SetUp();
        InstallTransmittalEntries();
    }

    // A finished 1095-B for each employee, saved through the 1095-B screen (which builds the 1094-B).
    void SaveFormsOf(const QStringList& ssns)
    {
        Open();
        for (const QString& ssn : ssns) {
            PickEmployee(ssn);
            testing_support::Pick(frm1095BForm()->cboCode, "B. Employer-sponsored coverage");
            CoverAllYear(frm1095BForm());
            Save();
        }
        frmDataListForm()->Unload();
        testing_support::Settle();
    }

    // The data list for the 1094-B with the screen beside it and the company chosen.
    frm1094B* Open1094BScreen()
    {
        frmDataList* list = frmDataListForm();
        list->lblForm->SetCaption("1094B");
        ShowDataList();
        testing_support::Settle();
        frm1094B* f = Show1094BScreen();
        testing_support::Settle();
        for (int i = 0; i < list->cboCompany->ListCount(); ++i)
            if (CompanyIdOfEntry(list->cboCompany->List(i)) == kCompany)
                testing_support::Pick(list->cboCompany, i);
        testing_support::Settle();
        return f;
    }

    static void Save1094B()
    {
        testing_support::Click(frmDataListForm()->cmdSave);
        testing_support::Settle();
    }
};

} // namespace

TEST_F(Form1094BTest, TypedEntriesAreStoredShownAgainAndSurviveARebuild)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    AddEmployee(2, kSsn2, "Bob", "O'Ray");
    SaveFormsOf({kSsn1, kSsn2});
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1094B] WHERE COMPFEDID = ?", {kCompany}), 1);

    frm1094B* f = Open1094BScreen();
    EXPECT_EQ(f->txtFilerName->Text(), "ACME & SONS, INC.");
    EXPECT_EQ(f->txtFilerEIN->Text(), "20-1234567");
    EXPECT_EQ(f->txtFilerPhone->Text(), "(518) 555-0100");
    EXPECT_EQ(f->txt1095Btotal->Text(), "2");
    EXPECT_EQ(f->lblFormYear->Caption(), "2015");
    EXPECT_TRUE(f->cmdSave->Enabled());
    testing_support::SaveScreenshot(f, "frm1094B");

    // The required entries, one message at a time, in the order contact, telephone, title.
    f->txtFilerPhone->SetText(QString());
    dialogs.ExpectMsgBox("Please enter a contact name for this filer.", ui::vbOK, QString("1094-B"));
    Save1094B();
    f->txtFilerContact->SetText("Pat O'Hara");
    dialogs.ExpectMsgBox("Please enter a contact phone for this filer.", ui::vbOK, QString("1094-B"));
    Save1094B();
    f->txtFilerPhone->SetText("(518) 555-0199");
    dialogs.ExpectMsgBox("Please enter title for this filer.", ui::vbOK, QString("1094-B"));
    Save1094B();
    EXPECT_TRUE(Scalar("SELECT TITLE FROM [1094B] WHERE COMPFEDID = ?", {kCompany}).toString().isEmpty());

    testing_support::Type(f->txtTitle, "Owner's agent");
    EXPECT_EQ(f->Changed(), -1);
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1094-B"));
    Save1094B();
    EXPECT_EQ(Text("SELECT TITLE || '|' || P_CONTACT || '|' || P_PHONE FROM [1094B] WHERE COMPFEDID = ?", {kCompany}),
              "Owner\"s agent|Pat O\"Hara|(518) 555-0199");
    EXPECT_EQ(f->Changed(), 0);
    EXPECT_TRUE(f->lblRecordUpdated->Visible());
    EXPECT_EQ(f->lblRecordUpdated->Caption(), "1094-B form updated.");

    // The company's transmittal rebuilt (a 1095-B saved meanwhile) keeps what was typed here.
    RunEntry(entryScreens().build1094B);
    EXPECT_EQ(Text("SELECT TITLE || '|' || P_CONTACT || '|' || P_PHONE || '|' || totCount FROM [1094B] WHERE COMPFEDID = ?",
                   {kCompany}),
              "Owner\"s agent|Pat O\"Hara|(518) 555-0199|2");

    // Loaded again: the stored entries are shown, apostrophes restored.
    f->Clear1094B();
    EXPECT_EQ(f->txtFilerName->Text(), "");
    RunEntry(entryScreens().open1094B);
    EXPECT_EQ(f->txtTitle->Text(), "Owner's agent");
    EXPECT_EQ(f->txtFilerContact->Text(), "Pat O'Hara");
    EXPECT_EQ(f->txtFilerPhone->Text(), "(518) 555-0199");
    EXPECT_EQ(f->Changed(), 0);
}

// The filer's telephone as every telephone of the program is taken: ten digits, stored laid out.
TEST_F(Form1094BTest, TheContactTelephoneIsTenDigitsStoredLaidOut)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    SaveFormsOf({kSsn1});
    frm1094B* f = Open1094BScreen();
    f->txtFilerContact->SetText("Pat");
    f->txtTitle->SetText("Owner");
    for (const char* refused : {"555-0199", "518-555-0199 x12", "2-518-555-0199", "ask Pat"}) {
        SCOPED_TRACE(refused);
        f->txtFilerPhone->SetText(QString::fromLatin1(refused));
        // The box's message, with the value table's reason after it.
        dialogs.ExpectMsgBox(testing_support::Containing("Please enter a valid contact phone for this filer."), ui::vbOK,
                             QString("1094-B"));
        Save1094B();
        dialogs.VerifyAndClear();
        EXPECT_TRUE(f->txtFilerPhone->HasFocus());
        EXPECT_TRUE(Scalar("SELECT TITLE FROM [1094B] WHERE COMPFEDID = ?", {kCompany}).toString().isEmpty()) << "nothing stored";
    }
    // A leading country code is read as the value table reads it.
    f->txtFilerPhone->SetText("+1 518 555 0199");
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1094-B"));
    Save1094B();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT TITLE || '|' || P_PHONE FROM [1094B] WHERE COMPFEDID = ?", {kCompany}), "Owner|(518) 555-0199");
}

// The contact telephone box types and reads as every telephone box: digits laid out as typed,
// letters not typed, a pasted number read whole when the box is left, a short one refused there
// with the cursor back in the box.
TEST_F(Form1094BTest, TheContactTelephoneBoxTypesAndReadsAsEveryTelephoneBox)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    SaveFormsOf({kSsn1});
    frm1094B* f = Open1094BScreen();
    f->txtFilerPhone->SetText(QString());
    Type(f->txtFilerPhone, "518x555a0199");
    EXPECT_EQ(f->txtFilerPhone->Text(), "(518) 555-0199");
    f->txtFilerPhone->SetText(QString());
    Paste(f->txtFilerPhone, "+1 518.555.0142");
    Leave(f->txtFilerPhone, f->txtTitle);
    EXPECT_EQ(f->txtFilerPhone->Text(), "(518) 555-0142");
    f->txtFilerPhone->SetText(QString());
    Paste(f->txtFilerPhone, "555-0142");
    dialogs.ExpectMsgBox(testing_support::Containing("Please enter a valid contact phone for this filer."), ui::vbOK,
                         QString("1094-B"));
    Leave(f->txtFilerPhone, f->txtTitle);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(f->txtFilerPhone->HasFocus());
}

TEST_F(Form1094BTest, RecipientListShowsTheFinishedFormsHoldersByAccountNumberWithTheWidestLine)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    AddEmployee(2, kSsn2, "Bob", "O'Ray Longer-Family-Name-Than-Anyone");
    AddEmployee(3, "777-88-9999", "Cy", "Notfinished");
    SaveFormsOf({kSsn1, kSsn2});
    // Bob's account number puts him first.
    Db().Execute("INSERT INTO ControlID (COMPANYID, PERSID, TaxForm, CLIENTID, AccountNumber) VALUES (?, 2, '1095B', '1', 'A1')",
                 {kCompany});
    Db().Execute("INSERT INTO ControlID (COMPANYID, PERSID, TaxForm, CLIENTID, AccountNumber) VALUES (?, 1, '1095B', '1', 'B2')",
                 {kCompany});

    frm1094B* f = Open1094BScreen();
    f->SearchEmployee1094B();
    frmDataList* list = frmDataListForm();
    EXPECT_EQ(list->lstEmployee->ListCount(), 0);
    ASSERT_EQ(list->lstFinishedW2->ListCount(), 2);
    EXPECT_EQ(list->lstFinishedW2->List(0), "  444-55-6666 :  O'Ray Longer-Family-Name-Than-Anyone, Bob\t\t\t\t2");
    EXPECT_EQ(list->lstFinishedW2->List(1), "  111-22-3333 :  Lee, Ann\t\t\t\t1");
    const QFontMetrics metrics(list->lstFinishedW2->Font());
    EXPECT_EQ(f->RecipientListExtent(), metrics.horizontalAdvance(list->lstFinishedW2->List(0)));
    EXPECT_GT(f->RecipientListExtent(), 300);
}

TEST_F(Form1094BTest, SaveThatWritesNothingIsReportedAndTheNoticeEndsAtTheSecondTick)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    SaveFormsOf({kSsn1});
    frm1094B* f = Open1094BScreen();
    f->txtFilerContact->SetText("Pat");
    f->txtTitle->SetText("Owner");

    // Another screen's timer left the shared counter high: this notice still ends at its second tick.
    gTimerTicks = 32000;
    dialogs.ExpectMsgBox("Tax form has been saved.");
    Save1094B();
    ASSERT_TRUE(f->Timer1->Enabled());
    f->Timer1->OnTimer();
    EXPECT_TRUE(f->lblRecordUpdated->Visible());
    f->Timer1->OnTimer();
    EXPECT_FALSE(f->lblRecordUpdated->Visible());
    EXPECT_FALSE(f->Timer1->Enabled());

    // The stored row gone (its forms removed elsewhere): the save says it stored nothing.
    Db().Execute("DELETE FROM [1094B]");
    f->txtTitle->SetText("President");
    dialogs.ExpectMsgBox(Containing("could not be saved"));
    Save1094B();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_FALSE(f->lblRecordUpdated->Visible());
    EXPECT_FALSE(f->Timer1->Enabled());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1094B]"), 0);
}

TEST_F(Form1094BTest, NoCompanyNothingSavedAndTheUnsavedQuestionOnClosing)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    SaveFormsOf({kSsn1});
    frmDataList* list = frmDataListForm();
    list->lblForm->SetCaption("1094B");
    ShowDataList();
    testing_support::Settle();
    frm1094B* f = Show1094BScreen();
    testing_support::Settle();
    EXPECT_FALSE(f->cmdSave->Enabled());   // no company yet
    f->Update1094B();                      // nothing loaded: no message, nothing written
    EXPECT_TRUE(dialogs.Shown().empty());

    f = Open1094BScreen();
    testing_support::Type(f->txtFilerContact, "Someone");
    EXPECT_EQ(f->Changed(), -1);   // the contact is saved by this screen: typing there is an edit
    dialogs.ExpectMsgBox(Containing("You have unsaved data."), ui::vbYes, QString("1094-B"));
    EXPECT_FALSE(f->UnloadWithMode(ui::vbFormControlMenu));
    testing_support::Settle();
    EXPECT_EQ(f->txtFilerContact->Text(), "Someone");
    testing_support::Type(f->txtTitle, "CFO");
    dialogs.ExpectMsgBox(Containing("You have unsaved data."), ui::vbYes, QString("1094-B"));
    EXPECT_FALSE(f->UnloadWithMode(ui::vbFormControlMenu));
    testing_support::Settle();
    ASSERT_TRUE(ui::Forms::IsLoaded<frm1094B>());
    EXPECT_EQ(f->txtTitle->Text(), "CFO");
    dialogs.ExpectMsgBox(Containing("You have unsaved data."), ui::vbNo);
    EXPECT_TRUE(f->UnloadWithMode(ui::vbFormControlMenu));
    testing_support::Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frm1094B>());
    EXPECT_FALSE(ui::Forms::IsLoaded<frmDataList>());
}

TEST_F(Form1094BTest, StreetLineFiveShowsBothStoredLinesAndASaveKeepsThemApart)
{
    Db().Execute("UPDATE COMPANY SET ADDRESS2 = 'O\"Hare Plaza, Building 7' WHERE COMPANYID = ?", {kCompany});
    AddEmployee(1, kSsn1, "Ann", "Lee");
    SaveFormsOf({kSsn1});
    const QString storedLines = QStringLiteral("SELECT P_ADDRLN1 || '|' || P_ADDRLN2 FROM [1094B] WHERE COMPFEDID = ?");
    ASSERT_EQ(Text(storedLines, {kCompany}), "1 Main St.|O\"Hare Plaza, Building 7");

    frm1094B* f = Open1094BScreen();
    EXPECT_EQ(f->txtFilerAddress->Text(), "1 Main St. O'Hare Plaza, Building 7");
    EXPECT_TRUE(f->txtFilerAddress->Locked());

    // Saved through the screen's own button and through the data list's: the two lines stay as stored.
    f->txtFilerContact->SetText("Pat");
    testing_support::Type(f->txtTitle, "Owner");
    dialogs.ExpectMsgBox("Tax form has been saved.");
    testing_support::Click(f->cmdSave);
    testing_support::Settle();
    EXPECT_EQ(Text(storedLines, {kCompany}), "1 Main St.|O\"Hare Plaza, Building 7");
    f->txtTitle->SetText("Owner and agent");
    dialogs.ExpectMsgBox("Tax form has been saved.");
    Save1094B();
    EXPECT_EQ(Text(storedLines, {kCompany}), "1 Main St.|O\"Hare Plaza, Building 7");
    EXPECT_EQ(Text("SELECT TITLE FROM [1094B] WHERE COMPFEDID = ?", {kCompany}), "Owner and agent");
    EXPECT_EQ(f->txtFilerAddress->Text(), "1 Main St. O'Hare Plaza, Building 7");

    // Loaded again, also without a stored transmittal row (forms that reached the database another
    // way), and a company with one street line: no blank at the end of line 5.
    f->Clear1094B();
    RunEntry(entryScreens().open1094B);
    EXPECT_EQ(f->txtFilerAddress->Text(), "1 Main St. O'Hare Plaza, Building 7");
    Db().Execute("DELETE FROM [1094B]");
    f->Clear1094B();
    RunEntry(entryScreens().open1094B);
    EXPECT_TRUE(f->txtFilerAddress->Text().startsWith("1 Main St. O")) << f->txtFilerAddress->Text().toStdString();
    EXPECT_TRUE(f->txtFilerAddress->Text().endsWith("Hare Plaza, Building 7")) << f->txtFilerAddress->Text().toStdString();
    RunEntry(entryScreens().build1094B);
    Db().Execute("UPDATE COMPANY SET ADDRESS2 = NULL WHERE COMPANYID = ?", {kCompany});
    RunEntry(entryScreens().build1094B);
    f->Clear1094B();
    RunEntry(entryScreens().open1094B);
    EXPECT_EQ(f->txtFilerAddress->Text(), "1 Main St.");
}

// Opened and saved unchanged, the stored 1094-B is written back column for column, its texts
// shown with their apostrophes.
TEST_F(Form1094BTest, OpenAndSaveUnchangedWritesEveryColumnBackAsItWas)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    SaveFormsOf({kSsn1});
    for (int round = 0; round < value_cases::StoredTextRounds(); ++round) {
        SCOPED_TRACE(round);
        const auto name = value_cases::StoredTextFor(ValueKind::Name, round);
        const auto street = value_cases::StoredTextFor(ValueKind::Street, round);
        // The filer's name and street show as the company stores them.
        Db().Execute("UPDATE COMPANY SET NAME = 'O\"Brien & Sons, Inc.', ADDRESS1 = ? WHERE COMPANYID = ?", {street.stored, kCompany});
        Db().Execute("UPDATE [1094B] SET TITLE = 'Owner\"s Agent', P_CONTACT = ?, P_PHONE = '(518) 555-0199' WHERE COMPFEDID = ?",
                     {"Pat " + name.stored, kCompany});
        const auto before = testing_support::SnapshotRows(Db(), "SELECT * FROM [1094B] WHERE COMPFEDID = ?", {kCompany});
        frm1094B* f = Open1094BScreen();
        EXPECT_EQ(f->txtFilerName->Text(), "O'Brien & Sons, Inc.");
        EXPECT_EQ(f->txtFilerAddress->Text(), street.shown);
        EXPECT_EQ(f->txtFilerContact->Text(), "Pat " + name.shown);
        EXPECT_EQ(f->txtTitle->Text(), "Owner's Agent");
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1094-B"));
        Save1094B();
        dialogs.VerifyAndClear();
        EXPECT_EQ(testing_support::ChangedColumns(
                      before, testing_support::SnapshotRows(Db(), "SELECT * FROM [1094B] WHERE COMPFEDID = ?", {kCompany})),
                  "");
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

// The contact telephone over the shared telephone rows: typed (where every character is one a
// telephone box takes) or pasted, then left or saved without leaving. Taken, it is shown and
// stored in the reader's layout; refused, the box's message says why, the cursor goes back into
// the box, and nothing is stored.
TEST_F(Form1094BTest, EveryTelephoneRowIsStoredInTheReadersLayoutOrRefused)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    SaveFormsOf({kSsn1});
    frm1094B* f = Open1094BScreen();
    f->txtFilerContact->SetText("Pat");
    f->txtTitle->SetText("Owner");
    const auto stored = [] { return Text("SELECT P_PHONE FROM [1094B] WHERE COMPFEDID = ?", {kCompany}); };
    const QString typeable = "0123456789()-. +";
    for (const value_cases::ReadCase& c : value_cases::CasesOf(ValueKind::Phone)) {
        if (c.stored.isEmpty())
            continue;   // an empty telephone is the required entries' matter
        for (const bool typed : {true, false}) {
            if (typed && std::any_of(c.text.begin(), c.text.end(), [&](QChar ch) { return !typeable.contains(ch); }))
                continue;
            for (const bool leave : {true, false}) {
                SCOPED_TRACE(("\"" + c.text + "\"" + (typed ? " typed" : " pasted") + (leave ? ", left" : ", saved")).toStdString());
                const QString before = stored();
                f->txtFilerPhone->SetText(QString());
                if (typed)
                    Type(f->txtFilerPhone, c.text);
                else
                    Paste(f->txtFilerPhone, c.text);
                const bool refused = c.stored == value_cases::kRefused;
                if (refused) {
                    dialogs.ExpectMsgBox(Containing("Please enter a valid contact phone for this filer.\n\n"), ui::vbOK,
                                         QString("1094-B"));
                    if (leave)
                        Leave(f->txtFilerPhone, f->txtTitle);
                    else
                        Save1094B();
                    dialogs.VerifyAndClear();
                    ASSERT_FALSE(dialogs.Shown().empty());
                    EXPECT_TRUE(dialogs.Shown().back().text.contains(c.reasonPart)) << "the reader's reason follows";
                    EXPECT_TRUE(f->txtFilerPhone->HasFocus()) << "the cursor back in the box";
                    EXPECT_EQ(stored(), before) << "nothing stored";
                    continue;
                }
                if (leave) {
                    Leave(f->txtFilerPhone, f->txtTitle);
                    EXPECT_EQ(f->txtFilerPhone->Text(), c.stored) << "laid out when left";
                }
                dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1094-B"));
                Save1094B();
                dialogs.VerifyAndClear();
                EXPECT_EQ(stored(), c.stored);
                EXPECT_EQ(f->txtFilerPhone->Text(), c.stored) << "the box shows what was stored";
            }
        }
    }
}

// The filer's EIN, state and ZIP code are the company's, as its screen stored them: the 1094-B
// shows them and takes neither a key nor a paste there, and its save leaves them as they were.
TEST_F(Form1094BTest, TheFilersEinStateAndZipAreShownAsStoredAndNotEdited)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    SaveFormsOf({kSsn1});
    frm1094B* f = Open1094BScreen();
    f->txtFilerContact->SetText("Pat");
    f->txtTitle->SetText("Owner");
    const struct {
        ui::TextBox* box;
        const char* column;
    } boxes[] = {{f->txtFilerEIN, "FEDERALID"}, {f->txtFilerState, "P_STATE"}, {f->txtFilerPostal, "P_POSTALCODE"}};
    const auto before =
        testing_support::SnapshotRows(Db(), "SELECT FEDERALID, P_STATE, P_POSTALCODE FROM [1094B] WHERE COMPFEDID = ?", {kCompany});
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.column);
        const QString shown = b.box->Text();
        EXPECT_EQ(shown, Text(QString("SELECT %1 FROM [1094B] WHERE COMPFEDID = ?").arg(b.column), {kCompany}));
        EXPECT_FALSE(shown.isEmpty());
        Type(b.box, "9x");
        Paste(b.box, "12-345678O");
        EXPECT_EQ(b.box->Text(), shown);
    }
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1094-B"));
    Save1094B();
    dialogs.VerifyAndClear();
    EXPECT_EQ(testing_support::ChangedColumns(
                  before, testing_support::SnapshotRows(
                              Db(), "SELECT FEDERALID, P_STATE, P_POSTALCODE FROM [1094B] WHERE COMPFEDID = ?", {kCompany})),
              "");
}

// The contact and the title, texts of no kind of their own, read what is pasted through the entry
// step, left or saved without leaving: what they show is what is stored (a copied line break, the
// next cell of a row, white space or a zero-width space at an end go; a curly apostrophe is the
// apostrophe). A contact of copied white space alone is no contact.
TEST_F(Form1094BTest, TheContactAndTitlePastedAreStoredAsTheUserSawThem)
{
    AddEmployee(1, kSsn1, "Ann", "Lee");
    SaveFormsOf({kSsn1});
    frm1094B* f = Open1094BScreen();
    f->txtFilerPhone->SetText("(518) 555-0199");
    const struct {
        ui::TextBox* box;
        const char* column;
    } boxes[] = {{f->txtFilerContact, "P_CONTACT"}, {f->txtTitle, "TITLE"}};
    for (const auto& b : boxes) {
        for (const value_cases::EnteredCase& c : value_cases::EnteredCases()) {
            for (const bool leave : {true, false}) {
                SCOPED_TRACE(std::string(b.column) + " \"" + c.text.toStdString() + (leave ? "\" left" : "\" saved"));
                f->txtFilerContact->SetText("Pat");
                f->txtTitle->SetText("Owner");
                b.box->SetText(QString());
                testing_support::PasteByMenu(b.box, c.text);
                const QString shown = c.pasted.isNull() ? c.entered : c.pasted;
                if (leave) {
                    Leave(b.box, f->txtFilerPhone);
                    EXPECT_EQ(b.box->Text(), shown) << "shown as it will be stored once left";
                }
                dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1094-B"));
                Save1094B();
                dialogs.VerifyAndClear();
                EXPECT_EQ(b.box->Text(), shown);
                EXPECT_EQ(Text(QString("SELECT %1 FROM [1094B] WHERE COMPFEDID = ?").arg(b.column), {kCompany}),
                          ApostropheToQuote(shown));
            }
        }
    }
    const QString before = Text("SELECT P_CONTACT FROM [1094B] WHERE COMPFEDID = ?", {kCompany});
    f->txtFilerContact->SetText(QString());
    Paste(f->txtFilerContact, QString(QChar(0x00A0)) + QChar(0x200B) + "\r\n");
    dialogs.ExpectMsgBox("Please enter a contact name for this filer.", ui::vbOK, QString("1094-B"));
    Save1094B();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(f->txtFilerContact->HasFocus());
    EXPECT_EQ(Text("SELECT P_CONTACT FROM [1094B] WHERE COMPFEDID = ?", {kCompany}), before);
}
