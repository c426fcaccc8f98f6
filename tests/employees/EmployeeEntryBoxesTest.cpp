// The employee screen's country, telephone and name boxes, typed or pasted, read when they are left
// and again at the save: the country box by the one country reader (a code or a name of the list in
// any letter case; a territory of the United States is a state of a United States address), the
// telephone by its reader, a name of symbols alone as no name. A text a box refuses is named, the
// cursor stays in the box and nothing of it is stored.
#include "EmployeeFixture.h"
#include "employees/EmployeeRules.h"
#include "support/ValueCases.h"

using namespace testing_support;
using namespace employee_test;

namespace {

const QString kTitle = QStringLiteral("Employee Data");
const QString kChooseCountry = QStringLiteral("Please choose the employee's country from the list: ");
const QString kPersonRow = QStringLiteral("SELECT COUNTRYCODE || '|' || COUNTRYNAME || '|' || STATE || '|' || ZIP || '|' || "
                                          "POSTALCODE || '|' || PHONE || '|' || FNAME || '|' || LNAME FROM PERSON WHERE PERSID = 1");

class EmployeeEntryBoxes : public EmployeeTest {};

// Each country text typed into the box and left: one the reader takes is chosen as a pick of its
// entry chooses it, with the address layout of its country (a territory keeps the state and ZIP
// boxes and gives the state box its code); any other text is named, the cursor stays in the box,
// and the country chosen before (the United States) stays chosen: never the United States for a
// text that says otherwise.
TEST_F(EmployeeEntryBoxes, TheCountryBoxReadsACodeOrANameOfTheListWhenLeft)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        for (const value_cases::CountryTextCase& c : value_cases::CountryTextCases()) {
            SCOPED_TRACE(("\"" + c.text + "\"").toStdString());
            f->cboCountry->SetText(QStringLiteral("UNITED STATES    --  US     "));
            f->txtCountryCode->SetText(QStringLiteral("US"));
            f->txtCountryName->SetText(QStringLiteral("UNITED STATES"));
            f->cboState->SetEnabled(true);
            f->cboState->SetText(QString());
            Focus(f->cboCountry);
            f->cboCountry->SetText(QString());
            Type(f->cboCountry, c.text);
            if (c.code == value_cases::kRefused) {
                dialogs.ExpectMsgBox(kChooseCountry + "\"" + c.text + "\" is not a country" +
                                         (c.text.size() == 2 ? " code" : "") + " of the program's list.",
                                     ui::vbOK, kTitle);
                Focus(f->txtCity);
                dialogs.VerifyAndClear();
                EXPECT_EQ(f->ActiveControl(), f->cboCountry) << "the cursor stays in the box";
                EXPECT_EQ(f->cboCountry->Text(), c.text) << "the text stays for the user to mend";
                EXPECT_EQ(f->txtCountryCode->Text(), QStringLiteral("US")) << "the country chosen before stays";
                continue;
            }
            Focus(f->txtCity);
            dialogs.VerifyAndClear();
            EXPECT_EQ(f->cboCountry->Text(), c.name + "    --  " + c.code + "     ");
            EXPECT_EQ(f->txtCountryCode->Text(), c.code);
            EXPECT_EQ(f->txtCountryName->Text(), c.name);
            const bool us = c.code == QLatin1String("US") || !c.state.isEmpty();
            EXPECT_EQ(f->cboState->Enabled(), us);
            EXPECT_EQ(f->txtZip->Top(), us ? 2760 : 5280) << "the ZIP box in view for a United States address";
            EXPECT_EQ(f->cboState->Text(), c.state) << "a territory's code is the state where none is given";
            EXPECT_EQ(f->cboProvince->Enabled(), c.code == QLatin1String("CA"));
        }
        // A territory given with a state keeps that state.
        f->cboState->SetText(QStringLiteral("NY"));
        Focus(f->cboCountry);
        f->cboCountry->SetText(QString());
        Type(f->cboCountry, QStringLiteral("guam"));
        Focus(f->txtCity);
        EXPECT_EQ(f->txtCountryCode->Text(), QStringLiteral("GU"));
        EXPECT_EQ(f->cboState->Text(), QStringLiteral("NY"));
        dialogs.SetLenient(true);
        Click(f->cmdClose);
    });
}

// A country typed and saved is stored as the list has it: a territory as a United States address
// with its state and ZIP code (no postal code, no province), in the employee and in the forms; a
// country abroad with its postal code. A text typed and saved without leaving the box is read by
// the save alike, and one the reader refuses stores nothing.
TEST_F(EmployeeEntryBoxes, ACountryTypedIsStoredAsTheListHasItAndATerritoryAsAState)
{
    const struct {
        const char* typed;
        const char* state;   // typed into the state box after the country; "" leaves it empty
        const char* zip;
        const char* postal;
        const char* stored;  // COUNTRYCODE|COUNTRYNAME|STATE|ZIP|POSTALCODE
        const char* form;    // R_STATE|R_POSTALCODE of the forms
    } cases[] = {
        {"Puerto Rico", "", "00901", "", "PR|PUERTO RICO|PR|00901|", "PR|00901"},
        {"gu", "GU", "96910", "", "GU|GUAM|GU|96910|", "GU|96910"},
        {"virgin islands", "", "00802", "", "VI|VIRGIN ISLANDS (U.S.)|VI|00802|", "VI|00802"},
        {"United Kingdom", "", "", "SW1A 1AA", "GB|UNITED KINGDOM|||SW1A 1AA", "|UNITED KINGDOM SW1A 1AA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TearDown();
        SetUp();
        AddCompany(1, QStringLiteral("Acme"));
        AddPerson({});
        AddFormRows(1, 1);
        EditFromManager(1, 1, [&](frmEmployees* f) {
            f->cboState->SetText(QString());
            f->txtZip->SetText(QString());
            Focus(f->cboCountry);
            f->cboCountry->SetText(QString());
            Type(f->cboCountry, QLatin1String(c.typed));
            Focus(f->txtCity);
            if (*c.state)
                Type(f->cboState, QLatin1String(c.state));
            if (*c.zip)
                Type(f->txtZip, QLatin1String(c.zip));
            if (*c.postal)
                Type(f->txtPostal, QLatin1String(c.postal));
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(QStringLiteral("SELECT COUNTRYCODE || '|' || COUNTRYNAME || '|' || STATE || '|' || ZIP || '|' || "
                                      "POSTALCODE FROM PERSON WHERE PERSID = 1")),
                  QLatin1String(c.stored));
        for (const char* table : {"1095B", "1095C"})
            EXPECT_EQ(Text(QStringLiteral("SELECT R_STATE || '|' || R_POSTALCODE FROM [%1] WHERE PERSID = 1").arg(QLatin1String(table))),
                      QLatin1String(c.form))
                << table;
    }

    // Typed and saved without leaving the box: read by the save. A text it refuses is named with
    // the cursor in the box, and nothing is stored.
    for (const char* typed : {"Puerto Rico", "Narnia"}) {
        SCOPED_TRACE(typed);
        TearDown();
        SetUp();
        AddCompany(1, QStringLiteral("Acme"));
        AddPerson({});
        const QString before = Text(kPersonRow);
        const bool refused = QLatin1String(typed) == QLatin1String("Narnia");
        EditFromManager(1, 1, [&](frmEmployees* f) {
            f->cboState->SetText(QString());
            Focus(f->cboCountry);
            f->cboCountry->SetText(QString());
            Type(f->cboCountry, QLatin1String(typed));
            if (refused)
                dialogs.ExpectMsgBox(kChooseCountry + "\"Narnia\" is not a country of the program's list.", ui::vbOK, kTitle);
            f->cmdSave->SetValue(true);
            dialogs.VerifyAndClear();
            if (refused) {
                EXPECT_EQ(f->ActiveControl(), f->cboCountry);
                f->cboCountry->SetText(QStringLiteral("UNITED STATES    --  US     "));
                dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo, kTitle);
                Click(f->cmdClose);
            }
        });
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(kPersonRow), refused ? before : QStringLiteral("PR|PUERTO RICO|PR|12207|||Ann|Doe"));
    }
}

// A territory is the state of its address: another state typed beside it names two places, and the
// save refuses it with both named, the cursor in the state box, nothing stored.
TEST_F(EmployeeEntryBoxes, ATerritoryWithAnotherStateIsRefusedAtTheSave)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson({});
    const QString before = Text(kPersonRow);
    EditFromManager(1, 1, [&](frmEmployees* f) {
        Focus(f->cboCountry);
        f->cboCountry->SetText(QString());
        Type(f->cboCountry, QStringLiteral("Northern Mariana Islands"));
        Focus(f->txtCity);
        f->cboState->SetText(QString());
        Type(f->cboState, QStringLiteral("NY"));
        dialogs.ExpectMsgBox(QStringLiteral("The state of an address in NORTHERN MARIANA ISLANDS is MP, not NY."), ui::vbOK, kTitle);
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->ActiveControl(), f->cboState);
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo, kTitle);
        Click(f->cmdClose);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(kPersonRow), before);
}

// An employee stored in a territory as an address abroad (no state; the ZIP code kept as a postal
// code, as the screen once stored it) opens as a United States address of the territory: the save
// gives it the territory's state and, as every copy into a form and the e-file read it, the postal
// code it was kept with as its ZIP code. Kept without one, the save asks for the ZIP code its
// layout needs.
TEST_F(EmployeeEntryBoxes, AnEmployeeStoredInATerritoryAsAbroadIsSavedAsAStateOfTheUnitedStates)
{
    AddCompany(1, QStringLiteral("Acme"));
    for (const char* postal : {"00901", ""}) {
        SCOPED_TRACE(postal);
        Person p;
        p.state.clear();
        p.zip.clear();
        p.postal = QLatin1String(postal);
        p.countryCode = QStringLiteral("PR");
        p.countryName = QStringLiteral("PUERTO RICO");
        AddPerson(p);
        EditFromManager(1, 1, [&](frmEmployees* f) {
            EXPECT_EQ(f->cboCountry->Text(), QStringLiteral("PUERTO RICO    --  PR     "));
            EXPECT_TRUE(f->cboState->Enabled());
            EXPECT_EQ(f->txtZip->Top(), 2760);
            EXPECT_EQ(f->txtZip->Text(), QString()) << "shown as stored";
            if (!*postal) {
                dialogs.ExpectMsgBox(employee_rules::kZipMissing, ui::vbOK, kTitle);
                Click(f->cmdSave);
                dialogs.VerifyAndClear();
                EXPECT_EQ(f->cboState->Text(), QStringLiteral("PR"));
                f->txtZip->SetText(QString());
                Type(f->txtZip, QStringLiteral("00901"));
            }
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(kPersonRow), QStringLiteral("PR|PUERTO RICO|PR|00901|||Ann|Doe"));
        Db().Execute(QStringLiteral("DELETE FROM PERSON"));
    }
}

// The telephone box reads its number when left, typed or pasted: one its reader takes shows in its
// layout; one it refuses is named with what is wrong, and the cursor stays. Saved without leaving
// the box, the save names it alike and stores nothing.
TEST_F(EmployeeEntryBoxes, TheTelephoneBoxReadsItsNumberWhenLeftAndAtTheSave)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson({});
    const QString refusedMessage = employee_rules::kPhoneRefused + QStringLiteral("\n\n");
    const struct {
        const char* given;
        bool pasted;
        const char* shown;    // as the box shows it once left; "" when refused
        const char* reason;   // the reason the message names
    } cases[] = {
        {"51255512345", false, "", "\"(512) 555-12345\" has 11 digits: a telephone number has ten digits, the area code first."},
        {"614-555-0100 x123", false, "", "\"(614) 555-0100123\" has 13 digits"},
        {"614-555-0100 x123", true, "", "\"614-555-0100 x123\" holds the extension \"x123\": ten digits alone are stored"},
        {"51255512345", true, "", "\"51255512345\" has 11 digits"},
        {"+1 614 555 0100", false, "(614) 555-0100", ""},
        {"+1 614 555 0100", true, "(614) 555-0100", ""},
        {"16145550100", false, "(614) 555-0100", ""},
        {"16145550100", true, "(614) 555-0100", ""},
    };
    EditFromManager(1, 1, [&](frmEmployees* f) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.given) + (c.pasted ? " pasted" : " typed"));
            f->txtPhone->SetText(QString());
            if (c.pasted)
                Paste(f->txtPhone, QLatin1String(c.given));
            else
                Type(f->txtPhone, QLatin1String(c.given));
            const bool refused = !*c.shown;
            if (refused)
                dialogs.ExpectMsgBox(Containing(refusedMessage + QString::fromLatin1(c.reason)), ui::vbOK, kTitle);
            Focus(f->txtCity);
            dialogs.VerifyAndClear();
            EXPECT_EQ(f->ActiveControl(), refused ? static_cast<ui::Control*>(f->txtPhone) : f->txtCity);
            if (!refused) {
                EXPECT_EQ(f->txtPhone->Text(), QLatin1String(c.shown));
            }
        }
        // Pasted and saved without leaving the box.
        f->txtPhone->SetText(QString());
        Paste(f->txtPhone, QStringLiteral("614-555-0100 x123"));
        dialogs.ExpectMsgBox(Containing(refusedMessage + "\"614-555-0100 x123\" holds the extension"), ui::vbOK, kTitle);
        f->cmdSave->SetValue(true);
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->ActiveControl(), f->txtPhone);
        EXPECT_EQ(Text(QStringLiteral("SELECT PHONE FROM PERSON WHERE PERSID = 1")), QString()) << "nothing stored";
        f->txtPhone->SetText(QString());
        Paste(f->txtPhone, QStringLiteral("+1 614 555 0100"));
        f->cmdSave->SetValue(true);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT PHONE FROM PERSON WHERE PERSID = 1")), QStringLiteral("(614) 555-0100"));
}

// A first or last name of symbols alone ("?", "$$") is no name: left or saved, the box's required
// message names it, the cursor stays and the text with it, and nothing is stored; the name rule
// never stores it as an empty name.
TEST_F(EmployeeEntryBoxes, ANameOfSymbolsAloneIsMissingWhenLeftAndAtTheSave)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson({});
    const QString before = Text(kPersonRow);
    const struct {
        ui::TextBox* frmEmployees::*box;
        const char* text;
        QString message;
    } cases[] = {
        {&frmEmployees::txtFName, "?", employee_rules::kFirstNameMissing},
        {&frmEmployees::txtFName, "$$", employee_rules::kFirstNameMissing},
        {&frmEmployees::txtLName, "#", employee_rules::kFullNameMissing},
        {&frmEmployees::txtLName, " ( ) ", employee_rules::kFullNameMissing},
    };
    EditFromManager(1, 1, [&](frmEmployees* f) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            ui::TextBox* box = f->*c.box;
            const QString name = box->Text();
            box->SetText(QString());
            Paste(box, QLatin1String(c.text));
            dialogs.ExpectMsgBox(c.message, ui::vbOK, kTitle);
            Focus(f->txtCity);
            dialogs.VerifyAndClear();
            EXPECT_EQ(f->ActiveControl(), box);
            // The box keeps the name as the entry step leaves it (blanks at its ends trimmed).
            EXPECT_EQ(box->Text(), QString::fromLatin1(c.text).trimmed());
            // Saved without leaving the box.
            dialogs.ExpectMsgBox(c.message, ui::vbOK, kTitle);
            f->cmdSave->SetValue(true);
            dialogs.VerifyAndClear();
            EXPECT_EQ(Text(kPersonRow), before);
            box->SetText(name);
        }
        // Symbols around a name go, as the name rule has them go.
        f->txtFName->SetText(QString());
        Paste(f->txtFName, QStringLiteral("@Ann!"));
        Focus(f->txtCity);
        EXPECT_EQ(f->txtFName->Text(), QStringLiteral("Ann"));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(kPersonRow), before);
}

// A writing-direction mark inside a first or last name (pasted or typed) is named for what it is,
// whatever the form: left or saved, the message says so, the cursor stays and the text with it,
// and nothing is stored. One at an end goes, as the entry step has it go.
TEST_F(EmployeeEntryBoxes, ANameHoldingAWritingDirectionMarkIsRefusedByNameWhenLeftAndAtTheSave)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson({});
    const QString before = Text(kPersonRow);
    const struct {
        ui::TextBox* frmEmployees::*box;
        QString text;
        QString shown;
        QString after;
        bool typed;
    } cases[] = {
        {&frmEmployees::txtFName, QStringLiteral("Ann\u200FMarie"), "AnnMarie", "Ann", false},
        {&frmEmployees::txtLName, QStringLiteral("O\u061CBrien"), "OBrien", "O", true},
        {&frmEmployees::txtLName, QStringLiteral("Lee\u202E Ray\u202C"), "Lee Ray", "Lee", false},
    };
    EditFromManager(1, 1, [&](frmEmployees* f) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.shown.toStdString());
            ui::TextBox* box = f->*c.box;
            const QString name = box->Text();
            box->SetText(QString());
            if (c.typed) {
                Focus(box);
                Type(box, c.text);
            } else {
                Paste(box, c.text);
            }
            const QString message = employee_rules::kNameNotPrinted + "\n\n\"" + c.shown + "\" holds a writing-direction mark (after \""
                                    + c.after + "\"), a character that cannot be printed or e-filed.";
            dialogs.ExpectMsgBox(message, ui::vbOK, kTitle);
            Focus(f->txtCity);
            dialogs.VerifyAndClear();
            EXPECT_EQ(f->ActiveControl(), box);
            // Saved without leaving the box.
            dialogs.ExpectMsgBox(message, ui::vbOK, kTitle);
            f->cmdSave->SetValue(true);
            dialogs.VerifyAndClear();
            EXPECT_EQ(Text(kPersonRow), before);
            box->SetText(name);
        }
        // A mark at the end of a pasted name goes; the name is the name.
        f->txtFName->SetText(QString());
        Paste(f->txtFName, QStringLiteral("\u200FAnn\u200E"));
        Focus(f->txtCity);
        EXPECT_EQ(f->txtFName->Text(), QStringLiteral("Ann"));
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(kPersonRow), before);
}

} // namespace
