// The company's TIN box and country as the value table reads them. A TIN with digits is read by
// the EIN or the SSN reader, as the options choose, whether it is typed or pasted, left or saved
// without leaving: taken, it is shown and stored in the reader's layout; refused, the screen's
// invalid-EIN or invalid-SSN message is shown, the cursor goes back into the box and nothing is
// stored. Only a text without a digit is "APPLIED FOR". The country is read by the one country
// reader when the company is opened and saved.
#include "CompanyFixture.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"

using testing_support::ChangedColumns;
using testing_support::Containing;
using testing_support::Leave;
using testing_support::Paste;
using testing_support::Settle;
using testing_support::SnapshotRows;
using testing_support::Type;

namespace {

const QString kTitle = QStringLiteral("Company Data");
const QString kInvalidEin = QStringLiteral("Please enter a valid EIN.");
const QString kInvalidSsn = QStringLiteral("Please enter a valid SSN.");
const QString kSsnReminder = QStringLiteral("This Company is setup with an SSN");
const QString kCompanyRow = QStringLiteral("SELECT * FROM COMPANY WHERE COMPANYID = 1");

enum class Route { TypedLeft, PastedLeft, PastedSaved };

const char* RouteName(Route r)
{
    switch (r) {
    case Route::TypedLeft: return "typed and left";
    case Route::PastedLeft: return "pasted and left";
    case Route::PastedSaved: return "pasted and saved without leaving";
    }
    return "";
}

class CompanyTinValues : public CompanyTest {
protected:
    // The stored company with its TIN box emptied and the kind of TIN chosen.
    frmCompany* OpenWithEmptyTin(bool ssn)
    {
        frmCompany* f = OpenStoredCompanyScreen(1);
        f->txtTIN->SetText(QString());
        testing_support::Click(ssn ? f->optSSN : f->optEIN);
        EXPECT_EQ(f->optSSN->Value(), ssn);
        return f;
    }

    void Put(frmCompany* f, Route route, const QString& text)
    {
        if (route == Route::TypedLeft)
            Type(f->txtTIN, text);
        else
            Paste(f->txtTIN, text);
        if (route != Route::PastedSaved)
            Leave(f->txtTIN, f->txtCoName);
    }

    void Save(frmCompany* f)
    {
        f->cmdSave->SetValue(true);
        Settle();
    }

    // Closes the screen without saving, so that the next case opens the stored company afresh.
    void Discard()
    {
        dialogs.SetLenient(true);
        ui::Forms::UnloadAll();
        Settle();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
    }
};

} // namespace

TEST_F(CompanyTinValues, EveryEinAndSsnRowIsShownAndStoredInTheReadersLayoutOrRefused)
{
    AddCompany({});
    for (const bool ssn : {false, true}) {
        const ValueKind kind = ssn ? ValueKind::Ssn : ValueKind::Ein;
        for (const value_cases::ReadCase& c : value_cases::CasesOf(kind)) {
            // An empty box is the required-field checks' matter; a text longer than the box's
            // limit of 11 cannot be typed in whole, but is pasted whole for the reader to judge.
            if (c.stored.isEmpty())
                continue;
            for (const Route route : {Route::TypedLeft, Route::PastedLeft, Route::PastedSaved}) {
                if (route == Route::TypedLeft && c.text.size() > 11)
                    continue;
                SCOPED_TRACE((ssn ? "SSN \"" : "EIN \"") + c.text.toStdString() + "\" " + RouteName(route));
                const auto before = SnapshotRows(Db(), kCompanyRow);
                frmCompany* f = OpenWithEmptyTin(ssn);
                if (c.stored == value_cases::kRefused) {
                    dialogs.ExpectMsgBox(Containing(ssn ? kInvalidSsn : kInvalidEin));
                    Put(f, route, c.text);
                    if (route == Route::PastedSaved)
                        Save(f);
                    dialogs.VerifyAndClear();
                    EXPECT_EQ(f->ActiveControl(), f->txtTIN) << "the cursor back in the box";
                    EXPECT_NE(f->txtTIN->Text(), QStringLiteral("APPLIED FOR"));
                    if (route != Route::PastedSaved) {
                        // Left with the message, the save refuses the same TIN.
                        dialogs.ExpectMsgBox(Containing(ssn ? kInvalidSsn : kInvalidEin));
                        Save(f);
                        dialogs.VerifyAndClear();
                    }
                    EXPECT_EQ(ChangedColumns(before, SnapshotRows(Db(), kCompanyRow)), "") << "nothing stored";
                    Discard();
                    continue;
                }
                Put(f, route, c.text);
                if (route != Route::PastedSaved) {
                    EXPECT_EQ(f->txtTIN->Text(), c.stored) << "laid out when left";
                }
                if (ssn)
                    dialogs.ExpectMsgBox(Containing(kSsnReminder), ui::vbOK, QStringLiteral("Reminder"));
                Save(f);
                dialogs.VerifyAndClear();
                EXPECT_EQ(Text("SELECT COMP_ID || '|' || E_SSN FROM COMPANY WHERE COMPANYID = 1"),
                          ssn ? "|" + c.stored : c.stored + "|");
                Discard();
                Db().Execute("UPDATE COMPANY SET COMP_ID = '20-1234567', E_SSN = '' WHERE COMPANYID = 1");
            }
        }
    }
}

// A mistyped EIN (a letter for a digit, a letter too many) is refused with the EIN message and
// never becomes "APPLIED FOR"; a text without a digit still does, with the EIN option chosen and
// the type and kind lists disabled, whether the box is left or the company saved at once.
TEST_F(CompanyTinValues, OnlyATextWithoutADigitIsAppliedFor)
{
    AddCompany({});
    const struct {
        const char* text;
        bool ssn;          // the SSN option chosen before
        bool appliedFor;   // else refused
    } cases[] = {
        {"12-345678O", false, false}, {"12-3456789x", false, false}, {"2O-1234567", false, false},
        {"123-45-678O", true, false}, {"applied", false, true},      {"APPLIED FOR", false, true},
        {"applied", true, true},      {"n/a", false, true},
    };
    for (const auto& c : cases) {
        for (const Route route : {Route::PastedLeft, Route::PastedSaved}) {
            SCOPED_TRACE(std::string(c.text) + (c.ssn ? " (SSN) " : " (EIN) ") + RouteName(route));
            const auto before = SnapshotRows(Db(), kCompanyRow);
            frmCompany* f = OpenWithEmptyTin(c.ssn);
            if (!c.appliedFor) {
                dialogs.ExpectMsgBox(Containing(c.ssn ? kInvalidSsn : kInvalidEin));
                Put(f, route, QString::fromLatin1(c.text));
                if (route == Route::PastedSaved)
                    Save(f);
                dialogs.VerifyAndClear();
                EXPECT_EQ(f->txtTIN->Text(), QString::fromLatin1(c.text));
                EXPECT_EQ(f->ActiveControl(), f->txtTIN);
                EXPECT_EQ(ChangedColumns(before, SnapshotRows(Db(), kCompanyRow)), "");
                Discard();
                continue;
            }
            Put(f, route, QString::fromLatin1(c.text));
            if (route == Route::PastedLeft) {
                EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("APPLIED FOR"));
                EXPECT_TRUE(f->optEIN->Value());
                EXPECT_FALSE(f->cboType->Enabled());
                EXPECT_FALSE(f->cboKind->Enabled());
            }
            Save(f);
            dialogs.VerifyAndClear();
            // The TIN applied for is the company's EIN to come, kept in the EIN column.
            EXPECT_EQ(Text("SELECT COMP_ID || '|' || E_SSN FROM COMPANY WHERE COMPANYID = 1"), "APPLIED FOR|");
            Discard();
            Db().Execute("UPDATE COMPANY SET COMP_ID = '20-1234567', E_SSN = '' WHERE COMPANYID = 1");
        }
    }
}

// A new company's TIN is read by the same rule at its save: a mistyped EIN adds no company.
TEST_F(CompanyTinValues, ANewCompanyWithAMistypedEinIsNotAdded)
{
    frmCompany* f = OpenBlankCompanyScreen();
    TypeUsCompany(f, QStringLiteral("Pat Lee"));
    f->txtTIN->SetText(QString());
    Paste(f->txtTIN, QStringLiteral("12-345678O"));
    dialogs.ExpectMsgBox(Containing(kInvalidEin));
    f->cmdSave->SetValue(true);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(f->ActiveControl(), f->txtTIN);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY"), 0);

    f->txtTIN->SetText(QString());
    Paste(f->txtTIN, QStringLiteral("123456789"));
    dialogs.SetLenient(true);   // the save's notices
    f->cmdSave->SetValue(true);
    Settle();
    EXPECT_EQ(Text("SELECT COMP_ID || '|' || E_SSN FROM COMPANY"), "12-3456789|");
}

// The stored country is read by the one country reader when the company is opened and saved: a
// code in small letters or a name alone ("ca", "CANADA" with no code) is Canada with its province
// in the Canadian list. A save with another value changed keeps the country's code and name as
// stored while the user picked none; one the list does not hold is named at the save with the
// cursor in the country list, and nothing is stored. A country picked in the list is stored as
// the list has it.
TEST_F(CompanyTinValues, AStoredCountryIsReadByTheOneCountryReaderAndKeptAsStoredUntilOneIsPicked)
{
    AddCompany({});
    int round = 0;
    for (const value_cases::CountryCase& c : value_cases::CountryCases()) {
        SCOPED_TRACE(("\"" + c.code + "\" / \"" + c.name + "\"").toStdString());
        // A contact of its own each round: a save that finds nothing edited writes nothing.
        const QString contact = QStringLiteral("Pat Lee %1").arg(++round);
        const bool us = c.readCode == QLatin1String("US");
        Db().Execute("UPDATE COMPANY SET COUNTRYCODE = ?, COUNTRYNAME = ?, STATE = ?, ZIP = ?, PROVINCE = ?, "
                     "POSTALCODE = ? WHERE COMPANYID = 1",
                     {c.code, c.name, us ? "NY" : "", us ? "12207" : "", us ? "" : "ON", us ? "" : "K1A 0B1"});
        const auto before = SnapshotRows(Db(), kCompanyRow);
        frmCompany* f = OpenStoredCompanyScreen(1);
        // An edit, so that the save writes the company's row.
        f->txtContactName->SetText(contact);
        if (c.readCode == value_cases::kRefused) {
            dialogs.ExpectMsgBox(Containing("Please choose the company's country from the list: "), ui::vbOK, kTitle);
            Save(f);
            dialogs.VerifyAndClear();
            EXPECT_EQ(f->ActiveControl(), f->cboCountry);
            EXPECT_EQ(ChangedColumns(before, SnapshotRows(Db(), kCompanyRow)), "") << "nothing stored";
            Discard();
            continue;
        }
        EXPECT_EQ(f->lblCountryName->Caption(), c.readName) << "shown as the list names it";
        dialogs.SetLenient(true);   // the foreign company's notice
        Save(f);
        dialogs.SetLenient(false);
        EXPECT_EQ(Text("SELECT COUNTRYCODE || '|' || COUNTRYNAME || '|' || CONTACTNAME FROM COMPANY WHERE COMPANYID = 1"),
                  c.code + "|" + c.name + "|" + contact)
            << "the country as stored";
        Discard();
    }

    // Picked in the list (another country first, then Canada again), the country is stored as the
    // list has it.
    Db().Execute("UPDATE COMPANY SET COUNTRYCODE = 'ca', COUNTRYNAME = '', STATE = '', ZIP = '', PROVINCE = 'ON', "
                 "POSTALCODE = 'K1A 0B1' WHERE COMPANYID = 1");
    frmCompany* f = OpenStoredCompanyScreen(1);
    testing_support::Pick(f->cboCountry, CountryIndex(f->cboCountry, QStringLiteral("MEXICO")));
    testing_support::Pick(f->cboCountry, CountryIndex(f->cboCountry, QStringLiteral("CANADA")));
    testing_support::Pick(f->cboProvince, QStringLiteral("ON"));
    if (f->txtPostal->Text().isEmpty())
        Type(f->txtPostal, QStringLiteral("K1A 0B1"));
    dialogs.SetLenient(true);   // the foreign company's notice
    Save(f);
    dialogs.SetLenient(false);
    EXPECT_EQ(Text("SELECT COUNTRYCODE || '|' || COUNTRYNAME || '|' || PROVINCE FROM COMPANY WHERE COMPANYID = 1"),
              QStringLiteral("CA|CANADA|ON"));
    Discard();
}

// A company whose stored country the reader refuses (a name without a code, a code of no country)
// opens showing what is stored: the country as stored, the state and ZIP code in their boxes, and
// no message, for nothing is missing. The refusal is named by a save, with the cursor in the
// country list, and nothing of the row changes; a save with nothing typed stores nothing either.
TEST_F(CompanyTinValues, ACompanyWhoseStoredCountryIsRefusedOpensShowingItsStoredAddress)
{
    AddCompany({});
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"", "ENGLAND"}, {"XX", ""}, {"XX", "ENGLAND"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.code + "\" / \"" + c.name + "\"");
        Db().Execute("UPDATE COMPANY SET COUNTRYCODE = ?, COUNTRYNAME = ?, STATE = 'NY', ZIP = '12180' WHERE COMPANYID = 1",
                     {QString::fromLatin1(c.code), QString::fromLatin1(c.name)});
        const auto before = SnapshotRows(Db(), kCompanyRow);
        frmCompany* f = OpenStoredCompanyScreen(1);
        dialogs.VerifyAndClear();   // no message as it opens
        EXPECT_EQ(f->cboCountry->Text(), QString::fromLatin1(*c.name ? c.name : c.code));
        EXPECT_EQ(f->lblCountryCode->Caption(), QString::fromLatin1(c.code));
        EXPECT_EQ(f->lblCountryName->Caption(), QString::fromLatin1(c.name));
        EXPECT_EQ(f->cboState->Text(), "NY");
        EXPECT_TRUE(f->cboState->Enabled());
        EXPECT_EQ(f->txtZip->Text(), "12180");
        EXPECT_TRUE(f->txtZip->TabStop()) << "the ZIP code's row is the one in sight";

        for (const bool typed : {false, true}) {
            SCOPED_TRACE(typed ? "a contact typed" : "nothing typed");
            if (typed)
                f->txtContactName->SetText(QStringLiteral("Pat Lee 2"));
            dialogs.ExpectMsgBox(Containing("Please choose the company's country from the list: "), ui::vbOK, kTitle);
            Save(f);
            dialogs.VerifyAndClear();
            EXPECT_EQ(f->ActiveControl(), f->cboCountry);
            EXPECT_EQ(ChangedColumns(before, SnapshotRows(Db(), kCompanyRow)), "") << "nothing stored";
        }
        Discard();
    }
}

// Opened and saved unchanged, a company whose TIN is an SSN or "APPLIED FOR", or whose country is
// abroad, writes its row back as it was.
TEST_F(CompanyTinValues, OpenAndSaveUnchangedKeepsTheTinAndCountry)
{
    Company c;
    c.ein.clear();
    AddCompany(c);
    const struct {
        const char* ssn;
        const char* code;
        const char* name;
    } rows[] = {
        {"234-56-7890", "US", "UNITED STATES"},
        {"APPLIED FOR", "US", "UNITED STATES"},
        {"234-56-7890", "CA", "CANADA"},
        {"APPLIED FOR", "CI", "COTE D\"IVOIRE"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.ssn) + " " + r.code);
        const bool us = QLatin1String(r.code) == QLatin1String("US");
        Db().Execute("UPDATE COMPANY SET E_SSN = ?, COUNTRYCODE = ?, COUNTRYNAME = ?, STATE = ?, ZIP = ?, PROVINCE = ?, "
                     "POSTALCODE = ? WHERE COMPANYID = 1",
                     {QString::fromLatin1(r.ssn), QString::fromLatin1(r.code), QString::fromLatin1(r.name),
                      us ? "NY" : "", us ? "12207" : "", us ? "" : "ON", us ? "" : "K1A 0B1"});
        const auto before = SnapshotRows(Db(), kCompanyRow);
        frmCompany* f = OpenStoredCompanyScreen(1);
        EXPECT_EQ(f->txtTIN->Text(), QString::fromLatin1(r.ssn));
        dialogs.SetLenient(true);   // the SSN reminder, the foreign company's notice
        Save(f);
        dialogs.SetLenient(false);
        EXPECT_EQ(ChangedColumns(before, SnapshotRows(Db(), kCompanyRow)), "");
        Discard();
    }
}

// A stored TIN the readers cannot read stays as stored: opened and saved with nothing typed, the
// box shows it, the save refuses it with the EIN message, and neither the company row (its TIN
// kind included) nor its forms change. Bold digits of a mathematical font are digits the EIN
// reader does not take, never a TIN applied for; full-width digits are read as the digits.
TEST_F(CompanyTinValues, AStoredEinTheReaderCannotReadIsKeptAndNamedByAnUnchangedSave)
{
    AddCompany({});
    AddFormRows(1, 1);
    const QString forms = QStringLiteral("SELECT * FROM [1095C] WHERE COMPFEDID = 1");
    const struct {
        QString stored;
        QString message;
    } unreadable[] = {
        {QStringLiteral("\U0001D7CF\U0001D7D0-\U0001D7D1\U0001D7D2\U0001D7D3\U0001D7D4\U0001D7D5\U0001D7D6\U0001D7D7"), kInvalidEin},
        {QStringLiteral("\u0661\u0662-\u0663\u0664\u0665\u0666\u0667\u0668\u0669"), kInvalidEin},
        // Marks alone are no EIN: the save asks for it as for an empty box.
        {QStringLiteral("\u200E\u200F"), QStringLiteral("Please enter complete information for this company: the Company TIN is missing.")},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.stored.toStdString());
        Db().Execute("UPDATE COMPANY SET COMP_ID = ?, E_SSN = '' WHERE COMPANYID = 1", {c.stored});
        Db().Execute("UPDATE [1095C] SET FEDERALID = ? WHERE COMPFEDID = 1", {c.stored});
        const auto company = SnapshotRows(Db(), kCompanyRow);
        const auto stored = SnapshotRows(Db(), forms);
        dialogs.SetLenient(true);   // a company without a TIN is said to be incomplete when it opens
        frmCompany* f = OpenStoredCompanyScreen(1);
        Settle();
        dialogs.SetLenient(false);
        EXPECT_EQ(f->txtTIN->Text(), c.stored);
        dialogs.ExpectMsgBox(Containing(c.message));
        Save(f);
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->ActiveControl(), f->txtTIN) << "the cursor in the box named";
        EXPECT_FALSE(f->CompanyChanged()) << "a refused save of a value never touched leaves nothing unsaved";
        EXPECT_TRUE(f->optEIN->Value());
        EXPECT_NE(f->txtTIN->Text(), QStringLiteral("APPLIED FOR"));
        EXPECT_EQ(ChangedColumns(company, SnapshotRows(Db(), kCompanyRow)), "");
        EXPECT_EQ(ChangedColumns(stored, SnapshotRows(Db(), forms)), "");
        Discard();
    }

    // Full-width digits are the EIN's digits: saved with nothing typed, the EIN stays as stored in
    // the company. Its form, which has not gone out, takes the company, but for the EIN it holds in
    // plain digits, which reads as the company's.
    const QString fullWidth = QStringLiteral("\uFF12\uFF10-\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17");
    Db().Execute("UPDATE COMPANY SET COMP_ID = ?, E_SSN = '' WHERE COMPANYID = 1", {fullWidth});
    Db().Execute("UPDATE [1095C] SET FEDERALID = '20-1234567' WHERE COMPFEDID = 1");
    frmCompany* f = OpenStoredCompanyScreen(1);
    Save(f);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT COMP_ID || '|' || E_SSN FROM COMPANY WHERE COMPANYID = 1"), fullWidth + "|");
    EXPECT_EQ(Text("SELECT FEDERALID || '|' || P_NAME FROM [1095C] WHERE COMPFEDID = 1"), "20-1234567|Acme");
    Discard();
}

// "Applied for", in any letter case, is the company's EIN to come, never its SSN: saved with
// nothing typed it stays byte for byte in the EIN column and in its forms, and a company that an
// older version stored with it in the SSN column keeps it as its EIN once saved with a change.
TEST_F(CompanyTinValues, AnEinAppliedForInAnyCaseStaysTheCompanysEin)
{
    AddCompany({});
    AddFormRows(1, 1);
    const QString forms = QStringLiteral("SELECT * FROM [1095C] WHERE COMPFEDID = 1");
    const QString tin = QStringLiteral("SELECT COMP_ID || '|' || E_SSN FROM COMPANY WHERE COMPANYID = 1");
    Db().Execute("UPDATE COMPANY SET COMP_ID = 'applied for', E_SSN = '' WHERE COMPANYID = 1");
    Db().Execute("UPDATE [1095C] SET FEDERALID = 'applied for' WHERE COMPFEDID = 1");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);   // the first save hands the forms the company's texts; the second finds them so
        const auto company = SnapshotRows(Db(), kCompanyRow);
        const auto stored = SnapshotRows(Db(), forms);
        frmCompany* f = OpenStoredCompanyScreen(1);
        EXPECT_EQ(f->txtTIN->Text(), QStringLiteral("applied for"));
        EXPECT_TRUE(f->optEIN->Value());
        Save(f);
        dialogs.VerifyAndClear();
        EXPECT_EQ(ChangedColumns(company, SnapshotRows(Db(), kCompanyRow)), "");
        EXPECT_EQ(Text("SELECT FEDERALID FROM [1095C] WHERE COMPFEDID = 1"), QStringLiteral("applied for"));
        if (round == 1) {
            EXPECT_EQ(ChangedColumns(stored, SnapshotRows(Db(), forms)), "");
        }
        Discard();
    }

    // Another value changed: the TIN applied for is written as the EIN, wherever it was kept.
    for (const char* kept : {"COMP_ID", "E_SSN"}) {
        SCOPED_TRACE(kept);
        Db().Execute(QStringLiteral("UPDATE COMPANY SET COMP_ID = '', E_SSN = '' WHERE COMPANYID = 1"));
        Db().Execute(QStringLiteral("UPDATE COMPANY SET %1 = 'APPLIED FOR' WHERE COMPANYID = 1").arg(QLatin1String(kept)));
        frmCompany* f = OpenStoredCompanyScreen(1);
        EXPECT_TRUE(f->optEIN->Value());
        Type(f->txtContactName, QStringLiteral(" Jr"));
        Save(f);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(tin), QStringLiteral("APPLIED FOR|"));
        // The forms' text reads as the same TIN and the user typed none: it stays as it was.
        EXPECT_EQ(Text("SELECT FEDERALID FROM [1095C] WHERE COMPFEDID = 1"), QStringLiteral("applied for"));
        Discard();
    }
}
