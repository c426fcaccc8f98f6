// The company-and-employee manager: its lists, details, search, and the company screen it opens.
#include "CompanyFixture.h"
#include "app/Lists.h"
#include "app/Screens.h"

using namespace testing_support;

namespace {

// Drives the manager form through its own controls and checks what the labels, lists and buttons
// then show. Each test puts its companies and employees into the database before the manager
// opens, because the lists are read as soon as it is up. Message boxes and modal screens are
// scripted before the click that raises them. Two globals are followed along the way:
// gOutsideMasterPayers is 0 while the manager is open and -1 once filing has started, and
// gOutsideDataList stays at -1.
const QString kNoCompanyTip = QStringLiteral("You must have at least one company and employee before creating forms");

} // namespace

class MasterPayersTest : public CompanyTest {
protected:
    // Person ids start at 1 for every company, so two calls store the same PERSID and SSN under
    // different COMPANYIDs. An employee is therefore told apart only by company and id together.
    void AddEmployees(int companyId, int count)
    {
        const char* const last[] = {"Smith", "Jones", "Brown", "Adams", "Moore", "Clark", "Young", "King", "Hill", "Ward"};
        for (int i = 1; i <= count; ++i) {
            // The numbers fall as i rises: i = 1 gives 234-56-7899 and i = 9 gives 234-56-7891.
            // The last person inserted thus sorts first by SSN, which keeps sorted order distinct
            // from insertion order.
            const QString ssn = QStringLiteral("234-56-%1").arg(7900 - i, 4, 10, QLatin1Char('0'));
            // The names repeat after ten people. Nine employees run from Smith to Hill, without
            // Ward.
            const QString lname = QString::fromLatin1(last[(i - 1) % 10]);
            Db().Execute(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAMELIST) "
                                        "VALUES (?, ?, ?, 'Al', ?, ?)"),
                         {i, companyId, ssn, lname, ssn + QStringLiteral("     Al ") + lname});
        }
    }
};

// With an empty database the combo shows its prompt instead of an entry, and the form button
// explains in its tooltip why it is disabled.
TEST_F(MasterPayersTest, WithoutCompaniesNothingCanBeStarted)
{
    frmMasterPayers* m = OpenManager();
    EXPECT_EQ(m->cboCompany->ListCount(), 0);
    EXPECT_EQ(m->cboCompany->Text(), QStringLiteral("Select Company"));
    EXPECT_FALSE(m->cmdTaxForm->Enabled());
    EXPECT_EQ(m->cmdTaxForm->ToolTipText(), kNoCompanyTip);
    for (ui::CommandButton* b : {m->cmdPayerEdit, m->cmdImport, m->cmdNewRecipient})
        EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
    EXPECT_EQ(gOutsideMasterPayers, 0);
    EXPECT_EQ(gOutsideDataList, -1);

    dialogs.ExpectMsgBox(QStringLiteral("Please select a company first."), ui::vbOK,
                         QStringLiteral("Companies and Employees"));
    // The button is disabled, yet setting its value from code still reaches the handler, whose own
    // check for a chosen company raises the message scripted above.
    m->cmdImport->SetValue(true);
}

// The companies go in as Beta, East, O"Hara and must come out by name, so neither insertion order
// nor id can pass for the right order.
TEST_F(MasterPayersTest, ListsCompaniesByNameAndShowsTheChosenOnesDetails)
{
    Company beta;
    beta.id = 1;
    beta.name = QStringLiteral("Beta");
    beta.ein = QStringLiteral("30-1111111");
    AddCompany(beta);
    Company east;
    east.id = 2;
    // Only the second name is set; the first keeps the fixture's default, Acme, so this company is
    // listed as "Acme East" ahead of Beta.
    east.name2 = QStringLiteral("East");
    east.ein = QStringLiteral("40-2222222");
    AddCompany(east);
    Company acme;
    acme.id = 3;
    // A double quote inside a stored name stands for an apostrophe. The list and the name label
    // must both turn it back.
    acme.name = QStringLiteral("O\"Hara Acme");
    // Without an EIN the company is identified by its SSN, which the TIN label must then show.
    acme.ein = QString();
    acme.ssn = QStringLiteral("234-56-7890");
    AddCompany(acme);

    frmMasterPayers* m = OpenManager();
    ASSERT_EQ(m->cboCompany->ListCount(), 3);
    // Each entry as the forms' company list shows it: office code, three blanks, the name.
    EXPECT_TRUE(m->cboCompany->List(0).startsWith(QStringLiteral("0001   Acme East ")));
    EXPECT_TRUE(m->cboCompany->List(1).startsWith(QStringLiteral("0001   Beta ")));
    EXPECT_TRUE(m->cboCompany->List(2).startsWith(QStringLiteral("0001   O'Hara Acme ")));
    // The last nine characters of an entry hold the company id, padded with blanks. Entry 0 is
    // company 2, so a list index must not be used as an id.
    EXPECT_EQ(m->cboCompany->List(0).right(9).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(m->cboCompany->List(0), app::CompanyEntry(QStringLiteral("0001"), QStringLiteral("Acme"), QStringLiteral("East"), 2));
    EXPECT_TRUE(m->cmdTaxForm->Enabled());

    Pick(m->cboCompany, 2);
    EXPECT_EQ(m->lblPayerID->Caption(), QStringLiteral("3"));
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("O'Hara Acme"));
    EXPECT_EQ(m->lblPayerTIN->Caption(), QStringLiteral("234-56-7890"));
    EXPECT_TRUE(m->lblTINlabel->Visible());
    // The comparison is exact, so the two blanks after the street are part of the expected
    // caption.
    EXPECT_EQ(m->lblPayerAddress->Caption(), QStringLiteral("1 Main St  "));
    EXPECT_EQ(m->lblPayerCityStateZip->Caption(), QStringLiteral("Albany, NY 12207"));
    EXPECT_EQ(m->lblPayerPhone->Caption(), QStringLiteral("(518) 555-0100"));
    EXPECT_TRUE(m->txtPayerList->Visible());
    EXPECT_TRUE(m->cmdPayerEdit->Enabled());

    // A company without employees: no list, the import buttons where the list would stand.
    EXPECT_EQ(m->lblTotalRecipients->Caption(), QStringLiteral("0 employees"));
    EXPECT_FALSE(m->lstEmployee->Visible());
    EXPECT_FALSE(m->txtSearch->Visible());
    EXPECT_EQ(m->cmdImport->Top(), 3100);
    EXPECT_EQ(m->cmdNewRecipient->Top(), 3100);
}

// Eight and nine employees stand on the two sides of the limit. The default company Acme is entry
// 0 and Zed is entry 1.
TEST_F(MasterPayersTest, SearchBoxAppearsFromNineEmployeesOnAndFindsByTheTextBeforeTheKey)
{
    AddCompany({});
    Company other;
    other.id = 2;
    other.name = QStringLiteral("Zed");
    other.ein = QStringLiteral("30-1111111");
    AddCompany(other);
    AddEmployees(1, 8);
    AddEmployees(2, 9);
    frmMasterPayers* m = OpenManager();

    Pick(m->cboCompany, 0);
    EXPECT_EQ(m->lstEmployee->ListCount(), 8);
    EXPECT_TRUE(m->lstEmployee->Visible());
    EXPECT_FALSE(m->txtSearch->Visible());
    // With the list showing, the button sits at 5880 instead of the 3100 expected for a company
    // without employees.
    EXPECT_EQ(m->cmdImport->Top(), 5880);
    EXPECT_EQ(m->lblTotalRecipients->Caption(), QStringLiteral("8 employees"));
    EXPECT_FALSE(m->cmdRecipientEdit->Enabled());

    Pick(m->cboCompany, 1);
    ASSERT_EQ(m->lstEmployee->ListCount(), 9);
    EXPECT_TRUE(m->txtSearch->Visible());
    // Sorted by TIN first: the smallest SSN leads.
    EXPECT_TRUE(m->lstEmployee->List(0).startsWith(QStringLiteral("234-56-7891")));
    // Choosing another sort refills the list for the same company; of the nine last names Adams
    // comes first.
    Pick(m->cboSort, QStringLiteral("Last Name"));
    EXPECT_TRUE(m->lstEmployee->List(0).contains(QStringLiteral("Adams")));

    // Each key searches for the text typed before it: at "o" the search is for "m" (Adams leads).
    Type(m->txtSearch, QStringLiteral("mo"));
    EXPECT_EQ(m->lstEmployee->ListIndex(), 0);
    // The box now holds "moo", but the search is for "mo". Adams contains an "m" and matched
    // before; only Moore contains "mo".
    Type(m->txtSearch, QStringLiteral("o"));
    ASSERT_GE(m->lstEmployee->ListIndex(), 0);
    EXPECT_TRUE(m->lstEmployee->Text().contains(QStringLiteral("Moore")));
    // An employee entry starts with the TIN, within its first twelve characters, and ends with the
    // person id in the last nine. Both labels must agree with the chosen entry.
    EXPECT_EQ(m->lblRecipientTIN->Caption(), m->lstEmployee->Text().left(12).trimmed());
    EXPECT_EQ(m->lblRecipientID->Caption(), m->lstEmployee->Text().right(9).trimmed());
    EXPECT_TRUE(m->cmdRecipientEdit->Enabled());
}

TEST_F(MasterPayersTest, StartFilingClosesTheManagerAndForgetsTheOpener)
{
    AddCompany({});
    frmMasterPayers* m = OpenManager();
    EXPECT_TRUE(m->cmdTaxForm->Enabled());
    Click(m->cmdTaxForm);
    Settle();
    // The form behind m is no longer loaded here, so m must not be used from this point on.
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMasterPayers>());
    EXPECT_EQ(gOutsideMasterPayers, -1);
    EXPECT_EQ(gOutsideDataList, -1);
}

// The counts are taken inside the hook that stands in for the import screen. Taken after the
// click, they could not show that the tables were emptied before the screen opened.
TEST_F(MasterPayersTest, ImportEmptiesTheErrorTablesBeforeItsScreenOpens)
{
    AddCompany({});
    Db().Execute(QStringLiteral("INSERT INTO TempPayeeErr (CompanyID) VALUES (1)"));
    Db().Execute(QStringLiteral("INSERT INTO PayeeCntErr (Comp_ID) VALUES ('20-1234567')"));
    // Counts the hook's calls. If the hook never ran, its expectations would never be checked and
    // the test would pass without them.
    int opened = 0;
    entryScreens().showEmployeeImport = [&] {
        ++opened;
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TempPayeeErr")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PayeeCntErr")), 0);
    };
    frmMasterPayers* m = OpenManager();
    Pick(m->cboCompany, 0);
    Click(m->cmdImport);
    // The hook outlives the test but holds references to its locals, so it has to be removed
    // before they go out of scope.
    entryScreens().showEmployeeImport = nullptr;
    EXPECT_EQ(opened, 1);
}

TEST_F(MasterPayersTest, AddNewCompanyOpensTheCompanyScreenAndChoosesTheNewCompanyAfterwards)
{
    frmMasterPayers* m = OpenManager();
    // The callback plays the user while the modal screen is up: it fills in the boxes, saves, and
    // only then does the manager's click carry on.
    dialogs.ExpectModal(QStringLiteral("frmCompany"), [this](ui::Form& form) {
        auto& f = static_cast<frmCompany&>(form);
        EXPECT_EQ(f.Caption(), QStringLiteral("Add Company"));
        EXPECT_EQ(f.lblCo->Caption(), QStringLiteral("1"));
        EXPECT_EQ(f.chkNewRec->Value(), 1);
        // Save stays disabled until the boxes are filled; the same check after the last box
        // expects it enabled.
        EXPECT_FALSE(f.cmdSave->Enabled());
        Type(f.txtTIN, QStringLiteral("201234567"));
        Type(f.txtCoName, QStringLiteral("Acme"));
        Type(f.txtName2, QStringLiteral("Holdings"));
        Type(f.txtAddress1, QStringLiteral("1 Main St"));
        Type(f.txtCity, QStringLiteral("Albany"));
        Type(f.cboState, QStringLiteral("NY"));
        Type(f.txtZip, QStringLiteral("12207"));
        Type(f.txtPhone, QStringLiteral("5185550100"));
        Type(f.txtContactName, QStringLiteral("Pat"));
        EXPECT_TRUE(f.cmdSave->Enabled());
        Click(f.cmdSave);
    });
    Click(m->cmdNewPayer);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM COMPANY")), 1);
    // Nothing is picked in the list here; the manager itself must choose the company just saved.
    EXPECT_EQ(m->lblPayerID->Caption(), QStringLiteral("1"));
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Acme"));
    EXPECT_EQ(m->lblPayerName2->Caption(), QStringLiteral("Holdings"));
    EXPECT_TRUE(m->cmdTaxForm->Enabled());
}

TEST_F(MasterPayersTest, ViewEditOpensTheChosenCompanyAndCancelComesBackToIt)
{
    AddCompany({});
    Company other;
    other.id = 2;
    other.name = QStringLiteral("Zed");
    other.ein = QStringLiteral("30-1111111");
    AddCompany(other);
    // Starting from -1 makes the 0 expected below proof that opening the hub set it.
    gOutsideMasterPayers = -1;
    OpenCompanyHub();
    frmMasterPayers* m = ui::Forms::Find<frmMasterPayers>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(gOutsideMasterPayers, 0);
    Pick(m->cboCompany, 1);
    dialogs.ExpectModal(QStringLiteral("frmCompany"), [](ui::Form& form) {
        auto& f = static_cast<frmCompany&>(form);
        EXPECT_EQ(f.Caption(), QStringLiteral("Edit Company"));
        EXPECT_EQ(f.txtCoName->Text(), QStringLiteral("Zed"));
        EXPECT_EQ(f.chkChgMade->Value(), 1);
        Click(f.cmdClose);
    });
    Click(m->cmdPayerEdit);
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_EQ(m->lblPayerID->Caption(), QStringLiteral("2"));
    EXPECT_EQ(m->lblPayerName->Caption(), QStringLiteral("Zed"));
}

// Two branches of one employer: the office code leads each entry, so the user sees which branch
// is chosen, and a pick (or the type-ahead of the code) chooses that branch.
TEST_F(MasterPayersTest, TwoBranchesOfOneEmployerAreToldApartByTheirOfficeCodes)
{
    Company east;
    east.id = 2;
    east.name = QStringLiteral("Riverbend Clinics LLC");
    east.office = QStringLiteral("RB-E");
    AddCompany(east);
    // A copy keeps the name and employer number the same, leaving only the id and office code to
    // tell the branches apart.
    Company west = east;
    west.id = 3;
    west.office = QStringLiteral("RB-W");
    AddCompany(west);

    frmMasterPayers* m = OpenManager();
    ASSERT_EQ(m->cboCompany->ListCount(), 2);
    EXPECT_TRUE(m->cboCompany->List(0).startsWith(QStringLiteral("RB-E   Riverbend Clinics LLC ")));
    EXPECT_TRUE(m->cboCompany->List(1).startsWith(QStringLiteral("RB-W   Riverbend Clinics LLC ")));

    Pick(m->cboCompany, 1);
    EXPECT_EQ(m->lblPayerID->Caption(), QStringLiteral("3"));
    // The code is given in small letters and the click handler is called directly. It must match
    // "RB-E" in any letter case and arrive at company id 2.
    m->cboCompany->SetText(QStringLiteral("rb-e"));
    m->cboCompany_Click();
    EXPECT_EQ(m->lblPayerID->Caption(), QStringLiteral("2"));
}
