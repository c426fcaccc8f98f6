// The company manager and the company screen by keyboard alone: the closed company box takes a
// typed location code and keeps the cursor for the arrow keys, Esc is Cancel or Close, Cancel asks
// before a typed company is thrown away, a blank on the TIN options never turns a typed EIN into
// an SSN unasked, and an "&" in a company's name shows as "&".
#include "CompanyFixture.h"
#include "platform/ui/Internal.h"
#include "support/TabWalk.h"
#include <QApplication>
#include <QLabel>

using namespace testing_support;

namespace {

class CompanyKeyboardTest : public CompanyTest {
protected:
    // Three companies, listed by name: Acme (code 0003), Beta (0001), Cole (0002).
    frmMasterPayers* ManagerWithThreeCompanies()
    {
        const struct {
            int id;
            const char* name;
            const char* office;
        } rows[] = {{1, "Beta", "0001"}, {2, "Cole", "0002"}, {3, "Acme", "0003"}};
        for (const auto& r : rows) {
            Company c;
            c.id = r.id;
            c.name = QString::fromLatin1(r.name);
            c.office = QString::fromLatin1(r.office);
            c.ein = QStringLiteral("20-123456%1").arg(r.id);
            AddCompany(c);
        }
        return OpenManager();
    }
    static ui::Control* AtCursor() { return ui::detail::ControlOf(QApplication::focusWidget()); }
};

TEST_F(CompanyKeyboardTest, TheClosedCompanyBoxTakesATypedLocationCode)
{
    frmMasterPayers* m = ManagerWithThreeCompanies();
    Focus(m->cboCompany);
    ASSERT_FALSE(m->cboCompany->DroppedDown());
    // Enter takes the entry the typed code begins; the cursor stays for the next key.
    Type(m->cboCompany, QStringLiteral("0002\r"));
    EXPECT_EQ(m->lblPayerID->Caption(), QStringLiteral("2"));
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Cole"));
    EXPECT_TRUE(m->cboCompany->Text().startsWith(QStringLiteral("0002   Cole")));
    EXPECT_EQ(AtCursor(), m->cboCompany);
    EXPECT_FALSE(m->txtPayerList->Visible()) << "the combo with the cursor shows the entry itself";

    // Leaving the box takes the code typed too.
    m->cboCompany->SetSelStart(0);
    m->cboCompany->SetSelLength(m->cboCompany->Text().size());
    Type(m->cboCompany, QStringLiteral("0003\t"));
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Acme"));

    // A code that begins no entry chooses nothing: the company chosen stays, shown in the box.
    Focus(m->cboCompany);
    m->cboCompany->SetSelStart(0);
    m->cboCompany->SetSelLength(m->cboCompany->Text().size());
    Type(m->cboCompany, QStringLiteral("9999\r"));
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Acme"));
    EXPECT_TRUE(m->cboCompany->Text().startsWith(QStringLiteral("0003   Acme")));
    // Left, the box laid over the combo shows the company chosen again.
    Tab(m->cboCompany);
    EXPECT_TRUE(m->txtPayerList->Visible());
    EXPECT_TRUE(m->txtPayerList->Text().startsWith(QStringLiteral("0003   Acme")));
}

TEST_F(CompanyKeyboardTest, ArrowKeysInTheClosedCompanyBoxPickTheNextCompanyAndKeepTheCursor)
{
    frmMasterPayers* m = ManagerWithThreeCompanies();
    Pick(m->cboCompany, 0);
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Acme"));
    EXPECT_EQ(AtCursor(), m->cboSort) << "a pick from the list goes on to the sort";

    Focus(m->cboCompany);
    PressKeyAtCursor(ui::vbKeyDown);
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Beta"));
    EXPECT_EQ(AtCursor(), m->cboCompany);
    PressKeyAtCursor(ui::vbKeyDown);
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Cole"));
    PressKeyAtCursor(ui::vbKeyUp);
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Beta"));
    EXPECT_EQ(AtCursor(), m->cboCompany);
}

TEST_F(CompanyKeyboardTest, TheManagerIsWalkedByTabInReadingOrderWithTheCursorMarked)
{
    frmMasterPayers* m = ManagerWithThreeCompanies();
    Pick(m->cboCompany, 0);
    const auto steps = WalkByTab(m->cboCompany);
    EXPECT_EQ(Names(steps), "cmdNewPayer cmdPayerEdit cboSort cmdImport cmdNewRecipient cmdClose cmdTaxForm cboCompany");
    EXPECT_EQ(Unmarked(steps), "");
}

TEST_F(CompanyKeyboardTest, EscClosesTheManager)
{
    frmMasterPayers* m = ManagerWithThreeCompanies();
    PressKey(m->cboCompany, ui::vbKeyEscape);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMasterPayers>());
}

TEST_F(CompanyKeyboardTest, AddCompanyIsWalkedByTabInReadingOrderWithTheCursorMarked)
{
    frmCompany* f = OpenBlankCompanyScreen();
    const auto steps = WalkByTab(f->txtTIN);
    EXPECT_EQ(Names(steps), "optEIN optSSN txtCoName txtName2 txtAddress1 txtAddress2 cboCountry txtCity cboState txtZip "
                            "txtPhone txtContactName txtEmail txtOfficeCode cmdHelp cmdClose cmdNew cmdSave txtTIN");
    EXPECT_EQ(Unmarked(steps), "");
}

// Cancel, by a click, by Esc, or by Enter on the button reached by Tab, asks the program's
// unsaved-data question before a typed company is thrown away: Yes stays, No closes.
TEST_F(CompanyKeyboardTest, CancelAndEscAskBeforeATypedCompanyIsThrownAway)
{
    const struct {
        const char* how;
        void (*cancel)(frmCompany*);
    } ways[] = {
        {"click", [](frmCompany* f) { Click(f->cmdClose); }},
        {"Esc", [](frmCompany* f) { PressKey(f->txtContactName, ui::vbKeyEscape); }},
        {"Tab to Cancel, Enter", [](frmCompany* f) {
             Focus(f->cmdClose);
             PressKeyAtCursor(ui::vbKeyReturn);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        frmCompany* f = OpenBlankCompanyScreen();
        TypeUsCompany(f, QStringLiteral("Pat"));
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbYes, QStringLiteral("Company Data"));
        way.cancel(f);
        Settle();
        dialogs.VerifyAndClear();
        ASSERT_FALSE(f->IsUnloaded()) << "Yes stays";
        EXPECT_EQ(f->txtCoName->Text(), QStringLiteral("Acme"));
        EXPECT_EQ(dialogs.Shown().back().buttons, int(ui::vbYesNo));
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo, QStringLiteral("Company Data"));
        way.cancel(f);
        Settle();
        dialogs.VerifyAndClear();
        Settle();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>()) << "No closes";
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM COMPANY")), 0);
    }

    // An empty screen closes without a question.
    frmCompany* f = OpenBlankCompanyScreen();
    PressKey(f->txtTIN, ui::vbKeyEscape);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
}

// A blank or an arrow key typed on the TIN options while an EIN is typed asks before the kind of
// TIN changes; No keeps the EIN as typed, Yes lays the digits out as an SSN. With the TIN box
// empty the keys choose as usual.
TEST_F(CompanyKeyboardTest, AKeyOnTheTinOptionsNeverTurnsATypedEinIntoAnSsnUnasked)
{
    const struct {
        const char* key;
        ui::Control* (*on)(frmCompany*);
        int keyCode;
    } keys[] = {
        {"blank on SSN", [](frmCompany* f) -> ui::Control* { return f->optSSN; }, ui::vbKeySpace},
        {"Right on EIN", [](frmCompany* f) -> ui::Control* { return f->optEIN; }, ui::vbKeyRight},
        {"Down on EIN", [](frmCompany* f) -> ui::Control* { return f->optEIN; }, ui::vbKeyDown},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        frmCompany* f = OpenBlankCompanyScreen();
        Type(f->txtTIN, QStringLiteral("314567890\t"));
        ASSERT_EQ(f->txtTIN->Text(), QStringLiteral("31-4567890"));
        dialogs.ExpectMsgBox(Containing(QStringLiteral("314-56-7890")), ui::vbNo, QStringLiteral("Company Data"));
        PressKey(k.on(f), k.keyCode);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(f->optEIN->Value());
        EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("31-4567890"));
        EXPECT_EQ(dialogs.Shown().back().defaultButton, ui::DefaultButtonOf(ui::vbDefaultButton2)) << "Enter keeps the EIN";

        dialogs.ExpectMsgBox(Containing(QStringLiteral("314-56-7890")), ui::vbYes, QStringLiteral("Company Data"));
        PressKey(k.on(f), k.keyCode);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(f->optSSN->Value());
        EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("314-56-7890"));
        EXPECT_EQ(AtCursor(), f->optSSN);
        f->Unload();
        Settle();
        dialogs.VerifyAndClear();
    }

    // Nothing typed: a blank chooses the option without a question.
    frmCompany* f = OpenBlankCompanyScreen();
    const size_t boxes = dialogs.Shown().size();
    PressKey(f->optSSN, ui::vbKeySpace);
    EXPECT_TRUE(f->optSSN->Value());
    EXPECT_EQ(dialogs.Shown().size(), boxes);
}

TEST_F(CompanyKeyboardTest, AnAmpersandInTheCompanysNameShowsAsItIs)
{
    Company c;
    c.name = QStringLiteral("Summit & Vale Hardware");
    c.name2 = QStringLiteral("R&D");
    AddCompany(c);
    frmMasterPayers* m = OpenManager();
    Pick(m->cboCompany, 0);
    auto shown = [](ui::Label* l) { return static_cast<QLabel*>(l->Widget())->text(); };
    EXPECT_EQ(shown(m->lblPayerName), QStringLiteral("Summit & Vale Hardware"));
    EXPECT_EQ(shown(m->lblPayerName2), QStringLiteral("R&D"));
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Summit & Vale Hardware"));
}

} // namespace
