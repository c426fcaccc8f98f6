// The company box of every screen by keyboard alone, one table of screens: an office code typed
// whole picks its company, a shorter text the first company it begins (letter case ignored), a
// name's start a company without a code, and Enter takes it with the cursor left in the box; Up and Down choose the next and the one before, the cursor staying; a text that
// begins no company chooses nothing and the company chosen shows again; Tab takes a typed code
// and goes on. The box with the cursor shows itself, never a box laid over it.
#include "employees/DataListFixture.h"
#include "companies/frmMasterPayers.h"
#include "efile/OpenTaxEfile.h"
#include "efile/frmEfiledList.h"
#include "efile/frmTaxEfile.h"
#include "import/frmDataImportPrep.h"
#include "printing/frmPrintCriteria.h"
#include "printing/frmTaxPrint.h"
#include "platform/ui/Internal.h"
#include <QApplication>
#include <functional>

using namespace datalist_test;
using namespace testing_support;

namespace {

class CompanyBoxTest;

// A screen with a company box: opened as the user finds it, its box, and the id of the company
// the screen has taken (empty while none).
struct BoxScreen {
    const char* name;
    std::function<ui::PickBox*(CompanyBoxTest&)> open;
    std::function<QString()> chosen;
};

void PrintTo(const BoxScreen& s, std::ostream* os) { *os << s.name; }

class CompanyBoxTest : public DataListTest, public ::testing::WithParamInterface<BoxScreen> {
protected:
    void SetUp() override
    {
        DataListTest::SetUp();
        ShowMainWindowHost();
        // Listed by name: Acme (HP01), Beta (RV01), Cole (HP02). Each has a finished 1095-C, which
        // the print and e-file lists ask for, and was e-filed once, for the list of e-filed forms.
        const struct {
            int id;
            const char* name;
            const char* office;
        } companies[] = {{3, "Acme", "HP01"}, {1, "Beta", "RV01"}, {2, "Cole", "HP02"}};
        if (!gDatabase().TableExists("EfileAccount"))
            gDatabase().CreateEfileAccount();
        if (!gDatabase().TableExists("EfileLog"))
            gDatabase().CreateEfileLog();
        Db().Execute("INSERT INTO EfileAccount (UserID, PartnerWebAddress, AccountCreated) VALUES ('U-42', '', '-1')");
        for (const auto& c : companies)
            AddListedCompany(c.id, c.name, "20-123456" + QString::number(c.id), c.office);
    }

    // A company every screen lists: a finished 1095-C, e-filed once.
    static void AddListedCompany(int id, const QString& name, const QString& ein, const QString& office)
    {
        AddCompany(id, name, ein, office);
        AddEmployee(id, 1, QString("111-22-33%1").arg(id, 2, 10, QChar('0')), "ANN", "SMITH");
        AddForm("1095C", id, 1, "1", QString("111-22-33%1").arg(id, 2, 10, QChar('0')), "ANN", "SMITH", true);
        Db().Execute("INSERT INTO EfileLog (CompanyID, PayerName, TaxForm, FileIndicator, Agency, Pay_Year, Filed) "
                     "VALUES (?, ?, '1095C', 'OO', 'IRS', '2015', -1)",
                     {id, name});
        Db().Execute("UPDATE [1095C] SET P_NAME = (SELECT NAME FROM COMPANY WHERE COMPANYID = COMPFEDID)");
    }

public:
    using ScreenTest::dialogs;
    using DataListTest::Open;

    // The e-file screen for one company's 1095-Cs, as the log-in hands it over and the user chooses.
    static frmTaxEfile* OpenEfile(CompanyBoxTest& t)
    {
        ShowTaxEfile("U-42");
        Settle();
        frmTaxEfile* f = ui::Forms::Find<frmTaxEfile>();
        Click(f->optSingle);
        t.dialogs.ExpectMsgBox(Containing("A 1094-C will be automatically created"), ui::vbOK, "Important Filing Notice");
        Pick(f->cboTaxForms, "1095-C");
        Settle();
        return f;
    }
};

ui::Control* AtCursor() { return ui::detail::ControlOf(QApplication::focusWidget()); }

// What the user sees in the middle of the box: the box itself ("") or the control laid over it.
std::string CoveredBy(ui::Control* box)
{
    QWidget* w = box->Widget();
    QWidget* top = w->window();
    QWidget* there = top->childAt(w->mapTo(top, w->rect().center()));
    ui::Control* shown = there ? ui::detail::ControlOf(there) : nullptr;
    if (shown == box)
        return "";
    return shown ? shown->Name().toStdString() : "nothing";
}

template <class Screen>
Screen* Shown()
{
    auto* s = ui::Forms::Get<Screen>();
    ShowForm(s);
    return s;
}

const BoxScreen kScreens[] = {
    {"ManageCompanies",
     [](CompanyBoxTest&) {
         OpenCompanyHub();
         Settle();
         return ui::Forms::Find<frmMasterPayers>()->cboCompany;
     },
     [] { return ui::Forms::Find<frmMasterPayers>()->lblPayerID->Caption(); }},
    {"Print", [](CompanyBoxTest&) { return Shown<frmTaxPrint>()->cboPayer; },
     [] { return ui::Forms::Find<frmTaxPrint>()->txtCompID->Text(); }},
    {"Reports",
     [](CompanyBoxTest&) {
         auto* f = Shown<frmPrintCriteria>();
         Pick(f->cboReports, "Company/Employee Report");
         return f->cboPayer;
     },
     [] {
         auto* f = ui::Forms::Find<frmPrintCriteria>();
         return f->cboPayer->Text() == "Select Company" ? QString() : f->txtPayerID->Text();
     }},
    {"ImportData", [](CompanyBoxTest&) { return Shown<frmDataImportPrep>()->cboCompany; },
     [] { return ui::Forms::Find<frmDataImportPrep>()->txtCompID->Text(); }},
    {"Efile", [](CompanyBoxTest& t) { return CompanyBoxTest::OpenEfile(t)->cboPayer; },
     [] { return ui::Forms::Find<frmTaxEfile>()->txtCompID->Text(); }},
    {"EfiledList",
     [](CompanyBoxTest& t) {
         CompanyBoxTest::OpenEfile(t);
         return Shown<frmEfiledList>()->cboPayer;
     },
     [] { return ui::Forms::Find<frmEfiledList>()->lblCompanyID->Caption(); }},
    {"DataList1095C",
     [](CompanyBoxTest& t) {
         t.Open<Test1095C>("1095C");
         return frmDataListForm()->cboCompany;
     },
     [] { return frmDataListForm()->txtCompID->Text(); }},
    {"DataList1094C",
     [](CompanyBoxTest& t) {
         t.Open<Test1094C>("1094C");
         return frmDataListForm()->cboCompany;
     },
     [] { return frmDataListForm()->txtCompID->Text(); }},
};

TEST_P(CompanyBoxTest, ATypedOfficeCodeEnterTabAndTheArrowKeysChooseTheCompanyWithTheCursorInTheBox)
{
    const BoxScreen& screen = GetParam();
    ui::PickBox* box = screen.open(*this);
    ASSERT_NE(box, nullptr);
    Settle();
    Focus(box);
    ASSERT_EQ(AtCursor(), box);

    // The first company whose office code begins with the letters typed, whatever their case.
    Type(box, "hp\r");
    EXPECT_EQ(screen.chosen(), "3");
    EXPECT_TRUE(box->Text().contains("Acme")) << box->Text().toStdString();
    EXPECT_EQ(AtCursor(), box);
    EXPECT_EQ(CoveredBy(box), "");

    // Down and Up choose the next company and the one before; the cursor stays for the next key.
    PressKeyAtCursor(ui::vbKeyDown);
    EXPECT_EQ(screen.chosen(), "1");
    PressKeyAtCursor(ui::vbKeyDown);
    EXPECT_EQ(screen.chosen(), "2");
    PressKeyAtCursor(ui::vbKeyUp);
    EXPECT_EQ(screen.chosen(), "1");
    EXPECT_TRUE(box->Text().contains("Beta")) << box->Text().toStdString();
    EXPECT_EQ(AtCursor(), box);
    EXPECT_EQ(CoveredBy(box), "");

    // A text that begins no company chooses nothing: the company chosen shows again.
    Type(box, "ZZ\r");
    EXPECT_EQ(screen.chosen(), "1");
    EXPECT_TRUE(box->Text().contains("Beta")) << box->Text().toStdString();
    EXPECT_EQ(AtCursor(), box);

    // Tab takes the code typed and goes on.
    Type(box, "hp02\t");
    Settle();
    EXPECT_EQ(screen.chosen(), "2");
    EXPECT_TRUE(box->Text().contains("Cole")) << box->Text().toStdString();
    EXPECT_NE(AtCursor(), box);
    dialogs.SetLenient(true); // the screens' closing is not under test
}

// Codes that begin one another, a code that begins another company's EIN or name, and a company
// without a code: the box picks what was typed, whatever its entries begin with (the office code
// on most screens, the EIN on Reports).
TEST_P(CompanyBoxTest, ACodeTypedWholePicksItsCompanyBeforeEntriesItBeginsAndANamePicksACompanyWithoutOne)
{
    // Listed by name: Alder (A10) before Zeta (A1); Birch, whose EIN begins 27, before Yew (27);
    // Birch before Xeno (BIR); Fir has no office code.
    AddListedCompany(4, "Alder Works", "20-1234564", "A10");
    AddListedCompany(5, "Zeta Supply", "20-1234565", "A1");
    AddListedCompany(6, "Birch Farms", "27-1234566", "HP03");
    AddListedCompany(7, "Yew Mills", "20-1234567", "27");
    AddListedCompany(8, "Xeno Labs", "20-1234568", "BIR");
    AddListedCompany(9, "Fir Lane", "20-1234569", "");
    const BoxScreen& screen = GetParam();
    ui::PickBox* box = screen.open(*this);
    ASSERT_NE(box, nullptr);
    Settle();
    const struct {
        const char* typed;
        const char* id;
        const char* shows;
    } cases[] = {
        {"A1", "5", "Zeta"}, {"a10", "4", "Alder"}, {"27", "7", "Yew"}, {"bir", "8", "Xeno"},
        {"Fir", "9", "Fir"}, {"A1", "5", "Zeta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Focus(box);
        Type(box, QString(c.typed) + "\r");
        Settle();
        EXPECT_EQ(screen.chosen(), c.id);
        EXPECT_TRUE(box->Text().contains(c.shows)) << box->Text().toStdString();
    }
    // Left by Tab, a code typed whole is taken the same way.
    Focus(box);
    Type(box, "a1\t");
    Settle();
    EXPECT_EQ(screen.chosen(), "5");
    dialogs.SetLenient(true);
}

INSTANTIATE_TEST_SUITE_P(Screens, CompanyBoxTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
