// The 1095-C screen itself: what a load shows, the header of a new form, the clears, the mark
// boxes, the unsaved-data question, and a picture of a filled form beside the data list.
#include "Form1095CFixture.h"
#include "employees/EmployeeRules.h"
#include "support/Screenshots.h"
#include "support/ShellRecorder.h"
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

using namespace f1095c_test;
using testing_support::Click;
using testing_support::Leave;
using testing_support::Pick;
using testing_support::Type;

namespace {

// Every test starts from the same data: company 1 with employee 12 and one stored form, company 2
// in Canada with a province and postal code but no state or ZIP, and the screen already open.
// Tests change the stored row through SetStored, load it into the screen, and compare the boxes
// with bChange, which is 0 for an unedited form and -1 for an edited one.
class Form1095CScreen : public Form1095CTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base must be called explicitly, and before
        // the rows are added.
        Form1095CTest::SetUp();
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddEmployee(1, 12, "111-22-3312", "MARY-ANN", "O\"BRIEN");
        // Apostrophes are kept in the tables as double quotes, so this surname is O"BRIEN in the
        // row and O'BRIEN on a fully loaded screen.
        AddForm("1095C", 1, 12, "1", "111-22-3312", "MARY-ANN", "O\"BRIEN", true);
        // A company in Canada.
        Db().Execute("INSERT INTO COMPANY (COMPANYID, COMP_ID, NAME, NAME2, OFFICECODE, ADDRESS1, CITY, STATE, ZIP, "
                     "PROVINCE, POSTALCODE, COUNTRYNAME) VALUES (2, '30-7654321', 'MAPLE LTD', '', '0002', '9 Bay St', "
                     "'Toronto', '', '', 'ON', 'M5J 2N8', 'CANADA')");
        f = OpenScreen();
    }
    // Pastes the assignments into the SQL unescaped, so an apostrophe inside a value would end the
    // literal; write it as the stored double quote instead. The brackets are needed because the
    // table names begin with a digit. The screen does not change until the form is loaded again.
    void SetStored(const QString& table, const QString& assignments)
    {
        Db().Execute("UPDATE [" + table + "] SET " + assignments + " WHERE COMPFEDID = 1 AND PERSID = 12");
    }
    // Names the form, then loads page one and page two in that order. Apostrophes and amount
    // formats appear only after this full load; page one alone leaves the stored text. Tests call
    // it again after SetStored to read the changed row.
    void LoadBothPages()
    {
        NameForm(1, 12, "1");
        f->SetLineObj1095C();
        f->SetLineObj1095C2();
    }
    // Not owned here. Once a close has gone through, the tests look the screen up with
    // ui::Forms::Find rather than touch this pointer.
    frm1095C* f = nullptr;
};

// Stops after the first loader, so the text is still raw: the double quote stays in the surname
// and 1234.5 gets neither separator nor second decimal. A NULL city must come out as an empty box.
TEST_F(Form1095CScreen, PageOneAloneShowsTheRowAsStored)
{
    SetStored("1095C", "AMT_15_ALL = '1234.5', CODE_14_JAN = '9Z', R_CITY = NULL");
    NameForm(1, 12, "1");
    f->SetLineObj1095C();
    EXPECT_EQ(f->txt_LName->Text(), "O\"BRIEN");
    EXPECT_EQ(f->txtCostAll->Text(), "1234.5");
    EXPECT_EQ(f->cbo14_Jan->Text(), "9Z") << "a code the list lacks still shows";
    EXPECT_EQ(f->txt_City->Text(), "");
    EXPECT_EQ(f->txtCompanyID->Text(), "1");
    EXPECT_EQ(f->txtPersID->Text(), "12");
    EXPECT_EQ(f->lblIDClient->Text(), "1");
    // Filling the boxes sets their text, yet a load must not count as an edit.
    EXPECT_EQ(f->bChange, 0);
}

TEST_F(Form1095CScreen, BothPagesShowWhatIsStoredWithItsApostrophes)
{
    // Dashes, slashes, # and commas must come through untouched; of the stored characters only the
    // double quote is changed on the way to the screen.
    SetStored("1095C", "R_ADDR = '12-B Main St.', P_ADDRLN1 = '12 1/2 Main St #4', R_CITY = 'Winston-Salem', "
                       "R_POSTALCODE = 'CANADA, K1A 0B1', PART3_COVERAGE = 'X', PART3_17A = 'JO-ANN'");
    SetStored("1095C2", "PART3_23A = 'D\"ARCY', PART3_34_DEC = 'X'");
    LoadBothPages();
    EXPECT_EQ(f->txt_FName->Text(), "MARY-ANN");
    EXPECT_EQ(f->txt_LName->Text(), "O'BRIEN");
    EXPECT_EQ(f->txt_Address->Text(), "12-B Main St.");
    EXPECT_EQ(f->txtCompAddress->Text(), "12 1/2 Main St #4");
    EXPECT_EQ(f->txt_City->Text(), "Winston-Salem");
    EXPECT_EQ(f->txt_Postal->Text(), "CANADA, K1A 0B1");
    EXPECT_EQ(f->Line(17)[0]->Text(), "JO-ANN");
    EXPECT_EQ(f->Line(23)[0]->Text(), "D'ARCY");
    // Index 15 is the December box of the line, matching PART3_34_DEC; index 0 is the name.
    EXPECT_EQ(f->Line(34)[15]->Text(), "X");
    EXPECT_TRUE(f->Picture2->Enabled());
    EXPECT_TRUE(f->Picture3->Enabled());
    EXPECT_EQ(f->bChange, 0);

    // Loading again over a marked form checks that both pictures are switched off, not merely left
    // as they were.
    SetStored("1095C", "PART3_COVERAGE = ''");
    LoadBothPages();
    EXPECT_FALSE(f->Picture2->Enabled());
    EXPECT_FALSE(f->Picture3->Enabled());
}

TEST_F(Form1095CScreen, AmountsAreShownWithSeparatorsAndTwoDecimals)
{
    struct Case {
        const char* stored;
        const char* shown;
        int maxLength;
    };
    // The limit does not simply follow the text shown: 1234.5 becomes 1,234.50, eight characters,
    // and raises it from 7 to 8, but stored 0.00 and abcd raise it too, while 0 is shown as 0.00
    // and keeps 7. Text that is not a number is shown unformatted.
    const Case cases[] = {{"", "", 7}, {"0.00", "0.00", 8}, {"0", "0.00", 7}, {"500", "500.00", 7},
                          {"1234.5", "1,234.50", 8}, {"abcd", "abcd", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Put back for each case, since one that raises the limit to 8 would otherwise spoil the
        // next one expecting 7.
        f->txtCost_June->SetMaxLength(7);
        SetStored("1095C", QString("AMT_15_JUNE = '%1'").arg(c.stored));
        LoadBothPages();
        EXPECT_EQ(f->txtCost_June->Text(), c.shown);
        EXPECT_EQ(f->txtCost_June->MaxLength(), c.maxLength);
    }
}

TEST_F(Form1095CScreen, ANewFormOfACanadianEmployeeShowsProvinceAndPostalCode)
{
    AddEmployee(1, 13, "111-22-3313", "JEAN", "TREMBLAY");
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Rue Main', ADDRESS2 = 'Apt 4', CITY = 'Ottawa', STATE = '', ZIP = '', "
                 "PROVINCE = 'ON', POSTALCODE = 'K1A 0B1', COUNTRYNAME = 'CANADA' WHERE PERSID = 13");
    AddEmployee(1, 14, "111-22-3314", "AL", "YANK");
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '2 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', "
                 "COUNTRYNAME = 'UNITED STATES' WHERE PERSID = 14");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();

    // Picking an employee in the list starts the new form. Both address lines are joined into the
    // first box with a space, the second box stays empty, and the province stands in for the
    // missing state.
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3313"));
    EXPECT_EQ(f->txt_Address->Text(), "1 Rue Main Apt 4");
    EXPECT_EQ(f->txt_Address2->Text(), "");
    EXPECT_EQ(f->txt_City->Text(), "Ottawa");
    EXPECT_EQ(f->txt_State->Text(), "ON");
    EXPECT_EQ(f->txt_Postal->Text(), "CANADA K1A 0B1") << "as the employee record hands it to its forms";
    EXPECT_EQ(f->txtCompName->Text(), "ACME");
    EXPECT_EQ(f->txtCompEIN->Text(), "20-1234567");
    EXPECT_EQ(f->bChange, 0);

    // Following a Canadian with an employee in New York shows that no province or country prefix
    // is left behind.
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3314"));
    EXPECT_EQ(f->txt_State->Text(), "NY");
    EXPECT_EQ(f->txt_Postal->Text(), "12180");
}

TEST_F(Form1095CScreen, ANewFormShowsTheCompanyAndLaysOutAForeignOne)
{
    Db().Execute("UPDATE COMPANY SET NAME2 = 'HOLDINGS', ZIP = '12207-' WHERE COMPANYID = 1");
    ChooseCompany(1);
    // The order matters: empty the screen, collect the chosen company's record, then fill the
    // employer boxes. SetCompInfo takes no arguments, so collecting must come after both the
    // UPDATE and ChooseCompany for it to show current values.
    f->Clear1095Cform();
    CollectCompanyInfo();
    f->SetCompInfo();
    EXPECT_EQ(f->txtCompName->Text(), "ACME HOLDINGS");
    EXPECT_EQ(f->txtCompEIN->Text(), "20-1234567");
    EXPECT_EQ(f->txtCompState->Text(), "NY");
    EXPECT_EQ(f->txtCompPostal->Text(), "12207") << "the trailing dash goes";
    EXPECT_EQ(f->txtCompanyID->Text(), "1");
    EXPECT_EQ(f->bChange, 0);

    ChooseCompany(2);
    f->Clear1095Cform();
    CollectCompanyInfo();
    f->SetCompInfo();
    EXPECT_EQ(f->txtCompCity->Text(), "Toronto");
    EXPECT_EQ(f->txtCompState->Text(), "ON");
    EXPECT_EQ(f->txtCompPostal->Text(), "CANADA M5J 2N8") << "as the employee screen copies a foreign address";
}

// An employee or a company in a territory of the United States is an address in the United States:
// a new form shows its state (the territory's code where the record has none) and its ZIP code (the
// postal code it was kept with as an address abroad, where it has none), and Boxes 5 and 6 are
// judged as a United States state and ZIP code.
TEST_F(Form1095CScreen, ANewFormOfAnEmployeeOrCompanyInATerritoryShowsAStateAndAZipCode)
{
    namespace er = employee_rules;
    // Employee 15 has no state or ZIP, so the boxes must come from the country code PR and the
    // postal code; the province San Juan must not be shown as a state. Employee 16 has both, and
    // they are shown as stored.
    AddEmployee(1, 15, "111-22-3315", "ROSA", "RIVERA");
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Calle Sol', CITY = 'San Juan', STATE = '', ZIP = '', PROVINCE = 'San Juan', "
                 "POSTALCODE = '00901', COUNTRYCODE = 'PR', COUNTRYNAME = 'PUERTO RICO' WHERE PERSID = 15");
    AddEmployee(1, 16, "111-22-3316", "TINA", "CRUZ");
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '2 Marine Dr', CITY = 'Hagatna', STATE = 'GU', ZIP = '96910', "
                 "COUNTRYCODE = 'GU', COUNTRYNAME = 'GUAM' WHERE PERSID = 16");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();

    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3315"));
    EXPECT_EQ(f->txt_State->Text(), "PR");
    EXPECT_EQ(f->txt_Postal->Text(), "00901");
    EXPECT_EQ(f->bChange, 0);
    // Judged as a United States address: a province or a foreign postal code is refused.
    for (const auto& [box, text, message] : {std::tuple{f->txt_Postal, "PUERTO RICO 00901", er::kZipMissing},
                                             std::tuple{f->txt_State, "ON", er::kStateUnknown},
                                             // The territory is the state: another state names two places.
                                             std::tuple{f->txt_State, "NY", QStringLiteral("The state of an address in PUERTO RICO is PR, not NY.")}}) {
        SCOPED_TRACE(text);
        const QString before = box->Text();
        testing_support::Focus(box);
        box->SetText(QLatin1String(text));
        // The message must be expected before the box is left, because leaving is what triggers
        // the check.
        dialogs.ExpectMsgBox(message, ui::vbOK, QString("1095-C"));
        Leave(box, f->txt_City);
        dialogs.VerifyAndClear();
        // A refused value keeps the focus in its box.
        EXPECT_TRUE(box->HasFocus());
        // With the good value back, the box can be left without a message, so the next case starts
        // from a valid form.
        box->SetText(before);
        Leave(box, f->txt_City);
    }
    // The trials above edited the boxes, so the flag is reset and the next pick starts from an
    // unedited form.
    f->bChange = 0;

    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3316"));
    EXPECT_EQ(f->txt_State->Text(), "GU");
    EXPECT_EQ(f->txt_Postal->Text(), "96910");

    // The company, kept as an address abroad in Guam.
    Db().Execute("UPDATE COMPANY SET STATE = '', ZIP = '', PROVINCE = '', POSTALCODE = '96910', COUNTRYCODE = 'GU', "
                 "COUNTRYNAME = 'GUAM' WHERE COMPANYID = 1");
    // With state and province both empty, the company's state can come only from the country code
    // GU, and its ZIP from the postal code.
    f->Clear1095Cform();
    CollectCompanyInfo();
    f->SetCompInfo();
    EXPECT_EQ(f->txtCompState->Text(), "GU");
    EXPECT_EQ(f->txtCompPostal->Text(), "96910");
}

// Compares the two clears. The employee clear keeps the company number and leaves the save button
// alone; the form clear also empties the company number, disables the buttons and ends unedited.
// Neither touches lblIDClient.
TEST_F(Form1095CScreen, TheClearsEmptyTheScreenAndKeepWhatTheyShould)
{
    LoadBothPages();
    // No load or clear in this test touches this box, so the text is still there at the end.
    f->txt_Address2->SetText("scratch");
    // Enabled by hand so that the two clears can be told apart: the first leaves it enabled, the
    // second disables it.
    f->cmdSave->SetEnabled(true);
    f->Clear1095Cemployee();
    EXPECT_EQ(f->txt_FName->Text(), "");
    EXPECT_EQ(f->txtCompName->Text(), "") << "the employer boxes are blanked too";
    EXPECT_EQ(f->txtCompanyID->Text(), "1");
    EXPECT_EQ(f->txtPersID->Text(), "");
    EXPECT_EQ(f->lblIDClient->Text(), "1");
    EXPECT_EQ(f->bChange, -1) << "blanking an SSN with names beside it counts as an edit";
    EXPECT_TRUE(f->cmdSave->Enabled());
    EXPECT_FALSE(f->Picture2->Enabled());

    LoadBothPages();
    f->Clear1095Cform();
    EXPECT_EQ(f->bChange, 0);
    EXPECT_EQ(f->txtCompanyID->Text(), "");
    EXPECT_EQ(f->lblIDClient->Text(), "1");
    EXPECT_EQ(f->txt_Address2->Text(), "scratch");
    EXPECT_FALSE(f->cmdSave->Enabled());
    EXPECT_FALSE(f->cmdNew->Enabled());
    EXPECT_FALSE(f->cmdDelete->Enabled());
    EXPECT_FALSE(f->lblRecordUpdated->Visible());
    for (ui::ComboBox* c : f->Line14())
        EXPECT_EQ(c->Text(), "");
    EXPECT_EQ(f->cbo14_All->ListCount(), 10) << "the code lists stay filled";
}

TEST_F(Form1095CScreen, MarkBoxesTakeOnlyX)
{
    LoadBothPages();
    f->tab1095C->SetTab(0);
    // The a and the 1 are dropped; only the x has an effect, and it appears as a capital.
    Type(f->txtCorrected, "a1x");
    EXPECT_EQ(f->txtCorrected->Text(), "X") << "x is the click, which sets the mark";
    Leave(f->txtCorrected, f->txtMI);
    EXPECT_EQ(f->txtCorrected->Text(), "X");
    Click(f->txtCorrected);
    Click(f->txtCorrected);
    EXPECT_EQ(f->txtCorrected->Text(), "X") << "a click sets CORRECTED but never clears it";
}

TEST_F(Form1095CScreen, LeavingWithUnsavedEditsAsks)
{
    LoadBothPages();
    f->txtMI->SetText("Q");
    ASSERT_EQ(f->bChange, -1);
    dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1095-C"));
    // The unload reports false when the answer keeps the screen open; here Yes means stay and No
    // means leave.
    EXPECT_FALSE(f->UnloadWithMode(ui::vbFormControlMenu));
    EXPECT_TRUE(ui::Forms::Find<frm1095C>()) << "Yes keeps the screen open";

    // The middle initial is still changed, but with both SSN and EIN empty the check answers false
    // and bChange ends at 0.
    f->txt_SSN->SetText("");
    f->txtCompEIN->SetText("");
    EXPECT_FALSE(f->DataEditted1095C()) << "without SSN and EIN nothing counts as edited";
    EXPECT_EQ(f->bChange, 0);
}

TEST_F(Form1095CScreen, ClosingFromTheCloseBoxWithoutSavingClosesTheListToo)
{
    LoadBothPages();
    f->txtMI->SetText("Q");
    dialogs.ExpectMsgBox(kUnsaved, ui::vbNo, QString("1095-C"));
    EXPECT_TRUE(f->UnloadWithMode(ui::vbFormControlMenu));
    // Lets pending events run first, so the closing of both windows is finished before they are
    // looked up.
    testing_support::Settle();
    EXPECT_FALSE(ui::Forms::Find<frm1095C>());
    EXPECT_FALSE(ui::Forms::Find<frmDataList>());
}

// Closing the data list with its close box closes the form beside it: the form's question first.
TEST_F(Form1095CScreen, ClosingTheDataListWithUnsavedEditsAsksTheFormsQuestion)
{
    LoadBothPages();
    Type(f->txtMonthStart, "01");
    ASSERT_EQ(f->bChange, -1);
    frmDataList* list = frmDataListForm();
    dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1095-C"));
    // The close starts at the list, yet the form's question decides it: Yes must stop both windows
    // from closing, not just the form.
    testing_support::KitAccess::CloseByUser(*list);
    testing_support::Settle();
    EXPECT_EQ(ui::Forms::Find<frmDataList>(), list) << "Yes keeps both windows";
    EXPECT_EQ(ui::Forms::Find<frm1095C>(), f);

    // No new edit is made in between, so being asked again shows that Yes left the edit standing.
    dialogs.ExpectMsgBox(kUnsaved, ui::vbNo, QString("1095-C"));
    testing_support::KitAccess::CloseByUser(*list);
    testing_support::Settle();
    EXPECT_FALSE(ui::Forms::Find<frmDataList>());
    EXPECT_FALSE(ui::Forms::Find<frm1095C>());
}

TEST_F(Form1095CScreen, ClicksOnPartOneBoxesOpenTheRightScreen)
{
    // An empty screen while no form is being entered: the hint instead of the employee screen.
    dialogs.ExpectMsgBox(testing_support::Containing("Please refer to the Quick Reference on "), ui::vbOK,
                         QString("Quick Reference"));
    Click(f->txt_FName);
    Click(f->txtCompCity); // no employer shown: nothing opens

    ChooseCompany(1);
    LoadBothPages();
    // The company screen loads company 1 (which lacks a contact name) and is shown modally.
    dialogs.ExpectMsgBox("Incomplete Information.", ui::vbOK, QString("Company Data"));
    // Expected before the click, because the click brings up first the message and then the modal
    // company screen.
    dialogs.ExpectModal("frmCompany");
    Click(f->txtCompCity);
    dialogs.ExpectModal("frmEmployees");
    Click(f->txt_City);
    // Checked after both screens were opened from the form: the first flag must be set, as -1, and
    // the second clear.
    EXPECT_EQ(gOutsideMasterPayers, -1);
    EXPECT_EQ(gOutsideDataList, 0);
}

TEST_F(Form1095CScreen, InstructionsLinkOpensTheIrsInstructions)
{
    // Created before the click so that it records what the link opens.
    testing_support::ShellRecorder shell;
    Click(f->lblInstruction);
    // Stops the test if nothing was opened, since the next line reads the first entry.
    ASSERT_EQ(shell.Opened().size(), 1);
    EXPECT_TRUE(shell.Opened().at(0).endsWith("/Instructions/i109495c.pdf")) << shell.Opened().at(0).toStdString();
}

TEST_F(Form1095CScreen, PrintAsksAboutUnsavedEditsThenClosesBothWindowsForThePrintScreen)
{
    int shown = 0;
    // Replaces the print screen with a counter. It holds a reference to the local variable, so it
    // may only be called while this test runs.
    entryScreens().showTaxPrint = [&shown] { ++shown; };
    LoadBothPages();
    f->txtMI->SetText("Q");
    // Enabled by hand so that the click reaches the button.
    f->cmdCompPrint->SetEnabled(true);
    dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1095-C"));
    Click(f->cmdCompPrint);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(ui::Forms::Find<frm1095C>());

    dialogs.ExpectMsgBox(kUnsaved, ui::vbNo, QString("1095-C"));
    // The same unsaved edit raises the question again; this time No lets the print screen open
    // once and closes both windows.
    Click(f->cmdCompPrint);
    testing_support::Settle();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(gPrintScreenOpen, -1);
    EXPECT_FALSE(ui::Forms::Find<frm1095C>());
    EXPECT_FALSE(ui::Forms::Find<frmDataList>());
}

TEST_F(Form1095CScreen, FilledFormBesideTheDataList)
{
    SetStored("1095C", "R_ADDR = '12 Main St', R_CITY = 'Albany', R_STATE = 'NY', R_POSTALCODE = '12207', "
                       "P_NAME = 'ACME', FEDERALID = '20-1234567', P_ADDRLN1 = '1 Main St', P_CITY = 'Albany', "
                       "P_STATE = 'NY', P_POSTALCODE = '12207', P_PHONE = '(518) 555-0100', MONTH_START = '01', "
                       "CODE_14_ALL = '1E', AMT_15_ALL = '95.5', CODE_16_ALL = '2C', PART3_COVERAGE = 'X', "
                       "PART3_17A = 'MARY OBRIEN', PART3_17B = '111-22-3312', PART3_17D = 'X'");
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    // Loads the form the way a user does, through the list of finished forms, not by calling the
    // loaders directly.
    Pick(list->lstFinishedW2, FinishedEntry(12, "1"));
    // 95.5 shown as 95.50 proves the full load ran, so no picture is taken of an empty or
    // half-filled form.
    ASSERT_EQ(f->txtCostAll->Text(), "95.50");

    // Pictures are made only when this variable names a folder; otherwise the test ends here, with
    // the load already checked.
    const QString folder = qEnvironmentVariable("FILARION_SHOTS");
    if (folder.isEmpty())
        return;
    // The two windows as they stand on a 1366 x 768 screen: the list at the left, the form beside it.
    auto grab = [](ui::Form* form, int tab, frm1095C* s) {
        // The list is passed with a null screen, so only the form has its tab switched.
        if (s)
            s->tab1095C->SetTab(tab);
        // Lets the tab change take effect before the window is grabbed.
        testing_support::Settle();
        return testing_support::KitAccess::Window(*form)->grab();
    };
    for (int tab = 0; tab < 3; ++tab) {
        QPixmap screen(1366, 768);
        screen.fill(QColor(0x3a, 0x6e, 0xa5));
        QPainter p(&screen);
        p.drawPixmap(0, 0, grab(list, tab, nullptr));
        // The form's position is in twips and the picture is in pixels, hence the conversion.
        p.drawPixmap(ui::TwipsToPixels(f->Left()), 0, grab(f, tab, f));
        // The painter must be finished with the pixmap before it is saved.
        p.end();
        // Writes one file per tab, the first being 1095c-beside-datalist-tab0.png. The folder must
        // already exist, as saving does not create it.
        ASSERT_TRUE(screen.save(QDir(folder).filePath(QString("1095c-beside-datalist-tab%1.png").arg(tab))));
    }
}

} // namespace
