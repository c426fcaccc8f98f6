#include "import/prior_year/RollOverValues.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "import/ImportCommit.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include <QHash>
#include <algorithm>
#include <functional>

namespace prior_year {

namespace {

struct Judged {
    const char* column;
    ValueKind kind;
    bool usAddressOnly;
    const char* what = nullptr;   // how the list names the value; the kind's name when none
    bool keepRefused = false;     // a refused value stays as stored (and is listed), never emptied
};

// What a judged value becomes: its layout, or, refused, empty or kept as stored.
struct Outcome {
    QString now;
    bool refused = false;
    QString reason;
};

Outcome Judge(const Judged& j, const QString& value)
{
    const ValueReading r = ReadValue(j.kind, value);
    if (r.taken && (r.none || !r.stored.isEmpty() || !j.keepRefused))
        return {r.stored, false, QString()};
    if (r.taken)   // a kept value the layout would empty: symbols alone, no name left
        return {value, true, QStringLiteral("\"%1\" holds no %2 once its symbols are dropped")
                                 .arg(QuoteToApostrophe(TrimWhiteSpace(value)), ValueKindName(j.kind))};
    return {j.keepRefused ? value : QString(), true, r.reason};
}

// Further columns a row's pass sets from the values as laid out (column → value).
using AlsoSet = std::function<void(db::Recordset&, const QHash<QString, QString>& laidOut, QStringList& sets,
                                   std::vector<db::Value>& params)>;

// One staged table's pass: each row's values read by their readers, laid out, emptied or kept.
void LayOut(db::Database& db, const QString& table, const QString& keyColumns, const std::vector<Judged>& judged,
            const QString& where, const std::function<RefusedPriorValue(db::Recordset&)>& whose,
            std::vector<RefusedPriorValue>& refused, const AlsoSet& alsoSet = nullptr)
{
    QStringList columns;
    for (const Judged& j : judged)
        columns << QLatin1String(j.column);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT rowid, COUNTRYCODE, %1, %2 FROM %3 WHERE %4 ORDER BY rowid")
                                   .arg(columns.join(QStringLiteral(", ")), keyColumns, table, where),
                               db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString country = TrimWhiteSpace(rs->Fields(1).toString()).toUpper();
        const bool unitedStates = country.isEmpty() || country == QLatin1String("US");
        QStringList sets;
        std::vector<db::Value> params;
        QHash<QString, QString> laidOut;
        for (size_t i = 0; i < judged.size(); ++i) {
            const Judged& j = judged[i];
            const db::Value stored = rs->Fields(int(i) + 2).value();
            const QString value = stored.isNull() ? QString() : stored.toString();
            if (j.usAddressOnly && !unitedStates)
                continue;
            const Outcome o = Judge(j, value);
            if (o.refused) {
                RefusedPriorValue v = whose(*rs);
                v.what = j.what ? QLatin1String(j.what) : ValueKindName(j.kind);
                v.value = value;
                v.reason = o.reason;
                v.kept = j.keepRefused;
                refused.push_back(v);
            }
            if (o.now != value) {
                sets << QLatin1String(j.column) + QStringLiteral(" = ?");
                params.emplace_back(o.now);
                laidOut.insert(QLatin1String(j.column), o.now);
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
    // Columns after rowid, COUNTRYCODE and the judged ones: the company's keys and names.
    const std::vector<Judged> company = {{"STATE", ValueKind::State, true},
                                         {"ZIP", ValueKind::Zip, true},
                                         {"TELEPHONE", ValueKind::Phone, false}};
    const int c = 2 + int(company.size());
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
    const std::vector<Judged> person = {{"STATE", ValueKind::State, true},
                                        {"ZIP", ValueKind::Zip, true},
                                        {"PHONE", ValueKind::Phone, false},
                                        {"FNAME", ValueKind::Name, false, "first name", true},
                                        {"MNAME", ValueKind::Name, false, "middle name", true},
                                        {"LNAME", ValueKind::Name, false, "last name", true}};
    const int p = 2 + int(person.size());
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
           // The list entry names the employee as the laid-out names read, as the screens and
           // the imports compose it.
           [p](db::Recordset& rs, const QHash<QString, QString>& laidOut, QStringList& sets, std::vector<db::Value>& params) {
               const auto name = [&](const char* column, int field) {
                   const QString c = QLatin1String(column);
                   return laidOut.contains(c) ? laidOut.value(c) : Text(rs, field);
               };
               if (!laidOut.contains(QStringLiteral("FNAME")) && !laidOut.contains(QStringLiteral("MNAME"))
                   && !laidOut.contains(QStringLiteral("LNAME")))
                   return;
               sets << QStringLiteral("NAMELIST = ?");
               params.emplace_back(import_commit::BuildNameList(Text(rs, p + 1), name("FNAME", p + 2), name("MNAME", p + 3),
                                                                name("LNAME", p + 4), Text(rs, p + 5)));
           });
    return refused;
}

void ListRefusedValues(db::Database& db, const std::vector<RefusedPriorValue>& refused)
{
    QList<long long> companies;
    for (const RefusedPriorValue& v : refused)
        if (!companies.contains(v.companyId))
            companies << v.companyId;
    for (long long company : companies)
        db.Execute(QStringLiteral("DELETE FROM TempPayeeErr WHERE CompanyID = ? AND FILETYPE = ?"), {company, kPriorYearList});
    for (const RefusedPriorValue& v : refused) {
        // The value in its own column of the list; the reason in the notes, with what was done.
        const QString state = v.what == ValueKindName(ValueKind::State) ? v.value : QString();
        const QString zip = v.what == ValueKindName(ValueKind::Zip) ? v.value : QString();
        const QString phone = v.what == ValueKindName(ValueKind::Phone) ? v.value : QString();
        db.Execute(QStringLiteral("INSERT INTO TempPayeeErr (CompanyID, SSN, FirstName, MidName, LastName, EmpName2, Address1, "
                                  "Address2, City, State, Zip, Phone, IDNUMBER, FILETYPE, NOTES, Notes2) "
                                  "VALUES (?, ?, ?, ?, ?, ?, '', '', '', ?, ?, ?, '', ?, ?, ?)"),
                   {v.companyId, v.tin.left(20), v.firstName.left(50), v.middleName.left(1), v.lastName.left(50),
                    v.name2.left(50), state.left(50), zip.left(50), phone.left(25), kPriorYearList, v.reason.left(75),
                    (v.kept ? QStringLiteral("The %1 was kept as it was") : QStringLiteral("The %1 was brought over empty"))
                        .arg(v.what)
                        .left(50)});
    }
}

QString RefusedValuesMessage(const std::vector<RefusedPriorValue>& refused)
{
    constexpr size_t kShown = 10;
    const auto kept = std::count_if(refused.begin(), refused.end(), [](const RefusedPriorValue& v) { return v.kept; });
    const QString done = kept == 0 ? QStringLiteral("They were brought over empty; please enter them again:")
                         : size_t(kept) == refused.size()
                             ? QStringLiteral("They were kept as last year held them; please mend them:")
                             : QStringLiteral("Names were kept as last year held them, the other values brought over empty; "
                                              "please mend them or enter them again:");
    QString text = QStringLiteral("Last year's data has been imported, but this year's rules refuse %1 of its values. %2\r\n")
                       .arg(refused.size())
                       .arg(done);
    for (size_t i = 0; i < refused.size() && i < kShown; ++i) {
        const RefusedPriorValue& v = refused[i];
        const QString who = v.ofCompany ? QStringLiteral("Company ") + QuoteToApostrophe(v.lastName)
                                        : QStringLiteral("Employee ")
                                              + QuoteToApostrophe((v.firstName + QLatin1Char(' ') + v.lastName).trimmed())
                                              + QStringLiteral(" (") + v.tin + QLatin1Char(')');
        text += QStringLiteral("\r\n") + who + QStringLiteral(", ") + v.what + QStringLiteral(": ") + v.reason;
    }
    if (refused.size() > kShown)
        text += QStringLiteral("\r\n... and %1 more.").arg(refused.size() - kShown);
    text += QStringLiteral("\r\n\r\nThe Imported Data Error List shows them all under \"%1\".").arg(kPriorYearList);
    return text;
}

QString RefusedValuesHeader(const std::vector<RefusedPriorValue>& refused)
{
    const bool emptied = std::any_of(refused.begin(), refused.end(), [](const RefusedPriorValue& v) { return !v.kept; });
    return emptied ? QStringLiteral("Previous year data has been imported; some of its values were brought over empty.")
                   : QStringLiteral("Previous year data has been imported; some of its names need mending.");
}

} // namespace prior_year
