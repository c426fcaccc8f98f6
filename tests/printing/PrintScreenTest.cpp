// The print screen through its controls: company and form choice, the recipient lists and their
// keys, the options and their template, the print and preview runs with the printed marks, the
// reset to reprint, the alignment offsets and the e-file guard.
#include "PrintScreenFixture.h"
#include "support/Screenshots.h"
#include "data/Services.h"
#include "printing/frmACAprintMsg.h"
#include <QDir>
#include <algorithm>
#include <QFileInfo>

using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;
using taxprint::ListForm;
using taxprint::TemplateOptions;

TEST_F(PrintScreen, EachOptionCombinationNamesItsTemplate)
{
    // The whole choice of both 1095 forms: paper, orientation and page by row, the three copies
    // across; "" where no layout serves the options.
    struct Row {
        ListForm form;
        bool preprinted, landscape, continuation;
        const char* copy[3];   // A, B, C
    } rows[] = {
        {ListForm::F1095B, true, true, false, {"rpt95b_a_hor_p1_pre.rpt", "rpt95b_a_hor_p1_pre.rpt", "rpt95b_a_hor_p1_pre.rpt"}},
        {ListForm::F1095B, true, true, true, {"rpt95b_a_hor_p3_pre.rpt", "rpt95b_a_hor_p3_pre.rpt", "rpt95b_a_hor_p3_pre.rpt"}},
        {ListForm::F1095B, true, false, false, {"", "rpt95b_b_vert_p1_pre.rpt", "rpt95b_b_vert_p1_pre.rpt"}},
        {ListForm::F1095B, true, false, true, {"", "rpt95b_b_vert_p2_pre.rpt", "rpt95b_b_vert_p2_pre.rpt"}},
        {ListForm::F1095B, false, true, false, {"", "rpt95b_b_hor_p1_lazer.rpt", "rpt95b_c_hor_p1_lazer.rpt"}},
        {ListForm::F1095B, false, true, true, {"", "rpt95b_a_hor_p3_lazer.rpt", "rpt95b_a_hor_p3_lazer.rpt"}},
        {ListForm::F1095B, false, false, false, {"", "rpt95b_b_vert_p1_lazer.rpt", "rpt95b_b_vert_p1_lazer.rpt"}},
        {ListForm::F1095B, false, false, true, {"", "rpt95b_b_vert_p2_lazer.rpt", "rpt95b_b_vert_p2_lazer.rpt"}},
        {ListForm::F1095C, true, true, false, {"rpt95c_a_hor_p1_pre.rpt", "rpt95c_a_hor_p1_pre.rpt", "rpt95c_a_hor_p1_pre.rpt"}},
        {ListForm::F1095C, true, true, true, {"rpt95c_a_hor_p3_pre.rpt", "rpt95c_a_hor_p3_pre.rpt", "rpt95c_a_hor_p3_pre.rpt"}},
        {ListForm::F1095C, true, false, false, {"", "rpt95c_b_vert_p1_pre.rpt", "rpt95c_b_vert_p1_pre.rpt"}},
        {ListForm::F1095C, true, false, true, {"", "rpt95c_b_vert_p2_pre.rpt", "rpt95c_b_vert_p2_pre.rpt"}},
        {ListForm::F1095C, false, true, false, {"", "rpt95c_b_hor_p1_lazer.rpt", "rpt95c_c_hor_p1_lazer.rpt"}},
        {ListForm::F1095C, false, true, true, {"", "rpt95c_a_hor_p3_lazer.rpt", "rpt95c_a_hor_p3_lazer.rpt"}},
        {ListForm::F1095C, false, false, false, {"", "rpt95c_b_vert_p1_lazer.rpt", "rpt95c_b_vert_p1_lazer.rpt"}},
        {ListForm::F1095C, false, false, true, {"", "rpt95c_b_vert_p2_lazer.rpt", "rpt95c_b_vert_p2_lazer.rpt"}},
    };
    struct Case {
        ListForm form;
        bool preprinted, landscape, continuation;
        char copy;
        const char* expected;
    };
    std::vector<Case> cases;
    for (const Row& r : rows)
        for (int copy = 0; copy < 3; ++copy)
            cases.push_back({r.form, r.preprinted, r.landscape, r.continuation, char('A' + copy), r.copy[copy]});
    for (const Case& c : cases) {
        TemplateOptions o;
        o.form = c.form;
        o.preprinted = c.preprinted;
        o.laser = !c.preprinted;
        o.landscape = c.landscape;
        o.portrait = !c.landscape;
        o.continuation = c.continuation;
        o.copyA = c.copy == 'A';
        o.copyB = c.copy == 'B';
        o.copyC = c.copy == 'C';
        EXPECT_EQ(taxprint::TemplateFor(o), QString::fromLatin1(c.expected))
            << int(c.form) << " pre " << c.preprinted << " land " << c.landscape << " cont " << c.continuation << " copy " << c.copy;
        // Every template named is delivered in both folders.
        if (*c.expected) {
            for (const char* folder : {"Forms1", "Forms2"})
                EXPECT_TRUE(QFileInfo::exists((AppPath() + QStringLiteral("%1/%2")).arg(QLatin1String(folder), QLatin1String(c.expected))))
                    << c.expected;
        }
    }
    // Without a paper, an orientation or a copy nothing is named.
    TemplateOptions none;
    none.form = ListForm::F1095C;
    none.preprinted = true;
    none.copyB = true;
    EXPECT_EQ(taxprint::TemplateFor(none), QString());
    // The transmittals: one 1094-B template (named differently by the preview), one per 1094-C part.
    TemplateOptions t;
    t.form = ListForm::F1094B;
    EXPECT_EQ(taxprint::TemplateFor(t), "rpt94b_pre.rpt");
    t.preview = true;
    EXPECT_EQ(taxprint::TemplateFor(t), "rpt94B_pre.rpt");
    t.form = ListForm::F1094C;
    for (int page : {1, 2, 3}) {
        t.page1094C = page;
        EXPECT_EQ(taxprint::TemplateFor(t), QStringLiteral("rpt94c_hor_p%1_pre.rpt").arg(page));
    }
}

// Every combination the screen offers, chosen through its controls and printed: the job names
// the template of the table above, the page printed is headed with the chosen copy's name (one
// layout serves several copies), and the form is marked printed. The sheet of the PDF is the one
// of the table below, and the printer is reminded of landscape exactly when the sheet is one.
TEST_F(PrintScreen, PrintingThroughTheScreenSendsTheTemplateOfTheChosenOptionsHeadedWithItsCopy)
{
    // The sheet by form, paper and layout (the IRS copy takes the landscape layout): the paper
    // 1095-B is a portrait sheet whatever its layout is called.
    const struct Sheet {
        bool formB, preprinted, landscapeLayout, landscapeSheet;
    } sheets[] = {
        {true, true, true, false},  {true, true, false, false},  {true, false, true, true},  {true, false, false, false},
        {false, true, true, true},  {false, true, false, false}, {false, false, true, true}, {false, false, false, false},
    };
    const QString adjust = QStringLiteral("\r\nAdjust printer settings to landscape orientation.\r\n");
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095B", 1, 5, "1");
    AddFinished("1095C", 1, 5, "1");
    Exec("UPDATE [1095B2] SET PART4_29A = 'Kid Lee', PART4_29C = '03/04/2010'");
    Exec("UPDATE [1095C2] SET PART3_23A = 'Kid Lee'");
    frmTaxPrint* f = Open();
    for (int i = 0; i < f->cboPayer->ListCount(); ++i)
        if (f->cboPayer->List(i).contains("   Acme"))
            Pick(f->cboPayer, i);
    for (const char* form : {"1095-B", "1095-C"}) {
        Pick(f->cboTaxForm, form);
        const bool formB = QLatin1String(form) == QLatin1String("1095-B");
        for (bool preprinted : {true, false})
            for (bool landscape : {true, false})
                for (bool continuation : {false, true})
                    for (char copy : {'A', 'B', 'C'}) {
                        if (copy == 'A' && !(preprinted && landscape))
                            continue;   // the screen keeps copy A on pre-printed paper in landscape
                        TemplateOptions o;
                        o.form = formB ? ListForm::F1095B : ListForm::F1095C;
                        o.preprinted = preprinted;
                        o.laser = !preprinted;
                        o.landscape = landscape;
                        o.portrait = !landscape;
                        o.continuation = continuation;
                        o.copyA = copy == 'A';
                        o.copyB = copy == 'B';
                        o.copyC = copy == 'C';
                        const QString expected = taxprint::TemplateFor(o);
                        SCOPED_TRACE(std::string(form) + (preprinted ? " pre-printed" : " blank")
                                     + (landscape ? " landscape" : " portrait") + (continuation ? " page 2" : " page 1")
                                     + " copy " + copy);
                        ASSERT_FALSE(expected.isEmpty());
                        // Paper (chosen afresh), page, copy, orientation: in the order the handlers expect.
                        Click(preprinted ? f->optLaser : f->optPreprinted);
                        Click(preprinted ? f->optPreprinted : f->optLaser);
                        if (continuation)
                            f->chkContinuation->SetValue(1);
                        const Sheet* sheet = std::find_if(std::begin(sheets), std::end(sheets), [&](const Sheet& s) {
                            return s.formB == formB && s.preprinted == preprinted && s.landscapeLayout == landscape;
                        });
                        ASSERT_NE(sheet, std::end(sheets));
                        Click(copy == 'B' ? f->optC : f->optB);
                        if (copy == 'A') {
                            if (sheet->landscapeSheet)
                                dialogs.ExpectMsgBox("This copy prints in landscape orientation. " + adjust, ui::vbOK,
                                                     "Printer Settings Reminder");
                            Click(f->optA);
                        } else {
                            Click(copy == 'B' ? f->optB : f->optC);
                            if (sheet->landscapeSheet)
                                dialogs.ExpectMsgBox("You selected to print in landscape orientation. " + adjust, ui::vbOK,
                                                     "Printer Settings Reminder");
                            Click(landscape ? f->optLandscape : f->optPortrait);
                        }
                        dialogs.VerifyAndClear();
                        int entry = EntryOf(f->lstPayees, 5, "1");
                        ui::ListBox* list = f->lstPayees;
                        if (entry < 0) {
                            list = f->lstPrinted;
                            entry = EntryOf(list, 5, "1");
                        }
                        ASSERT_GE(entry, 0);
                        Pick(list, entry);
                        hooked.jobs.clear();
                        QString printed;
                        QSizeF sheetSize;
                        hooked.pages = [&](const report::Layout& layout) {
                            printed = PrintedText(layout);
                            sheetSize = PrintedSheet(layout);
                        };
                        Click(f->cmdPrint);
                        EXPECT_EQ(hooked.jobs, QStringList{QStringLiteral("Office Laser:") + expected});
                        EXPECT_EQ(sheetSize, sheet->landscapeSheet ? QSizeF(792, 612) : QSizeF(612, 792));
                        EXPECT_EQ(Printed(formB ? "1095B" : "1095C", 5, "1"), -1);
                        const QString heading = copy == 'A' ? "IRS Copy" : copy == 'B' ? "Employee Copy" : "Employer Copy";
                        EXPECT_EQ(printed.count(heading), 1) << printed.toStdString();
                        for (const char* other : {"IRS Copy", "Employee Copy", "Employer Copy"})
                            if (heading != QLatin1String(other)) {
                                EXPECT_FALSE(printed.contains(QLatin1String(other))) << other;
                            }
                        dialogs.VerifyAndClear();
                    }
    }
    CloseACAprintMsg();
}

// The paper transmittals are portrait sheets, every part of the 1094-C too: their IRS copy is
// chosen without a reminder of landscape, and each prints on an upright Letter sheet.
TEST_F(PrintScreen, TheTransmittalsPrintOnUprightSheetsWithoutALandscapeReminder)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095B", 1, 5, "1");
    AddFinished("1095C", 1, 5, "1");
    Exec("INSERT INTO [1094B] (COMPFEDID, FEDERALID, P_NAME, TITLE) VALUES (1, '20-1234567', 'Acme', 'Owner')");
    Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME, BOX21_YES, BOX36_NAME) "
         "VALUES (1, '', '20-1234567', 'Acme', 'X', 'Acme West LLC')");
    entryScreens().confirmAuthoritativePrint = [] { return true; };
    frmTaxPrint* f = Open();
    for (int i = 0; i < f->cboPayer->ListCount(); ++i)
        if (f->cboPayer->List(i).contains("   Acme"))
            Pick(f->cboPayer, i);
    const struct {
        const char* form;
        ui::OptionButton* part;
        const char* layout;
    } rows[] = {
        {"1094-B", nullptr, "rpt94b_pre.rpt"},
        {"1094-C", f->optPage1, "rpt94c_hor_p1_pre.rpt"},
        {"1094-C", f->optPage2, "rpt94c_hor_p2_pre.rpt"},
        {"1094-C", f->optPage3, "rpt94c_hor_p3_pre.rpt"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.layout);
        // The forms wait for their transmittal in the top list.
        Exec("UPDATE [1095B] SET PRINTED = -1, YEAR = '94'");
        Exec("UPDATE [1095C] SET PRINTED = -1, YEAR = '94'");
        Pick(f->cboTaxForm, QLatin1String(r.form));
        f->cboPayer_Click();   // the lists refilled for the marks set here
        Click(f->optA);        // an unexpected reminder fails here
        if (r.part)
            Click(r.part);
        ASSERT_EQ(EntryOf(f->lstPayees, 5, "1"), 0);
        Pick(f->lstPayees, 0);
        QSizeF sheet;
        hooked.pages = [&](const report::Layout& layout) { sheet = PrintedSheet(layout); };
        hooked.jobs.clear();
        dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
        Click(f->cmdPrint);
        dialogs.VerifyAndClear();
        EXPECT_EQ(hooked.jobs, QStringList{QStringLiteral("Office Laser:") + QLatin1String(r.layout)});
        EXPECT_EQ(sheet, QSizeF(612, 792));
    }
}

TEST(AlignmentTwips, TheTablesAcceptMoreThanTheListsOffer)
{
    EXPECT_EQ(taxprint::UpDownTwips("0.25 Line Down"), 50);
    EXPECT_EQ(taxprint::UpDownTwips("1.75 Lines Up"), -360);
    EXPECT_EQ(taxprint::UpDownTwips("2.00 Lines Down"), 420);
    EXPECT_EQ(taxprint::LeftRightTwips("0.50 Column Left"), -60);
    EXPECT_EQ(taxprint::LeftRightTwips("3.00 Columns Right"), 360);
    EXPECT_FALSE(taxprint::UpDownTwips("0.25 line down"));
    EXPECT_FALSE(taxprint::LeftRightTwips(""));
    for (const QString& e : taxprint::LineUpDownEntries())
        EXPECT_TRUE(taxprint::UpDownTwips(e)) << e.toStdString();
    for (const QString& e : taxprint::ColumnLeftRightEntries())
        EXPECT_TRUE(taxprint::LeftRightTwips(e)) << e.toStdString();
}

TEST_F(PrintScreen, OpensWithoutACompanyAndListsTheCompaniesWithTheirIds)
{
    frmTaxPrint* f = Open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "ACA Form Printing");
    EXPECT_EQ(f->cboPayer->Text(), "Select Company");
    EXPECT_EQ(f->txtCompList->Text(), "Select Company");
    EXPECT_EQ(f->cboTaxForm->Text(), "Select Form");
    EXPECT_FALSE(f->cmdPrint->Enabled());
    EXPECT_FALSE(f->cmdPreview->Enabled());
    EXPECT_FALSE(f->ChosenForm());
    ASSERT_EQ(f->cboPayer->ListCount(), 2);
    // Sorted by name; the stored double quote shows as an apostrophe; the id travels with the entry.
    EXPECT_TRUE(f->cboPayer->List(0).startsWith("P1   Acme's Bakery ")) << "the office code leads, as in the forms' list";
    EXPECT_EQ(f->cboPayer->ItemData(0), 1);
    EXPECT_EQ(f->cboPayer->ItemData(1), 2);
    // Choosing a form before a company takes nothing.
    Pick(f->cboTaxForm, "1095-C");
    EXPECT_EQ(f->cboTaxForm->Text(), "Select Form");
    EXPECT_FALSE(f->ChosenForm());
}

// Two branches of one employer: the office code leads each entry, so the print shows which branch
// it prints, and the entry handed over from the data list chooses that branch.
TEST_F(PrintScreen, TwoBranchesOfOneEmployerAreToldApartByTheirOfficeCodes)
{
    Exec("UPDATE COMPANY SET NAME = 'Riverbend Clinics LLC', NAME2 = '', OFFICECODE = CASE COMPANYID WHEN 1 THEN 'RB-E' ELSE 'RB-W' END");
    frmTaxPrint* f = Open();
    ASSERT_EQ(f->cboPayer->ListCount(), 2);
    EXPECT_EQ(f->cboPayer->List(0), CompanyEntry("RB-E", "Riverbend Clinics LLC", "", 1));
    EXPECT_EQ(f->cboPayer->List(1), CompanyEntry("RB-W", "Riverbend Clinics LLC", "", 2));
    f->cboPayer->SetText(CompanyEntry("RB-W", "Riverbend Clinics LLC", "", 2));
    f->cboPayer_Click();
    EXPECT_EQ(f->txtCompID->Text(), "2");
    EXPECT_TRUE(f->txtCompList->Text().startsWith("RB-W   "));
}

TEST_F(PrintScreen, OnlyAListedCompanyIsTaken)
{
    AddEmployee(7, 2, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 2, 7, "1");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    EXPECT_EQ(f->txtCompID->Text(), "1");
    EXPECT_EQ(f->lstPayees->ListCount(), 0);
    EXPECT_TRUE(f->lblMessage->Visible());
    EXPECT_EQ(f->lblMessage->Caption(), "No 1095-C tax information for this company!\r\n\r\nPlease select a proper tax form.");
    // A typed text that is no company, however it ends, lists nothing and says why.
    f->cboPayer->SetText("Beta OR 1=1");
    dialogs.ExpectMsgBox("Please select a company from the list.", ui::vbOK, "Print Tax Form");
    f->cboPayer_Click();
    EXPECT_EQ(f->txtCompID->Text(), "");
    EXPECT_EQ(f->lstPayees->ListCount(), 0);
    EXPECT_EQ(f->cboPayer->Text(), "Select Company");
    // A typed beginning of a listed company picks it; a data list company text is read by its id.
    f->cboPayer->SetText("p2   beta");
    f->cboPayer_Click();
    EXPECT_EQ(f->txtCompID->Text(), "2");
    EXPECT_EQ(f->lstPayees->ListCount(), 1);
    f->cboPayer->SetText(CompanyEntry("OFF", "Acme's Bakery", "", 1).replace("Acme", "Other"));
    f->cboPayer_Click();
    EXPECT_EQ(f->txtCompID->Text(), "1");
}

TEST_F(PrintScreen, ListsCarryTheirKeysWhateverTheirLength)
{
    AddEmployee(1234567, 1, "Ann", "O\"Neil", "234-56-7890");
    AddEmployee(34567, 1, "Bob", "Able", "234-56-7891");
    AddFinished("1095C", 1, 1234567, "12");
    AddFinished("1095C", 1, 34567, "12");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ASSERT_EQ(f->lstPayees->ListCount(), 2);
    // Sorted by TIN; the name shows its apostrophe; the keys stand at the end of the entry.
    EXPECT_EQ(f->lstPayees->List(0), QStringLiteral("  O'Neil, Ann\t\t\t            1234567,12"));
    EXPECT_EQ(f->lstPayees->ItemData(0), 1234567);
    EXPECT_EQ(taxprint::RecipientKeyAt(f->lstPayees, 0), (taxprint::RecipientKey{1234567, "12", 1}));
    EXPECT_EQ(f->lblAnalysis->Caption(), "Total employees: 2     Filed: 2     Printed: 0");

    // Printing the first marks that form and no other.
    Pick(f->lstPayees, 0);
    ChooseLaserEmployeeLandscape(f);
    Click(f->cmdPrint);
    EXPECT_EQ(hooked.jobs, QStringList{"Office Laser:rpt95c_b_hor_p1_lazer.rpt"});
    EXPECT_EQ(Printed("1095C", 1234567, "12"), -1);
    EXPECT_EQ(Printed("1095C", 34567, "12"), 0);
    EXPECT_EQ(f->lstPayees->ListCount(), 1);
    EXPECT_EQ(f->lstPrinted->ListCount(), 1);
    EXPECT_EQ(taxprint::RecipientKeyAt(f->lstPrinted, 0)->persId, 1234567);
}

TEST_F(PrintScreen, TheContinuationListsPairEachFormWithItsOwnPage)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    AddFinished("1095C", 1, 5, "2");
    AddEmployee(6, 1, "Bob", "Lee", "234-56-7891");
    AddFinished("1095C", 1, 6, "1");
    // Only the second form of employee 5 has its continuation page filled in.
    Exec("UPDATE [1095C2] SET PART3_23A = 'Kid Lee' WHERE PERSID = 5 AND ID_CLIENT = '2'");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    EXPECT_EQ(f->lstPayees->ListCount(), 3);
    Click(f->optLaser);
    f->chkContinuation->SetValue(1);
    EXPECT_EQ(f->chkContinuation->Caption(), "Continuation Form (Part III)");
    ASSERT_EQ(f->lstPayees->ListCount(), 1);
    EXPECT_EQ(taxprint::RecipientKeyAt(f->lstPayees, 0), (taxprint::RecipientKey{5, "2", 1}));
}

TEST_F(PrintScreen, CorrectedFormsAreListedApartAndEfiledOnesWaitToBeFurnished)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddEmployee(6, 1, "Bob", "Lee", "234-56-7891");
    AddEmployee(7, 1, "Cy", "Lee", "234-56-7892");
    AddFinished("1095C", 1, 5, "1");
    AddFinished("1095C", 1, 6, "1", "X");
    AddFinished("1095C", 1, 7, "1");
    Exec("UPDATE [1095C] SET EFILE = 'Y' WHERE PERSID = 7");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    // E-filing reports the form to the IRS; the employee's copy is still to be printed.
    ASSERT_EQ(f->lstPayees->ListCount(), 2);
    EXPECT_EQ(taxprint::RecipientKeyAt(f->lstPayees, 0)->persId, 5);
    EXPECT_EQ(taxprint::RecipientKeyAt(f->lstPayees, 1)->persId, 7);
    f->chkCorrected->SetValue(1);
    ASSERT_EQ(f->lstPayees->ListCount(), 1);
    EXPECT_EQ(taxprint::RecipientKeyAt(f->lstPayees, 0)->persId, 6);
    // The 1095-B top list does not look at the e-file mark either.
    AddFinished("1095B", 1, 7, "1");
    Exec("UPDATE [1095B] SET EFILE = 'Y'");
    f->chkCorrected->SetValue(0);
    Pick(f->cboTaxForm, "1095-B");
    EXPECT_EQ(f->lstPayees->ListCount(), 1);
}

// A 1095-C e-filed before it was ever printed is furnished all the same: it prints as the
// employee's and the employer's copy without a word about e-filing; only its IRS copy meets the
// e-file warning, and the paper transmittal still leaves it out.
TEST_F(PrintScreen, AnEfiledFormPrintsAsTheEmployeesCopyAndOnlyItsIrsCopyIsGuarded)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    Exec("UPDATE [1095C] SET EFILE = 'Y'");
    Exec("UPDATE LogFile SET EfileMsg = '-1'");
    int offers = 0;
    entryScreens().offerEfile = [&] {
        ++offers;
        return false;
    };
    QString printed;
    hooked.pages = [&](const report::Layout& layout) { printed = PrintedText(layout); };
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ASSERT_EQ(EntryOf(f->lstPayees, 5, "1"), 0);
    Pick(f->lstPayees, 0);
    ChooseLaserEmployeeLandscape(f);
    Click(f->cmdPrint);
    EXPECT_EQ(hooked.jobs, QStringList{"Office Laser:rpt95c_b_hor_p1_lazer.rpt"});
    EXPECT_TRUE(printed.contains("Employee Copy")) << printed.toStdString();
    EXPECT_EQ(Printed("1095C", 5, "1"), -1);
    EXPECT_EQ(Text("SELECT YEAR FROM [1095C]"), "");   // no IRS copy yet: nothing waits for a transmittal

    // The employer's copy, from the printed list.
    Pick(f->lstPrinted, EntryOf(f->lstPrinted, 5, "1"));
    Click(f->optC);
    dialogs.ExpectMsgBox(Containing("You selected to print in landscape orientation."), ui::vbOK, "Printer Settings Reminder");
    Click(f->optLandscape);
    Click(f->cmdPrint);
    EXPECT_EQ(hooked.jobs.value(1), "Office Laser:rpt95c_c_hor_p1_lazer.rpt");
    EXPECT_TRUE(printed.contains("Employer Copy")) << printed.toStdString();
    EXPECT_EQ(offers, 0);
    dialogs.VerifyAndClear();

    // The IRS copy keeps its guard: the warning that it may be filed twice.
    Pick(f->lstPrinted, EntryOf(f->lstPrinted, 5, "1"));
    Click(f->optPreprinted);
    dialogs.ExpectMsgBox(Containing("This copy prints in landscape orientation."), ui::vbOK, "Printer Settings Reminder");
    Click(f->optA);
    dialogs.ExpectMsgBox("This Employee(s) was previously selected for e-file.  If e-filing has been completed and you print and mail "
                         "Copy A, this could result in duplicate filing.",
                         ui::vbOK, "Print Tax Form");
    Click(f->cmdPrint);
    EXPECT_EQ(offers, 0);
    dialogs.VerifyAndClear();
    // The transmittal on paper covers the forms filed on paper only.
    Exec("UPDATE [1095C] SET YEAR = '94'");
    Pick(f->cboTaxForm, "1094-C");
    EXPECT_EQ(f->lstPayees->ListCount(), 0);
    CloseACAprintMsg();
}

TEST_F(PrintScreen, AFormIsMarkedPrintedOnlyWhenItsReportPrinted)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddEmployee(6, 1, "Bob", "Lee", "234-56-7891");
    AddFinished("1095B", 1, 5, "1");
    AddFinished("1095B", 1, 6, "1");
    frmTaxPrint* f = OpenWith("Acme", "1095-B");
    Click(f->cmdSelectAllTop);
    EXPECT_EQ(f->lblCount->Caption(), "2 employee(s) selected.");
    EXPECT_EQ(f->cmdSelectAllTop->Caption(), "Deselect All");
    ChooseLaserEmployeeLandscape(f);
    // The printer refuses the second job: the first form is printed and marked, the second not.
    int jobs = 0;
    hooked.whilePrinting = [&](const QString&) {
        if (++jobs == 2)
            hooked.refuseWith = report::errCancelled;
    };
    Click(f->cmdPrint);
    EXPECT_EQ(hooked.jobs, QStringList{"Office Laser:rpt95b_b_hor_p1_lazer.rpt"});
    EXPECT_EQ(Printed("1095B", 5, "1"), -1);
    EXPECT_EQ(Text("SELECT YEAR FROM [1095B] WHERE PERSID = 5"), "94");
    EXPECT_EQ(Printed("1095B", 6, "1"), 0);
    // The work tables and saved queries are gone after the run; both lists are refilled.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095B"), 0);
    EXPECT_FALSE(Db().QueryDefNames().contains("TempPrint1095B"));
    EXPECT_EQ(f->lstPayees->ListCount(), 1);
    EXPECT_EQ(f->lstPrinted->ListCount(), 1);
    EXPECT_FALSE(f->TopListPicked());
    // A second print without a new choice asks for one.
    dialogs.ExpectMsgBox("Please select employee(s) to print.", ui::vbOK, "Print Tax Form");
    Click(f->cmdPrint);
}

TEST_F(PrintScreen, OptionsWithoutATemplateCopyAndMarkNothing)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    Pick(f->lstPayees, 0);
    Click(f->optPreprinted);
    Click(f->optB);
    Click(f->optPortrait);
    // Copy A in portrait: no layout serves it (the options are set as other code could leave them).
    f->optA->SetEnabled(true);
    f->optB->SetValue(false);
    f->optA->OnClick = nullptr;
    f->optA->SetValue(true);
    dialogs.ExpectMsgBox(Containing("There is no form layout"), ui::vbOK, "Tax Form Printing");
    Click(f->cmdPrint);
    EXPECT_TRUE(hooked.jobs.isEmpty());
    EXPECT_EQ(Printed("1095C", 5, "1"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095C"), 0);
}

TEST_F(PrintScreen, TheGuardsAskForWhatIsMissingInOrder)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    Pick(f->lstPayees, 0);
    dialogs.ExpectMsgBox("Please select Printing option (Pre-printed or Laser Generated) to print.", ui::vbOK, "Tax Form Printing");
    Click(f->cmdPrint);
    Click(f->optLaser);
    dialogs.ExpectMsgBox("Please select Copy option to view.", ui::vbOK, "Tax Form Printing");
    Click(f->cmdPreview);
    Click(f->optC);
    dialogs.ExpectMsgBox("Please select Portrait or Landscape orientation to print.", ui::vbOK, "Tax Form Printing");
    Click(f->cmdPrint);
    EXPECT_TRUE(hooked.jobs.isEmpty());
}

TEST_F(PrintScreen, ResetToReprintReturnsTheChosenFormsToTheTopList)
{
    AddTwoPrinted1095C(QStringLiteral("94"));
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ASSERT_EQ(f->lstPrinted->ListCount(), 2);
    dialogs.ExpectMsgBox("Please select employee(s) from the bottom window first.", ui::vbOK, "Print Tax Form");
    Click(f->cmdUp);
    Pick(f->lstPrinted, EntryOf(f->lstPrinted, 6, "1"));
    EXPECT_EQ(f->lblCount->Caption(), "1 PRINTED employee(s) selected.");
    Click(f->cmdUp);
    EXPECT_EQ(Printed("1095C", 6, "1"), 0);
    EXPECT_EQ(Text("SELECT YEAR FROM [1095C] WHERE PERSID = 6"), "");   // not the IRS copy: the mark goes too
    EXPECT_EQ(Printed("1095C", 5, "1"), -1);
    EXPECT_EQ(f->lstPayees->ListCount(), 1);
    EXPECT_EQ(f->lstPrinted->ListCount(), 1);
    EXPECT_EQ(taxprint::RecipientKeyAt(f->lstPayees, 0)->persId, 6);
}

TEST_F(PrintScreen, AlignmentIsStoredConvertedAndHandedToThePrinter)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    Exec("UPDATE FormAlignment SET UpDown = '0.75 Line Up', LeftRight = '0.25 Column Right' WHERE FormName = '1095B'");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    Click(f->optPreprinted);
    Pick(f->cboLineUpDown, "0.25 Line Down");
    Pick(f->cboLeftRight, "0.50 Column Left");
    Click(f->cmdAlign);
    EXPECT_EQ(Text("SELECT UpDown || '|' || LeftRight FROM FormAlignment WHERE FormName = '1095C'"), "0.25 Line Down|0.50 Column Left");
    EXPECT_EQ(f->txtTwipUpDown1->Text(), "410");
    EXPECT_EQ(f->txtTwipUpDown2->Text(), "310");
    EXPECT_EQ(f->txtTwipLeftRight->Text(), "660");
    // The pre-printed report gets them as section heights and margin.
    Pick(f->lstPayees, 0);
    dialogs.ExpectMsgBox(Containing("This copy prints in landscape orientation."), ui::vbOK, "Printer Settings Reminder");
    Click(f->optA);
    Click(f->cmdPrint);
    EXPECT_EQ(hooked.jobs, QStringList{"Office Laser:rpt95c_a_hor_p1_pre.rpt"});
    EXPECT_EQ(taxprint::rptPrint().SectionMinHeight(0), "GH1;410");
    EXPECT_EQ(taxprint::rptPrint().SectionMinHeight(1), "GF1;310");
    EXPECT_EQ(taxprint::rptPrint().LeftMargin(), 660);
    EXPECT_EQ(Text("SELECT YEAR FROM [1095C] WHERE PERSID = 5"), "94");   // the IRS copy waits for its transmittal
    // The other form's saved choice was never touched.
    EXPECT_EQ(Text("SELECT UpDown FROM FormAlignment WHERE FormName = '1095B'"), "0.75 Line Up");
}

TEST_F(PrintScreen, AMissingAlignmentRowIsAddedAndTheOthersKeepTheirOffsets)
{
    Exec("UPDATE FormAlignment SET UpDown = '0.50 Line Up', LeftRight = '2.25 Columns Right' WHERE FormName = '1095C'");
    Exec("UPDATE FormAlignment SET UpDown = '2.00 Lines Down' WHERE FormName = '1095B'");
    Exec("DELETE FROM FormAlignment WHERE FormName = '1094B'");
    const long long rows = Count("SELECT COUNT(*) FROM FormAlignment");
    frmTaxPrint* f = OpenWith("Acme", "1094-B");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FormAlignment"), rows + 1);
    EXPECT_EQ(Text("SELECT UpDown || '|' || LeftRight FROM FormAlignment WHERE FormName = '1094B'"), "0.00 Line|0.00 Column");
    EXPECT_EQ(f->cboLineUpDown->Text(), "0.00 Line");
    // Choosing the form clamped the texts beyond the list ends, in every row; two lines down stay.
    EXPECT_EQ(Text("SELECT UpDown || '|' || LeftRight FROM FormAlignment WHERE FormName = '1095C'"), "0.50 Line Up|1.00 Column Right");
    EXPECT_EQ(Text("SELECT UpDown FROM FormAlignment WHERE FormName = '1095B'"), "2.00 Lines Down");
    // A text the table does not know converts to no offset.
    f->cboLineUpDown->SetText("sideways");
    Click(f->cmdAlign);
    EXPECT_EQ(f->cboLineUpDown->Text(), "0.00 Line");
    EXPECT_EQ(f->txtTwipUpDown1->Text(), "360");
    EXPECT_EQ(f->txtTwipLeftRight->Text(), "720");
}

TEST_F(PrintScreen, CopyAWarnsOnceAnyChosenFormWasEfiled)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddEmployee(6, 1, "Bob", "Lee", "234-56-7891");
    AddFinished("1095C", 1, 5, "1");
    AddFinished("1095C", 1, 6, "1");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    Click(f->cmdSelectAllTop);
    // The first form is e-filed meanwhile, the second vanishes: the warning still stands.
    Exec("UPDATE [1095C] SET EFILE = 'Y' WHERE PERSID = 5");
    Exec("DELETE FROM [1095C] WHERE PERSID = 6");
    Click(f->optPreprinted);
    dialogs.ExpectMsgBox(Containing("landscape"), ui::vbOK, "Printer Settings Reminder");
    Click(f->optA);
    bool offered = false;
    entryScreens().offerEfile = [&] { return offered = true; };
    dialogs.ExpectMsgBox("This Employee(s) was previously selected for e-file.  If e-filing has been completed and you print and mail "
                         "Copy A, this could result in duplicate filing.",
                         ui::vbOK, "Print Tax Form");
    // Said once, in the run's account.
    dialogs.ExpectMsgBox("1 of 2 forms printed; 1 did not.\r\n\r\nThe form of employee 6 (form 1) is no longer stored; it is not "
                         "printed.\r\n    Form 1095-C, employee 6",
                         ui::vbOK, QString::fromLatin1(kAppTitle));
    Click(f->cmdPrint);
    EXPECT_FALSE(offered);
    // The e-filed form prints after the warning; the vanished one cannot, and the user is told.
    EXPECT_EQ(hooked.jobs.size(), 1);
    EXPECT_EQ(Printed("1095C", 5, "1"), -1);
}

// The e-file guard before a 1095 print: only copy A looks at the e-file mark; the offer shows
// while its switch asks for it and no chosen form was e-filed; "Not Now" prints.
TEST_F(PrintScreen, TheEfileGuardAsksOnlyAboutCopyA)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    const struct {
        char copy;
        const char* efile;
        const char* efileMsg;
        bool warned, offered;
    } cases[] = {
        {'A', "N", "-1", false, true},   // offered, answered "Not Now": prints
        {'A', "N", "0", false, false},   // "Do not show this message again" was ticked
        {'A', "Y", "-1", true, false},   // e-filed: the warning instead of the offer
        {'B', "Y", "-1", false, false},  // the employee and employer copies are never looked up
        {'C', "Y", "-1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.copy) + " efile " + c.efile + " switch " + c.efileMsg);
        Exec("UPDATE [1095C] SET EFILE = ?, PRINTED = 0, YEAR = ''", {QString::fromLatin1(c.efile)});
        Exec("UPDATE LogFile SET EfileMsg = ?", {QString::fromLatin1(c.efileMsg)});
        int offers = 0;
        entryScreens().offerEfile = [&] {
            ++offers;
            return false;
        };
        // The paper chosen afresh clears the copy of the case before.
        Click(c.copy == 'A' ? f->optLaser : f->optPreprinted);
        if (c.copy == 'A') {
            Click(f->optPreprinted);
            dialogs.ExpectMsgBox(Containing("landscape"), ui::vbOK, "Printer Settings Reminder");
            Click(f->optA);
        } else {
            Click(f->optLaser);
            Click(c.copy == 'B' ? f->optC : f->optB);
            Click(c.copy == 'B' ? f->optB : f->optC);
            dialogs.ExpectMsgBox(Containing("landscape"), ui::vbOK, "Printer Settings Reminder");
            Click(f->optLandscape);
        }
        f->RefreshPrintLists();
        // E-filed or not, the form not yet printed waits in the top list.
        ASSERT_GE(EntryOf(f->lstPayees, 5, "1"), 0);
        Pick(f->lstPayees, EntryOf(f->lstPayees, 5, "1"));
        if (c.warned)
            dialogs.ExpectMsgBox(Containing("was previously selected for e-file."), ui::vbOK, "Print Tax Form");
        hooked.jobs.clear();
        Click(f->cmdPrint);
        dialogs.VerifyAndClear();
        EXPECT_EQ(offers, c.offered ? 1 : 0);
        EXPECT_EQ(hooked.jobs.size(), 1);
        EXPECT_EQ(Printed("1095C", 5, "1"), -1);
    }
}

TEST_F(PrintScreen, ChoosingEfileInTheOfferPrintsNothingAndLeavesForTheEfileScreens)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    Exec("UPDATE LogFile SET EfileMsg = '-1'");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    Pick(f->lstPayees, 0);
    Click(f->optPreprinted);
    dialogs.ExpectMsgBox(Containing("landscape"), ui::vbOK, "Printer Settings Reminder");
    Click(f->optA);
    QStringList opened;
    entryScreens().offerEfile = [] { return true; };
    entryScreens().showEfileGuide = [&](int) { opened << "guide"; };
    entryScreens().showEfileAccount = [&] { opened << "account"; };
    entryScreens().showEfileLogIn = [&] { opened << "login"; };
    Click(f->cmdPrint);
    testing_support::Settle();
    EXPECT_TRUE(hooked.jobs.isEmpty());
    EXPECT_EQ(Printed("1095C", 5, "1"), 0);
    EXPECT_EQ(opened, (QStringList{"guide", "account"}));
    EXPECT_EQ(ui::Forms::Find<frmTaxPrint>(), nullptr);
    EXPECT_TRUE(gSelectedFormLink.isEmpty());
}

TEST_F(PrintScreen, TheTransmittalPrintsOverTheChosenFormsWithItsTextRestored)
{
    AddTwoPrinted1095C(QStringLiteral("94"));
    Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME) VALUES (1, '', '20-1234567', 'Acme\"s Bakery')");
    frmTaxPrint* f = OpenWith("Acme", "1094-C");
    ASSERT_EQ(f->lstPayees->ListCount(), 2);
    EXPECT_TRUE(f->optPreprinted->Value());
    EXPECT_FALSE(f->optLaser->Enabled());
    Click(f->cmdSelectAllTop);
    Click(f->optA);
    EXPECT_TRUE(f->fraPage1094C->Visible());
    int confirmations = 0;
    entryScreens().confirmAuthoritativePrint = [&] { return ++confirmations > 0; };
    QString nameWhilePrinting;
    hooked.whilePrinting = [&](const QString&) { nameWhilePrinting = Text("SELECT P_NAME FROM TempPrint1094C"); };
    dialogs.ExpectMsgBox("Would you like to print 1094-C form for 2 employee(s) only?\r\nClick YES to print 1094-C form for those "
                         "employees.\r\nClick NO to terminate this process.",
                         ui::vbYes, "Print Tax Form");
    Click(f->cmdPrint);
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(hooked.jobs, QStringList{"Office Laser:rpt94c_hor_p1_pre.rpt"});
    EXPECT_EQ(nameWhilePrinting, "Acme's Bakery");
    EXPECT_EQ(Text("SELECT P_NAME FROM [1094C]"), "Acme\"s Bakery");   // the stored row is never converted
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE YEAR = 'C94'"), 2);
    EXPECT_EQ(f->lstPrinted->ListCount(), 2);
    EXPECT_EQ(f->lstPayees->ListCount(), 0);
}

// Parts I and II of a 1094-C move the forms they cover to the printed list; Parts III and IV of
// that transmittal are then printed from there. Parts I and II (or a 1094-B) chosen from the
// printed list say what to do instead of doing nothing.
TEST_F(PrintScreen, TheFurtherPartsOfA1094CPrintFromThePrintedList)
{
    AddTwoPrinted1095C(QStringLiteral("C94"));
    Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME, BOX23_B, BOX36_NAME) "
         "VALUES (1, '', '20-1234567', 'Acme', '135', 'Acme West LLC')");
    entryScreens().confirmAuthoritativePrint = [] { return true; };
    QString printed;
    hooked.pages = [&](const report::Layout& layout) { printed = PrintedText(layout); };
    frmTaxPrint* f = OpenWith("Acme", "1094-C");
    ASSERT_EQ(f->lstPayees->ListCount(), 0);
    ASSERT_EQ(f->lstPrinted->ListCount(), 2);
    Click(f->cmdSelectAllBottom);
    Click(f->optA);
    ASSERT_TRUE(f->optPage1->Value());
    dialogs.ExpectMsgBox("The employees in the lower list are already covered by a printed 1094-C. To print its Parts I and II again, "
                         "select them there and click \"Reset to reprint\" first. Parts III and IV can be printed from either list.",
                         ui::vbOK, "Print Tax Form");
    Click(f->cmdPrint);
    EXPECT_TRUE(hooked.jobs.isEmpty());
    dialogs.VerifyAndClear();

    const struct {
        ui::OptionButton* part;
        const char* layout;
        const char* value;
    } parts[] = {{f->optPage2, "rpt94c_hor_p2_pre.rpt", "135"}, {f->optPage3, "rpt94c_hor_p3_pre.rpt", "Acme West LLC"}};
    for (const auto& p : parts) {
        SCOPED_TRACE(p.layout);
        if (f->lstPrinted->SelCount() == 0)
            Click(f->cmdSelectAllBottom);   // the run refilled the lists
        Click(p.part);
        dialogs.ExpectMsgBox(Containing("Would you like to print 1094-C form for 2 employee(s) only?"), ui::vbYes, "Print Tax Form");
        hooked.jobs.clear();
        Click(f->cmdPrint);
        dialogs.VerifyAndClear();
        EXPECT_EQ(hooked.jobs, QStringList{QStringLiteral("Office Laser:") + QLatin1String(p.layout)});
        EXPECT_TRUE(printed.contains(QLatin1String(p.value))) << printed.toStdString();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE YEAR = 'C94' AND PRINTED <> 0"), 2);
        EXPECT_EQ(f->lstPrinted->ListCount(), 2);
    }

    // A 1094-B has no further parts: the printed list says so.
    AddFinished("1095B", 1, 5, "1");
    Exec("UPDATE [1095B] SET PRINTED = -1, YEAR = 'B94'");
    Pick(f->cboTaxForm, "1094-B");
    Pick(f->lstPrinted, 0);
    Click(f->optA);
    dialogs.ExpectMsgBox(Containing("already covered by a printed 1094-B. To print it again, select them there and click "
                                    "\"Reset to reprint\" first."),
                         ui::vbOK, "Print Tax Form");
    hooked.jobs.clear();
    Click(f->cmdPrint);
    EXPECT_TRUE(hooked.jobs.isEmpty());
}

TEST_F(PrintScreen, ATransmittalAnsweredNoPrintsAndMarksNothing)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095B", 1, 5, "1");
    Exec("UPDATE [1095B] SET PRINTED = -1, YEAR = '94'");
    frmTaxPrint* f = OpenWith("Acme", "1094-B");
    Pick(f->lstPayees, 0);
    Click(f->optA);
    dialogs.ExpectMsgBox(Containing("Would you like to print 1094-B form for 1 policy holder(s) only?"), ui::vbNo, "Print Tax Form");
    Click(f->cmdPrint);
    EXPECT_TRUE(hooked.jobs.isEmpty());
    EXPECT_EQ(Text("SELECT YEAR FROM [1095B]"), "94");
}

TEST_F(PrintScreen, ContinuationPagesPrintApostrophesFromTheWorkTablesOnly)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    Exec("UPDATE [1095C2] SET PART3_23A = 'Kid O\"Neil'");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    Click(f->optLaser);
    f->chkContinuation->SetValue(1);
    Pick(f->lstPayees, 0);
    Click(f->optB);
    dialogs.ExpectMsgBox(Containing("landscape"), ui::vbOK, "Printer Settings Reminder");
    Click(f->optLandscape);
    QString mainName, coveredName;
    hooked.whilePrinting = [&](const QString&) {
        mainName = Text("SELECT R_LNAME FROM TempPrint1095C");
        coveredName = Text("SELECT PART3_23A FROM TempPrint1095C2");
    };
    Click(f->cmdPrint);
    EXPECT_EQ(hooked.jobs, QStringList{"Office Laser:rpt95c_a_hor_p3_lazer.rpt"});
    EXPECT_EQ(mainName, "O'Neil");
    EXPECT_EQ(coveredName, "Kid O'Neil");
    EXPECT_EQ(Text("SELECT PART3_23A FROM [1095C2]"), "Kid O\"Neil");
    EXPECT_EQ(Text("SELECT R_LNAME FROM [1095C]"), "O\"Neil");
}

TEST_F(PrintScreen, ARunCannotBeStartedAgainWhileItRuns)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    Pick(f->lstPayees, 0);
    ChooseLaserEmployeeLandscape(f);
    bool runningSeen = false;
    hooked.whilePrinting = [&](const QString&) {
        runningSeen = f->Running() && !f->Enabled();
        f->cmdPrint->OnClick();   // a click delivered while the job prints
    };
    Click(f->cmdPrint);
    EXPECT_TRUE(runningSeen);
    EXPECT_EQ(hooked.jobs.size(), 1);
    EXPECT_TRUE(f->Enabled());
    EXPECT_FALSE(f->Running());
}

TEST_F(PrintScreen, APreviewShowsTheFirstChosenFormAndMarksNothing)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddEmployee(6, 1, "Bob", "Lee", "234-56-7891");
    AddFinished("1095C", 1, 5, "1");
    AddFinished("1095C", 1, 6, "1");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    Click(f->cmdSelectAllTop);
    ChooseLaserEmployeeLandscape(f);
    testing_support::SaveScreenshot(f, QStringLiteral("print_screen"));
    Click(f->cmdPreview);
    report::PreviewWindow* preview = taxprint::rptMain().LastPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_GE(preview->PageCount(), 1);
    EXPECT_EQ(taxprint::rptMain().ReportFileName(), AppPath() + "Forms1/rpt95c_b_hor_p1_lazer.rpt");
    const QString shots = qEnvironmentVariable("FILARION_SHOTS");
    if (!shots.isEmpty())
        testing_support::SaveWidgetPicture(preview, QDir(shots).filePath(QStringLiteral("print_preview_1095c.png")));
    preview->close();
    EXPECT_TRUE(hooked.jobs.isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE PRINTED <> 0"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095C"), 0);
}

// A preview marks nothing and changes no list: the employees chosen stay chosen, and the print
// that follows prints them.
TEST_F(PrintScreen, APreviewKeepsTheEmployeesChosenForPrinting)
{
    AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
    AddEmployee(6, 1, "Bob", "Lee", "234-56-7891");
    AddFinished("1095C", 1, 5, "1");
    AddFinished("1095C", 1, 6, "1");
    Exec("UPDATE [1095C] SET R_FNAME = CASE PERSID WHEN 5 THEN 'Ann' ELSE 'Bob' END");
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ChooseLaserEmployeeLandscape(f);
    Pick(f->lstPayees, EntryOf(f->lstPayees, 6, "1"));
    Click(f->cmdPreview);
    report::PreviewWindow* preview = taxprint::rptMain().LastPreview();
    ASSERT_NE(preview, nullptr);
    preview->close();
    testing_support::Settle();
    EXPECT_TRUE(f->lstPayees->Selected(EntryOf(f->lstPayees, 6, "1"))) << "the chosen employee stays chosen";
    EXPECT_FALSE(f->lstPayees->Selected(EntryOf(f->lstPayees, 5, "1")));
    QStringList printed;
    hooked.whilePrinting = [&](const QString&) { printed << Text("SELECT R_FNAME FROM TempPrint1095C"); };
    Click(f->cmdPrint);
    EXPECT_EQ(printed, QStringList{"Bob"});
}

TEST_F(PrintScreen, ListTooltipsShowOnceThePointerHasRested)
{
    frmTaxPrint* f = Open();
    f->lstPayees->OnMouseMove(0, 0, 10, 10);
    EXPECT_EQ(f->lstPayees->ToolTipText(), "");
    f->lstPayees->OnMouseMove(0, 0, 10, 10);
    EXPECT_EQ(f->lstPayees->ToolTipText(), " List of employees available to print. ");
    EXPECT_TRUE(f->Timer1->Enabled());
    f->Timer1->OnTimer();
    EXPECT_EQ(f->lstPayees->ToolTipText(), "");
}

// The e-file screen's two lists, filled by the same module into any list box.
TEST_F(PrintScreen, TheEfileListsSplitByTheEfileMarkAndKeepTheirKeys)
{
    AddEmployee(5, 1, "Ann", "Zed", "234-56-7892");
    AddEmployee(6, 1, "Bob", "Able", "234-56-7891");
    AddEmployee(7, 1, "Cy", "Moss", "234-56-7890");
    AddFinished("1095C", 1, 5, "1");
    AddFinished("1095C", 1, 6, "1", "X");
    AddFinished("1095C", 1, 7, "1");
    Exec("UPDATE [1095C] SET EFILE = 'Y' WHERE PERSID = 7");
    ui::Form form(QStringLiteral("frmEfileListsTest"));
    // The form owns its controls.
    ui::ListBox& toEfile = *new ui::ListBox(&form, QStringLiteral("lstPayees"), ui::vbMultiSelectSimple);
    ui::ListBox& efiled = *new ui::ListBox(&form, QStringLiteral("lstEfiled"), ui::vbMultiSelectSimple);
    auto persIds = [](const ui::ListBox& l) {
        std::vector<long long> ids;
        for (int i = 0; i < l.ListCount(); ++i)
            ids.push_back(taxprint::RecipientKeyAt(&l, i)->persId);
        return ids;
    };
    taxprint::EfileListChoice c{ListForm::F1095C, false, QStringLiteral("1"), QStringLiteral("Last Name")};
    ASSERT_TRUE(taxprint::DisplayPayeesToEfile(&toEfile, c));
    ASSERT_TRUE(taxprint::DisplayPayeesEfiled(&efiled, c));
    EXPECT_EQ(persIds(toEfile), (std::vector<long long>{5}));   // the corrected form only with the correction box
    EXPECT_EQ(persIds(efiled), (std::vector<long long>{7}));
    EXPECT_EQ(taxprint::RecipientKeyAt(&efiled, 0), (taxprint::RecipientKey{7, "1", 1}));
    c.corrected = true;
    ASSERT_TRUE(taxprint::DisplayPayeesToEfile(&toEfile, c));
    EXPECT_EQ(persIds(toEfile), (std::vector<long long>{6}));
    // "Sort By" sorts the list not yet e-filed by TIN; "Sort by" the e-filed one.
    Exec("UPDATE [1095C] SET EFILE = 'N', CORRECTED = ''");
    c.corrected = false;
    c.sort = QStringLiteral("Sort By");
    ASSERT_TRUE(taxprint::DisplayPayeesToEfile(&toEfile, c));
    EXPECT_EQ(persIds(toEfile), (std::vector<long long>{7, 6, 5}));
    EXPECT_EQ(taxprint::EfileListSql(true, c).contains("ORDER BY"), false);
    c.sort = QStringLiteral("Sort by");
    EXPECT_EQ(taxprint::EfileListSql(false, c).contains("ORDER BY"), false);
    // No form, or a company id that is not one: nothing is listed.
    c.companyId = QStringLiteral("1 OR 1=1");
    EXPECT_FALSE(taxprint::DisplayPayeesToEfile(&toEfile, c));
    EXPECT_EQ(toEfile.ListCount(), 0);
    taxprint::ForgetRecipientKeys(&toEfile);
    taxprint::ForgetRecipientKeys(&efiled);
}
