// The checks that run before an employee is stored, per save path: the condition, the message
// with its title, where the cursor goes, and that nothing is stored.
#include "EmployeeFixture.h"
#include "data/ValueRules.h"
#include "support/SsnLayouts.h"

using namespace testing_support;
using namespace employee_test;

namespace {

const QString kDuplicate = QStringLiteral("The TIN and the Name are currently in use.  Please try another.");
const QString kInvalidSsn = QStringLiteral("- SSN could not be: ");
const QString kNameRule = QStringLiteral("Invalid Employee Name.\r\n\r\nEmployee Name may only contain A-Z, numbers 0-9, \r\n"
                                         "hyphens, periods, and apostrophes.");

// Save: "Save"; SaveAndAdd: "Save & Add Another". Edit opens the stored employee (PERSID 1, an SSN
// holder, or an EIN holder with ein set), New a blank screen.
enum class Button { Save, SaveAndAdd };
enum class Mode { Edit, New };
enum class Opener { Manager, TaxForm };

struct Case {
    const char* name;
    Button button;
    Mode mode;
    Opener opener;
    bool ein;                                 // the stored employee is an EIN holder
    std::function<void(frmEmployees*)> change; // what the user did before saving
    QString message;
    bool partOfMessage;
    int icon;
    const char* focus;                        // the control with the cursor afterwards: the box the message names
};

void Valid(frmEmployees* f)
{
    f->txtSSN->SetText(QStringLiteral("345-67-8901"));
    f->txtFName->SetText(QStringLiteral("Bob"));
    f->txtLName->SetText(QStringLiteral("Ray"));
    f->txtAddress1->SetText(QStringLiteral("1 Elm St"));
    // Typing the city enables the save buttons of a blank screen.
    f->txtCity->SetText(QString());
    Type(f->txtCity, QStringLiteral("Troy"));
    f->cboState->SetText(QStringLiteral("NY"));
    f->txtZip->SetText(QStringLiteral("12180"));
}

// Another employee of the company with TIN 456-78-9012 and the name Cy Lin.
void SameAsStoredOther(frmEmployees* f)
{
    f->txtSSN->SetText(QStringLiteral("456-78-9012"));
    f->txtFName->SetText(QStringLiteral("Cy"));
    f->txtLName->SetText(QStringLiteral("Lin"));
}

// The TIN of that employee under the name on the screen.
void OthersTin(frmEmployees* f) { f->txtSSN->SetText(QStringLiteral("456-78-9012")); }
const QString kOthersTin = QStringLiteral("One SSN, two names: an employee of the company has this SSN (Lin, Cy). "
                                          "Please enter this employee's own SSN.");

const int kCritical = ui::vbCritical;
const int kExclamation = ui::vbExclamation;

std::vector<Case> Cases()
{
    auto set = [](ui::TextBox* frmEmployees::*box, const char* text) {
        return [box, text](frmEmployees* f) { (f->*box)->SetText(QString::fromLatin1(text)); };
    };
    auto canada = [](const char* province, const char* postal) {
        return [province, postal](frmEmployees* f) {
            f->cboCountry->SetText(QStringLiteral("CANADA    --  CA     "));
            f->txtCountryCode->SetText(QStringLiteral("CA"));
            f->txtCountryName->SetText(QStringLiteral("CANADA"));
            // As choosing Canada in the list does: the province list opens for a choice.
            f->cboProvince->SetEnabled(true);
            f->cboProvince->SetText(QString::fromLatin1(province));
            f->txtPostal->SetText(QString::fromLatin1(postal));
        };
    };
    const auto S = Button::Save;
    const auto A = Button::SaveAndAdd;
    const auto E = Mode::Edit;
    const auto N = Mode::New;
    const auto M = Opener::Manager;
    const auto T = Opener::TaxForm;
    return {
        // Save, editing a stored employee.
        {"K1 save/edit", S, E, M, false, set(&frmEmployees::txtSSN, ""), "Please enter SSN for this employee.", false, kCritical, "txtSSN"},
        {"K3 save/edit", S, E, M, false, set(&frmEmployees::txtLName, ""), "Please enter Full Name for this employee.", false, kCritical, "txtLName"},
        {"K5 save/edit", S, E, M, false, set(&frmEmployees::txtSSN, "234-56-789"), "Please enter correct TIN for this employee.", false, kCritical, "txtSSN"},
        {"K5b save/edit", S, E, M, false, set(&frmEmployees::txtSSN, "123-45-6789"), kInvalidSsn, true, kCritical, "txtSSN"},
        {"K6 save/edit", S, E, M, false, SameAsStoredOther, kDuplicate, false, kExclamation, "txtSSN"},
        {"K21 save/edit", S, E, M, false, OthersTin, kOthersTin, false, kExclamation, "txtSSN"},
        {"K21 save/edit from a form", S, E, T, false, OthersTin, kOthersTin, false, kExclamation, "txtSSN"},
        {"K8 save/edit", S, E, M, false, set(&frmEmployees::txtAddress1, ""), "Please complete employee's address.", false, kCritical, "txtAddress1"},
        {"K9 save/edit", S, E, M, false, set(&frmEmployees::txtCity, "CITY"), "Please complete employee's city.", false, kCritical, "txtCity"},
        {"K10 save/edit", S, E, M, false, [](frmEmployees* f) { f->cboState->SetText(QStringLiteral("ST")); }, "Please complete employee's state.", false, kCritical, "cboState"},
        {"K11 save/edit", S, E, M, false, set(&frmEmployees::txtZip, "121"), "Please complete employee's ZIP code.", false, kCritical, "txtZip"},
        // The state and ZIP code by the rules every import and the e-file judge them by: a state of
        // the list, a ZIP code of 5 or 9 digits (a pasted text never runs the box's key rules).
        {"K10 unknown state save/edit", S, E, M, false, [](frmEmployees* f) { f->cboState->SetText(QStringLiteral("ZZ")); }, "Please select a proper state.", false, kCritical, "cboState"},
        {"K11 six digits save/edit", S, E, M, false, set(&frmEmployees::txtZip, "12180-1"), "Please complete employee's ZIP code.", false, kCritical, "txtZip"},
        {"K11 pasted postal code save/edit", S, E, M, false, set(&frmEmployees::txtZip, "M5V 2T6"), "Please complete employee's ZIP code.", false, kCritical, "txtZip"},
        {"K12 save/edit", S, E, M, false, canada("", "M5V 2T6"), "Please select proper employee's province.", false, kCritical, "cboProvince"},
        {"K13 save/edit", S, E, M, false, canada("ON", ""), "Please enter a valid postal code.", false, kCritical, "txtPostal"},
        {"K14 save/edit", S, E, M, false,
         [](frmEmployees* f) {
             f->txtCountryCode->SetText(QStringLiteral("MX"));
             f->txtCountryName->SetText(QStringLiteral("MEXICO"));
             f->cboCountry->SetText(QStringLiteral("MEXICO"));
         },
         "Please complete employee's address.", false, kCritical, "txtPostal"},
        {"K15 save/edit", S, E, T, true, nullptr, "Employee's SSN is required.", false, kCritical, "txtSSN"},
        {"K16 save/edit", S, E, T, false, set(&frmEmployees::txtFName, ""), "Please enter employee's first name.", false, kCritical, "txtFName"},
        {"K17 save/edit", S, E, T, false, set(&frmEmployees::txtFName, "Ann & Bo"), kNameRule, false, kCritical, "txtFName"},
        {"K18 save/edit", S, E, T, false, set(&frmEmployees::txtLName, "Doe / Roe"), kNameRule, false, kCritical, "txtLName"},

        // Save, adding a new employee.
        {"K1 save/new", S, N, M, false, [](frmEmployees* f) { Valid(f); f->txtSSN->SetText(QString()); }, "Please enter SSN for this employee.", false, kCritical, "txtSSN"},
        {"K3 save/new", S, N, M, false, [](frmEmployees* f) { Valid(f); f->txtLName->SetText(QString()); }, "Please enter Full Name for this employee.", false, kCritical, "txtLName"},
        {"K7 save/new", S, N, M, false, [](frmEmployees* f) { Valid(f); f->txtSSN->SetText(QStringLiteral("345-67-890")); }, "Please enter a correct SSN.", false, kExclamation, "txtSSN"},
        {"K7b save/new", S, N, M, false, [](frmEmployees* f) { Valid(f); SameAsStoredOther(f); }, kDuplicate, false, kExclamation, "txtSSN"},
        {"K21 save/new", S, N, M, false, [](frmEmployees* f) { Valid(f); OthersTin(f); }, kOthersTin, false, kExclamation, "txtSSN"},
        {"K7c save/new", S, N, M, false, [](frmEmployees* f) { Valid(f); f->txtSSN->SetText(QStringLiteral("123-45-6789")); }, kInvalidSsn, true, kCritical, "txtSSN"},
        {"K19 save/new", S, N, T, false, [](frmEmployees* f) { Valid(f); f->txtSSN->SetText(QStringLiteral("APPLIED FOR")); }, "Employee's SSN is required.", false, kCritical, "txtSSN"},
        {"I1 save/new", S, N, M, false, [](frmEmployees* f) { Valid(f); f->txtPhone->SetText(QStringLiteral("(518) 555-010")); }, "Please correct employee's telephone number.\n\n\"(518) 555-010\" has 9 digits: a telephone number has ten digits, the area code first.", false, kCritical, "txtPhone"},
        {"I1b extension save/new", S, N, M, false, [](frmEmployees* f) { Valid(f); f->txtPhone->SetText(QStringLiteral("614-555-0100 x123")); }, "Please correct employee's telephone number.\n\n\"614-555-0100 x123\" holds the extension \"x123\": ten digits alone are stored, an extension is not kept.", false, kCritical, "txtPhone"},
        {"I5 save/new", S, N, M, false, [](frmEmployees* f) { Valid(f); f->txtZip->SetText(QStringLiteral("ZIP")); }, "Please complete employee's ZIP code.", false, kCritical, "txtZip"},
        {"I4 unknown state save/new", S, N, M, false, [](frmEmployees* f) { Valid(f); f->cboState->SetText(QStringLiteral("QQ")); }, "Please select a proper state.", false, kCritical, "cboState"},

        // Save & Add Another, editing.
        {"K2 new/edit", A, E, M, true, set(&frmEmployees::txtSSN, ""), "Please enter Federal ID for this employee.", false, kCritical, "txtSSN"},
        {"K3b new/edit", A, E, M, false, [](frmEmployees* f) { f->txtFName->SetText(QString()); f->txtLName->SetText(QString()); }, "Please enter Full Name for this employee.", false, kCritical, "txtFName"},
        {"K4 new/edit", A, E, M, true, [](frmEmployees* f) { f->txtFName->SetText(QString()); f->txtLName->SetText(QString()); }, "Please enter Full Name and/or Company name for this employee.", false, kCritical, "txtFName"},
        {"K10 new/edit", A, E, M, false, [](frmEmployees* f) { f->cboState->SetText(QString()); }, "Please complete employee's state.", false, kCritical, "cboState"},
        {"K20 new/edit", A, E, M, false, SameAsStoredOther, kDuplicate, false, kExclamation, "txtSSN"},
        {"K21 new/edit", A, E, M, false, OthersTin, kOthersTin, false, kExclamation, "txtSSN"},

        // Save & Add Another, adding.
        {"K3b new/new", A, N, M, false, [](frmEmployees* f) { Valid(f); f->txtFName->SetText(QString()); f->txtLName->SetText(QString()); }, "Please enter Full Name for this employee.", false, kCritical, "txtFName"},
        {"K7 new/new", A, N, M, false, [](frmEmployees* f) { Valid(f); f->txtSSN->SetText(QStringLiteral("3456789")); }, "Please enter a correct SSN.", false, kExclamation, "txtSSN"},
        {"K20 new/new applied for", A, N, M, false,
         [](frmEmployees* f) {
             Valid(f);
             f->txtSSN->SetText(QStringLiteral("APPLIED FOR"));
             f->txtFName->SetText(QStringLiteral("Al"));
             f->txtLName->SetText(QStringLiteral("Pending"));
         },
         kDuplicate, false, kExclamation, "txtSSN"},
        {"K21 new/new", A, N, M, false, [](frmEmployees* f) { Valid(f); OthersTin(f); }, kOthersTin, false, kExclamation, "txtSSN"},
        {"I2 new/new", A, N, M, false, [](frmEmployees* f) { Valid(f); f->txtAddress1->SetText(QString()); }, "Please complete employee's address.", false, kCritical, "txtAddress1"},
    };
}

} // namespace

class EmployeeSaveChecksTest : public EmployeeTest {};

TEST_F(EmployeeSaveChecksTest, EachPathRefusesWithItsMessageAndStoresNothing)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh program folder and database.
        TearDown();
        SetUp();
        AddCompany(1, QStringLiteral("Acme"));
        Person stored;
        if (c.ein)
            stored.ssn = QStringLiteral("12-3456789");
        AddPerson(stored);
        Person other;
        other.pers = 2;
        other.ssn = QStringLiteral("456-78-9012");
        other.first = QStringLiteral("Cy");
        other.last = QStringLiteral("Lin");
        AddPerson(other);
        Person pending;
        pending.pers = 3;
        pending.ssn = QStringLiteral("APPLIED FOR");
        pending.first = QStringLiteral("Al");
        pending.last = QStringLiteral("Pending");
        AddPerson(pending);
        const QString before = Text(QStringLiteral("SELECT group_concat(PERSID || SSN || FNAME || LNAME || CITY || STATE || "
                                                   "ZIP || PROVINCE || POSTALCODE, ',') FROM PERSON"));

        const auto act = [&](frmEmployees* f) {
            // The cursor rests in the TIN box when the screen opens; the changes are made elsewhere.
            Focus(f->txtPhone);
            if (c.change)
                c.change(f);
            if (c.partOfMessage)
                dialogs.ExpectMsgBox(Containing(c.message), ui::vbOK);
            else
                dialogs.ExpectMsgBox(c.message, ui::vbOK, QStringLiteral("Employee Data"));
            Click(c.button == Button::Save ? f->cmdSave : f->cmdNew);
            dialogs.VerifyAndClear();
            ASSERT_FALSE(dialogs.Shown().empty());
            EXPECT_EQ(dialogs.Shown().back().icon, c.icon);
            EXPECT_FALSE(f->IsUnloaded());
            EXPECT_EQ(f->ActiveControl() ? f->ActiveControl()->Name() : QString(), QString::fromLatin1(c.focus));
            // An unfinished TIN or telephone would be checked as the cursor leaves it for Cancel.
            f->txtSSN->SetText(QString());
            f->txtPhone->SetText(QString());
            Click(f->cmdClose);
        };
        if (c.opener == Opener::Manager) {
            if (c.mode == Mode::Edit)
                EditFromManager(1, 1, act);
            else
                AddFromManager(1, act);
        } else {
            FromTaxForm(1, c.mode == Mode::Edit ? stored.ssn : QString(), c.mode == Mode::New, act);
        }
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(QStringLiteral("SELECT group_concat(PERSID || SSN || FNAME || LNAME || CITY || STATE || ZIP || "
                                      "PROVINCE || POSTALCODE, ',') FROM PERSON")),
                  before);
    }
}

TEST_F(EmployeeSaveChecksTest, AFailedDuplicateCountIsAnErrorAndNothingIsStored)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        Valid(f);
        Db().Execute(QStringLiteral("ALTER TABLE PERSON RENAME TO PERSON_AWAY"));
        dialogs.ExpectMsgBox(Containing(QStringLiteral("could not be checked")), ui::vbOK, QStringLiteral("Employee Data"));
        Click(f->cmdNew);
        Db().Execute(QStringLiteral("ALTER TABLE PERSON_AWAY RENAME TO PERSON"));
        EXPECT_EQ(f->txtSSN->Text(), QStringLiteral("345-67-8901"));
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo, QStringLiteral("Employee Data")); // Cancel asks about the typed employee
        Click(f->cmdClose);
    });
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 0);
}

// One SSN is one person of a company: a second employee with an SSN the company has is refused,
// typed or pasted, under another name or the same one, as the SSN box is left and at the save;
// the cursor stays in the SSN box and nothing is stored. At another company the same SSN is an
// employee of a second employer, and an employee re-saved keeps its own SSN.
TEST_F(EmployeeSaveChecksTest, AnSsnOfAnotherEmployeeOfTheCompanyIsRefusedAndAtAnotherCompanyStored)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddCompany(2, QStringLiteral("Bolt"), QStringLiteral("30-7654321"));
    AddPerson(Person{});   // Ann Doe, 234-56-7890, of Acme
    const QString rows = QStringLiteral("SELECT group_concat(COMPANYID || PERSID || SSN || FNAME || LNAME, ',') FROM PERSON");
    const QString before = Text(rows);

    // Left: the SSN box names the employee who has it; saved: the check says it again; the same
    // name is a second record of one person. The cursor stays in the SSN box each time.
    AddFromManager(1, [&](frmEmployees* f) {
        Focus(f->txtSSN);
        Type(f->txtSSN, QStringLiteral("234567890"));
        dialogs.ExpectMsgBox(QStringLiteral("An employee of the company has this SSN (Doe, Ann). Please enter this "
                                            "employee's own SSN."),
                             ui::vbOK, QStringLiteral("Employee Data"));
        Leave(f->txtSSN, f->txtLName);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(f->txtSSN->HasFocus());
        EXPECT_EQ(f->txtLName->Text(), QString()) << "the other employee's name is not filled in";

        // A name of its own, the SSN put in by code (as a paste the box has not read yet).
        Valid(f);
        f->txtSSN->SetText(QStringLiteral("234-56-7890"));
        dialogs.ExpectMsgBox(QStringLiteral("One SSN, two names: an employee of the company has this SSN (Doe, Ann). "
                                            "Please enter this employee's own SSN."),
                             ui::vbOK, QStringLiteral("Employee Data"));
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(f->txtSSN->HasFocus());

        f->txtFName->SetText(QStringLiteral("ANN"));
        f->txtLName->SetText(QStringLiteral("Doe"));
        dialogs.ExpectMsgBox(kDuplicate, ui::vbOK, QStringLiteral("Employee Data"));
        Click(f->cmdNew);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(f->txtSSN->HasFocus());
        f->txtSSN->SetText(QString());
        Click(f->cmdClose);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(rows), before);

    // Ann herself, re-saved with a new street: her own SSN is no one else's.
    EditFromManager(1, 1, [&](frmEmployees* f) {
        Focus(f->txtSSN);
        Leave(f->txtSSN, f->txtAddress1);
        f->txtAddress1->SetText(QStringLiteral("9 Oak St"));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT ADDRESS1 FROM PERSON WHERE PERSID = 1")), QStringLiteral("9 Oak St"));

    // The same SSN at Bolt: another employer's employee, stored.
    AddFromManager(2, [&](frmEmployees* f) {
        Valid(f);
        f->txtSSN->SetText(QStringLiteral("234-56-7890"));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE SSN = '234-56-7890' AND COMPANYID = 2")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE SSN = '234-56-7890'")), 2);
}

// Add finds the company's employee of the SSN typed in whatever layout his SSN is stored in
// (undashed, blanks, dots, full-width digits): another name is refused as the SSN of another
// employee, the same name as the same record, and nothing is stored. A TIN that names nobody
// ("APPLIED FOR") is no one's: another name under it is a second employee, the same name under it
// the same record.
TEST_F(EmployeeSaveChecksTest, AddFindsTheStoredEmployeeOfAnSsnInEveryLayout)
{
    struct Case {
        std::string name;
        db::Value stored;    // Ann Doe's SSN as stored
        QString typed;       // the SSN of the employee added
        bool otherRefused;   // Bob Ray under it is refused
        bool sameRefused;    // Ann Doe under it is refused
    };
    std::vector<Case> cases;
    for (const auto& l : ssn_layouts::All()) {
        cases.push_back({l.name, l.Stored(), ssn_layouts::kPerson, l.IsPerson(), l.IsPerson()});
        // "APPLIED FOR" typed: the same names under it are the same record.
        if (!l.null && IsAppliedFor(l.text))
            cases.push_back({l.name + ", applied for typed", l.Stored(), QStringLiteral("APPLIED FOR"), false, true});
    }
    AddCompany(1, QStringLiteral("Acme"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().Execute(QStringLiteral("DELETE FROM PERSON"));
        AddPerson(Person{});
        Db().Execute(QStringLiteral("UPDATE PERSON SET SSN = ?"), {c.stored});
        const QString kOther = QStringLiteral("One SSN, two names: an employee of the company has this SSN (Doe, Ann). "
                                              "Please enter this employee's own SSN.");
        // Another name.
        AddFromManager(1, [&](frmEmployees* f) {
            Valid(f);
            f->txtSSN->SetText(c.typed);
            if (c.otherRefused) {
                dialogs.ExpectMsgBox(kOther, ui::vbOK, QStringLiteral("Employee Data"));
                Click(f->cmdSave);
                dialogs.VerifyAndClear();
                EXPECT_TRUE(f->txtSSN->HasFocus());
                f->txtSSN->SetText(QString());
                Click(f->cmdClose);
            } else {
                Click(f->cmdSave);
            }
        });
        dialogs.VerifyAndClear();
        Settle();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), c.otherRefused ? 1 : 2);
        // The same name: the same record.
        Db().Execute(QStringLiteral("DELETE FROM PERSON WHERE PERSID <> 1"));
        AddFromManager(1, [&](frmEmployees* f) {
            Valid(f);
            f->txtSSN->SetText(c.typed);
            f->txtFName->SetText(QStringLiteral("Ann"));
            f->txtLName->SetText(QStringLiteral("Doe"));
            if (!c.sameRefused) {
                Click(f->cmdSave);
                return;
            }
            dialogs.ExpectMsgBox(kDuplicate, ui::vbOK, QStringLiteral("Employee Data"));
            Click(f->cmdSave);
            dialogs.VerifyAndClear();
            EXPECT_TRUE(f->txtSSN->HasFocus());
            f->txtSSN->SetText(QString());
            Click(f->cmdClose);
        });
        dialogs.VerifyAndClear();
        Settle();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), c.sameRefused ? 1 : 2);
    }
}
