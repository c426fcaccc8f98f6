// Form 1095-B records and typing rules (see mod1095B.h).
#include "forms/1095b/mod1095B.h"
#include "app/FormJudge.h"
#include "app/TypedValues.h"
#include "data/AddressRoutines.h"
#include "data/Conversions.h"
#include "data/DBObj.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include "employees/EmployeeRules.h"
#include "forms/1095b/frm1095B.h"
#include "platform/db/Value.h"
#include <QDate>
#include <utility>
#include <vector>

namespace f1095b {

namespace {

using Params = std::vector<db::Value>;

// Text of names and addresses goes through this before it is stored; FilerInUnitedStates applies
// QuoteToApostrophe when it reads such a text back. Boxes such as the EINs, the SSN, the middle
// initial and the suffix are stored without it.
QString Conv(const ui::TextBox* box) { return ApostropheToQuote(box->Text()); }

// "col1 = ?, col2 = ?" and the values, built one column at a time.
class Assignments {
public:
    // Text and value are appended together, so the nth question mark belongs to the nth value. The
    // column name goes into the SQL as it stands and must come from the code, not from a box.
    void add(const QString& column, const db::Value& value)
    {
        if (!text_.isEmpty())
            text_ += QStringLiteral(", ");
        text_ += column + QStringLiteral(" = ?");
        values_.push_back(value);
    }
    const QString& text() const { return text_; }
    // The WHERE values come after the SET values because the marks are filled by position. Two
    // columns added with the three key values as tail give five values: two for SET, three for
    // kKeyWhere.
    Params values(const Params& tail) const
    {
        Params all = values_;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    }

private:
    QString text_;
    Params values_;
};

void AddLines(Assignments& set, const frm1095B& f, int first, int last)
{
    for (int line = first; line <= last; ++line) {
        const app::CoveredRow& row = f.Line(line);
        for (int i = 0; i < frm1095B::kItems; ++i)
            set.add(row.Column(i),
                    f.StoredToWrite(row.Column(i), row[i], i == 0 ? ApostropheToQuote(row[i]->Text()) : row[i]->Text()));
    }
}

bool Run(const QString& sql, const Params& params, const QString& label, QString* error)
{
    return gDatabase().Run(sql, params, label, error);
}

// What identifies one form: the holder, the company and the form number of that holder. A number
// left at 0 means not usable, as PositiveNumber returns it.
struct Key {
    long long persId = 0;
    long long companyId = 0;
    QString client;
};

// The form's key from the screen's hidden boxes; false with a reason when it is not usable.
bool FormKey(const frm1095B& f, Key& key, QString* error)
{
    // All three parts are filled before the test, so on failure the caller's key may be partly set
    // and must not be used.
    key.persId = PositiveNumber(f.txtPersID->Text());
    key.companyId = PositiveNumber(f.txtCompanyID->Text());
    key.client = f.lblIDClient->Text().trimmed();
    if (key.persId > 0 && key.companyId > 0 && !key.client.isEmpty())
        return true;
    // The reason is optional: Has1095B2Row passes null because it only needs the yes or no.
    if (error)
        *error = QStringLiteral("The form shows no policy holder of a company (employee number, company or form number missing).");
    return false;
}

// The order must match the marks of kKeyWhere: holder, form number, company. The insert statements
// list the company second, so their values are not interchangeable with these.
Params KeyParams(const Key& k) { return {db::Value(k.persId), db::Value(k.client), db::Value(k.companyId)}; }
// Starts with a blank so that it can be joined straight to a statement; Store1095B also appends a
// further AND to it.
const QString kKeyWhere = QStringLiteral(" WHERE PERSID = ? AND ID_CLIENT = ? AND COMPFEDID = ?");

bool InsertContinuationRow(const Key& k, QString* error)
{
    return Run(QStringLiteral("INSERT INTO [1095B2] (PersID, CompFedID, ID_Client) VALUES (?, ?, ?)"),
               {db::Value(k.persId), db::Value(k.companyId), db::Value(k.client)}, QStringLiteral("Create 1095B2"), error);
}

// The [1095B] row of a new form: the key, Parts II and III, the holder, and the extra columns given.
bool InsertFormRow(const frm1095B& f, const Key& k, const QString& ssn, const QList<std::pair<QString, QString>>& extra,
                   QString* error)
{
    // Columns and values are two parallel lists matched by position, 28 of each. A column added,
    // removed or moved here needs the same change in the list of values below, or every later
    // value lands in the wrong column.
    QStringList cols{"PersID", "CompFedID", "FederalID", "P_NAME", "P_NAME2", "P_ADDRLN1", "P_AddrLn2", "P_CITY", "P_STATE",
                     "P_POSTALCODE", "P_Phone", "EMPLOYERNAME", "EMPLOYER_EIN", "EMPLOYER_ADDRESS", "EMPLOYER_CITY",
                     "EMPLOYER_STATE", "EMPLOYER_POSTAL", "R_FNAME", "R_LNAME", "R_MNAME", "R_SUFFIX", "R_ADDR", "R_CITY",
                     "R_STATE", "R_POSTALCODE", "R_SSN", "R_DOB", "ID_Client"};
    Params values{db::Value(k.persId), db::Value(k.companyId), f.txtIssuerEIN->Text(), Conv(f.txtIssuerName), QString(),
                  Conv(f.txtIssuerAddress), QString(), Conv(f.txtIssuerCity), Conv(f.txtIssuerState),
                  Conv(f.txtIssuerPostal), f.txtIssuerContact->Text(), Conv(f.txtCompName), f.txtCompEIN->Text(),
                  Conv(f.txtCompAddress), Conv(f.txtCompCity), Conv(f.txtCompState), Conv(f.txtCompPostal),
                  Conv(f.txt_FName), Conv(f.txt_LName), f.txtMI->Text(), f.txtSuffix->Text(), Conv(f.txt_Address),
                  Conv(f.txt_City), Conv(f.txt_State), Conv(f.txt_Postal), ssn, f.txt_DOB->Text(), k.client};
    // Extra pairs go to the end of both lists, which keeps them in step. InsertForm1095B passes
    // two, making 30 columns.
    for (const auto& [col, value] : extra) {
        cols << col;
        values.emplace_back(value);
    }
    // The marks are counted from the columns, so a value list of another length would not fit the
    // statement.
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    return Run(QStringLiteral("INSERT INTO [1095B] (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                   + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
               values, QStringLiteral("Create 1095B"), error);
}

} // namespace

// The first character of each entry is the code that is stored and compared, so the letters must
// stay distinct and in first place. The empty first entry stands for no code chosen.
const QStringList& PolicyOriginCode()
{
    static const QStringList codes{QString(),
                                   QStringLiteral("A. Small Business Health Options Program (SHOP)"),
                                   QStringLiteral("B. Employer-sponsored coverage"),
                                   QStringLiteral("C. Government-sponsored program"),
                                   QStringLiteral("D. Individual market insurance"),
                                   QStringLiteral("E. Multiemployer plan"),
                                   QStringLiteral("F. Other designated minimum essential coverage")};
    return codes;
}

// Turns "B. Employer-sponsored coverage" into "B"; an empty choice stays empty. OriginText is the
// way back.
QString OriginLetter(const QString& comboText) { return comboText.left(1); }

// Finds the full entry by its first letter, so a stored "D" gives "D. Individual market
// insurance". A value that matches no entry comes back unchanged, so the screen still shows what
// the row holds.
QString OriginText(const QString& stored)
{
    for (const QString& code : PolicyOriginCode())
        if (!code.isEmpty() && code.left(1) == stored)
            return code;
    return stored;
}

// True for the codes B to F; false for A and for no code.
bool IssuerRequired(const QString& originLetter)
{
    const QString code = originLetter.trimmed();
    // The length test has to be there: contains() also accepts an empty string and runs such as
    // "CD", which are not codes.
    return code.size() == 1 && QStringLiteral("BCDEF").contains(code);
}

// A box with nothing but blanks counts as empty. The same rule serves new rows and the save, so a
// form without a number is stored with the applied-for text rather than an empty value.
QString HolderSsn(const QString& ssnBox) { return ssnBox.trimmed().isEmpty() ? kAppliedFor : ssnBox; }

// Tells whether the date of birth stands in the way of the form. It may be left out only when a
// real SSN is given: SSN "234567891" with no date gives false, the applied-for text with no date
// gives true.
bool HolderDobMissing(const QString& ssn, const QString& dob)
{
    const ValueReading r = ReadValue(ValueKind::BirthDate, dob);
    if (r.none)
        return ssn.isEmpty() || ssn == kAppliedFor;
    // A date that was entered must be readable even when an SSN is present, so a wrong date is
    // reported in either case.
    return !r.taken;
}

namespace {

// The two checks are independent, so the list holds none, one or both messages, the state's first.
// The callers supply the wording, which lets the employer and the issuer share the rules.
QStringList StateAndZipProblems(const QString& state, const QString& zip, const QString& stateWrong, const QString& zipWrong)
{
    QStringList problems;
    if (!ReadValue(ValueKind::State, state).taken)
        problems << stateWrong;
    // A ZIP code as it is stored and sent: one the table takes only in another layout ("1218",
    // which it pads) is laid out by the screen's boxes before this check, and by the other routes
    // as they store it; as it stands it is not sent.
    if (const ValueReading r = ReadValue(ValueKind::Zip, zip); !r.taken || (!r.none && r.stored != zip))
        problems << zipWrong;
    return problems;
}

} // namespace

QStringList EmployerAddressProblems(const QString& state, const QString& zip)
{
    return StateAndZipProblems(state, zip, kEmployerStateWrong, kEmployerZipWrong);
}

// For a filer outside the United States the list is empty without a look at either value, since
// the state and ZIP rules are for United States addresses.
QStringList IssuerAddressProblems(const QString& state, const QString& zip, bool filerInUnitedStates)
{
    return filerInUnitedStates ? StateAndZipProblems(state, zip, kIssuerStateWrong, kIssuerZipWrong) : QStringList();
}

bool IsBox11Ein(const QString& ein) { return ReadValue(ValueKind::Ein, ein).taken; }

// Reads the country from the company's own record, not from the form. If the query fails the
// answer is true, so the United States address checks still apply.
bool FilerInUnitedStates(long long companyId)
{
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs, QStringLiteral("SELECT COUNTRYCODE, COUNTRYNAME FROM COMPANY WHERE COMPANYID = ?"),
                              {db::Value(companyId)}))
        return true;
    // The fields are copied out before the recordset is closed. A company that is not found passes
    // two empty texts on, and IsUnitedStates decides what they mean.
    const bool found = !rs->Eof();
    const QString code = found ? rs->Fields(0).toString() : QString();
    const QString name = found ? QuoteToApostrophe(rs->Fields(1).toString()) : QString();
    gDatabase().CloseSnap(rs);
    return employee_rules::IsUnitedStates(code, name);
}

// Works on ASCII codes. Left out on purpose of the ranges are the apostrophe (39), comma (44),
// hyphen (45) and period (46), as well as the space, digits and letters, so those give false.
bool IsPunctuationKey(int k)
{
    return (k >= 33 && k <= 38) || (k >= 40 && k <= 43) || k == 47 || (k >= 58 && k <= 64) || (k >= 91 && k <= 96)
           || (k >= 123 && k <= 126);
}

namespace {

// The shared splice of a formatted box, for the keys it takes over itself.
std::optional<Typed> TypeKey(const QString& text, int selStart, int selLength, int keyAscii, QChar separator,
                             TypedText (*typeInto)(const QString&, int, int, QChar))
{
    // Nothing returned means the key is not one this code takes over. The range is tested first
    // because a QChar holds 16 bits and a larger number would turn into another character.
    if (keyAscii <= 0 || keyAscii > 0xFFFF || !IsFormattedBoxKey(QChar(keyAscii), separator))
        return std::nullopt;
    // The splice gets the selection as well as the caret position, and hands back both the new
    // text and the new caret; the caller must set both, or the next key goes in at the wrong
    // place.
    const TypedText typed = typeInto(text, selStart, selLength, QChar(keyAscii));
    return Typed{typed.text, typed.caret};
}

} // namespace

// Takes the key over only when IsFormattedBoxKey accepts it with the dash as separator;
// TypeIntoEin then works out the text and caret.
std::optional<Typed> TypeEinKey(const QString& text, int selStart, int selLength, int keyAscii)
{
    return TypeKey(text, selStart, selLength, keyAscii, QLatin1Char('-'), &TypeIntoEin);
}

std::optional<Typed> TypeDateKey(const QString& text, int selStart, int selLength, int keyAscii)
{
    // A date's dash is its slash, as the date reader takes "1-2-1980".
    return TypeKey(text, selStart, selLength, keyAscii == '-' ? '/' : keyAscii, QLatin1Char('/'), &TypeIntoDate);
}

// Each missing part leaves two blanks side by side, which are reduced to one: "Ann", no middle
// name, "Lee", no suffix gives "Ann  Lee", then "Ann Lee". The blank left at the end by a missing
// suffix is trimmed first.
QString CoveredName(const QString& first, const QString& middle, const QString& last, const QString& suffix)
{
    QString name = (first + QLatin1Char(' ') + middle.trimmed() + QLatin1Char(' ') + last + QLatin1Char(' ') + suffix.trimmed())
                       .trimmed();
    return name.replace(QStringLiteral("  "), QStringLiteral(" "));
}

// Gives the first problem found, in the order name, SSN or date, their form, months. The boxes are
// numbered as on the screen: 0 name, 1 SSN, 2 date of birth, 3 all 12 months, 4 to 15 the single
// months.
LineProblem CheckCoveredLine(int line, const QStringList& boxes)
{
    // A list shorter than 16 boxes reads as if the rest were empty, so the index never runs past
    // its end.
    const auto at = [&](int i) { return i < boxes.size() ? boxes[i] : QString(); };
    const auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
    bool anyMonth = false;
    for (int i = 4; i < 16; ++i)
        anyMonth = anyMonth || !at(i).isEmpty();
    const QString name = at(0);
    if (name.isEmpty()) {
        const bool touched = !at(1).isEmpty() || !at(2).isEmpty() || !blank(at(3)) || anyMonth;
        if (line == 23 || touched)
            return LineProblem::NameRequired;
    }
    if (blank(name))
        return LineProblem::None;
    // Exactly one of the SSN and the date of birth.
    if (at(1).isEmpty() == at(2).isEmpty())
        return LineProblem::SsnOrDobRequired;
    // After the test above exactly one of the two is filled, so only one of these two form checks
    // can apply to a line.
    if (!at(1).isEmpty() && !app::ReadCoveredSsn(at(1)).taken)
        return LineProblem::InvalidSsn;
    if (!at(2).isEmpty() && !ReadValue(ValueKind::BirthDate, at(2)).taken)
        return LineProblem::InvalidDob;
    // Either the all-year box or at least one single month is enough; this check does not mind
    // both being filled.
    if (blank(at(3)) && !anyMonth)
        return LineProblem::NoMonth;
    return LineProblem::None;
}

// Zero is the one answer for everything unusable: empty, not a number, zero, negative or too large
// for 64 bits. " 42 " gives 42, "-3" gives 0. Callers therefore test for more than 0 before they
// use a number as a key.
long long PositiveNumber(const QString& text)
{
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

// Numbers run per company, from the highest one in PERSON. Nothing is reserved: the number is
// taken only once a row with it is inserted, so two calls without an insert between them give the
// same one.
QString NextPersID1095B(const QString& companyId)
{
    RecordsetPtr snap;
    QString next = QStringLiteral("1");
    if (!gDatabase().OpenSnap(snap, QStringLiteral("SELECT MAX(PERSID) FROM PERSON WHERE COMPANYID = ?"),
                              {db::Value(PositiveNumber(companyId))}))
        return next;
    // MAX gives a row even when the company has no employees, with a null in it. The null test is
    // thus what keeps the first number at "1".
    if (!snap->Eof() && !snap->Fields(0).isNull())
        next = IncrementId(snap->Fields(0).toString());
    gDatabase().CloseSnap(snap);
    return next;
}

// Makes the employee row from the holder's boxes. It needs only the employee number and the
// company, not a form number, so it does not go through FormKey.
bool InsertEmp1095B(const frm1095B& f, QString* error)
{
    Key k;
    k.persId = PositiveNumber(f.txtPersID->Text());
    k.companyId = PositiveNumber(f.txtCompanyID->Text());
    if (k.persId <= 0 || k.companyId <= 0) {
        if (error)
            *error = QStringLiteral("The policy holder has no employee number or company.");
        return false;
    }
    const QString last = Conv(f.txt_LName);
    const QString first = Conv(f.txt_FName);
    const QString ssn = f.txt_SSN->Text().isEmpty() ? kAppliedFor : f.txt_SSN->Text();
    // The list text is the SSN, three blanks, then last name, comma, first name and middle
    // initial, as in "234567891   Lee, Ann B". Trimming removes the blank left at the end when
    // there is no initial.
    const QString nameList = (ssn + QStringLiteral("   ") + last + QStringLiteral(", ") + first + QLatin1Char(' ') + f.txtMI->Text())
                                 .trimmed();
    return Run(QStringLiteral("INSERT INTO Person (CHKSSN, CompanyID, Comp_ID, PersID, SSN, NameList, CONTROLID, LName, "
                              "FName, MName, Suffix, Name2, Province, PostalCode, CountryCode, CountryName, Address2, "
                              "Address1) VALUES (-1, ?, '', ?, ?, ?, '', ?, ?, ?, ?, '', '', '', '', '', '', ?)"),
               {db::Value(k.companyId), db::Value(k.persId), ssn, nameList, last, first, f.txtMI->Text(),
                f.txtSuffix->Text(), Conv(f.txt_Address)},
               QStringLiteral("Person.InsertEmp1095b"), error);
}

// Adds a form under the next free form number of the holder, with a row in each of the two tables.
// The checks come first because the number is worked out from the holder and the company.
bool Create1095BRecords(frm1095B& f, QString* error)
{
    Key k;
    k.persId = PositiveNumber(f.txtPersID->Text());
    k.companyId = PositiveNumber(f.txtCompanyID->Text());
    if (k.persId <= 0 || k.companyId <= 0) {
        if (error)
            *error = QStringLiteral("The policy holder has no employee number or company.");
        return false;
    }
    k.client = NextClientId1095B(QString::number(k.persId), QString::number(k.companyId));
    // The number goes into the screen's label because FormKey reads it from there; a later
    // Store1095B finds the new rows only through it.
    f.lblIDClient->SetText(k.client);
    // The second insert runs only if the first succeeded, and nothing is undone here when it
    // fails. The caller has to hold a transaction around both.
    return InsertFormRow(f, k, HolderSsn(f.txt_SSN->Text()), {}, error) && InsertContinuationRow(k, error);
}

// Unlike Create1095BRecords this uses the fixed form number 1, leaves the screen's label alone,
// and also stores the origin code and the SHOP number from their boxes. The rows are again two
// statements for the caller to keep or undo together.
bool InsertForm1095B(const frm1095B& f, QString* error)
{
    Key k;
    k.persId = PositiveNumber(f.txtPersID->Text());
    k.companyId = PositiveNumber(f.txtCompanyID->Text());
    k.client = QStringLiteral("1");
    // Without a real employee number the rows would belong to no one (and a clean-up by number
    // would reach other companies' rows): nothing is stored.
    if (k.persId <= 0 || k.companyId <= 0) {
        if (error)
            *error = QStringLiteral("The policy holder has no employee number, so no form can be made for it.");
        return false;
    }
    return InsertFormRow(f, k, HolderSsn(f.txt_SSN->Text()),
                         {{QStringLiteral("POLICY_ORIGIN"), OriginLetter(f.cboCode->Text())},
                          {QStringLiteral("SHOP_ID"), Conv(f.txtSHOP)}},
                         error)
           && InsertContinuationRow(k, error);
}

// False covers an unusable key and a failed read as well as a missing row. Store1095B checks the
// key itself beforehand and inserts the row when this says false.
bool Has1095B2Row(const frm1095B& f)
{
    Key k;
    if (!FormKey(f, k, nullptr))
        return false;
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, QStringLiteral("SELECT PERSID FROM [1095B2]") + kKeyWhere, KeyParams(k)))
        return false;
    const bool found = !snap->Eof();
    gDatabase().CloseSnap(snap);
    return found;
}

// Writes many statements in a fixed order and returns at the first that fails, with the earlier
// ones already run. It opens no transaction, so the caller must undo the whole on false.
// changedForm is optional and is set only once both pages are written.
bool Store1095B(const frm1095B& f, QString* error, bool* changedForm)
{
    Key k;
    if (!FormKey(f, k, error))
        return false;
    const Params key = KeyParams(k);
    // The SSN and the date are worked out once and used for the holder's other forms, the employee
    // row and this form, so that all of them get the very same values.
    const db::Value ssn = f.StoredToWrite(QStringLiteral("R_SSN"), f.txt_SSN, HolderSsn(f.txt_SSN->Text()));
    const db::Value dob = f.StoredToWrite(QStringLiteral("R_DOB"), f.txt_DOB, f.txt_DOB->Text());

    if (!Has1095B2Row(f) && !InsertContinuationRow(k, error))
        return false;
    // The form as stored before the save writes it, to tell whether the save changes it.
    app::FormChange formChange(QStringLiteral("1095B"), kKeyWhere, key);
    QString why;
    // Must run before the SSN updates below, for they can already alter this form's own row.
    // After() is called once both pages are written and compares against this state.
    if (!formChange.Before(why)) {
        if (error)
            *error = why;
        return false;
    }

    // Every form of the holder in the company carries the same TIN and date of birth, and the
    // employee row the TIN of its forms ("APPLIED FOR" once the SSN box is emptied): as this form
    // stores them. A row that holds them already is left as it is; while the user typed neither,
    // so is one that holds them in another layout that reads alike (the employee's "234-56-7891"
    // for this form's "234567891"), as this form keeps its own.
    const bool kept = f.KeepsStored(QStringLiteral("R_SSN"), ssn) && f.KeepsStored(QStringLiteral("R_DOB"), dob);
    // Has two levels of strictness. If the user changed the SSN or the date, stored and new value
    // must match exactly, with null equal only to null, so "234-56-7891" is rewritten as
    // "234567891". If neither changed, values that read alike are left.
    const auto holds = [kept](const db::Value& stored, const db::Value& given, ValueKind kind) {
        if (kept)
            return app::ReadsAlike(stored, given.isNull() ? QString() : given.toString(), kind);
        return stored.isNull() ? given.isNull() : !given.isNull() && stored.toString() == given.toString();
    };
    std::vector<db::Value> formsToUpdate;
    bool personToUpdate = false;
    // The flag is 0 for the applied-for text and -1 for a number.
    const db::Value chkSsn(ssn.toString() == kAppliedFor ? 0LL : -1LL);
    RecordsetPtr held;
    if (!gDatabase().OpenSnap(held, QStringLiteral("SELECT rowid, R_SSN, R_DOB FROM [1095B] WHERE PERSID = ? AND COMPFEDID = ?"),
                              {db::Value(k.persId), db::Value(k.companyId)})) {
        if (error)
            *error = QStringLiteral("The holder's forms could not be read.");
        return false;
    }
    // The rows to change are collected first and updated by rowid after the recordset is closed,
    // so nothing is written to the table while it is being read.
    for (; !held->Eof(); held->MoveNext())
        if (!holds(held->Fields(1).value(), ssn, ValueKind::Ssn) || !holds(held->Fields(2).value(), dob, ValueKind::BirthDate))
            formsToUpdate.push_back(held->Fields(0).value());
    gDatabase().CloseSnap(held);
    if (!gDatabase().OpenSnap(held, QStringLiteral("SELECT SSN, CHKSSN FROM Person WHERE PERSID = ? AND COMPANYID = ?"),
                              {db::Value(k.persId), db::Value(k.companyId)})) {
        if (error)
            *error = QStringLiteral("The holder's employee record could not be read.");
        return false;
    }
    // The flag is compared as zero or not zero, so a stored 1 counts the same as -1 and does not
    // cause an update by itself.
    for (; !held->Eof(); held->MoveNext())
        personToUpdate = personToUpdate || !holds(held->Fields(0).value(), ssn, ValueKind::Ssn)
                         || (held->Fields(1).value().toLongLong() != 0) != (chkSsn.toLongLong() != 0);
    gDatabase().CloseSnap(held);
    for (const db::Value& rowid : formsToUpdate)
        if (!Run(QStringLiteral("UPDATE [1095B] SET R_SSN = ?, R_DOB = ? WHERE rowid = ?"), {ssn, dob, rowid},
                 QStringLiteral("Update TIN"), error))
            return false;
    // Left out when the employee row agrees already, which avoids a write on every plain save.
    if (personToUpdate
        && !Run(QStringLiteral("UPDATE Person SET SSN = ?, CHKSSN = ? WHERE PERSID = ? AND COMPANYID = ?"),
                {ssn, chkSsn, db::Value(k.persId), db::Value(k.companyId)}, QStringLiteral("Update Person TIN"), error))
        return false;

    // Nearly every column goes through StoredToWrite with its own name and box. The name is given
    // twice on each line and both must be the same column, or the untouched value of another
    // column would be written.
    Assignments row;
    row.add("CORRECTED", f.StoredToWrite(QStringLiteral("CORRECTED"), f.txtCorrected, f.txtCorrected->Text()));
    row.add("VOID", f.StoredToWrite(QStringLiteral("VOID"), f.txtVoid, f.txtVoid->Text()));
    row.add("P_NAME", f.StoredToWrite(QStringLiteral("P_NAME"), f.txtIssuerName, Conv(f.txtIssuerName)));
    row.add("P_NAME2", QString());
    row.add("P_ADDRLN1", f.StoredToWrite(QStringLiteral("P_ADDRLN1"), f.txtIssuerAddress, Conv(f.txtIssuerAddress)));
    row.add("P_ADDRLN2", QString());
    row.add("P_CITY", f.StoredToWrite(QStringLiteral("P_CITY"), f.txtIssuerCity, Conv(f.txtIssuerCity)));
    row.add("P_STATE", f.StoredToWrite(QStringLiteral("P_STATE"), f.txtIssuerState, Conv(f.txtIssuerState)));
    row.add("P_POSTALCODE", f.StoredToWrite(QStringLiteral("P_POSTALCODE"), f.txtIssuerPostal, Conv(f.txtIssuerPostal)));
    row.add("P_PHONE", f.StoredToWrite(QStringLiteral("P_PHONE"), f.txtIssuerContact, f.txtIssuerContact->Text()));
    row.add("FEDERALID", f.StoredToWrite(QStringLiteral("FEDERALID"), f.txtIssuerEIN, f.txtIssuerEIN->Text()));
    row.add("EMPLOYERNAME", f.StoredToWrite(QStringLiteral("EMPLOYERNAME"), f.txtCompName, Conv(f.txtCompName)));
    row.add("EMPLOYER_EIN", f.StoredToWrite(QStringLiteral("EMPLOYER_EIN"), f.txtCompEIN, f.txtCompEIN->Text()));
    row.add("EMPLOYER_ADDRESS", f.StoredToWrite(QStringLiteral("EMPLOYER_ADDRESS"), f.txtCompAddress, Conv(f.txtCompAddress)));
    row.add("EMPLOYER_CITY", f.StoredToWrite(QStringLiteral("EMPLOYER_CITY"), f.txtCompCity, Conv(f.txtCompCity)));
    row.add("EMPLOYER_STATE", f.StoredToWrite(QStringLiteral("EMPLOYER_STATE"), f.txtCompState, Conv(f.txtCompState)));
    row.add("EMPLOYER_POSTAL", f.StoredToWrite(QStringLiteral("EMPLOYER_POSTAL"), f.txtCompPostal, Conv(f.txtCompPostal)));
    row.add("R_SSN", ssn);
    row.add("R_DOB", dob);
    row.add("R_FULLNAME", QString());
    row.add("R_FNAME", f.StoredToWrite(QStringLiteral("R_FNAME"), f.txt_FName, Conv(f.txt_FName)));
    row.add("R_MNAME", f.StoredToWrite(QStringLiteral("R_MNAME"), f.txtMI, f.txtMI->Text()));
    row.add("R_LNAME", f.StoredToWrite(QStringLiteral("R_LNAME"), f.txt_LName, Conv(f.txt_LName)));
    row.add("R_SUFFIX", f.StoredToWrite(QStringLiteral("R_SUFFIX"), f.txtSuffix, f.txtSuffix->Text()));
    row.add("R_ADDR", f.StoredToWrite(QStringLiteral("R_ADDR"), f.txt_Address, Conv(f.txt_Address)));
    row.add("R_CITY", f.StoredToWrite(QStringLiteral("R_CITY"), f.txt_City, Conv(f.txt_City)));
    row.add("R_STATE", f.StoredToWrite(QStringLiteral("R_STATE"), f.txt_State, Conv(f.txt_State)));
    row.add("R_POSTALCODE", f.StoredToWrite(QStringLiteral("R_POSTALCODE"), f.txt_Postal, Conv(f.txt_Postal)));
    row.add("POLICY_ORIGIN", f.StoredToWrite(QStringLiteral("POLICY_ORIGIN"), f.cboCode, OriginLetter(f.cboCode->Text())));
    row.add("SHOP_ID", f.StoredToWrite(QStringLiteral("SHOP_ID"), f.txtSHOP, Conv(f.txtSHOP)));
    AddLines(row, f, 23, 28);
    if (!Run(QStringLiteral("UPDATE [1095B] SET ") + row.text() + kKeyWhere, row.values(key), QStringLiteral("Update 1095B"), error))
        return false;
    // Has to be read straight after the UPDATE, before another statement replaces the count. Zero
    // means the key met no row, for example because the form was deleted elsewhere meanwhile, and
    // the save must not report success.
    if (gDatabase().GetNumberOfRowsAffected() == 0) {
        if (error)
            *error = QStringLiteral("The form's row is not in the database any more.");
        return false;
    }

    Assignments page2;
    AddLines(page2, f, 29, 40);
    if (!Run(QStringLiteral("UPDATE [1095B2] SET ") + page2.text() + kKeyWhere, page2.values(key), QStringLiteral("Update 1095B2"),
             error))
        return false;

    // One of three is enough: a last name, a date of birth or the CORRECTED mark. Blanks in the
    // name or date do not count.
    const bool finished = !f.txt_LName->Text().trimmed().isEmpty() || !f.txt_DOB->Text().trimmed().isEmpty()
                          || f.txtCorrected->Text() == QLatin1String("X");
    // Whether the save changed the form: a value of its rows, or whether it is finished (the rows
    // of a new form start unfinished). The print mark and the company's e-file status speak of the
    // values that went out: a save that changed none of them leaves them, and the marks, as they are.
    bool changed = true;
    // Asked before the statements below rewrite FINISHED, and given the new state as an argument
    // so that a form becoming finished or unfinished counts as a change too.
    if (!formChange.After(finished, changed, why)) {
        if (error)
            *error = why;
        return false;
    }
    if (changedForm)
        *changedForm = changed;
    const Params person{db::Value(k.persId), db::Value(k.companyId)};
    // The employee's switch is set even when the form did not change, but only where it is still 0
    // or null. The form's own marks are touched only after a change.
    if (finished) {
        if (!Run(QStringLiteral("UPDATE Person SET [1095B] = -1 WHERE PERSID = ? AND COMPANYID = ? AND IFNULL([1095B], 0) = 0"),
                 person, QStringLiteral("Set 1095B Switch"), error)
            || (changed
                && !Run(QStringLiteral("UPDATE [1095B] SET FINISHED = -1, YEAR = ''") + kKeyWhere, key,
                        QStringLiteral("Set FINISHED Switch"), error)))
            return false;
    } else if (changed && !Run(QStringLiteral("UPDATE [1095B] SET FINISHED = 0, PRINTED = 0, YEAR = ''") + kKeyWhere, key,
                               QStringLiteral("Set FINISHED Switch"), error)) {
        return false;
    }

    // This comes after the UPDATE because the DELETE tests the stored VOID mark, which that UPDATE
    // has just written. The employee's switch is worked out last, once the row is gone, so it
    // reflects the forms that remain.
    if (f.txtVoid->Text() == QLatin1String("X")) {
        // Only this form goes: voided rows of other holders and companies are theirs to keep.
        // The employee keeps the switch while another of his forms remains.
        if (!Run(QStringLiteral("DELETE FROM [1095B]") + kKeyWhere + QStringLiteral(" AND VOID = 'X'"), key,
                 QStringLiteral("Delete VOID record"), error)
            || !Run(QStringLiteral("DELETE FROM [1095B2]") + kKeyWhere, key, QStringLiteral("Delete VOID record"), error)
            || !Run(QStringLiteral("UPDATE Person SET [1095B] = CASE WHEN EXISTS (SELECT 1 FROM [1095B] WHERE [1095B].PERSID = "
                                   "Person.PERSID AND [1095B].COMPFEDID = Person.COMPANYID) THEN -1 ELSE 0 END "
                                   "WHERE PERSID = ? AND COMPANYID = ?"),
                    person, QStringLiteral("Set 1095B Switch"), error))
            return false;
    }
    if (!Run(QStringLiteral("UPDATE [1095B2] SET PART4_29A = '' WHERE PART4_29A IS NULL"), {}, QStringLiteral("Delete BLANK record"),
             error))
        return false;

    // The company's 1095-B e-file status starts over once a form of it changed.
    if (!changed)
        return true;
    // The old entry is deleted before the new one is made, which leaves the company with a single
    // 1095B entry. The payer's name is cut to 50 characters and the year is the one shown on the
    // form.
    return Run(QStringLiteral("DELETE FROM EFileLog WHERE CompanyID = ? AND TaxForm = '1095B'"), {db::Value(k.companyId)},
               QStringLiteral("Reset EFileLog"), error)
           && Run(QStringLiteral("INSERT INTO EFileLog (CompanyID, PayerName, TaxForm, Pay_Year, FileIndicator, Agency) "
                                 "VALUES (?, ?, '1095B', ?, 'OO', 'IRS')"),
                  {db::Value(k.companyId), Conv(f.txtIssuerName).left(50), f.lblFormYear->Caption()},
                  QStringLiteral("Create EFileLog Record"), error);
}

} // namespace f1095b
