// After every refusal of the entry screens (the company, the employee, the 1095-C, the 1095-B, the
// 1094-C and the 1094-B, and the company and employee screens a form opens), at the save and as a
// box is left: once the message is answered, the cursor is in
// the box the message names, with its text selected, so that the keys typed next replace what was
// refused and mend it.
#include "companies/frmCompany.h"
#include "companies/frmMasterPayers.h"
#include "data/DBObj.h"
#include "employees/frmDataList.h"
#include "employees/frmEmployees.h"
#include "employees/modDataList.h"
#include "forms/1094c/frm1094C.h"
#include "forms/1094c/modTransmittal.h"
#include "forms/1095b/frm1094B.h"
#include "forms/1095b/frm1095B.h"
#include "forms/1095c/frm1095C.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

db::Database& Db() { return *gDatabase().GetDBHandle(); }

// The screens, each as the user reaches it.
enum class Screen {
    EditCompany,     // Manage Companies and Employees: View/Edit
    AddCompany,      // ... Add New Company
    EditEmployee,    // ... an employee's Edit
    FormsEmployee,   // the employee screen opened from a 1095-C
    F1095C,          // Forms > 1095-C, Ann's new form
    F1095B,          // Forms > 1095-B, Ann's new form
    F1094C,          // Forms > 1094-C
    F1094B,          // Forms > 1094-B
    IssuerCompany,   // Edit Company opened by Enter in the issuer's ZIP code a 1095-B's save refused
    PolicyHolder,    // Edit Policy Holder opened by Enter in the holder's state a 1095-B's save refused
};
enum class Trigger { Save, Leave };

struct Row {
    const char* what;
    Screen screen;
    // What the user does on the screen before the refusal: the box the message will name.
    std::function<ui::Control*(ui::Form&)> act;
    Trigger trigger;
    TextMatch message;
    QString keys;      // typed once the message is answered
    QString mended;    // what the named box then shows
    int keyCode = 0;   // a key pressed instead of keys typed (an arrow key in a list of codes)
};

template <class S>
std::function<ui::Control*(ui::Form&)> On(std::function<ui::Control*(S&)> act)
{
    return [act](ui::Form& f) { return act(static_cast<S&>(f)); };
}

QString BoxText(ui::Control* c)
{
    if (auto* t = dynamic_cast<ui::TextBox*>(c))
        return t->Text();
    if (auto* b = dynamic_cast<ui::ComboBox*>(c))
        return b->Text();
    return QString();
}
// Whether all of the box's text is selected (an empty box has nothing to select).
bool WhollySelected(ui::Control* c)
{
    if (auto* t = dynamic_cast<ui::TextBox*>(c))
        return t->Text().isEmpty() || (t->SelStart() == 0 && t->SelLength() == t->Text().size());
    if (auto* b = dynamic_cast<ui::ComboBox*>(c))
        return b->Text().isEmpty() || (b->SelStart() == 0 && b->SelLength() == b->Text().size());
    return true;
}

class RefusalCursor : public ScreenTest {
protected:
    void SetUp() override
    {
        folder = std::make_unique<ProgramFolder>();
        ASSERT_TRUE(CopyDeliveredDatabase(folder->file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        Db().Execute(QStringLiteral("UPDATE LogFile SET Tutorials = '0'"));
        gOutsideMasterPayers = -1;
        gOutsideDataList = -1;
        gCompanyPicked = 0;
        gTutorialClosed = -1;
        gSelectedCompany.clear();
        gTransmittalCompany.clear();
        gEmptyText.clear();
        gFormSaved = 0;
        gNewFormAdded = 0;
        gTimerTicks = 0;
        gBlinkPhase = 0;
        InstallEmployeeScreenOpeners();
        InstallTransmittalEntries();
        // Acme with all it needs, a branch of it, and two of its employees.
        const QString company = QStringLiteral(
            "INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, "
            "TELEPHONE, CONTACTNAME, COUNTRYCODE, COUNTRYNAME) VALUES (?, '20-1234567', '', 'ACME', '', ?, ?, '', 'Albany', "
            "'NY', '12207', '(518) 555-0100', 'Pat Lee', 'US', 'UNITED STATES')");
        Db().Execute(company, {1, QStringLiteral("0001"), QStringLiteral("1 Main St")});
        Db().Execute(company, {2, QStringLiteral("0002"), QStringLiteral("9 Side St")});
        const QString person = QStringLiteral(
            "INSERT INTO PERSON (PERSID, COMPANYID, COMP_ID, SSN, FNAME, MNAME, LNAME, SUFFIX, NAME2, NAMELIST, ADDRESS1, "
            "ADDRESS2, CITY, STATE, ZIP, PHONE, COUNTRYCODE, COUNTRYNAME, CHKSSN) VALUES (?, 1, '20-1234567', ?, ?, '', ?, '', "
            "'', ?, '5 Elm St', '', 'Troy', 'NY', '12180', '', 'US', 'UNITED STATES', -1)");
        Db().Execute(person, {1, QStringLiteral("234-56-7890"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                              QStringLiteral("234-56-7890   Lee")});
        Db().Execute(person, {2, QStringLiteral("456-78-9012"), QStringLiteral("Cy"), QStringLiteral("Lin"),
                              QStringLiteral("456-78-9012   Lin")});
    }

    void TearDown() override
    {
        dialogs.SetLenient(true); // the closing's own boxes are not under test
        ScreenTest::TearDown();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
        entryScreens() = EntryScreens();
        gDatabase().CloseDB();
        folder.reset();
    }

    using Act = std::function<void(ui::Form&)>;

    frmMasterPayers* Manager()
    {
        gOutsideMasterPayers = 0;
        frmMasterPayers* m = frmMasterPayersForm();
        ShowForm(m);
        for (int i = 0; i < m->cboCompany->ListCount(); ++i)
            if (m->cboCompany->List(i).trimmed().endsWith(QStringLiteral(" 1")))
                Pick(m->cboCompany, i);
        EXPECT_EQ(m->lblPayerID->Caption(), QStringLiteral("1"));
        return m;
    }

    // The data list of a form with its screen beside it, Acme chosen.
    static frmDataList* FormsList(const QString& code)
    {
        frmDataList* list = frmDataListForm();
        list->lblForm->SetCaption(code);
        ShowDataList();
        Settle();
        return list;
    }
    static void ChooseAcme(frmDataList* list)
    {
        for (int i = 0; i < list->cboCompany->ListCount(); ++i)
            if (CompanyIdOfEntry(list->cboCompany->List(i)) == 1)
                Pick(list->cboCompany, i);
        Settle();
    }
    static void PickAnn(frmDataList* list)
    {
        for (int i = 0; i < list->lstEmployee->ListCount(); ++i)
            if (list->lstEmployee->List(i).contains(QStringLiteral("234-56-7890")))
                Pick(list->lstEmployee, i);
        Settle();
    }

    // Opens the screen as its user does, and runs act on it while it is shown.
    void Open(Screen screen, const Act& act)
    {
        switch (screen) {
        case Screen::EditCompany: {
            frmMasterPayers* m = Manager();
            dialogs.ExpectModal(QStringLiteral("frmCompany"), act);
            Click(m->cmdPayerEdit);
            break;
        }
        case Screen::AddCompany: {
            frmMasterPayers* m = Manager();
            dialogs.ExpectModal(QStringLiteral("frmCompany"), act);
            Click(m->cmdNewPayer);
            break;
        }
        case Screen::EditEmployee: {
            frmMasterPayers* m = Manager();
            for (int i = 0; i < m->lstEmployee->ListCount(); ++i)
                if (m->lstEmployee->List(i).right(9).trimmed() == QStringLiteral("1"))
                    Pick(m->lstEmployee, i);
            dialogs.ExpectModal(QStringLiteral("frmEmployees"), FromPhone(act));
            Click(m->cmdRecipientEdit);
            break;
        }
        case Screen::FormsEmployee: {
            frmDataList* list = FormsList(QStringLiteral("1095C"));
            ChooseAcme(list);
            list->lblSSN->SetCaption(QStringLiteral("234-56-7890"));
            list->cmdDelete->SetCaption(QStringLiteral("&Delete"));
            dialogs.ExpectModal(QStringLiteral("frmEmployees"), FromPhone(act));
            ShowEmployeeScreenFromTaxForm(false);
            break;
        }
        case Screen::F1095C: {
            frmDataList* list = FormsList(QStringLiteral("1095C"));
            Show1095CBesideDataList();
            Settle();
            ShowDataList();
            Settle();
            ChooseAcme(list);
            PickAnn(list);
            frm1095C* f = ui::Forms::Find<frm1095C>();
            f->cbo14_All->SetText(QStringLiteral("1A"));
            act(*f);
            break;
        }
        case Screen::F1095B:
            act(*Ann1095B());
            break;
        case Screen::F1094C: {
            // Ann's 1095-C on file: the transmittal has a form to count.
            Db().Execute(QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, CORRECTED) VALUES (1, 1, '1', -1, '')"));
            Db().Execute(QStringLiteral("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1')"));
            Db().Execute(QStringLiteral("UPDATE PERSON SET [1095C] = -1 WHERE PERSID = 1"));
            frmDataListForm()->txtCompID->SetText(QStringLiteral("1"));
            EXPECT_TRUE(Build1094C());
            frmDataList* list = FormsList(QStringLiteral("1094C"));
            frm1094C* s = Show1094CScreen();
            Settle();
            ChooseAcme(list);
            EXPECT_TRUE(Open1094C());
            s->tab1094C->SetTab(1);
            s->txtTitle->SetText(QStringLiteral("CFO"));
            s->tab1094C->SetTab(0);
            act(*s);
            break;
        }
        case Screen::F1094B: {
            // Ann's 1095-B on file: the transmittal has a form to count.
            Db().Execute(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, CORRECTED) VALUES (1, 1, '1', -1, '')"));
            Db().Execute(QStringLiteral("UPDATE PERSON SET [1095B] = -1 WHERE PERSID = 1"));
            frmDataListForm()->txtCompID->SetText(QStringLiteral("1"));
            EXPECT_TRUE(Build1094B());
            frmDataList* list = FormsList(QStringLiteral("1094B"));
            frm1094B* s = Show1094BScreen();
            Settle();
            ChooseAcme(list);
            EXPECT_EQ(s->txtFilerContact->Text(), QStringLiteral("Pat Lee"));
            s->txtTitle->SetText(QStringLiteral("CFO"));
            act(*s);
            break;
        }
        case Screen::PolicyHolder: {
            // Ann without her state: the 1095-B's save names it, and Enter where the refusal left the
            // cursor opens the employee screen.
            Db().Execute(QStringLiteral("UPDATE PERSON SET STATE = '' WHERE PERSID = 1"));
            frm1095B* f = Ann1095B();
            dialogs.ExpectMsgBox(Containing(QStringLiteral("The policy holder's state is empty.")), ui::vbOK, QStringLiteral("1095-B"));
            Click(frmDataListForm()->cmdSave);
            Settle();
            dialogs.VerifyAndClear();
            EXPECT_TRUE(f->txt_State->HasFocus());
            dialogs.ExpectModal(QStringLiteral("frmEmployees"), [act](ui::Form& e) {
                EXPECT_EQ(e.Caption(), QStringLiteral("Edit Policy Holder"));
                act(e);
            });
            PressKeyAtCursor(ui::vbKeyReturn);
            break;
        }
        case Screen::IssuerCompany: {
            // Acme without its ZIP code and contact: the 1095-B's save names the ZIP code, and Enter
            // where the refusal left the cursor opens the company screen.
            Db().Execute(QStringLiteral("UPDATE COMPANY SET ZIP = '', CONTACTNAME = NULL WHERE COMPANYID = 1"));
            frm1095B* f = Ann1095B();
            dialogs.ExpectMsgBox(Containing(QStringLiteral("The issuer's ZIP code is empty.")), ui::vbOK, QStringLiteral("1095-B"));
            Click(frmDataListForm()->cmdSave);
            Settle();
            dialogs.VerifyAndClear();
            EXPECT_TRUE(f->txtIssuerPostal->HasFocus());
            dialogs.ExpectMsgBox(QStringLiteral("Incomplete Information."), ui::vbOK, QStringLiteral("Company Data"));
            dialogs.ExpectModal(QStringLiteral("frmCompany"), [act](ui::Form& c) {
                EXPECT_EQ(c.Caption(), QStringLiteral("Edit Company"));
                act(c);
            });
            PressKeyAtCursor(ui::vbKeyReturn);
            break;
        }
        }
        Settle();
    }

    // Forms > 1095-B with Ann's new form: employer-sponsored coverage, her date of birth, line 23
    // covered all year.
    static frm1095B* Ann1095B()
    {
        frmDataList* list = FormsList(QStringLiteral("1095B"));
        frm1095B* f = frm1095BForm();
        f->SetHeight(list->Height());
        ShowForm(f);
        f->Clear1095Bform();
        ShowDataList();
        Settle();
        ChooseAcme(list);
        f = frm1095BForm();
        PickAnn(list);
        Pick(f->cboCode, QStringLiteral("B. Employer-sponsored coverage"));
        Type(f->txt_DOB, QStringLiteral("03041980"));
        f->Covered(23, 3)->SetText(QStringLiteral("X"));
        return f;
    }

    // The employee screen opens with the cursor in the TIN box: the user starts elsewhere, so that
    // leaving the TIN box checks nothing the row did not type there.
    static Act FromPhone(const Act& act)
    {
        return [act](ui::Form& f) {
            Focus(static_cast<frmEmployees&>(f).txtPhone);
            act(f);
        };
    }

    static ui::CommandButton* SaveButton(ui::Form& f, Screen screen)
    {
        switch (screen) {
        case Screen::EditCompany:
        case Screen::AddCompany:
        case Screen::IssuerCompany: return static_cast<frmCompany&>(f).cmdSave;
        case Screen::EditEmployee:
        case Screen::FormsEmployee:
        case Screen::PolicyHolder: return static_cast<frmEmployees&>(f).cmdSave;
        case Screen::F1095C: return static_cast<frm1095C&>(f).cmdSave;
        case Screen::F1095B:
        case Screen::F1094B: return frmDataListForm()->cmdSave;
        case Screen::F1094C: return static_cast<frm1094C&>(f).cmdSave;
        }
        return nullptr;
    }

    std::unique_ptr<ProgramFolder> folder;
};

// A stored value emptied or changed in its box without leaving it (as a paste does), so that the
// save judges it.
template <class S>
std::function<ui::Control*(ui::Form&)> Set(ui::TextBox* S::*box, const char* text)
{
    return [box, text](ui::Form& f) {
        auto& s = static_cast<S&>(f);
        (s.*box)->SetText(QString::fromUtf8(text));
        return (s.*box);
    };
}
template <class S>
std::function<ui::Control*(ui::Form&)> Set(ui::ComboBox* S::*box, const char* text)
{
    return [box, text](ui::Form& f) {
        auto& s = static_cast<S&>(f);
        (s.*box)->SetText(QString::fromUtf8(text));
        return (s.*box);
    };
}
// Typed into the box, key by key (the cursor stays in it for the leave).
template <class S, class Box>
std::function<ui::Control*(ui::Form&)> Typed(Box* S::*box, const char* text, bool emptyFirst = true)
{
    return [box, text, emptyFirst](ui::Form& f) {
        auto& s = static_cast<S&>(f);
        if (emptyFirst)
            (s.*box)->SetText(QString());
        Type(s.*box, QString::fromUtf8(text));
        return (s.*box);
    };
}

// The 1095-C's self-insured mark, which opens the covered individuals' lines.
void SelfInsured(frm1095C& f)
{
    f.tab1095C->SetTab(1);
    Click(f.txtSelfInsured);
}

std::vector<Row> Rows()
{
    const auto S = Trigger::Save;
    const auto L = Trigger::Leave;
    return {
        // The company screen's save.
        {"company street", Screen::EditCompany, Set(&frmCompany::txtAddress1, ""), S,
         "Please enter full address for the company.", "1 Main St", "1 Main St"},
        {"company city", Screen::EditCompany, Set(&frmCompany::txtCity, ""), S, "Please enter a city for the company.",
         "Albany", "Albany"},
        {"company state", Screen::EditCompany, Set(&frmCompany::cboState, ""), S, "Please select a valid State.", "ny", "NY"},
        {"company ZIP code", Screen::EditCompany, Set(&frmCompany::txtZip, "122"), S,
         "Please enter a vaild zip code for the company.", "12207", "12207-"},
        {"company telephone", Screen::EditCompany, Set(&frmCompany::txtPhone, ""), S, "Please enter a valid phone number.",
         "5185550100", "(518) 555-0100"},
        {"company telephone of seven digits", Screen::EditCompany, Set(&frmCompany::txtPhone, "555-0100"), S,
         "Please complete company's telephone number.", "5185550100", "(518) 555-0100"},
        {"company contact", Screen::EditCompany, Set(&frmCompany::txtContactName, ""), S,
         "Please enter Contact name for the company.", "Ada Lin", "Ada Lin"},
        {"company TIN", Screen::EditCompany, Set(&frmCompany::txtTIN, ""), S,
         "Please enter complete information for this company: the Company TIN is missing.", "201234567", "201234567"},
        {"new company's contact", Screen::AddCompany,
         On<frmCompany>([](frmCompany& f) -> ui::Control* {
             Type(f.txtTIN, QStringLiteral("301234567"));
             Type(f.txtCoName, QStringLiteral("Bolt"));
             Type(f.txtAddress1, QStringLiteral("2 Main St"));
             Type(f.txtCity, QStringLiteral("Albany"));
             Type(f.cboState, QStringLiteral("NY"));
             Type(f.txtZip, QStringLiteral("12207"));
             Type(f.txtPhone, QStringLiteral("5185550100"));
             Focus(f.txtContactName); // passing through the contact box makes Save ready
             Focus(f.txtEmail);
             return f.txtContactName;
         }),
         S, "Please enter Contact name for the company.", "Ada Lin", "Ada Lin"},
        // ... and as its boxes are left.
        {"company state left", Screen::EditCompany, Typed(&frmCompany::cboState, "ZZ"), L, "Please select a proper state.",
         "NY", "NY"},
        {"company location code left", Screen::EditCompany, Typed(&frmCompany::txtOfficeCode, "0002"), L,
         "This location code is associated with another company.  Please choose a different location code.", "0009", "0009"},
        {"company EIN left", Screen::EditCompany, Typed(&frmCompany::txtTIN, "12345"), L, "Please enter a valid EIN.",
         "201234567", "201234567"},

        // The employee screen's save.
        {"employee street", Screen::EditEmployee, Set(&frmEmployees::txtAddress1, ""), S, "Please complete employee's address.",
         "5 Elm St", "5 Elm St"},
        {"employee city", Screen::EditEmployee, Set(&frmEmployees::txtCity, "CITY"), S, "Please complete employee's city.",
         "Troy", "Troy"},
        {"employee state", Screen::EditEmployee, Set(&frmEmployees::cboState, "ST"), S, "Please complete employee's state.",
         "NY", "NY"},
        {"employee ZIP code", Screen::EditEmployee, Set(&frmEmployees::txtZip, "121"), S,
         "Please complete employee's ZIP code.", "12180", "12180-"},
        {"employee full name", Screen::EditEmployee, Set(&frmEmployees::txtLName, ""), S,
         "Please enter Full Name for this employee.", "Lee", "Lee"},
        {"employee TIN of ten digits", Screen::EditEmployee, Set(&frmEmployees::txtSSN, "234-56-789"), S,
         "Please enter correct TIN for this employee.", "234567890", "234-56-7890"},
        {"employee SSN never issued", Screen::EditEmployee, Set(&frmEmployees::txtSSN, "123-45-6789"), S,
         Containing("- SSN could not be: "), "234567890", "234-56-7890"},
        {"employee of another's TIN and name", Screen::EditEmployee,
         On<frmEmployees>([](frmEmployees& f) -> ui::Control* {
             f.txtSSN->SetText(QStringLiteral("456-78-9012"));
             f.txtFName->SetText(QStringLiteral("Cy"));
             f.txtLName->SetText(QStringLiteral("Lin"));
             return f.txtSSN;
         }),
         S, "The TIN and the Name are currently in use.  Please try another.", "234567890", "234-56-7890"},
        {"employee's last name of a form", Screen::FormsEmployee, Set(&frmEmployees::txtLName, "Lee / Roe"), S,
         Containing("Invalid Employee Name."), "Lee", "Lee"},
        // ... and as its boxes are left.
        {"employee SSN left", Screen::EditEmployee, Typed(&frmEmployees::txtSSN, "12345"), L, "Please enter a valid SSN.",
         "234567890", "234-56-7890"},
        {"employee SSN of another left", Screen::EditEmployee, Typed(&frmEmployees::txtSSN, "456789012"), L,
         Containing("an employee of the company has this SSN (Lin, Cy)"), "234567890", "234-56-7890"},
        {"employee state left", Screen::EditEmployee, Typed(&frmEmployees::cboState, "ZZ"), L, "Please select a proper state.",
         "NY", "NY"},
        {"employee telephone left", Screen::EditEmployee, Typed(&frmEmployees::txtPhone, "555"), L,
         Containing("Please correct employee's telephone number."), "5185550100", "(518) 555-0100"},
        {"employee first name of symbols left", Screen::EditEmployee,
         On<frmEmployees>([](frmEmployees& f) -> ui::Control* {
             Focus(f.txtFName);
             f.txtFName->SetText(QStringLiteral("$$")); // pasted
             return f.txtFName;
         }),
         L, "Please enter employee's first name.", "Ann", "Ann"},

        // The 1095-C's save.
        // A code is picked from its list by the arrow keys.
        {"1095-C offer code", Screen::F1095C, Set(&frm1095C::cbo14_All, ""), S,
         "Please select a required Offer of Coverage code in Part II.", "", "1A", ui::vbKeyDown},
        {"1095-C amount", Screen::F1095C,
         On<frm1095C>([](frm1095C& f) -> ui::Control* {
             f.cbo14_All->SetText(QStringLiteral("1B"));
             return f.txtCostAll;
         }),
         S, "Please enter an amount in Part II, Box 15 for All 12 Months.", "95", "95"},
        {"1095-C covered individual's SSN or date of birth", Screen::F1095C,
         On<frm1095C>([](frm1095C& f) -> ui::Control* {
             SelfInsured(f);
             f.Line(17)[0]->SetText(QStringLiteral("Ann Lee"));
             f.Line(17)[3]->SetText(QStringLiteral("X"));
             return f.Line(17)[1];
         }),
         S, Containing("the SSN or Date of Birth is required"), "234567890", "234-56-7890"},
        {"1095-C employee's state", Screen::F1095C, Set(&frm1095C::txt_State, ""), S,
         Containing("The employee's state is empty."), "NY", "NY"},
        // ... and as its boxes are left.
        {"1095-C plan start month left", Screen::F1095C, Typed(&frm1095C::txtMonthStart, "13"), L,
         "Please enter a correct month.", "01", "01"},
        {"1095-C amount left", Screen::F1095C,
         On<frm1095C>([](frm1095C& f) -> ui::Control* {
             f.cbo14_All->SetText(QStringLiteral("1B"));
             Type(f.txtCostAll, QStringLiteral("-5"));
             return f.txtCostAll;
         }),
         L, "The amount in this field cannot be less than zero.", "95", "95"},
        {"1095-C covered individual's SSN left", Screen::F1095C,
         On<frm1095C>([](frm1095C& f) -> ui::Control* {
             SelfInsured(f);
             Type(f.Line(17)[0], QStringLiteral("Ann Lee"));
             Type(f.Line(17)[1], QStringLiteral("12345"));
             return f.Line(17)[1];
         }),
         L, "Please enter a valid SSN.", "234567890", "234-56-7890"},

        // The 1095-B's save.
        {"1095-B box 8", Screen::F1095B, Set(&frm1095B::cboCode, ""), S, "Box 8 is required.", "B", "B"},
        {"1095-B employer of code A", Screen::F1095B,
         On<frm1095B>([](frm1095B& f) -> ui::Control* {
             Pick(f.cboCode, QStringLiteral("A. Small Business Health Options Program (SHOP)"));
             return f.txtCompName;
         }),
         S, Containing("Part II: Employer Sponsored Coverage is required."), "ACME", "ACME"},
        {"1095-B covered individual's SSN or date of birth", Screen::F1095B,
         On<frm1095B>([](frm1095B& f) -> ui::Control* {
             f.Covered(24, 0)->SetText(QStringLiteral("Cy Lin"));
             f.Covered(24, 3)->SetText(QStringLiteral("X"));
             return f.Covered(24, 1);
         }),
         S, Containing("the SSN or Date of Birth is required"), "456789012", "456-78-9012"},
        {"1095-B covered individual's months", Screen::F1095B,
         On<frm1095B>([](frm1095B& f) -> ui::Control* {
             f.Covered(24, 0)->SetText(QStringLiteral("Cy Lin"));
             f.Covered(24, 1)->SetText(QStringLiteral("456-78-9012"));
             return f.Covered(24, 3);
         }),
         S, "Please check at least one month of coverage in Part IV, Line 24.", "X", "X"},
        // ... and as its boxes are left.
        {"1095-B date of birth left", Screen::F1095B, Typed(&frm1095B::txt_DOB, "13451980"), L,
         Containing("Please enter valid Date of birth for policy holder."), "03041980", "03/04/1980"},

        // The 1094-C's save.
        {"1094-C contact", Screen::F1094C, Set(&frm1094C::txt_ALE_Contact, ""), S, "Please enter valid contact name in Box 7.",
         "Pat Lee", "Pat Lee"},
        {"1094-C government entity", Screen::F1094C,
         On<frm1094C>([](frm1094C& s) -> ui::Control* {
             s.txtCity->SetText(QStringLiteral("Troy"));
             return s.txtName;
         }),
         S, "Please complete Boxes 9 to 16.", "City of Troy", "City of Troy"},
        {"1094-C title", Screen::F1094C, Set(&frm1094C::txtTitle, ""), S, "Please enter valid title.", "CFO", "CFO"},
        {"1094-C line 18", Screen::F1094C, Set(&frm1094C::txt1095Ctotal, "3x"), S,
         "Please enter the number of Forms 1095-C in Line 18 as digits only.", "3", "3"},
        // ... and as its boxes are left.
        {"1094-C telephone left", Screen::F1094C, Typed(&frm1094C::txt_ALE_Phone, "555"), L,
         Containing("Please enter valid contact phone number in Box 8."), "5185550100", "5185550100"},

        // The 1094-B's save.
        {"1094-B contact", Screen::F1094B, Set(&frm1094B::txtFilerContact, ""), S,
         "Please enter a contact name for this filer.", "Pat Lee", "Pat Lee"},
        {"1094-B telephone", Screen::F1094B, Set(&frm1094B::txtFilerPhone, ""), S,
         "Please enter a contact phone for this filer.", "5185550100", "(518) 555-0100"},
        {"1094-B title", Screen::F1094B, Set(&frm1094B::txtTitle, ""), S, "Please enter title for this filer.", "CFO", "CFO"},
        // ... and as its boxes are left.
        {"1094-B telephone left", Screen::F1094B, Typed(&frm1094B::txtFilerPhone, "555"), L,
         Containing("Please enter a valid contact phone for this filer."), "5185550100", "(518) 555-0100"},

        // Edit Policy Holder opened from a 1095-B's refusal of the holder's state: Save names it.
        {"state of the policy holder", Screen::PolicyHolder,
         On<frmEmployees>([](frmEmployees& f) -> ui::Control* { return f.cboState; }), S,
         "Please complete employee's state.", "NY", "NY"},

        // Edit Company opened from a 1095-B's refusal of the issuer's ZIP code: the ZIP code typed,
        // Save names the contact.
        {"contact of the issuer's company", Screen::IssuerCompany,
         On<frmCompany>([](frmCompany& f) -> ui::Control* {
             Type(f.txtZip, QStringLiteral("12207"));
             return f.txtContactName;
         }),
         S, "Please enter Contact name for the company.", "Ada Lin", "Ada Lin"},
    };
}

TEST_F(RefusalCursor, AfterEveryRefusalTheKeysTypedMendTheBoxTheMessageNames)
{
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        bool checked = false;
        Open(row.screen, [&](ui::Form& f) {
            LookAtScreen(); // the keys below are typed once the screen could be seen
            ui::Control* box = row.act(f);
            dialogs.ExpectMsgBox(row.message, ui::vbOK);
            if (row.trigger == Trigger::Save)
                Click(SaveButton(f, row.screen));
            else
                Tab(box);
            Settle();
            dialogs.VerifyAndClear();
            ASSERT_FALSE(f.IsUnloaded());
            ASSERT_EQ(f.ActiveControl(), box) << "the cursor is in " << (f.ActiveControl() ? f.ActiveControl()->Name().toStdString() : "none")
                                              << ", not in " << box->Name().toStdString();
            EXPECT_TRUE(WhollySelected(box)) << "\"" << BoxText(box).toStdString() << "\" is not selected whole";
            if (row.keyCode)
                PressKeyAtCursor(row.keyCode);
            else
                TypeAhead(row.keys);
            Settle();
            EXPECT_EQ(BoxText(box).toStdString(), row.mended.toStdString()) << "the keys typed went into the box";
            checked = true;
            // A window of its own is closed without a word: what the row typed is not under test.
            if (dynamic_cast<frmCompany*>(&f) || dynamic_cast<frmEmployees*>(&f))
                f.Unload();
        });
        EXPECT_TRUE(checked);
    }
}

// The route of the report: the contact typed where the cursor is after the refusal is saved by the
// next Save, and the 1095-B comes back to be saved.
TEST_F(RefusalCursor, TheContactTypedAfterItsRefusalIsSavedByTheNextSave)
{
    Open(Screen::IssuerCompany, [&](ui::Form& form) {
        LookAtScreen();
        auto& f = static_cast<frmCompany&>(form);
        Type(f.txtZip, QStringLiteral("12207"));
        dialogs.ExpectMsgBox(QStringLiteral("Please enter Contact name for the company."), ui::vbOK, QStringLiteral("Company Data"));
        Click(f.cmdSave);
        dialogs.VerifyAndClear();
        TypeAhead(QStringLiteral("Ada Lin"));
        Settle();
        dialogs.ExpectMsgBox(Containing(QStringLiteral("Your changes have been saved")), ui::vbOK, QStringLiteral("Company Data"));
        Click(f.cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT ZIP || '|' || CONTACTNAME FROM COMPANY WHERE COMPANYID = 1")).toString(),
              QStringLiteral("12207|Ada Lin"));
    EXPECT_EQ(frm1095BForm()->txtIssuerPostal->Text(), QStringLiteral("12207"));
}

} // namespace
