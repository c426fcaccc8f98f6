#include "import/prior_year/RollOverValues.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "import/ImportCommit.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include <QRegularExpression>
#include <QHash>
#include <algorithm>
#include <functional>

namespace prior_year {

namespace {

// Which addresses a value is read for: every one, those in the United States (state, ZIP code) or
// those abroad (the province).
enum class Where { Any, UnitedStates, Abroad };

struct Judged {
    const char* column;
    ValueKind kind;
    Where where;
    const char* what = nullptr;   // the value's name in the list; null: its kind's
    bool tin = false;             // a TIN: "APPLIED FOR" kept; an employee's in the EIN layout read as an EIN
    const char* listColumn = nullptr;   // a list text that opens with the value, kept in step with it
    bool keepRefused = false;     // a refused value stays as stored (and is listed), never emptied
};

const QString kAppliedFor = QStringLiteral("APPLIED FOR");

// Reads one value by its kind's reader; a TIN by the reader of the kind its layout shows.
ValueReading ReadJudged(const Judged& j, const QString& value)
{
    if (j.tin) {
        const QString t = TrimWhiteSpace(value);
        if (t.compare(kAppliedFor, Qt::CaseInsensitive) == 0) {
            ValueReading kept;
            kept.taken = true;
            kept.stored = kept.shown = kAppliedFor;
            return kept;
        }
        // A TIN written in the other kind's layout is read as that kind: an employee who is a
        // business holds an EIN ("12-3456789"), a company filing under its owner's SSN held it in
        // the EIN's column too.
        static const QRegularExpression einLayout(QStringLiteral("^[0-9]{2}-[0-9]{7}$"));
        static const QRegularExpression ssnLayout(QStringLiteral("^[0-9]{3}-[0-9]{2}-[0-9]{4}$"));
        if (einLayout.match(t).hasMatch())
            return ReadValue(ValueKind::Ein, t);
        if (ssnLayout.match(t).hasMatch())
            return ReadValue(ValueKind::Ssn, t);
    }
    return ReadValue(j.kind, value);
}

// What a judged value becomes: its layout, or, refused, empty or kept as stored.
struct Outcome {
    QString now;
    bool refused = false;
    QString reason;
    bool kept = false;   // a refused value brought over as last year held it
};

// "U+200E U+200F": the characters of a text that holds nothing printed, for a reason that shows them.
QString CodePoints(const QString& text)
{
    QStringList codes;
    for (const uint c : text.toUcs4())
        if (!QChar::isSpace(c))
            codes << QStringLiteral("U+%1").arg(c, 4, 16, QLatin1Char('0')).toUpper();
    return codes.join(QLatin1Char(' '));
}

Outcome Judge(const Judged& j, const QString& value)
{
    const ValueReading r = ReadJudged(j, value);
    // Last year's file held something here that the entry step reads as nothing (marks of the
    // writing direction, zero-width spaces): the value is not given, and comes over as none,
    // named, never emptied unseen. A name too: marks alone hold no name to keep.
    if (r.taken && r.none && !CodePoints(value).isEmpty()) {
        const QString what = j.what ? QString::fromLatin1(j.what) : ValueKindName(j.kind);
        return {QString(), true,
                QStringLiteral("it holds no %1, only characters that are not printed (%2)").arg(what, CodePoints(value))};
    }
    // The readers answer with the user's characters; the database keeps an apostrophe as its double
    // quote (a curly apostrophe last year kept, "O’Brien", is read as one and stored so).
    if (r.taken && (r.none || !r.stored.isEmpty() || !j.keepRefused))
        return {ApostropheToQuote(r.stored), false, QString()};
    // A kept value (a name) is kept as written, less the white space at its ends.
    if (r.taken)   // a kept value the layout would empty: symbols alone, no name left
        return {TrimWhiteSpace(value), true,
                QStringLiteral("\"%1\" holds no %2 once its symbols are dropped")
                    .arg(QuoteToApostrophe(TrimWhiteSpace(value)), ValueKindName(j.kind)),
                true};
    if (j.keepRefused)
        return {TrimWhiteSpace(value), true, r.reason, true};
    return {QString(), true, r.reason};
}

QString Text(db::Recordset& rs, const QString& column)
{
    const db::Value v = rs.Fields(column).value();
    return v.isNull() ? QString() : v.toString();
}

// Further columns a row's pass sets from the values as laid out (column → value).
using AlsoSet = std::function<void(db::Recordset&, const QHash<QString, QString>& laidOut, QStringList& sets,
                                   std::vector<db::Value>& params)>;

// One staged table's pass: each row's country read by the one country reader and laid out as the
// list's code and name (a name alone, "CANADA", gives its code; "UK" is GB); each row's values read
// by their readers, laid out or emptied. A country the reader refuses is listed and kept as given,
// since an empty one would put the address in the United States.
void LayOut(db::Database& db, const QString& table, const QString& keyColumns, const std::vector<Judged>& judged,
            const QString& where, const std::function<RefusedPriorValue(db::Recordset&)>& whose,
            std::vector<RefusedPriorValue>& refused, const AlsoSet& alsoSet = nullptr)
{
    QStringList columns;
    for (const Judged& j : judged)
        columns << QLatin1String(j.column);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT rowid, COUNTRYCODE, COUNTRYNAME, %1, %2, POSTALCODE FROM %3 WHERE %4 ORDER BY rowid")
                                   .arg(columns.join(QStringLiteral(", ")), keyColumns, table, where),
                               db::dbOpenSnapshot);
    constexpr int kFirstJudged = 3;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList sets;
        std::vector<db::Value> params;
        QHash<QString, QString> laidOut;
        const db::Value storedCode = rs->Fields(1).value();
        const db::Value storedName = rs->Fields(2).value();
        const QString code = storedCode.isNull() ? QString() : storedCode.toString();
        const QString name = storedName.isNull() ? QString() : storedName.toString();
        const CountryReading country = ReadCountry(code, QuoteToApostrophe(name));
        if (!country.taken) {
            RefusedPriorValue v = whose(*rs);
            v.what = ValueKindName(ValueKind::Country);
            v.value = TrimWhiteSpace(code).isEmpty() ? QuoteToApostrophe(name) : code;
            v.reason = country.reason;
            v.kept = true;
            refused.push_back(v);
        } else {
            const QString storedAsName = ApostropheToQuote(country.name);
            if (code != country.code || name != storedAsName) {
                sets << QStringLiteral("COUNTRYCODE = ?") << QStringLiteral("COUNTRYNAME = ?");
                params.emplace_back(country.code);
                params.emplace_back(storedAsName);
            }
        }
        for (size_t i = 0; i < judged.size(); ++i) {
            const Judged& j = judged[i];
            const db::Value stored = rs->Fields(int(i) + kFirstJudged).value();
            const QString value = stored.isNull() ? QString() : stored.toString();
            if ((j.where == Where::UnitedStates && country.abroad()) || (j.where == Where::Abroad && !country.abroad()))
                continue;
            // A territory of the United States given without a state has its code as the state, and
            // one without a ZIP code (or with the "ZIP" an older version put there) has the postal
            // code it was kept with, as every copy into a form reads it.
            const bool territory = country.taken && !country.territoryState.isEmpty();
            QString read = value;
            if (territory && j.kind == ValueKind::State)
                read = country.StateOf(value);
            else if (territory && j.kind == ValueKind::Zip)
                read = country.ZipOf(value, Text(*rs, QStringLiteral("POSTALCODE")));
            const Outcome o = Judge(j, read);
            const QString& now = o.now;
            if (o.refused) {
                RefusedPriorValue v = whose(*rs);
                v.what = j.what ? QString::fromLatin1(j.what) : ValueKindName(j.kind);
                v.value = j.kind == ValueKind::Zip ? read : value;
                v.reason = o.reason;
                v.kept = o.kept;
                refused.push_back(v);
            }
            if (now != value) {
                sets << QLatin1String(j.column) + QStringLiteral(" = ?");
                params.emplace_back(now);
                laidOut.insert(QLatin1String(j.column), now);
                if (j.listColumn && !value.isEmpty())
                    db.Execute(QStringLiteral("UPDATE %1 SET %2 = ltrim(? || substr(%2, ?)) WHERE rowid = ? AND substr(%2, 1, ?) = ?")
                                   .arg(table, QLatin1String(j.listColumn)),
                               {now, static_cast<long long>(value.size()) + 1, rs->Fields(0).value(),
                                static_cast<long long>(value.size()), value});
            }
        }
        if (sets.isEmpty())
            continue;
        if (alsoSet)
            alsoSet(*rs, laidOut, sets, params);
        params.push_back(rs->Fields(0).value());
        db.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))), params);
    }
}

QString Text(db::Recordset& rs, int field)
{
    const db::Value v = rs.Fields(field).value();
    return v.isNull() ? QString() : v.toString();
}

} // namespace

std::vector<RefusedPriorValue> LayOutStagedValues(db::Database& db)
{
    std::vector<RefusedPriorValue> refused;
    // Columns after rowid, COUNTRYCODE, COUNTRYNAME and the judged ones: the company's keys and names.
    const std::vector<Judged> company = {{"STATE", ValueKind::State, Where::UnitedStates},
                                         {"ZIP", ValueKind::Zip, Where::UnitedStates},
                                         {"PROVINCE", ValueKind::Province, Where::Abroad},
                                         {"TELEPHONE", ValueKind::Phone, Where::Any},
                                         {"FAX", ValueKind::Phone, Where::Any, "fax number"},
                                         {"COMP_ID", ValueKind::Ein, Where::Any, nullptr, true},
                                         {"E_SSN", ValueKind::Ssn, Where::Any, nullptr, true}};
    const int c = 3 + int(company.size());
    LayOut(db, QStringLiteral("v2014COMPANY"), QStringLiteral("CompanyID, COMP_ID, NAME, NAME2"), company, QStringLiteral("1"),
           [c](db::Recordset& rs) {
               RefusedPriorValue v;
               v.ofCompany = true;
               v.companyId = rs.Fields(c).toLongLong();
               v.tin = Text(rs, c + 1);
               v.lastName = Text(rs, c + 2);
               v.name2 = Text(rs, c + 3);
               return v;
           },
           refused);
    const std::vector<Judged> person = {{"STATE", ValueKind::State, Where::UnitedStates},
                                        {"ZIP", ValueKind::Zip, Where::UnitedStates},
                                        {"PROVINCE", ValueKind::Province, Where::Abroad},
                                        {"PHONE", ValueKind::Phone, Where::Any},
                                        {"SSN", ValueKind::Ssn, Where::Any, nullptr, true, "NAMELIST"},
                                        {"SUFFIX", ValueKind::Suffix, Where::Any},
                                        {"FNAME", ValueKind::Name, Where::Any, "first name", false, nullptr, true},
                                        {"MNAME", ValueKind::Name, Where::Any, "middle name", false, nullptr, true},
                                        {"LNAME", ValueKind::Name, Where::Any, "last name", false, nullptr, true}};
    const int p = 3 + int(person.size());
    LayOut(db, QStringLiteral("v2014Person"), QStringLiteral("COMPANYID, SSN, FNAME, MNAME, LNAME, NAME2"), person,
           QStringLiteral("COMPANYID IN (SELECT CompanyID FROM v2014COMPANY)"),
           [p](db::Recordset& rs) {
               RefusedPriorValue v;
               v.companyId = rs.Fields(p).toLongLong();
               v.tin = Text(rs, p + 1);
               v.firstName = Text(rs, p + 2);
               v.middleName = Text(rs, p + 3);
               v.lastName = Text(rs, p + 4);
               v.name2 = Text(rs, p + 5);
               return v;
           },
           refused,
           // The list entry names the employee as the laid-out names and TIN read, as the screens
           // and the imports compose it.
           [p](db::Recordset& rs, const QHash<QString, QString>& laidOut, QStringList& sets, std::vector<db::Value>& params) {
               const auto value = [&](const char* column, int field) {
                   const QString c = QLatin1String(column);
                   return laidOut.contains(c) ? laidOut.value(c) : Text(rs, field);
               };
               if (!laidOut.contains(QStringLiteral("FNAME")) && !laidOut.contains(QStringLiteral("MNAME"))
                   && !laidOut.contains(QStringLiteral("LNAME")))
                   return;
               sets << QStringLiteral("NAMELIST = ?");
               params.emplace_back(import_commit::BuildNameList(value("SSN", p + 1), value("FNAME", p + 2), value("MNAME", p + 3),
                                                                value("LNAME", p + 4), Text(rs, p + 5)));
           });
    // Each employee keeps the employer's EIN as the company now holds it, and the list text that
    // opens with the TIN opens with the TIN as it is now stored.
    db.Execute(QStringLiteral("UPDATE v2014Person SET COMP_ID = (SELECT c.COMP_ID FROM v2014COMPANY c WHERE c.CompanyID = "
                              "v2014Person.COMPANYID) WHERE COMPANYID IN (SELECT CompanyID FROM v2014COMPANY)"));
    return refused;
}

} // namespace prior_year
