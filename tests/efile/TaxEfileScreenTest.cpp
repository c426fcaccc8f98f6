// "E-file My Forms" as its user sees it: the lists of both modes, Select All, the reset of e-filed
// marks, typed company text, the e-filed list with its report, and the windows beside the screen.
#include "TaxEfileFixture.h"
#include "app/Lists.h"
#include "efile/InstallEfileScreens.h"
#include "efile/frmEfile1094cNotice.h"
#include "app/Screens.h"
#include "platform/report/PreviewWindow.h"
#include "printing/ReportPreview.h"
#include <QProcess>
#include <map>

using namespace efile_test;
using namespace testing_support;

namespace {

// Four tabs separate the name from the company id in a multiple-companies entry. The two lists pad
// around them differently: "Acme Tools" has 65 spaces after the tabs, "Zeta Works" seven before
// and seven after, so a list's expected text can't be reused for the other.
const QString kTabs = QStringLiteral("\t\t\t\t");

// The rows go in before the screen opens, so the zero counts afterwards can only come from the
// opening itself. It also checks the state before a mode is chosen: the mode can be picked, the
// form and E-File cannot.
TEST_F(TaxEfileTest, OpeningRebuildsTheTransferTablesAndEmptiesTheImportErrorList)
{
    Exec(QStringLiteral("INSERT INTO TempPayeeErr (CompanyID, SSN, FILETYPE, NOTES) VALUES (5, '1', '1095-C', 'x')"));
    Exec(QStringLiteral("INSERT INTO PayeeCntErr (Comp_ID, CompName, EE_SSN) VALUES ('5', 'x', '1')"));
    // The table has to be created before the insert below; opening the screen must then leave it
    // present but empty, since the count reads it again.
    gDatabase().CreateIRS1095C();
    Exec(QStringLiteral("INSERT INTO IRS_1095C (COMPFEDID, PersID) VALUES (5, 7)"));
    frmTaxEfile* f = Open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TempPayeeErr")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PayeeCntErr")), 0);
    EXPECT_EQ(f->txtUserID->Text(), QStringLiteral("U-42"));
    EXPECT_TRUE(f->optSingle->Enabled());
    EXPECT_FALSE(f->cboTaxForms->Enabled());
    EXPECT_FALSE(f->cmdEfile->Enabled());
    EXPECT_NE(ui::Forms::Find<frmEfileNotice>(), nullptr);
    ASSERT_NE(ui::Forms::Find<frmEfileGuide>(), nullptr);
    // Tab 0 of the guide belongs to single-company mode and is the one shown at the start;
    // choosing multiple companies moves it to tab 1.
    EXPECT_EQ(ui::Forms::Find<frmEfileGuide>()->tabPayers->Tab(), 0);
}

// Each company is picked twice, once under each sort entry, and both passes must give the same
// lists, captions and company fields.
TEST_F(TaxEfileTest, SingleCompanyListsTheCompaniesAndEachCompanysRecipients)
{
    frmTaxEfile* f = OpenFor(false);
    // The link drops the hyphen of the combo's text: "1095-C" becomes "1095C". Code that compares
    // the two has to use the right spelling for each.
    EXPECT_EQ(gSelectedFormLink, QStringLiteral("1095C"));
    EXPECT_EQ(f->txtLink->Text(), QStringLiteral("1095C"));
    // As the forms' company list names them (these companies have no office code).
    EXPECT_EQ(Entries(f->cboPayer), (QStringList{app::CompanyEntry(QString(), QStringLiteral("Acme Tools"), QString(), 5),
                                                 app::CompanyEntry(QString(), QStringLiteral("Zeta Works"), QString(), 123456)}));
    // Choosing the form fills only the company box. Recipients wait until a company is picked.
    EXPECT_TRUE(f->lstPayees->ListCount() == 0 && f->lstEfiled->ListCount() == 0);

    struct Case {
        int company;
        QStringList toEfile, efiled;
        QString availCaption, efiledCaption;
    };
    // The order is by SSN, not by PERSID: 100002 comes first with 301-22-5555 and 100000 third
    // with 345-67-8901. PERSID 10 of company 5 is marked N yet belongs to neither list, which is
    // why the caption says 3 although four of its forms are not e-filed.
    const Case cases[] = {
        {5, {Entry(8), Entry(7), Entry(9)}, {Entry(11)}, "3 Employees", "1 Employees"},
        {123456, {Entry(100005)}, {Entry(100002), Entry(100001), Entry(100000), Entry(100004), Entry(100003)}, "1 Employees",
         "5 Employees"},
    };
    // The prompt "Sort by" orders both lists as "TIN" does: by SSN.
    EXPECT_EQ(f->cboSort->Text(), QStringLiteral("Sort by"));
    std::map<int, int> extents; // how far each company's list of e-filed recipients scrolls sideways
    for (const QString& sort : {QStringLiteral("Sort by"), QStringLiteral("TIN")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(sort.toStdString());
            // "Sort by" is already showing on the first pass, and picking the entry already shown
            // is no new choice, so only "TIN" is picked.
            if (sort != f->cboSort->Text())
                Pick(f->cboSort, sort);
            Pick(f->cboPayer, IndexOfCompany(f->cboPayer, c.company));
            EXPECT_EQ(f->txtCompID->Text(), QString::number(c.company));
            EXPECT_EQ(f->txtCompList->Text(), f->cboPayer->List(IndexOfCompany(f->cboPayer, c.company)));
            EXPECT_EQ(Entries(f->lstPayees), c.toEfile) << c.company;
            EXPECT_EQ(Entries(f->lstEfiled), c.efiled) << c.company;
            EXPECT_EQ(f->lblAvailRecipients->Caption(), c.availCaption);
            EXPECT_EQ(f->lblEfiledRecipients->Caption(), c.efiledCaption);
            EXPECT_TRUE(f->cmdAvailSelectAll->Enabled());
            EXPECT_TRUE(f->cmdSelectAll->Enabled());
            // The main window gets the position in the company box, not the company id. The two
            // differ widely: 123456 stands at index 1.
            EXPECT_EQ(main.txtCompIndex->Text(), QString::number(IndexOfCompany(f->cboPayer, c.company)));
            // The second sort pass overwrites the first, so the comparison after the loops uses
            // the extents measured under "TIN".
            extents[c.company] = f->lstEfiled->HorizontalExtent();
        }
    }
    SaveScreenshot(f, QStringLiteral("frmTaxEfile_single"));
    // The widest entry sets the extent: six-digit PERSIDs make company 123456's entries wider.
    EXPECT_GT(extents[5], 0);
    EXPECT_GT(extents[123456], extents[5]);
    // The keys travel with the entries: PERSID 100000 of company 123456, not cut from the text.
    const auto key = taxprint::RecipientKeyAt(f->lstEfiled, 2);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->persId, 100000);
    EXPECT_EQ(key->companyId, 123456);
}

// Two branches of one employer: the office code leads each company's entry in both modes, so the
// user sees which branch is e-filed.
TEST_F(TaxEfileTest, TwoBranchesOfOneEmployerAreToldApartByTheirOfficeCodes)
{
    // Both companies get the same name, leaving only the office code and the id to distinguish
    // them. The name is also changed in the form and log tables below, so that no table still
    // holds the old, distinct names.
    Exec(QStringLiteral("UPDATE COMPANY SET NAME = 'Riverbend Clinics LLC', "
                        "OFFICECODE = CASE COMPANYID WHEN 5 THEN 'RB-E' ELSE 'RB-W' END"));
    Exec(QStringLiteral("UPDATE [1095C] SET P_NAME = 'Riverbend Clinics LLC'"));
    Exec(QStringLiteral("UPDATE EfileLog SET PayerName = 'Riverbend Clinics LLC'"));
    frmTaxEfile* f = OpenFor(false);
    EXPECT_EQ(Entries(f->cboPayer),
              (QStringList{app::CompanyEntry(QStringLiteral("RB-E"), QStringLiteral("Riverbend Clinics LLC"), QString(), 5),
                           app::CompanyEntry(QStringLiteral("RB-W"), QStringLiteral("Riverbend Clinics LLC"), QString(), 123456)}));
    // Index 1 is the RB-W branch, so the id must come out as 123456; a lookup by the shared name
    // could just as well end at company 5.
    Pick(f->cboPayer, 1);
    EXPECT_EQ(f->txtCompID->Text(), QStringLiteral("123456"));
    EXPECT_TRUE(f->txtCompList->Text().startsWith(QStringLiteral("RB-W   Riverbend Clinics LLC")));
}

// Company 5 is in the list to e-file and 123456 in the e-filed one, so one code is checked in each
// list.
TEST_F(TaxEfileTest, TwoBranchesOfOneEmployerAreToldApartInTheMultipleCompaniesLists)
{
    Exec(QStringLiteral("UPDATE COMPANY SET NAME = 'Riverbend Clinics LLC', "
                        "OFFICECODE = CASE COMPANYID WHEN 5 THEN 'RB-E' ELSE 'RB-W' END"));
    Exec(QStringLiteral("UPDATE EfileLog SET PayerName = 'Riverbend Clinics LLC'"));
    frmTaxEfile* f = OpenFor(true);
    // Two leading spaces, the four-character code, three spaces and the 21-character name make 30,
    // so the first 32 characters end with the two that follow the name: tabs in this list, spaces
    // in the e-filed one.
    EXPECT_EQ(Entries(f->lstPayers).value(0).left(32), QStringLiteral("  RB-E   Riverbend Clinics LLC\t\t"));
    EXPECT_EQ(Entries(f->lstPayersEfiled).value(0).left(32), QStringLiteral("  RB-W   Riverbend Clinics LLC  "));
    EXPECT_EQ(f->lstPayersEfiled->ItemData(0), 123456);
}

TEST_F(TaxEfileTest, MultipleCompaniesListsTheEfileLogCompaniesWithTheirCurrentNames)
{
    frmTaxEfile* f = OpenFor(true);
    EXPECT_EQ(Entries(f->lstPayers), QStringList{QStringLiteral("  Acme Tools") + kTabs + QString(65, QLatin1Char(' ')) + "5"});
    EXPECT_EQ(Entries(f->lstPayersEfiled), QStringList{QStringLiteral("  Zeta Works") + QString(7, QLatin1Char(' ')) + kTabs
                                                           + QString(7, QLatin1Char(' ')) + "123456"});
    // The id is attached to the entry as item data, so callers need not parse it out of the padded
    // text.
    EXPECT_EQ(f->lstPayersEfiled->ItemData(0), 123456);
    EXPECT_EQ(f->lblAvailPayers->Caption(), QStringLiteral("1 Companies"));
    EXPECT_EQ(f->lblEfiledPayers->Caption(), QStringLiteral("1 Companies"));
    EXPECT_EQ(ui::Forms::Find<frmEfileGuide>()->tabPayers->Tab(), 1);
    // The widest entry sets how far the list scrolls sideways.
    EXPECT_GT(f->lstPayers->HorizontalExtent(), 0);
    // A fixed extent would also be above zero. This rules out one particular constant, 4500, and
    // so supports that the value is measured from the entries.
    EXPECT_NE(f->lstPayers->HorizontalExtent(), 300 * 15);

    // A change of mode empties the lists and keeps the form.
    Click(f->optSingle);
    EXPECT_EQ(f->lstPayers->ListCount(), 0);
    EXPECT_EQ(f->cboTaxForms->Text(), QStringLiteral("Select Form"));
    // The combo falls back to its prompt but the global link keeps "1095C". The link alone
    // therefore doesn't show that a form is currently chosen in the combo.
    EXPECT_EQ(gSelectedFormLink, QStringLiteral("1095C"));
}

// The user id is checked when a mode is clicked: with an empty id the click leaves the form box
// disabled. Filling in the id afterwards isn't enough by itself, a mode has to be chosen again.
TEST_F(TaxEfileTest, ChoosingAFormWithoutAUserIdIsNotPossibleAnd1095BShowsNoNotice)
{
    frmTaxEfile* f = Open();
    f->txtUserID->SetText(QString());
    Click(f->optSingle);
    EXPECT_FALSE(f->cboTaxForms->Enabled());
    f->txtUserID->SetText(QStringLiteral("U-42"));
    // A mode chosen again runs nothing: go through the other one, which shows its notice.
    dialogs.ExpectMsgBox(Containing("You have selected the Multiple Companies option"), ui::vbOK,
                         QStringLiteral("E-filing Multiple Companies Notice"));
    Click(f->optMultiple);
    Click(f->optSingle);
    Pick(f->cboTaxForms, QStringLiteral("1095-B")); // no box expected
    EXPECT_EQ(gSelectedFormLink, QStringLiteral("1095B"));
    EXPECT_EQ(f->cboPayer->ListCount(), 0);
    // The 1095-C notice comes with each choice of "1095-C", not once: after "1095-B", and after a
    // change of mode. (Picking the entry already shown is no new choice.)
    const auto expectNotice = [&] {
        dialogs.ExpectMsgBox(Containing("A 1094-C will be automatically created"), ui::vbOK, QStringLiteral("Important Filing Notice"));
    };
    expectNotice();
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    EXPECT_EQ(gSelectedFormLink, QStringLiteral("1095C"));
    // Returning to "1095-B" makes the next "1095-C" a real change of entry. It has no notice of
    // its own, so nothing is queued for it.
    Pick(f->cboTaxForms, QStringLiteral("1095-B"));
    EXPECT_EQ(gSelectedFormLink, QStringLiteral("1095B"));
    expectNotice();
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    dialogs.ExpectMsgBox(Containing("Multiple Companies option"), ui::vbOK, QStringLiteral("E-filing Multiple Companies Notice"));
    // The change of mode keeps the link at "1095C" but resets the combo, so picking "1095-C" again
    // counts as a new choice and brings the notice back.
    Click(f->optMultiple);
    EXPECT_EQ(gSelectedFormLink, QStringLiteral("1095C"));
    expectNotice();
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    dialogs.VerifyAndClear();
}

// The same two buttons serve both modes: cmdAvailSelectAll works on the upper list and
// cmdSelectAll on the e-filed one, whether the lists hold recipients or companies. Each click
// toggles the whole list, and E-File or Reset is enabled only while something is selected.
TEST_F(TaxEfileTest, SelectAllAndDeselectAllInBothModes)
{
    frmTaxEfile* f = OpenFor(false);
    Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 5));
    Click(f->cmdAvailSelectAll);
    EXPECT_EQ(f->lstPayees->SelCount(), 3);
    EXPECT_EQ(f->lblAvailRecipients->Caption(), QStringLiteral("3 employee(s) selected."));
    EXPECT_EQ(f->cmdAvailSelectAll->Caption(), QStringLiteral("Deselect All"));
    EXPECT_TRUE(f->cmdEfile->Enabled());
    // The flag is a number whose set value is -1, so comparing it with 1 or true would fail.
    EXPECT_EQ(f->bPayeesActive, -1);
    Click(f->cmdAvailSelectAll);
    EXPECT_EQ(f->lstPayees->SelCount(), 0);
    EXPECT_FALSE(f->cmdEfile->Enabled());
    EXPECT_EQ(f->lblAvailRecipients->Caption(), QStringLiteral("3 Employees"));

    Click(f->cmdSelectAll);
    EXPECT_EQ(f->lstEfiled->SelCount(), 1);
    EXPECT_EQ(f->lblEfiledRecipients->Caption(), QStringLiteral("1 E-filed employee(s) selected."));
    EXPECT_EQ(f->lblCount->Caption(), QStringLiteral("1 E-filed employee(s) selected."));
    EXPECT_TRUE(f->cmdReset->Enabled());
    EXPECT_EQ(f->bEfiledActive, -1);
    Click(f->cmdSelectAll);
    EXPECT_EQ(f->lstEfiled->SelCount(), 0);
    EXPECT_FALSE(f->cmdReset->Enabled());

    dialogs.ExpectMsgBox(Containing("Multiple Companies option"), ui::vbOK);
    // The test goes on in the same window, so this also covers a change of mode after selections
    // were made. Each step has its own notice, queued just before it.
    Click(f->optMultiple);
    dialogs.ExpectMsgBox(Containing("A 1094-C"), ui::vbOK);
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    Click(f->cmdAvailSelectAll);
    EXPECT_EQ(f->lstPayers->SelCount(), 1);
    EXPECT_EQ(f->lblAvailPayers->Caption(), QStringLiteral("1 company(ies) selected."));
    // Company 5 has PERSIDs 7, 8, 9 and 10 marked N, which gives 4, while its single-company list
    // offers only three of them.
    EXPECT_EQ(f->txtTotalPayees->Text(), QStringLiteral("4")); // unfinished and corrected forms count too
    EXPECT_EQ(f->bPayersActive, -1);
    EXPECT_TRUE(f->cmdEfile->Enabled());
    Click(f->cmdAvailSelectAll);
    EXPECT_EQ(f->lstPayers->SelCount(), 0);
    EXPECT_FALSE(f->cmdEfile->Enabled());
    // The id list still holds company 5 although nothing is selected any more. Whether something
    // is chosen must be read from the selection, not from this list being empty.
    ASSERT_EQ(f->lstCompanyID->ListCount(), 1); // Deselect All keeps the chosen ids
    EXPECT_EQ(f->lstCompanyID->ItemData(0), 5);

    Click(f->cmdSelectAll);
    EXPECT_EQ(f->lstPayersEfiled->SelCount(), 1);
    EXPECT_EQ(f->lblEfiledPayers->Caption(), QStringLiteral("1 E-filed company(ies) selected."));
    EXPECT_EQ(f->bPayersEfiledActive, -1);
    EXPECT_TRUE(f->cmdReset->Enabled());
    SaveScreenshot(f, QStringLiteral("frmTaxEfile_multiple"));
}

// Runs No and Yes in both modes against the same starting marks. Company 5 takes part in no case
// and serves as the control: its marks and its log entry must stay as they were.
TEST_F(TaxEfileTest, ResetActsOnExactlyTheChosenRows)
{
    // Taken before the loop, and used both as the expected result of the No cases and as the proof
    // that company 5 is unchanged. The updates at the top of the loop must therefore restore
    // exactly these marks.
    const QStringList before123456 = Marks(123456);
    const QStringList before5 = Marks(5);
    struct Case {
        const char* name;
        bool multiple;
        int answer;
        std::vector<int> picked;   // recipients (single) or companies (multiple)
        QStringList marks123456;
        // The log's mark for the whole company: -1 is filed, 0 is not.
        long long filed123456;
    };
    const QStringList allN = {"100000=N", "100001=N", "100002=N", "100003=N", "100004=N", "100005=N"};
    // In single mode, resetting two of five recipients turns the company's log mark to 0 even
    // though 100000, 100002 and 100004 stay at Y. In multiple mode the whole company goes to N;
    // 100005 was N already.
    const Case cases[] = {
        {"single, No", false, ui::vbNo, {100001, 100003}, before123456, -1},
        {"single, two of five", false, ui::vbYes, {100001, 100003},
         {"100000=Y", "100001=N", "100002=Y", "100003=N", "100004=Y", "100005=N"}, 0},
        {"multiple, No", true, ui::vbNo, {123456}, before123456, -1},
        {"multiple, company 123456", true, ui::vbYes, {123456}, allN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case undoes the previous one before the screen opens, so its lists are read from
        // restored data: 11 and 100000 to 100004 are Y, the rest N. Without this the cases would
        // depend on their order.
        Exec(QStringLiteral("UPDATE [1095C] SET EFILE = CASE WHEN PERSID IN (7, 8, 9, 10, 100005) THEN 'N' ELSE 'Y' END"));
        Exec(QStringLiteral("UPDATE EfileLog SET Filed = CASE WHEN CompanyID = 5 THEN 0 ELSE -1 END"));
        frmTaxEfile* f = OpenFor(c.multiple);
        if (c.multiple) {
            Pick(f->lstPayersEfiled, IndexOfCompany(f->lstPayersEfiled, c.picked[0]));
        } else {
            Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 123456));
            // The picks add up in the list, which the caption of 2 confirms before Reset is
            // clicked.
            for (int p : c.picked)
                Pick(f->lstEfiled, IndexOfRecipient(f->lstEfiled, p));
            EXPECT_EQ(f->lblCount->Caption(), QStringLiteral("2 E-filed employee(s) selected."));
        }
        // Picking an e-filed company opens its recipient list as a window of its own. It is closed
        // here so that Reset is tried with the screen alone.
        if (c.multiple && ui::Forms::Find<frmEfiledList>())
            ui::Forms::Find<frmEfiledList>()->Unload();
        // The question names companies or employees by mode, so a Reset that took the wrong branch
        // would already fail on the text.
        dialogs.ExpectMsgBox(Containing(c.multiple ? "reset the SELECTED company(ies)?" : "reset the SELECTED employee(s)?"), c.answer,
                             QStringLiteral("E-file My Forms"));
        Click(f->cmdReset);
        EXPECT_EQ(Marks(123456), c.marks123456);
        EXPECT_EQ(Filed(123456), c.filed123456);
        EXPECT_EQ(Marks(5), before5);
        EXPECT_EQ(Filed(5), 0);
        if (c.answer == ui::vbYes && c.multiple) {
            // Company 123456 was the only e-filed one, so the list ends up empty.
            EXPECT_EQ(f->lstPayersEfiled->ListCount(), 0);
        }
        if (c.answer == ui::vbYes && !c.multiple) {
            // Five e-filed recipients less the two that were reset; the list is refreshed without
            // picking the company again.
            EXPECT_EQ(f->lstEfiled->ListCount(), 3);
        }
        // The screen is closed within the case, so the next one opens it anew and carries over no
        // selection.
        f->Unload();
        Settle();
        dialogs.VerifyAndClear();
    }
}

// Only a listed company may reach the queries. Joined into a condition, "5 OR 1=1" would match
// every row, so the test looks for each trace of that: a company id, listed recipients, a new row
// in SQLErrors or a changed mark.
TEST_F(TaxEfileTest, TypedCompanyTextSelectsNothingAndReachesNoStatement)
{
    frmTaxEfile* f = OpenFor(false);
    // The count is taken first and compared later, so rows already in the table do not matter.
    const long long errors = Count(QStringLiteral("SELECT COUNT(*) FROM SQLErrors"));
    Type(f->cboPayer, QStringLiteral("5 OR 1=1"));
    Leave(f->cboPayer, f->cboSort);
    EXPECT_TRUE(f->txtCompID->Text().isEmpty());
    EXPECT_EQ(f->lstPayees->ListCount(), 0);
    dialogs.ExpectMsgBox(QStringLiteral("Please select a company you want to e-file."), ui::vbOK, QStringLiteral("E-file My Forms"));
    // With nothing selected the button is disabled. It is switched on by hand so that the click
    // reaches the handler's own check for a company.
    f->cmdEfile->SetEnabled(true);
    Click(f->cmdEfile);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM SQLErrors")), errors);
    EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));

    // The start of the name of a company without an office code picks it as the box is left:
    // E-File then asks for the employees.
    Type(f->cboPayer, QStringLiteral("\b\b\b\b\b\b\b\bZeta"));
    dialogs.ExpectMsgBox(QStringLiteral("Please select employee(s) you want to e-file."), ui::vbOK);
    Click(f->cmdEfile);
    EXPECT_EQ(f->txtCompID->Text(), QStringLiteral("123456"));
}

// Picking a company in the e-filed list opens frmEfiledList for it. The test reads the grid, then
// prints the same rows to a PDF and reads that back as text.
TEST_F(TaxEfileTest, TheEfiledListOfCompany123456ShowsItsRecipientsAndPrintsThem)
{
    frmTaxEfile* f = OpenFor(true);
    Pick(f->lstPayersEfiled, 0);
    frmEfiledList* l = ui::Forms::Find<frmEfiledList>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->lblCompanyID->Caption(), QStringLiteral("123456"));
    EXPECT_EQ(l->lblTaxForm->Caption(), QStringLiteral("1095C"));
    QStringList tins;
    // Row 0 holds the headings, so the data starts at 1. Six SSNs are expected in rising order,
    // one more than single mode lists as e-filed: the grid shows all of the company's recipients,
    // including 100005.
    for (int r = 1; r < l->gridEfiledRecipients->Rows(); ++r)
        tins << l->gridEfiledRecipients->TextMatrix(r, 0);
    EXPECT_EQ(tins, (QStringList{"301-22-5555", "322-11-4444", "345-67-8901", "355-44-7777", "377-33-6666", "399-55-8888"}));
    EXPECT_EQ(l->gridEfiledRecipients->TextMatrix(3, 1), QStringLiteral("Dan"));
    EXPECT_EQ(l->gridEfiledRecipients->TextMatrix(3, 3), QStringLiteral("n2-100000"));
    ASSERT_EQ(l->cboPayer->ListCount(), 1);
    EXPECT_EQ(l->cboPayer->ItemData(0), 123456);
    SaveScreenshot(l, QStringLiteral("frmEfiledList"));

    Click(l->cmdView);
    ASSERT_FALSE(reports::OpenReportPreviews().empty());
    const QString pdf = folder.file(QStringLiteral("efilelist.pdf"));
    // The save dialog's answer has to be queued before SaveAsPdf asks for a path.
    dialogs.ExpectSaveFile(pdf);
    ASSERT_TRUE(reports::OpenReportPreviews().back()->SaveAsPdf());
    QProcess p;
    // Needs the pdftotext program on the machine. The final "-" sends the text to standard output;
    // if the program can't be started, waitForFinished returns false and the test stops there.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // The renderer sets "fi" as one ligature glyph; read it back as the two letters.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
    // The text was reduced to single spaces, so the columns of a row can be compared as one phrase
    // however wide the gaps are on the page.
    for (const char* part : {"E-filed Employees", "Zeta Works", "TIN First Name Last Name Company Name", "301-22-5555 Fay Orr n2-100002",
                             "345-67-8901 Dan Poe n2-100000", "Employees listed: 6"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << "\n" << text.toStdString();
    // A missing text gives -1. The first SSN was already checked above, so -1 can't let this pass;
    // a missing last SSN makes it fail.
    EXPECT_LT(text.indexOf(QStringLiteral("301-22-5555")), text.indexOf(QStringLiteral("399-55-8888")));
    // The previews are separate windows that outlive the click, so they are closed here and not
    // left open for later tests.
    for (report::PreviewWindow* w : reports::OpenReportPreviews())
        w->close();
}

TEST_F(TaxEfileTest, TheGuideStaysOneWindowAndTheNoticeShowsItsNotes)
{
    // The guide is opened first, on tab 1. Opening the screen must then reuse that window and turn
    // it to tab 0, not add a second one.
    ShowEfileGuide(1);
    frmEfileGuide* g = ui::Forms::Find<frmEfileGuide>();
    frmTaxEfile* f = Open();
    EXPECT_EQ(ui::Forms::Find<frmEfileGuide>(), g);
    EXPECT_EQ(g->tabPayers->Tab(), 0);
    int guides = 0;
    // Find returns a single form and would not reveal a duplicate, so all open forms are counted
    // by name.
    for (ui::Form* w : ui::Forms::All())
        guides += w->Name() == QLatin1String("frmEfileGuide");
    EXPECT_EQ(guides, 1);
    EXPECT_EQ(g->Caption(), QStringLiteral("2015 Filarion by Quorvane - E-file On-Screen Instructions"));
    SaveScreenshot(g, QStringLiteral("frmEfileGuide"));
    g->tabPayers->SetTab(1);
    SaveScreenshot(g, QStringLiteral("frmEfileGuide_multiple"));
    g->tabPayers->SetTab(0);

    frmEfileNotice* n = ui::Forms::Find<frmEfileNotice>();
    ASSERT_NE(n, nullptr);
    // Beside the shown screen, frame included; a window stands on whole pixels (15 twips).
    EXPECT_NEAR(n->Left(), f->Left() + f->Width() + 10, 7);
    EXPECT_EQ(n->Top(), 0);
    EXPECT_EQ(n->msg1_1->BoldRuns(), QStringList{"Review"});
    EXPECT_EQ(n->msg1_2->Text(), QStringLiteral("Correction forms CANNOT be e-filed through the software."));
    EXPECT_EQ(n->msg1_2->BoldRuns(), QStringList{"CANNOT"});
    const QString red = QStringLiteral("Your forms will not be e-filed until you complete the checkout process in the web service.");
    EXPECT_EQ(n->msg1_4->ColorAt(n->msg1_4->Find(red)), QColor(255, 0, 0));
    EXPECT_TRUE(n->msg1_4->IsBoldAt(0));
    Click(n->lblStep3Link);
    EXPECT_EQ(shell.Opened(), QStringList{kCorrectionArticle});
    SaveScreenshot(n, QStringLiteral("frmEfileNotice"));
    SaveScreenshot(f, QStringLiteral("frmTaxEfile_start"));

    // Closing the screen closes both and hands the company back.
    f->Unload();
    Settle();
    EXPECT_EQ(ui::Forms::Find<frmEfileNotice>(), nullptr);
    EXPECT_EQ(ui::Forms::Find<frmEfileGuide>(), nullptr);
    // An index of -1 means that no company is selected, so the main window doesn't keep a position
    // from a closed list.
    EXPECT_EQ(main.txtCompIndex->Text(), QStringLiteral("-1"));
}

TEST_F(TaxEfileTest, TheVideoAndHelpOpenThroughTheShell)
{
    frmTaxEfile* f = Open();
    QStringList topics;
    entryScreens().showHelpTopic = [&](const QString& t) { topics << t; };
    Click(f->cmdVideo);
    Click(f->cmdHelp);
    // The handler holds a reference to the local list, so it is removed before the test ends; a
    // later call would write to a list that no longer exists.
    entryScreens().showHelpTopic = nullptr;
    // Only the video goes through the shell. Help goes to the handler, so one opened address and
    // one topic are expected.
    ASSERT_EQ(shell.Opened().size(), 1);
    EXPECT_TRUE(shell.Opened()[0].endsWith(QStringLiteral("/entries/83659555-How-to-E-file-through-the-Software")));
    EXPECT_EQ(topics, QStringList{"Efile0.htm"});
}

} // namespace

namespace {

// The stored value is the reverse of the box: ticking "do not show" stores 0, leaving it clear
// stores -1. Ticking twice ends clear and so gives -1 again.
TEST_F(TaxEfileTest, The1094CNoticeWritesItsSwitchOnlyThroughOK)
{
    InstallEfileScreens();
    struct Case {
        const char* name;
        int ticks;     // clicks on the box
        bool ok;       // closed by OK (else by the close box)
        const char* stored; // "x": the switch as it was before (it holds two characters)
    };
    const Case cases[] = {{"OK, clear", 0, true, "-1"}, {"OK, ticked", 1, true, "0"}, {"ticked twice", 2, true, "-1"},
                          {"close box, ticked", 1, false, "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 'x' is neither of the values that OK writes, so finding it afterwards proves that the
        // close box wrote nothing.
        Exec(QStringLiteral("UPDATE LogFile SET Efile1094C = 'x'"));
        // The form is modal, so the steps inside it are handed over beforehand and run while
        // RunEntry is still waiting. The cast relies on the form name given here.
        dialogs.ExpectModal(QStringLiteral("frmEfile1094cNotice"), [&](ui::Form& form) {
            auto& n = static_cast<frmEfile1094cNotice&>(form);
            EXPECT_TRUE(n.lblNotice->Caption().startsWith(QStringLiteral("This 1094-C was automatically started")));
            for (int i = 0; i < c.ticks; ++i)
                Click(n.chkDoNotShowEfile1094C);
            EXPECT_EQ(n.chkDoNotShowEfile1094C->Font().bold(), c.ticks % 2 == 1);
            if (c.ticks == 1 && c.ok)
                SaveScreenshot(&n, QStringLiteral("frmEfile1094cNotice"));
            if (c.ok)
                Click(n.cmdClose);
        });
        RunEntry(entryScreens().showEfile1094cNotice);
        Settle();
        EXPECT_EQ(Text(QStringLiteral("SELECT Efile1094C FROM LogFile")), QString::fromLatin1(c.stored));
    }
    // InstallEfileScreens set these shared entries; they are cleared so that other tests do not
    // start with them in place.
    entryScreens().showEfileGuide = nullptr;
    entryScreens().closeEfileGuide = nullptr;
    entryScreens().showEfile1094cNotice = nullptr;
}

// The first move over a control only arms the hints. Moves are sent straight to the handlers with
// chosen coordinates, so the result doesn't depend on the real mouse.
TEST_F(TaxEfileTest, HoverHintsArmOnTheSecondMoveAndTheTimerClearsThem)
{
    frmTaxEfile* f = OpenFor(false);
    Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 5));
    const auto move = [&](ui::Control* c, int x, int y) { c->OnMouseMove(0, 0, x, y); };
    move(f->lstPayees, 30, 30);
    EXPECT_TRUE(f->lstPayees->ToolTipText().isEmpty());
    move(f->lstPayees, 0, 30); // on the border
    EXPECT_TRUE(f->lstPayees->ToolTipText().isEmpty());
    // The move on the border showed no hint, but it did not cancel the first one either: this move
    // inside brings the text at once.
    move(f->lstPayees, 30, 30);
    EXPECT_EQ(f->lstPayees->ToolTipText(), QStringLiteral(" Select employee(s) exporting for E-file. "));
    EXPECT_TRUE(f->Timer1->Enabled());
    EXPECT_EQ(f->Timer1->Interval(), 3600);
    // The armed state is shared by the controls, so Reset shows its hint on its very first move.
    move(f->cmdReset, 30, 30);
    EXPECT_EQ(f->cmdReset->ToolTipText(), QStringLiteral(" Move highlighted employee(s) from the bottom list to the top list. "));
    // The handler is called directly, which spares the wait of 3600 ms. It clears the hints of
    // both controls and sets the state back to 0.
    f->Timer1->OnTimer();
    EXPECT_TRUE(f->lstPayees->ToolTipText().isEmpty());
    EXPECT_TRUE(f->cmdReset->ToolTipText().isEmpty());
    EXPECT_EQ(f->iToolTipState, 0);
}

} // namespace
