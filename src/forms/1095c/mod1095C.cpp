/*
 * Writes the rows of a new Form 1095-C from the boxes of the open screen and judges the screen's
 * entries before a save. A new form gets its client id first, then one row in 1095C and one in
 * 1095C2 under the same three-part key, while the employee's Person row is a separate insert. The
 * checks touch neither screen nor database: they read a snapshot of the entries and return the
 * first failure, with its message and the place for the cursor, or nothing when the entries pass.
 * Their order therefore decides which of several mistakes the user sees first.
 */
#include "forms/1095c/mod1095C.h"
#include "app/FormJudge.h"
#include "data/Conversions.h"
#include "data/DBObj.h"
#include "data/FormCodes.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "forms/1095c/frm1095C.h"
#include <algorithm>

namespace {

// Shapes the text as it is to be stored. It is no SQL escaping, since the statements below take
// their values as bound parameters.
db::Value Quoted(const ui::TextBox* box) { return db::Value(ApostropheToQuote(box->Text())); }
db::Value AsTyped(const ui::TextBox* box) { return db::Value(box->Text()); }

} // namespace

// Inserts the page-one row and the empty continuation row of one form. The ssn comes from the
// caller; everything else is read from the screen, so the key holders txtPersID, txtCompanyID and
// lblIDClient must be filled before the call.
bool InsertForm1095CRows(const QString& ssn, const QString& label, QString* error)
{
    frm1095C* f = ui::Forms::Find<frm1095C>();
    if (!f) {
        if (error)
            *error = QStringLiteral("The 1095-C screen is not open.");
        return false;
    }
    // toLongLong gives 0 for blank or non-numeric text, so a missing id does not stop the insert
    // here.
    const long long persId = f->txtPersID->Text().trimmed().toLongLong();
    const long long companyId = f->txtCompanyID->Text().trimmed().toLongLong();
    const QString idClient = f->lblIDClient->Text();

    // Opened before the first insert so that both rows belong to one unit of work: Commit is
    // reached only when both statements succeeded.
    db::Transaction work(gDatabase().GetDBHandle());
    QString why;
    // The values are bound by position: 20 of them for 22 columns, because P_Name2 and P_AddrLn2
    // are literal empty strings. A column added or moved must change in the column list, the
    // placeholders and the value list alike. The && skips the 1095C2 insert when the first one
    // fails, so why keeps the text of the failing statement.
    const bool stored =
        gDatabase().Run(QStringLiteral("INSERT INTO [1095C] ( PersID, CompFedID, FederalID, P_Name, P_Name2, "
                                       "P_AddrLn1, P_AddrLn2, P_CITY, P_STATE, P_POSTALCODE, P_Phone, "
                                       "FULL_TIME, R_SSN, R_FNAME, R_MNAME, R_LNAME, R_SUFFIX, "
                                       "R_ADDR, R_CITY, R_STATE, R_POSTALCODE, ID_CLIENT ) VALUES "
                                       "(?, ?, ?, ?, '', ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {db::Value(persId), db::Value(companyId), AsTyped(f->txtCompEIN), Quoted(f->txtCompName),
                         Quoted(f->txtCompAddress), Quoted(f->txtCompCity), Quoted(f->txtCompState),
                         Quoted(f->txtCompPostal), AsTyped(f->txtCompContact), AsTyped(f->txt_FullTime),
                         db::Value(ssn), Quoted(f->txt_FName), AsTyped(f->txtMI), Quoted(f->txt_LName),
                         AsTyped(f->txtSuffix), Quoted(f->txt_Address), Quoted(f->txt_City), Quoted(f->txt_State),
                         Quoted(f->txt_Postal), db::Value(idClient)},
                        label, &why)
        && gDatabase().Run(QStringLiteral("INSERT INTO [1095C2] (PersID, CompFedID, ID_Client) VALUES (?, ?, ?)"),
                           {db::Value(persId), db::Value(companyId), db::Value(idClient)},
                           QStringLiteral("Create 1095C2"), &why);
    if (!stored || !work.Commit()) {
        // An empty why means that no statement left an error text, as when the commit itself
        // failed; the transaction's own error is reported then.
        if (error)
            *error = why.isEmpty() ? work.Error() : why;
        return false;
    }
    return true;
}

// Adds the employee on the screen to Person, under the ids in the hidden holders. It opens no
// transaction of its own and makes no form row.
bool InsertEmp1095C(QString* error)
{
    frm1095C* f = ui::Forms::Find<frm1095C>();
    if (!f)
        return false;
    const QString firstName = ApostropheToQuote(f->txt_FName->Text());
    const QString lastName = ApostropheToQuote(f->txt_LName->Text());
    const QString ssn = f->txt_SSN->Text();
    // The list text is the SSN, three spaces, then last name, comma, first name and middle
    // initial, as in "Doe, Ann B". Trimming drops the trailing space when there is no initial and
    // the leading spaces when there is no SSN.
    const QString nameList = (ssn + QStringLiteral("   ") + lastName + QStringLiteral(", ") + firstName
                              + QLatin1Char(' ') + f->txtMI->Text())
                                 .trimmed();
    QString why;
    const bool stored = gDatabase().Run(
        QStringLiteral("INSERT INTO Person (CHKSSN, CompanyID, Comp_ID, PersID, SSN, NameList, "
                       "CONTROLID, LName, FName, MName, Suffix, Name2, "
                       "Province, PostalCode, CountryCode, CountryName, Address2, Address1) "
                       "VALUES (-1, ?, '', ?, ?, ?, '', ?, ?, ?, ?, '', '', '', '', '', '', ?) "),
        {db::Value(f->txtCompanyID->Text().trimmed().toLongLong()), db::Value(f->txtPersID->Text().trimmed().toLongLong()),
         db::Value(ssn), db::Value(nameList), db::Value(lastName), db::Value(firstName), db::Value(f->txtMI->Text()),
         db::Value(f->txtSuffix->Text()), db::Value(ApostropheToQuote(f->txt_Address->Text()))},
        QStringLiteral("Person.InsertEmp1095C"), &why);
    if (!stored && error)
        *error = why;
    return stored;
}

// Gives the shown form a new client id and inserts its rows. On success the new id stays in
// lblIDClient as part of the shown form's key.
bool Create1095CRecords(QString* error)
{
    frm1095C* f = ui::Forms::Find<frm1095C>();
    if (!f)
        return false;
    const QString previous = f->lblIDClient->Text();
    // The id has to be on the label before the insert, because InsertForm1095CRows reads it from
    // there and not from an argument.
    f->lblIDClient->SetText(NextClientId1095C(f->txtPersID->Text(), f->txtCompanyID->Text()));
    if (!InsertForm1095CRows(f->txt_SSN->Text(), QStringLiteral("Create 1095C"), error)) {
        // Puts the former id back, so that the screen does not carry the key of a form that was
        // not stored.
        f->lblIDClient->SetText(previous);
        return false;
    }
    return true;
}

// ---- the checks before a save -------------------------------------------------------------------

namespace {

const QString kCheckTitle = QStringLiteral("1095-C");

// Blank: nothing but spaces (or nothing at all).
bool IsBlank(const QString& text)
{
    // An empty text counts as blank because all_of is true for an empty range. Only the space
    // character counts, so a tab makes the text non-blank.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

const std::array<QString, 13>& ColumnNames()
{
    static const std::array<QString, 13> names = {
        QStringLiteral("All 12 Months"),           QStringLiteral("the month of January"),
        QStringLiteral("the month of February"),   QStringLiteral("the month of March"),
        QStringLiteral("the month of April"),      QStringLiteral("the month of May"),
        QStringLiteral("the month of June"),       QStringLiteral("the month of July"),
        QStringLiteral("the month of August"),     QStringLiteral("the month of September"),
        QStringLiteral("the month of October"),    QStringLiteral("the month of November"),
        QStringLiteral("the month of December")};
    return names;
}

// Builds an information message without a cursor position; the caller then sets the one focus
// field that fits.
CheckFailure1095C Info(const QString& message) { return {message, kCheckTitle, ui::vbInformation, false}; }

// A failure whose cursor goes to a box of a covered-individual line.
CheckFailure1095C AtLine(CheckFailure1095C failure, int line, int box)
{
    // The box number follows the order of a line's entries: 0 name, 1 SSN, 2 date of birth, 3 the
    // all-12-months mark.
    failure.focusLine = line;
    failure.focusBox = box;
    return failure;
}

CheckFailure1095C NameRequired(int line, const QString& label)
{
    return AtLine({label + QStringLiteral("a Name of the covered individual is required."), QStringLiteral("Name is required"), 0,
                   false},
                  line, 0);
}

// Either value would do, but the cursor goes to box 1, the SSN.
CheckFailure1095C SsnOrDobRequired(int line, const QString& label)
{
    return AtLine({QStringLiteral("When adding a covered individual the SSN or Date of Birth is required.  ")
                       + QStringLiteral("Please enter either the SSN or Date of Birth in ") + label + QStringLiteral(" to continue."),
                   QStringLiteral("SSN or Date of Birth Required"), 0, false},
                  line, 1);
}

// One covered-individual line. Line 17 is the first individual: it needs exactly one of SSN and
// date of birth, and marks alone on it do not ask for a name.
std::optional<CheckFailure1095C> CheckCoveredLine(int line, const std::array<QString, 16>& box)
{
    const QString label = QStringLiteral("Line %1").arg(line);
    const QString& name = box[0];
    const bool noSsn = box[1].isEmpty();
    const bool noDob = box[2].isEmpty();
    const bool allYear = !IsBlank(box[3]);
    const bool someMonth = std::any_of(box.begin() + 4, box.end(), [](const QString& m) { return !m.isEmpty(); });

    if (name.isEmpty() && (!noSsn || !noDob))
        return NameRequired(line, label);
    if (line != 17 && name.isEmpty() && noSsn && noDob && (allYear || someMonth))
        return NameRequired(line, label);
    if (IsBlank(name))
        return std::nullopt;
    if (line == 17 ? noSsn == noDob : (noSsn && noDob))
        return SsnOrDobRequired(line, label);
    // The SSN and the date of birth as their boxes take them when left.
    if (!noSsn && !app::ReadCoveredSsn(box[1]).taken) {
        return AtLine({QStringLiteral("Please enter a valid SSN in Part III, ") + label + QLatin1Char('.'),
                       QStringLiteral("Invalid SSN"), ui::vbCritical, false},
                      line, 1);
    }
    if (!noDob && !ReadValue(ValueKind::BirthDate, box[2]).taken) {
        return AtLine({QStringLiteral("Please enter a valid Date of birth - XX/XX/XXXX in Part III, ") + label + QLatin1Char('.'),
                       kCheckTitle, ui::vbCritical, false},
                      line, 2);
    }
    if (!allYear && !someMonth) // the all-12-months mark, first of the line's marks
        return AtLine({QStringLiteral("Please check at least one month of coverage in Part III, ") + label + QLatin1Char('.'),
                       kCheckTitle, ui::vbCritical, false},
                      line, 3);
    return std::nullopt;
}

} // namespace

// Runs from the employee's SSN through Part II to the covered individuals and stops at the first
// failure. The single-value checks of a line come before the rules that compare boxes, so those
// rules work on codes and amounts already accepted.
std::optional<CheckFailure1095C> Check1095C(const Entries1095C& e)
{
    // Only an empty SSN is refused here; its form is not examined. This is the one failure whose
    // last flag is true, which sends the cursor to the SSN box.
    if (e.ssn.isEmpty())
        return CheckFailure1095C{QStringLiteral("Please enter valid SSN for the employee."), kCheckTitle, ui::vbInformation,
                                 true};

    // Codes of the lines' lists only (a text pasted into a code box is none of them).
    for (size_t i = 0; i < e.code14.size(); ++i)
        if (!ReadValue(ValueKind::Line14Code, e.code14[i]).taken) {
            CheckFailure1095C wrong = Info(QStringLiteral("Please select a valid code in Part II, Box 14 for ") + ColumnNames()[i]
                                           + QLatin1Char('.'));
            // The loop index doubles as the column number, 0 for All 12 Months and 1 to 12 for the
            // months, so the cursor lands in the box the message names.
            wrong.focusCode14 = int(i);
            return wrong;
        }
    for (size_t i = 0; i < e.code16.size(); ++i)
        if (!ReadValue(ValueKind::Line16Code, e.code16[i]).taken) {
            CheckFailure1095C wrong = Info(QStringLiteral("Please select a valid code in Part II, Box 16 for ") + ColumnNames()[i]
                                           + QLatin1Char('.'));
            wrong.focusCode16 = int(i);
            return wrong;
        }

    // Line 14: a code for the whole year or codes by month, never both.
    const auto byMonth = [](const std::array<QString, 13>& line) {
        // Starts one past the beginning to leave out the All 12 Months entry, which is tested
        // separately.
        return std::any_of(line.begin() + 1, line.end(), [](const QString& c) { return !c.isEmpty(); });
    };
    const bool allCoded = !IsBlank(e.code14[0]);
    const bool monthCoded = byMonth(e.code14);
    // A missing code, or codes of both kinds: the cursor goes to the code for All 12 Months.
    if (!allCoded && !monthCoded) {
        CheckFailure1095C missing = Info(QStringLiteral("Please select a required Offer of Coverage code in Part II."));
        missing.focusCode14 = 0;
        return missing;
    }
    if (allCoded && monthCoded) {
        CheckFailure1095C both = Info(QStringLiteral("You can only select All or one or more months in Part II.  You cannot select both."));
        both.focusCode14 = 0;
        return both;
    }
    // Line 16 likewise, as the import refuses it.
    if (!IsBlank(e.code16[0]) && byMonth(e.code16)) {
        CheckFailure1095C both = Info(QStringLiteral("You can only select All or one or more months in Part II, Box 16.  You cannot select both."));
        both.focusCode16 = 0;
        return both;
    }

    // Line 15: no amount the box refuses, then an amount beside each code 1B to 1E.
    for (size_t i = 0; i < e.amount15.size(); ++i)
        if (const ValueReading read = ReadValue(ValueKind::Line15Amount, e.amount15[i]); !read.taken) {
            // All 13 amounts are read before any is asked for, so a refused amount in December is
            // reported ahead of a missing one in January.
            CheckFailure1095C refused{Line15AmountMessage(read), kCheckTitle, ui::vbCritical, false};
            refused.focusAmount = int(i);
            return refused;
        }
    for (size_t i = 0; i < e.code14.size(); ++i)
        if (IsOfferCode1Bto1E(ReadValue(ValueKind::Line14Code, e.code14[i]).stored)
            && ReadValue(ValueKind::Line15Amount, e.amount15[i]).none) {
            CheckFailure1095C missing = Info(QStringLiteral("Please enter an amount in Part II, Box 15 for ") + ColumnNames()[i]
                                             + QLatin1Char('.'));
            missing.focusAmount = int(i);
            return missing;
        }

    // The plan start month as its box takes it.
    if (!ReadValue(ValueKind::PlanStartMonth, e.monthStart).taken) {
        CheckFailure1095C wrong{kPlanStartMonthWrong, kCheckTitle, ui::vbCritical, false};
        wrong.focusMonthStart = true;
        return wrong;
    }

    // Self-insured coverage is reported with the individuals it covered.
    if (!e.selfInsured.isEmpty()
        && std::all_of(e.lines.begin(), e.lines.end(), [](const std::array<QString, 16>& l) { return IsBlank(l[0]); }))
        return AtLine({QStringLiteral("Please enter at least one covered individual in Part III, Line 17."), kCheckTitle,
                       ui::vbCritical, false},
                      17, 0);

    for (int line = 17; line <= 34; ++line)
        if (auto failure = CheckCoveredLine(line, e.lines[size_t(line - 17)]))
            return failure;
    return std::nullopt;
}

QString Line15AmountMessage(const ValueReading& amount)
{
    switch (amount.refusal) {
    case ValueRefusal::BelowRange: return kLine15AmountNegative;
    case ValueRefusal::AboveRange: return kLine15AmountTooLarge;
    case ValueRefusal::NotOfKind: return kLine15NotAnAmount;
    case ValueRefusal::NotIssued:
    case ValueRefusal::None: break;
    }
    return QString();
}
