// The employee screen as its users reach it: from the company-and-employee manager and from a
// tax-form screen beside the forms data list. Adding, the duplicate refusal, the typing rules of
// the telephone, ZIP and TIN boxes, the address layouts, the copy into the form rows, deleting.
#include "EmployeeFixture.h"
#include "support/SsnLayouts.h"
#include "data/TextRoutines.h"
#include "employees/modEmployee.h"
#include "support/RowSnapshot.h"
#include "support/Screenshots.h"
#include "support/ValueCases.h"

using namespace testing_support;
using namespace employee_test;

namespace {

const QString kTitle = QStringLiteral("Employee Data");
const QString kDuplicate = QStringLiteral("The TIN and the Name are currently in use.  Please try another.");
const QString kSaved =
    QStringLiteral("Your changes have been saved and all employee information will now be updated in the tax form.");
const QString kCanadaEntry = QStringLiteral("CANADA    --  CA     ");

} // namespace

class EmployeeScreenTest : public EmployeeTest {};

TEST_F(EmployeeScreenTest, AnEmployeeAddedFromTheManagerIsStoredAndTheSameTinAndNameAreRefused)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        EXPECT_EQ(f->Caption(), QStringLiteral("Add Employee"));
        EXPECT_EQ(f->pnlCount->Caption(), QStringLiteral("New Employee"));
        EXPECT_EQ(f->txtNewPersID->Text(), QStringLiteral("1"));
        EXPECT_TRUE(f->optSSN->Value());
        TypeUsEmployee(f, QStringLiteral("234567890"), QStringLiteral("Mary"), QStringLiteral("O'Brien"));
        Type(f->txtMI, QStringLiteral("k"));
        EXPECT_EQ(f->txtSSN->Text(), QStringLiteral("234-56-7890"));
        EXPECT_EQ(f->txtMI->Text(), QStringLiteral("K"));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmEmployees>());

    auto rs = Db().OpenRecordset(QStringLiteral("SELECT * FROM PERSON WHERE COMPANYID = 1"), db::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("PERSID").toInt(), 1);
    EXPECT_EQ(rs->Fields("SSN").toString(), QStringLiteral("234-56-7890"));
    EXPECT_EQ(rs->Fields("FNAME").toString(), QStringLiteral("Mary"));
    EXPECT_EQ(rs->Fields("MNAME").toString(), QStringLiteral("K"));
    EXPECT_EQ(rs->Fields("LNAME").toString(), QStringLiteral("O\"Brien"));
    EXPECT_EQ(rs->Fields("NAMELIST").toString(), QStringLiteral("234-56-7890   O\"Brien, Mary K"));
    EXPECT_EQ(rs->Fields("ADDRESS1").toString(), QStringLiteral("12 Oak St"));
    EXPECT_EQ(rs->Fields("CITY").toString(), QStringLiteral("Albany"));
    EXPECT_EQ(rs->Fields("STATE").toString(), QStringLiteral("NY"));
    EXPECT_EQ(rs->Fields("ZIP").toString(), QStringLiteral("12207"));
    EXPECT_EQ(rs->Fields("COUNTRYCODE").toString(), QStringLiteral("US"));
    EXPECT_EQ(rs->Fields("COUNTRYNAME").toString(), QStringLiteral("UNITED STATES"));
    EXPECT_EQ(rs->Fields("COMP_ID").toString(), QStringLiteral("20-1234567"));
    EXPECT_EQ(rs->Fields("CHKSSN").toInt(), -1);

    AddFromManager(1, [&](frmEmployees* f) {
        EXPECT_EQ(f->txtNewPersID->Text(), QStringLiteral("2"));
        // Mary's SSN put in after the rest (as a paste the box has not read yet): the save names
        // the second record of one person. (Leaving the SSN box says so first: EmployeeSaveChecksTest.)
        TypeUsEmployee(f, QStringLiteral("345678901"), QStringLiteral("Mary"), QStringLiteral("O'Brien"));
        Type(f->txtMI, QStringLiteral("K"));
        f->txtSSN->SetText(QStringLiteral("234-56-7890"));
        dialogs.ExpectMsgBox(kDuplicate, ui::vbOK, kTitle);
        Click(f->cmdSave);
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
        EXPECT_EQ(f->ActiveControl(), f->txtSSN);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 1);
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo, kTitle); // Cancel asks about the typed employee
        Click(f->cmdClose);
    });
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 1);
}

// Clicking into the empty "Apt. or Suite" box selects its placeholder, so what the user types
// replaces it: the stored second line is what was typed, not "Address 2" in front of it.
TEST_F(EmployeeScreenTest, AClickIntoTheEmptySuiteBoxSelectsThePlaceholderSoTypingReplacesIt)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        TypeUsEmployee(f, QStringLiteral("234567890"), QStringLiteral("Mary"), QStringLiteral("Lee"));
        ClickInto(f->txtAddress2);
        EXPECT_EQ(f->txtAddress2->SelStart(), 0);
        EXPECT_EQ(f->txtAddress2->SelLength(), f->txtAddress2->Text().size());
        Type(f->txtAddress2, QStringLiteral("Unit 1207"));
        EXPECT_EQ(f->txtAddress2->Text(), QStringLiteral("Unit 1207"));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT ADDRESS2 FROM PERSON WHERE COMPANYID = 1")), QStringLiteral("Unit 1207"));
}

// A second click on Save while the save lets events through runs no second save: one employee,
// and no refusal of the same TIN and name after the successful save.
TEST_F(EmployeeScreenTest, ASecondClickOnSaveDuringTheSaveRunsNoSecondSave)
{
    AddCompany(1, QStringLiteral("Acme"));
    int clicksDuringSave = 0;
    AddFromManager(1, [&](frmEmployees* f) {
        TypeUsEmployee(f, QStringLiteral("234567890"), QStringLiteral("Mary"), QStringLiteral("Lee"));
        clicksDuringSave = ClickTwiceQuickly(f, f->cmdSave);
    });
    Settle();
    EXPECT_EQ(clicksDuringSave, 1) << "the second click came while the save ran";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 1);
}

TEST_F(EmployeeScreenTest, SaveAndAddAnotherKeepsTheScreenOpenAndNumbersEachEmployee)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        TypeUsEmployee(f, QStringLiteral("234567890"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        Click(f->cmdNew);
        EXPECT_EQ(f->txtSSN->Text(), QString());
        EXPECT_EQ(f->txtNewPersID->Text(), QStringLiteral("2"));
        EXPECT_EQ(f->chkNewRec->Value(), 1);
        TypeUsEmployee(f, QStringLiteral("345678901"), QStringLiteral("Bob"), QStringLiteral("Ray"));
        Click(f->cmdNew);
        Click(f->cmdClose);
    });
    EXPECT_EQ(Text(QStringLiteral("SELECT group_concat(PERSID || ':' || FNAME, ',') FROM (SELECT * FROM PERSON ORDER BY PERSID)")),
              QStringLiteral("1:Ann,2:Bob"));
}

TEST_F(EmployeeScreenTest, TelephoneAndZipTypingFormatsAsTheDigitsArrive)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        Type(f->txtSSN, QStringLiteral("234567890"));
        const struct {
            const char* typed;
            const char* shown;
        } phone[] = {
            {"5", "(5"},
            {"51", "(51"},
            {"518", "(518) "},
            {"5185", "(518) 5"},
            {"518555", "(518) 555-"},
            {"5185550100", "(518) 555-0100"},
            // An eleventh digit goes in as typed, for the leave step and the save to read or
            // refuse the whole text: the first ten digits are never kept alone. Letters and signs
            // other than the layout's are not typed.
            {"51855501009", "(518) 555-01009"},
            {"518a", "(518) "},
            {"(2';\"08555;0100", "(208) 555-0100"},
            {"(", "("},
            {"51-8", "(518) "},
        };
        for (const auto& c : phone) {
            f->txtPhone->SetText(QString());
            Focus(f->txtPhone);
            Type(f->txtPhone, QString::fromLatin1(c.typed));
            EXPECT_EQ(f->txtPhone->Text(), QString::fromLatin1(c.shown)) << c.typed;
        }

        // A digit typed in the middle is spliced in and the caret stays after it.
        f->txtPhone->SetText(QStringLiteral("(518) 555-01"));
        Focus(f->txtPhone);
        f->txtPhone->SetSelStart(1);
        f->txtPhone->SetSelLength(0);
        Type(f->txtPhone, QStringLiteral("9"));
        EXPECT_EQ(f->txtPhone->Text(), QStringLiteral("(951) 855-501"));
        EXPECT_EQ(f->txtPhone->SelStart(), 2);
        // Nine digits are no number: refused when left, the cursor stays.
        dialogs.ExpectMsgBox(Containing(QStringLiteral("\"(951) 855-501\" has 9 digits")), ui::vbOK, kTitle);
        Focus(f->txtZip);
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->ActiveControl(), f->txtPhone);
        f->txtPhone->SetText(QString());

        const struct {
            const char* typed;
            const char* shown;
            const char* afterLeaving;
        } zip[] = {
            {"12207", "12207-", "12207"},
            {"122071234", "12207-1234", "12207-1234"},
            {"1220", "1220", "01220"},   // four digits lost their leading zero (the value table)
            {"12x2", "122", "122"},
            {"", "", "ZIP"},
        };
        for (const auto& c : zip) {
            f->txtZip->SetText(QString());
            Focus(f->txtZip);
            Type(f->txtZip, QString::fromLatin1(c.typed));
            EXPECT_EQ(f->txtZip->Text(), QString::fromLatin1(c.shown)) << c.typed;
            Focus(f->txtPhone);
            EXPECT_EQ(f->txtZip->Text(), QString::fromLatin1(c.afterLeaving)) << c.typed;
        }
        f->txtZip->SetText(QStringLiteral("-"));
        Focus(f->txtZip);
        Focus(f->txtPhone);
        EXPECT_EQ(f->txtZip->Text(), QString());
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo, kTitle); // Cancel asks about the typed employee
        Click(f->cmdClose);
    });
}

TEST_F(EmployeeScreenTest, LeavingTheTinBoxFormatsAndChecksTheTin)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        const struct {
            const char* typed;
            const char* shown;
            const char* message;   // empty: no box
            const char* title;
            bool cursorBack;
        } cases[] = {
            {"234567890", "234-56-7890", "", "", false},
            // A refused SSN gets the cursor back, shown for typing again as its box shows it on entry.
            {"23456", "23456", "Please enter a valid SSN.", "Invalid SSN", true},
            // A letter is not typed: the eight digits are refused as too few.
            {"2345a6789", "23456789", "Please enter a valid SSN.", "Invalid SSN", true},
            {"123456789", "123456789", "- SSN could not be: ", "Invalid SSN", true},
            {"", "", "", "", false},
        };
        for (const auto& c : cases) {
            f->txtSSN->SetText(QString());
            Focus(f->txtSSN);
            Type(f->txtSSN, QString::fromLatin1(c.typed));
            if (*c.message)
                dialogs.ExpectMsgBox(Containing(QString::fromLatin1(c.message)), ui::vbOK, QString::fromLatin1(c.title));
            Focus(f->txtFName);
            Settle();
            dialogs.VerifyAndClear();
            EXPECT_EQ(f->txtSSN->Text(), QString::fromLatin1(c.shown)) << c.typed;
            EXPECT_EQ(f->ActiveControl() == f->txtSSN, c.cursorBack) << c.typed;
        }
        // The digits are laid out as typed, dashes taken where the layout has them, nine digits at
        // most; letters only as they spell APPLIED FOR (as capitals), signs never.
        const struct {
            const char* typed;
            const char* shown;
        } typing[] = {
            {"23456", "234-56-"},
            {"234-56-7890", "234-56-7890"},
            {"2345678901", "234-56-7890"},
            {"3'4;5\"678", "345-67-8"},
            {"ab12345678", "123-45-678"},
            {"applied for", "APPLIED FOR"},
        };
        for (const auto& t : typing) {
            f->txtSSN->SetText(QString());
            Type(f->txtSSN, QString::fromLatin1(t.typed));
            EXPECT_EQ(f->txtSSN->Text(), QString::fromLatin1(t.shown)) << t.typed;
        }
        f->txtSSN->SetText(QString());
        Click(f->cmdClose);
    });
}

TEST_F(EmployeeScreenTest, LeavingTheTinBoxOfAnEinHolderKeepsTheEinLayout)
{
    AddCompany(1, QStringLiteral("Acme"));
    Person p;
    p.ssn = QStringLiteral("12-3456789");
    AddPerson(p);
    EditFromManager(1, 1, [&](frmEmployees* f) {
        EXPECT_EQ(f->Caption(), QStringLiteral("Edit Employee"));
        EXPECT_TRUE(f->optEIN->Value());
        Focus(f->txtSSN);
        EXPECT_EQ(f->txtSSN->Text(), QStringLiteral("123456789"));
        Focus(f->txtFName);
        EXPECT_EQ(f->txtSSN->Text(), QStringLiteral("12-3456789"));
        Click(f->cmdClose);
    });
}

TEST_F(EmployeeScreenTest, ACanadianAddressReachesTheFormRowsAsTheFormsPrintIt)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        Type(f->txtSSN, QStringLiteral("234567890"));
        Type(f->txtFName, QStringLiteral("Jean"));
        Type(f->txtLName, QStringLiteral("Roy"));
        Type(f->txtAddress1, QStringLiteral("8 King St"));
        Pick(f->cboCountry, kCanadaEntry);
        EXPECT_EQ(f->txtCountryCode->Text(), QStringLiteral("CA"));
        EXPECT_EQ(f->txtCountryName->Text(), QStringLiteral("CANADA"));
        EXPECT_EQ(f->ActiveControl(), f->cboProvince);
        EXPECT_GE(f->txtZip->Top(), f->ScaleHeight());
        EXPECT_EQ(f->txtPostal->Top(), 2760);
        EXPECT_FALSE(f->cboState->Enabled());
        EXPECT_EQ(f->cboState->Text(), QString());
        EXPECT_EQ(f->lblZip->Caption(), QStringLiteral("Postal code: "));
        EXPECT_FALSE(f->lblZip->Font().bold());
        Pick(f->cboProvince, QStringLiteral("ON"));
        Type(f->txtCity, QStringLiteral("North York, Toronto"));
        Type(f->txtPostal, QStringLiteral("m5v 2t6"));
        EXPECT_EQ(f->txtPostal->Text(), QStringLiteral("M5V 2T6"));
        SaveScreenshot(f, QStringLiteral("employee-canada"));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT CITY || '|' || PROVINCE || '|' || POSTALCODE || '|' || STATE || '|' || ZIP || '|' || "
                                  "COUNTRYCODE || '|' || COUNTRYNAME FROM PERSON WHERE PERSID = 1")),
              QStringLiteral("North York, Toronto|ON|M5V 2T6|||CA|CANADA"));

    // Editing the employee copies him into every stored 1095-B and 1095-C row, which have not gone
    // out, the address as the forms print it: what the user changed and what he left alone.
    AddFormRows(1, 1);
    AddFormRows(1, 1, QStringLiteral("2"));
    EditFromManager(1, 1, [&](frmEmployees* f) {
        EXPECT_EQ(f->cboProvince->Text(), QStringLiteral("ON"));
        EXPECT_EQ(f->txtPostal->Text(), QStringLiteral("M5V 2T6"));
        EXPECT_EQ(f->txtPostal->Top(), 2760);
        f->txtLName->SetText(QStringLiteral("Roy-Dubois"));
        Pick(f->cboProvince, QStringLiteral("QC"));
        for (const auto& [box, text] : {std::pair<ui::TextBox*, QString>{f->txtCity, QStringLiteral("Laval, Montreal")},
                                        std::pair<ui::TextBox*, QString>{f->txtPostal, QStringLiteral("h7n 1a1")}}) {
            testing_support::Focus(box);
            box->SetText(QString());
            Type(box, text);
            testing_support::Leave(box, f->txtPhone);
        }
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    for (const char* table : {"1095B", "1095C"}) {
        auto rs = Db().OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE COMPFEDID = 1 AND PERSID = 1").arg(QLatin1String(table)),
                                     db::dbOpenSnapshot);
        int rows = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++rows) {
            EXPECT_EQ(rs->Fields("R_CITY").toString(), QStringLiteral("Laval Montreal")) << table;
            EXPECT_EQ(rs->Fields("R_STATE").toString(), QStringLiteral("QC")) << table;
            EXPECT_EQ(rs->Fields("R_POSTALCODE").toString(), QStringLiteral("CANADA H7N 1A1")) << table;
            EXPECT_EQ(rs->Fields("R_LNAME").toString(), QStringLiteral("Roy-Dubois")) << table;
            EXPECT_EQ(rs->Fields("R_ADDR").toString(), QStringLiteral("8 King St")) << table;
            EXPECT_EQ(rs->Fields("R_SSN").toString(), QStringLiteral("234-56-7890")) << table;
        }
        EXPECT_EQ(rows, 2) << table;
    }
    EXPECT_EQ(Text(QStringLiteral("SELECT CITY FROM PERSON WHERE PERSID = 1")), QStringLiteral("Laval, Montreal"));
}

TEST_F(EmployeeScreenTest, TheUnitedStatesLayoutIsLaidOutWithoutOverlaps)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        TypeUsEmployee(f, QStringLiteral("234567890"), QStringLiteral("Mary"), QStringLiteral("Smith"));
        Type(f->txtPhone, QStringLiteral("5185550100"));
        EXPECT_EQ(f->txtZip->Top(), 2760);
        EXPECT_GE(f->txtPostal->Top(), f->ScaleHeight());
        EXPECT_EQ(f->lblZip->Caption(), QStringLiteral("State, Zip code: "));
        // No two controls in view share any of the dialog's area.
        std::vector<ui::Control*> shown;
        for (ui::Control* c : f->Controls())
            if (c->Visible() && c->Top() < f->ScaleHeight() && c->Parent() == f && !dynamic_cast<ui::Timer*>(c))
                shown.push_back(c);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const QRect a(shown[i]->Left(), shown[i]->Top(), shown[i]->Width(), shown[i]->Height());
                const QRect b(shown[j]->Left(), shown[j]->Top(), shown[j]->Width(), shown[j]->Height());
                EXPECT_FALSE(a.intersects(b)) << shown[i]->Name().toStdString() << " / " << shown[j]->Name().toStdString();
            }
        for (ui::Control* c : shown)
            EXPECT_LE(c->Left() + c->Width(), f->ScaleWidth()) << c->Name().toStdString();
        SaveScreenshot(f, QStringLiteral("employee-us"));
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo, kTitle); // Cancel asks about the typed employee
        Click(f->cmdClose);
    });
}

TEST_F(EmployeeScreenTest, DeletingRemovesTheEmployeesFormsOfThatCompanyOnlyAndCancelRemovesNothing)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddCompany(2, QStringLiteral("Beta"), QStringLiteral("30-1234567"));
    for (long long company : {1, 2}) {
        Person p;
        p.company = company;
        p.pers = 3;
        AddPerson(p);
        AddFormRows(company, 3);
        AddSendingRecords(company, 3);
    }
    // His forms were sent with the outcome not known: e-filed as far as anyone knows.
    const QString question = QStringLiteral("Are you sure to delete this employee?\rThis action will also delete ALL tax forms "
                                            "for this employee. \rThis employee's 1095-C was e-filed. This employee's 1095-B was "
                                            "e-filed.");
    EditFromManager(1, 3, [&](frmEmployees* f) {
        dialogs.ExpectMsgBox(question, ui::vbCancel, kTitle);
        Click(f->cmdDelete);
        EXPECT_FALSE(f->IsUnloaded());
        EXPECT_EQ(FormRows(1, 3), 4);
        Click(f->cmdClose);
    });
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 2);

    EditFromManager(1, 3, [&](frmEmployees* f) {
        dialogs.ExpectMsgBox(question, ui::vbOK, kTitle);
        Click(f->cmdDelete);
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbQuestion);
        EXPECT_EQ(dialogs.Shown().back().buttons, ui::vbOKCancel);
        EXPECT_EQ(dialogs.Shown().back().defaultButton, 1) << "Enter answers Cancel";
    });
    EXPECT_EQ(FormRows(1, 3), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 1")), 0);
    EXPECT_EQ(SendingRecords(1, 3), 0) << "the e-file's record of his forms goes with them";
    EXPECT_EQ(FormRows(2, 3), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 2")), 1);
    EXPECT_EQ(SendingRecords(2, 3), 2);
}

// The employee, his forms, their pages and the e-file's record of them go in one unit of work: a
// statement refused at the end (the employee's own row) leaves every one of them.
TEST_F(EmployeeScreenTest, AnEmployeeWhoseDeleteIsRefusedKeepsHisFormsAndTheirRecords)
{
    AddCompany(1, QStringLiteral("Acme"));
    Person p;
    p.pers = 3;
    AddPerson(p);
    AddFormRows(1, 3);
    AddSendingRecords(1, 3);
    Db().Execute(QStringLiteral("CREATE TRIGGER refuse_person BEFORE DELETE ON PERSON BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EditFromManager(1, 3, [&](frmEmployees* f) {
        dialogs.ExpectMsgBox(Containing(QStringLiteral("Are you sure to delete this employee?")), ui::vbOK, kTitle);
        dialogs.ExpectMsgBox(Containing(QStringLiteral("The employee could not be deleted. Nothing was deleted.")), ui::vbOK);
        Click(f->cmdDelete);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(FormRows(1, 3), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 1")), 1);
    EXPECT_EQ(SendingRecords(1, 3), 2);
}

TEST_F(EmployeeScreenTest, AnEmployeeFromThePickListIsAddedAndOtherUnnumberedFormRowsAreLeftAlone)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson(Person{});
    // A payee of the master list, which the data list offers with PERSID 0.
    Db().Execute(QStringLiteral("INSERT INTO Recipient (TempID, SSN, LastName, FirstName, Initial, Suffix, NameLine2, "
                                "Address1, Address2, City, State, Zip, ControlID) VALUES (7, '456-78-9012', 'Pick', 'Pat', "
                                "'', '', '', '5 Pine Rd', '', 'Albany', 'NY', '12207', '')"));
    // A row an import has staged and not numbered yet.
    Db().Execute(QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_FNAME, R_SSN, FINISHED) "
                                "VALUES (1, 0, '0', 'Staged', '999-99-9999', -1)"));

    FromTaxForm(1, QStringLiteral("456-78-9012"), false, [&](frmEmployees* f) {
        EXPECT_EQ(f->Caption(), QStringLiteral("Edit Employee"));
        EXPECT_EQ(f->txtPersID->Text(), QStringLiteral("0"));
        EXPECT_EQ(f->txtLName->Text(), QStringLiteral("Pick"));
        EXPECT_FALSE(f->cmdDelete->Enabled());
        EXPECT_FALSE(f->cmdNew->Enabled());
        dialogs.ExpectMsgBox(kSaved, ui::vbOK, kTitle);
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT FNAME || ' ' || LNAME FROM PERSON WHERE COMPANYID = 1 AND PERSID = 2")),
              QStringLiteral("Pat Pick"));
    EXPECT_EQ(Text(QStringLiteral("SELECT R_FNAME || '|' || R_SSN FROM [1095C] WHERE PERSID = 0")),
              QStringLiteral("Staged|999-99-9999"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE PERSID = 0")), 0);
}

// An employee's save brings his name and address to the master-list payee of his SSN, by the one
// rule (the same digits in any layout), and to no one else: with an SSN that names nobody
// ("APPLIED FOR" in any case) no payee follows, and payees kept without one, never issued or
// under an EIN of the same digits stay as they are, saved with or without a change.
TEST_F(EmployeeScreenTest, TheSaveUpdatesOnlyTheMasterListPayeeOfTheEmployeesSsn)
{
    const auto& payees = ssn_layouts::All();
    AddCompany(1, QStringLiteral("Acme"));
    for (const QString& employee : {QStringLiteral("234-56-7890"), QStringLiteral("234567890"), QStringLiteral("APPLIED FOR"),
                                   QStringLiteral("applied for")}) {
        const bool person = employee.startsWith(QLatin1Char('2'));
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(employee.toStdString() + (changed ? " changed" : " unchanged"));
            Db().Execute(QStringLiteral("DELETE FROM PERSON"));
            Db().Execute(QStringLiteral("DELETE FROM Recipient"));
            Person kim;
            kim.ssn = employee;
            kim.first = QStringLiteral("Kim");
            kim.last = QStringLiteral("Ru");
            AddPerson(kim);
            for (size_t i = 0; i < payees.size(); ++i)
                Db().Execute(QStringLiteral("INSERT INTO Recipient (TempID, SSN, FirstName, LastName, Address1, City, State, Zip) "
                                            "VALUES (?, ?, 'Sue', 'Af', '7 Fir St', 'Troy', 'NY', '12180')"),
                             {static_cast<long long>(i + 1), payees[i].Stored()});
            EditFromManager(1, 1, [&](frmEmployees* f) {
                if (changed)
                    f->txtAddress1->SetText(QStringLiteral("2 Elm Street"));
                Click(f->cmdSave);
            });
            dialogs.VerifyAndClear();
            testing_support::Settle();
            const QString street = changed ? QStringLiteral("2 Elm Street") : QStringLiteral("2 Elm St");
            for (size_t i = 0; i < payees.size(); ++i)
                EXPECT_EQ(Text(QStringLiteral("SELECT FirstName || ' ' || LastName || ', ' || Address1 FROM Recipient WHERE TempID = ?"),
                               {static_cast<long long>(i + 1)}),
                          person && payees[i].IsPerson() ? QStringLiteral("Kim Ru, ") + street : QStringLiteral("Sue Af, 7 Fir St"))
                    << "payee " << payees[i].name;
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Recipient")), static_cast<long long>(payees.size())) << "no payee goes";
        }
    }
}

TEST_F(EmployeeScreenTest, IdsAbove32767ReachTheFormRows)
{
    AddCompany(70000, QStringLiteral("Big"));
    Person p;
    p.company = 70000;
    p.pers = 40000;
    AddPerson(p);
    AddFormRows(70000, 40000);
    EditFromManager(70000, 40000, [&](frmEmployees* f) {
        EXPECT_EQ(f->txtLName->Text(), QStringLiteral("Doe"));
        f->txtLName->SetText(QStringLiteral("Dow"));
        Click(f->cmdSave);
    });
    EXPECT_EQ(Text(QStringLiteral("SELECT group_concat(R_LNAME) FROM [1095C] WHERE COMPFEDID = 70000 AND PERSID = 40000")),
              QStringLiteral("Dow"));
    EXPECT_EQ(Text(QStringLiteral("SELECT R_LNAME FROM [1095B] WHERE COMPFEDID = 70000 AND PERSID = 40000")),
              QStringLiteral("Dow"));
}

TEST_F(EmployeeScreenTest, ARefusedStatementIsReportedAndNothingIsSaved)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson(Person{});
    AddFormRows(1, 1);
    Db().Execute(QStringLiteral("CREATE TRIGGER refuse_1095c BEFORE UPDATE ON [1095C] BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    FromTaxForm(1, QStringLiteral("234-56-7890"), false, [&](frmEmployees* f) {
        f->txtLName->SetText(QStringLiteral("Changed"));
        dialogs.ExpectMsgBox(Containing(QStringLiteral("could not be updated")), ui::vbOK, kTitle);
        Click(f->cmdSave);
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        EXPECT_FALSE(f->IsUnloaded());
        Click(f->cmdClose);
    });
    EXPECT_FALSE(dialogs.MessageTexts().contains(kSaved));
    EXPECT_EQ(Text(QStringLiteral("SELECT LNAME FROM PERSON WHERE PERSID = 1")), QStringLiteral("Doe"));
    EXPECT_EQ(Text(QStringLiteral("SELECT R_LNAME FROM [1095B] WHERE PERSID = 1")), QStringLiteral("Name"));
}

TEST_F(EmployeeScreenTest, AnEditFromTheTaxFormIsSavedAndReported)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson(Person{});
    AddFormRows(1, 1);
    FromTaxForm(1, QStringLiteral("234-56-7890"), false, [&](frmEmployees* f) {
        EXPECT_EQ(f->txtFName->Text(), QStringLiteral("Ann"));
        f->txtFName->SetText(QStringLiteral("Anne"));
        EXPECT_EQ(f->Changed(), -1);
        dialogs.ExpectMsgBox(kSaved, ui::vbOK, kTitle);
        Click(f->cmdSave);
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
    });
    EXPECT_EQ(Text(QStringLiteral("SELECT FNAME FROM PERSON WHERE PERSID = 1")), QStringLiteral("Anne"));
    EXPECT_EQ(Text(QStringLiteral("SELECT R_FNAME FROM [1095C] WHERE PERSID = 1")), QStringLiteral("Anne"));
    EXPECT_EQ(frmDataListForm()->txtSearch->Text(), QStringLiteral("234-56-7890"));
}

TEST_F(EmployeeScreenTest, ClosingFromTheWindowWithUnsavedEditsAsks)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson(Person{});
    EditFromManager(1, 1, [&](frmEmployees* f) {
        f->txtCity->SetText(QStringLiteral("Troy"));
        EXPECT_EQ(f->Changed(), -1);
        const QString question = QStringLiteral("You have unsaved data.  Do you want to go back and click Save on the form screen to save your data?  No goes on without saving.");
        dialogs.ExpectMsgBox(question, ui::vbYes, kTitle);
        testing_support::KitAccess::CloseByUser(*f);
        EXPECT_FALSE(f->IsUnloaded());
        dialogs.ExpectMsgBox(question, ui::vbNo, kTitle);
        testing_support::KitAccess::CloseByUser(*f);
    });
    EXPECT_EQ(Text(QStringLiteral("SELECT CITY FROM PERSON WHERE PERSID = 1")), QStringLiteral("Albany"));
    EXPECT_EQ(gSelectedCompany, QStringLiteral("Select Company"));
}

namespace {

// An employee opened with Edit and closed at once: nothing was typed, so the close box closes
// the screen without the unsaved-data question (ScriptedDialogs fails on any box).
class EmployeeOpenedAndClosed : public EmployeeScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmployeeOpenedAndClosed, ClosesWithoutAQuestion)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson(Person{});
    bool closed = false;
    auto closeAtOnce = [&](frmEmployees* f) {
        testing_support::Settle();
        EXPECT_EQ(f->Changed(), 0) << "loading the employee is no change";
        testing_support::KitAccess::CloseByUser(*f);
        closed = f->IsUnloaded();
    };
    if (GetParam())
        EditFromManager(1, 1, closeAtOnce);
    else
        FromTaxForm(1, QStringLiteral("234-56-7890"), false, closeAtOnce);
    EXPECT_TRUE(closed);
    EXPECT_EQ(Text(QStringLiteral("SELECT CITY FROM PERSON WHERE PERSID = 1")), QStringLiteral("Albany"));
}

INSTANTIATE_TEST_SUITE_P(FromManagerAndFromTaxForm, EmployeeOpenedAndClosed, ::testing::Bool());

} // namespace

namespace {

// The employee screen stores the telephone, the ZIP code and the suffix by the value table, as
// the employee list import stores them: "+1 614 555 0100" as (614) 555-0100, "2134" as 02134 and
// "Jr." as Jr.
TEST_F(EmployeeScreenTest, TelephoneZipAndSuffixAreStoredByTheValueTable)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson({});
    EditFromManager(1, 1, [&](frmEmployees* f) {
        f->txtPhone->SetText(QString());
        Type(f->txtPhone, QStringLiteral("+1 614 555 0100"));
        f->txtSuffix->SetText(QString());
        Type(f->txtSuffix, QStringLiteral("Jr."));
        EXPECT_EQ(f->txtSuffix->Text(), QStringLiteral("Jr.")) << "the case as typed";
        f->txtZip->SetText(QString());
        Type(f->txtZip, QStringLiteral("2134"));
        Focus(f->txtCity);
        EXPECT_EQ(f->txtPhone->Text(), QStringLiteral("(614) 555-0100"));
        EXPECT_EQ(f->txtZip->Text(), QStringLiteral("02134"));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT PHONE || '|' || ZIP || '|' || SUFFIX FROM PERSON WHERE PERSID = 1")),
              QStringLiteral("(614) 555-0100|02134|Jr"));
}

// Ctrl+V pastes a whole SSN with its dashes, a state, a ZIP code and a telephone number; each is
// read when the box is left and stored in its layout. An SSN pasted with a digit too many is
// refused whole, never cut to nine digits.
TEST_F(EmployeeScreenTest, CtrlVPastesTheSsnStateZipAndTelephoneWhole)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson({});
    EditFromManager(1, 1, [&](frmEmployees* f) {
        f->txtSSN->SetText(QString());
        Focus(f->txtSSN);
        Paste(f->txtSSN, QStringLiteral("234-56-78901"));
        EXPECT_EQ(f->txtSSN->Text(), QStringLiteral("234-56-78901"));
        dialogs.ExpectMsgBox(QStringLiteral("Please enter a valid SSN."), ui::vbOK, QStringLiteral("Invalid SSN"));
        Focus(f->txtFName);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->ActiveControl(), f->txtSSN);

        const auto paste = [&](auto* box, const QString& pasted, const QString& shown) {
            SCOPED_TRACE(pasted.toStdString());
            box->SetText(QString());
            Focus(box);
            Paste(box, pasted);
            EXPECT_EQ(box->Text(), pasted) << "the paste goes in whole";
            Focus(f->txtCity);
            Settle();
            EXPECT_EQ(box->Text(), shown);
        };
        paste(f->txtSSN, QStringLiteral("234-56-7890"), QStringLiteral("234-56-7890"));
        paste(f->cboState, QStringLiteral("oh"), QStringLiteral("OH"));
        paste(f->txtZip, QStringLiteral("43215 1234"), QStringLiteral("43215-1234"));
        paste(f->txtPhone, QStringLiteral("614.555.0100"), QStringLiteral("(614) 555-0100"));
        dialogs.VerifyAndClear();
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT SSN || '|' || STATE || '|' || ZIP || '|' || PHONE FROM PERSON WHERE PERSID = 1")),
              QStringLiteral("234-56-7890|OH|43215-1234|(614) 555-0100"));
}

// The first and last name, the city, the state and the TIN, each pasted as it was copied from a
// spreadsheet, a word processor or a web page (the shared list's rows the table takes), are shown
// once left as they are stored: a copied line break, the next cell of a row, white space or a
// zero-width space at an end go, a no-break space inside is a blank, a curly apostrophe is the
// apostrophe, full-width letters and digits are letters and digits ("MA\r\n", "  MA  ", "MA" and a
// no-break space are MA), a word processor's dashes in a TIN are dashes ("123–45–6780").
TEST_F(EmployeeScreenTest, ANamesCityOrStatePastedIsStoredAsTheUserSawIt)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson({});
    const struct {
        ValueKind kind;
        const char* column;
    } boxes[] = {{ValueKind::Name, "FNAME"}, {ValueKind::Name, "LNAME"}, {ValueKind::City, "CITY"}, {ValueKind::State, "STATE"},
                 {ValueKind::Ssn, "SSN"}};
    for (const auto& b : boxes) {
        for (const value_cases::ReadCase& c : value_cases::CasesOf(b.kind)) {
            const QString stored = value_cases::StoredWhenPasted(c);
            // A value the table refuses, or none, is the save's checks' matter.
            if (stored == value_cases::kRefused || stored.isEmpty())
                continue;
            SCOPED_TRACE(std::string(b.column) + " \"" + c.text.toStdString() + "\"");
            EditFromManager(1, 1, [&](frmEmployees* f) {
                ui::Control* box = b.kind == ValueKind::State ? static_cast<ui::Control*>(f->cboState)
                                   : b.kind == ValueKind::Ssn        ? f->txtSSN
                                   : QByteArray(b.column) == "FNAME" ? f->txtFName
                                   : QByteArray(b.column) == "LNAME" ? f->txtLName
                                                                     : f->txtCity;
                if (auto* text = dynamic_cast<ui::TextBox*>(box))
                    text->SetText(QString());
                else
                    f->cboState->SetText(QString());
                Focus(box);
                Paste(box, c.text);
                Focus(b.kind == ValueKind::City ? static_cast<ui::Control*>(f->txtZip) : f->txtCity);
                Settle();
                const QString shown = b.kind == ValueKind::State ? f->cboState->Text() : dynamic_cast<ui::TextBox*>(box)->Text();
                EXPECT_EQ(shown, stored) << "shown once left as it is stored";
                Click(f->cmdSave);
            });
            dialogs.VerifyAndClear();
            EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM PERSON WHERE PERSID = 1").arg(QLatin1String(b.column))), ApostropheToQuote(stored));
            Db().Execute("UPDATE PERSON SET FNAME = 'Ann', LNAME = 'Doe', CITY = 'Albany', STATE = 'NY', SSN = '234-56-7890' "
                         "WHERE PERSID = 1");
        }
    }
}

} // namespace

// A stored employee abroad, or with no country, as the employee list and the roll-over bring
// them: the screen shows the country the one country reader reads ("UK" is GB, a name alone is its
// country, none is the United States). Save without a change leaves the employee's bytes as they
// were and copies the address into the forms, which have not gone out, as they print it, the
// province and the postal code each in its place (a Null state where none is held: it reads as
// empty). A postal code (or ZIP code) the user changes reaches the forms the same way.
TEST_F(EmployeeScreenTest, AStoredCountryIsShownAndSavedAsTheCountryReaderReadsIt)
{
    const struct {
        const char* code;
        const char* name;
        const char* province;
        const char* postal;
        const char* shownEntry;
        const char* formState;     // the forms' state column after the save
        const char* savedPostal;   // the forms' postal column after the save
        const char* typedPostal;   // typed over the stored postal code (the ZIP code in the United States)
        const char* formPostal;    // the forms' postal column then
    } cases[] = {
        {"CA", "CANADA", "ON", "M5V 2T6", "CANADA    --  CA     ", "ON", "CANADA M5V 2T6", "K1A 0B1", "CANADA K1A 0B1"},
        {"ca", "", "ON", "M5V 2T6", "CANADA    --  CA     ", "ON", "CANADA M5V 2T6", "K1A 0B1", "CANADA K1A 0B1"},
        {"", "CANADA", "ON", "M5V 2T6", "CANADA    --  CA     ", "ON", "CANADA M5V 2T6", "K1A 0B1", "CANADA K1A 0B1"},
        {"GB", "UNITED KINGDOM", "", "SW1A 1AA", "UNITED KINGDOM    --  GB     ", "", "UNITED KINGDOM SW1A 1AA", "EC1A 1BB",
         "UNITED KINGDOM EC1A 1BB"},
        {"UK", "", "", "SW1A 1AA", "UNITED KINGDOM    --  GB     ", "", "UNITED KINGDOM SW1A 1AA", "EC1A 1BB",
         "UNITED KINGDOM EC1A 1BB"},
        {"MX", "MEXICO", "JA", "44100", "MEXICO    --  MX     ", "JA", "MEXICO 44100", "44110", "MEXICO 44110"},
        {"", "", "", "", "UNITED STATES    --  US     ", "NY", "12207", "12208", "12208"},
        // a code of writing-direction marks alone (pasted from a page of mixed writing direction)
        // is no code: the name's country, or the United States
        {"\u200E", "", "", "", "UNITED STATES    --  US     ", "NY", "12207", "12208", "12208"},
        {"\u2067\u2069", "CANADA", "ON", "M5V 2T6", "CANADA    --  CA     ", "ON", "CANADA M5V 2T6", "K1A 0B1", "CANADA K1A 0B1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        // A fresh database and screens for each case.
        TearDown();
        SetUp();
        AddCompany(1, QStringLiteral("Acme"));
        Person p;
        const bool us = QString::fromLatin1(c.formPostal) == QLatin1String("12208");
        p.state = us ? QStringLiteral("NY") : QString();
        p.zip = us ? QStringLiteral("12207") : QString();
        p.province = QLatin1String(c.province);
        p.postal = QLatin1String(c.postal);
        p.countryCode = QString::fromUtf8(c.code);
        p.countryName = QString::fromUtf8(c.name);
        AddPerson(p);
        AddFormRows(1, 1);
        EditFromManager(1, 1, [&](frmEmployees* f) {
            EXPECT_EQ(f->cboCountry->Text(), QLatin1String(c.shownEntry));
            EXPECT_EQ(f->cboState->Enabled(), us);
            EXPECT_EQ(f->cboState->Text(), us ? QStringLiteral("NY") : QString());
            EXPECT_EQ(f->txtPostal->Text(), QLatin1String(c.postal));
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        const QString person = Text(QStringLiteral("SELECT COUNTRYCODE || '|' || COUNTRYNAME || '|' || PROVINCE || '|' || POSTALCODE || '|' || "
                                                   "STATE || '|' || ZIP FROM PERSON WHERE PERSID = 1"));
        EXPECT_EQ(person, QStringList({p.countryCode, p.countryName, c.province, c.postal, p.state, p.zip}).join(QLatin1Char('|')))
            << person.toStdString();
        for (const char* table : {"1095B", "1095C"})
            EXPECT_EQ(Text(QStringLiteral("SELECT IFNULL(R_STATE, '') || '|' || R_POSTALCODE FROM [%1] WHERE PERSID = 1")
                               .arg(QLatin1String(table))),
                      QStringLiteral("%1|%2").arg(QLatin1String(c.formState), QLatin1String(c.savedPostal)))
                << table;

        EditFromManager(1, 1, [&](frmEmployees* f) {
            ui::TextBox* box = us ? f->txtZip : f->txtPostal;
            testing_support::Focus(box);
            box->SetText(QString());
            Type(box, QLatin1String(c.typedPostal));
            testing_support::Leave(box, f->txtPhone);
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        for (const char* table : {"1095B", "1095C"})
            EXPECT_EQ(Text(QStringLiteral("SELECT IFNULL(R_STATE, '') || '|' || R_POSTALCODE FROM [%1] WHERE PERSID = 1")
                               .arg(QLatin1String(table))),
                      QStringLiteral("%1|%2").arg(QLatin1String(c.formState), QLatin1String(c.formPostal)))
                << table;
    }
}

// What the e-file cannot send is refused at Save, with the reason: a province of more than two
// characters, a country code that is not on the program's list. Nothing is stored.
TEST_F(EmployeeScreenTest, AProvinceTheEfileCannotTakeAndACountryOffTheListAreRefusedAtSave)
{
    const struct {
        const char* code;
        const char* name;
        const char* province;
        const char* message;
    } cases[] = {
        {"MX", "MEXICO", "JAL",
         "Please enter the employee's province as the e-file takes it: \"JAL\" is 3 characters long, and the e-file takes "
         "at most 2."},
        {"XX", "", "",
         "Please choose the employee's country from the list: \"XX\" is not a country code of the program's list."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh database and screens for each case.
        TearDown();
        SetUp();
        AddCompany(1, QStringLiteral("Acme"));
        Person p;
        p.state.clear();
        p.zip.clear();
        p.province = QLatin1String(c.province);
        p.postal = QStringLiteral("44100");
        p.countryCode = QLatin1String(c.code);
        p.countryName = QLatin1String(c.name);
        AddPerson(p);
        AddFormRows(1, 1);
        EditFromManager(1, 1, [&](frmEmployees* f) {
            dialogs.ExpectMsgBox(QString::fromLatin1(c.message), ui::vbOK, kTitle);
            Click(f->cmdSave);
            Click(f->cmdClose);
        });
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(QStringLiteral("SELECT COUNTRYCODE || '|' || PROVINCE FROM PERSON WHERE PERSID = 1")),
                  QStringLiteral("%1|%2").arg(QLatin1String(c.code), QLatin1String(c.province)));
        EXPECT_EQ(Text(QStringLiteral("SELECT R_CITY FROM [1095C] WHERE PERSID = 1")), QStringLiteral("Oldtown"));
    }
}

namespace {

// "APPLIED FOR" stands in for an SSN by the one rule the forms' judge reads it by, in any letter
// case: a stored "applied for" opens as one (the EIN option) and an unchanged save keeps it as
// stored; one pasted and saved without leaving the box is stored as the e-file sends it.
TEST_F(EmployeeScreenTest, AnSsnAppliedForInAnyLetterCaseIsTakenAsTheFormsJudgeTakesIt)
{
    AddCompany(1, QStringLiteral("Acme"));
    Person p;
    p.ssn = QStringLiteral("applied for");
    AddPerson(p);
    EditFromManager(1, 1, [&](frmEmployees* f) {
        EXPECT_EQ(f->txtSSN->Text(), QStringLiteral("applied for"));
        EXPECT_TRUE(f->optEIN->Value());
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT SSN FROM PERSON WHERE PERSID = 1")), QStringLiteral("applied for"));

    EditFromManager(1, 1, [&](frmEmployees* f) {
        f->txtSSN->SetText(QString());
        Focus(f->txtSSN);
        Paste(f->txtSSN, QStringLiteral("Applied  For"));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT SSN FROM PERSON WHERE PERSID = 1")), QStringLiteral("APPLIED FOR"));
}

// A suffix the forms' judge refuses (letters of another alphabet that look like Latin ones) is
// refused by the employee screen's save in the judge's words, with the cursor in the suffix box;
// nothing is stored. One the judge takes is stored as its reader lays it out.
TEST_F(EmployeeScreenTest, ASuffixIsRefusedInTheFormsJudgesWords)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson({});
    const QString bold = QStringLiteral("𝐉𝐑");
    EditFromManager(1, 1, [&](frmEmployees* f) {
        f->txtSuffix->SetText(bold);
        dialogs.ExpectMsgBox(QStringLiteral("The employee's suffix is refused: \"%1\" is not a suffix of up to 3 letters or digits "
                                            "(Jr, Sr, III). Please correct it.")
                                 .arg(bold),
                             ui::vbOK, QStringLiteral("Employee Data"));
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->ActiveControl(), f->txtSuffix);
        EXPECT_EQ(Text(QStringLiteral("SELECT SUFFIX FROM PERSON WHERE PERSID = 1")), QString());
        f->txtSuffix->SetText(QStringLiteral("Jr."));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT SUFFIX FROM PERSON WHERE PERSID = 1")), QStringLiteral("Jr"));
}

} // namespace
