#include "import/prior_year/RollOverResult.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "import/prior_year/RollOverCopy.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include <QList>
#include <algorithm>
#include <functional>

namespace prior_year {

namespace {

constexpr size_t kShown = 10;   // the message names this many of each list, then counts the rest

QString Text(db::Recordset& rs, int field)
{
    const db::Value v = rs.Fields(field).value();
    return v.isNull() ? QString() : v.toString();
}

// The reasons of the filters whose conditions hold for the row, from its field `first` on.
QStringList Reasons(db::Recordset& rs, int first, const QList<LeftOut>& filters)
{
    QStringList reasons;
    for (int i = 0; i < filters.size(); ++i)
        if (rs.Fields(first + i).toLongLong() != 0)
            reasons << filters[i].reason;
    return reasons;
}

QString Conditions(const QList<LeftOut>& filters)
{
    QStringList c;
    for (const LeftOut& f : filters)
        c << QStringLiteral("IFNULL(%1, 0)").arg(f.condition);
    return c.join(QStringLiteral(", "));
}

void FindCompanies(db::Database& db, std::vector<LeftBehind>& left)
{
    const QList<LeftOut>& filters = CompanyFilters();
    auto rs = db.OpenRecordset(QStringLiteral("SELECT COMP_ID, E_SSN, NAME, NAME2, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, TELEPHONE, %1 "
                                              "FROM W2014Company WHERE NOT (%2) ORDER BY CompanyID")
                                   .arg(Conditions(filters), Passes(filters)),
                               db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        LeftBehind l;
        l.kind = LeftBehind::Kind::Company;
        l.companyId = kNoCompanyThisYear;
        // Read as the filters read them: marks that are not printed alone are no TIN.
        const QString eSsn = EnteredText(Text(*rs, 1));
        l.tin = EnteredText(Text(*rs, 0)).isEmpty() ? eSsn : Text(*rs, 0);
        l.lastName = Text(*rs, 2);
        l.name2 = Text(*rs, 3);
        l.companyName = l.lastName;
        l.address1 = Text(*rs, 4);
        l.address2 = Text(*rs, 5);
        l.city = Text(*rs, 6);
        l.state = Text(*rs, 7);
        l.zip = Text(*rs, 8);
        l.phone = Text(*rs, 9);
        QStringList reasons = Reasons(*rs, 10, filters);
        // A company that files under an SSN has a TIN, but not the EIN the roll-over takes.
        if (!eSsn.isEmpty())
            reasons.replaceInStrings(QStringLiteral("no TIN"), QStringLiteral("no EIN"));
        l.reason = reasons.join(QStringLiteral("; "));
        left.push_back(l);
    }
}

void FindEmployees(db::Database& db, const RollOverScope& scope, std::vector<LeftBehind>& left)
{
    const QList<LeftOut>& filters = EmployeeFilters();
    const QString staged = QStringLiteral("(SELECT c.CompanyID FROM v2014COMPANY c WHERE c.Comp_Num = W2014Person.CompanyID LIMIT 1)");
    QString where = QStringLiteral("(NOT (%1) OR %2 IS NULL)").arg(Passes(filters), staged);
    std::vector<db::Value> params;
    if (scope.company != 0) {
        where += QStringLiteral(" AND W2014Person.CompanyID = ?");
        params.emplace_back(scope.company);
    }
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT SSN, FNAME, MNAME, LNAME, NAME2, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, PHONE, %1, "
                       "(SELECT w.NAME FROM W2014Company w WHERE w.CompanyID = W2014Person.CompanyID LIMIT 1), "
                       "(SELECT COUNT(*) FROM W2014Company w WHERE w.CompanyID = W2014Person.CompanyID), %2 "
                       "FROM W2014Person WHERE %3 ORDER BY CompanyID, PersID")
            .arg(staged, Conditions(filters), where),
        params, db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        LeftBehind l;
        l.kind = LeftBehind::Kind::Employee;
        l.tin = Text(*rs, 0);
        l.firstName = Text(*rs, 1);
        l.middleName = Text(*rs, 2);
        l.lastName = Text(*rs, 3);
        l.name2 = Text(*rs, 4);
        l.address1 = Text(*rs, 5);
        l.address2 = Text(*rs, 6);
        l.city = Text(*rs, 7);
        l.state = Text(*rs, 8);
        l.zip = Text(*rs, 9);
        l.phone = Text(*rs, 10);
        const db::Value company = rs->Fields(11).value();
        l.companyId = company.isNull() ? kNoCompanyThisYear : company.toLongLong();
        l.companyName = Text(*rs, 12);
        QStringList reasons;
        if (company.isNull())
            reasons << (rs->Fields(13).toLongLong() == 0 ? QStringLiteral("its company is not in last year's data")
                                                         : QStringLiteral("its company was not brought over"));
        reasons << Reasons(*rs, 14, filters);
        l.reason = reasons.join(QStringLiteral("; "));
        left.push_back(l);
    }
}

void FindPayees(db::Database& db, std::vector<LeftBehind>& left)
{
    const QList<LeftOut>& filters = PayeeFilters();
    auto rs = db.OpenRecordset(QStringLiteral("SELECT SSN, FirstName, Initial, LastName, NameLine2, Address1, Address2, City, State, Zip, %1 "
                                              "FROM W2014Recipient WHERE NOT (%2) ORDER BY TempID, SSN")
                                   .arg(Conditions(filters), Passes(filters)),
                               db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        LeftBehind l;
        l.kind = LeftBehind::Kind::Payee;
        l.companyId = kNoCompanyThisYear;
        l.tin = Text(*rs, 0);
        l.firstName = Text(*rs, 1);
        l.middleName = Text(*rs, 2);
        l.lastName = Text(*rs, 3);
        l.name2 = Text(*rs, 4);
        l.address1 = Text(*rs, 5);
        l.address2 = Text(*rs, 6);
        l.city = Text(*rs, 7);
        l.state = Text(*rs, 8);
        l.zip = Text(*rs, 9);
        l.reason = Reasons(*rs, 10, filters).join(QStringLiteral("; "));
        left.push_back(l);
    }
}

QString KindWord(LeftBehind::Kind kind, bool many)
{
    switch (kind) {
    case LeftBehind::Kind::Company: return many ? QStringLiteral("companies") : QStringLiteral("company");
    case LeftBehind::Kind::Employee: return many ? QStringLiteral("employees") : QStringLiteral("employee");
    case LeftBehind::Kind::Payee: return many ? QStringLiteral("payees of the master list") : QStringLiteral("payee of the master list");
    }
    return QString();
}

// "a", "a and b", "a, b and c".
QString Listed(const QStringList& parts)
{
    if (parts.size() < 2)
        return parts.join(QString());
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.last();
}

// "1 company and 3 employees were" (or "was" for one record).
QString LeftCounts(const std::vector<LeftBehind>& left)
{
    QStringList parts;
    for (LeftBehind::Kind kind : {LeftBehind::Kind::Company, LeftBehind::Kind::Employee, LeftBehind::Kind::Payee}) {
        const auto n = std::count_if(left.begin(), left.end(), [kind](const LeftBehind& l) { return l.kind == kind; });
        if (n > 0)
            parts << QString::number(n) + QLatin1Char(' ') + KindWord(kind, n > 1);
    }
    return Listed(parts) + (left.size() == 1 ? QStringLiteral(" was") : QStringLiteral(" were"));
}

// The plural of a value's name as the lists name it: the three names are names.
QString Plural(const QString& what)
{
    if (what == QLatin1String("name") || what.endsWith(QLatin1String(" name")))
        return QStringLiteral("names");
    if (what.endsWith(QLatin1Char('y')))
        return what.left(what.size() - 1) + QStringLiteral("ies");
    if (what.endsWith(QLatin1Char('x')))
        return what + QStringLiteral("es");
    return what + QLatin1Char('s');
}

// The kinds of the values, in the order they first come; "values" when there are more than three.
QString Kinds(const std::vector<RefusedPriorValue>& refused, bool kept)
{
    QStringList kinds;
    for (const RefusedPriorValue& v : refused)
        if (v.kept == kept && !kinds.contains(Plural(v.what)))
            kinds << Plural(v.what);
    return kinds.size() > 3 ? QStringLiteral("values") : Listed(kinds);
}

// " Ann Lee", or nothing for a record without names (an EIN holder). Each name as the entry step
// reads it: marks of the writing direction alone, which would turn the line around them, are none.
QString PersonName(const QString& first, const QString& last)
{
    const QString name = QuoteToApostrophe((EnteredText(first) + QLatin1Char(' ') + EnteredText(last)).trimmed());
    return name.isEmpty() ? QString() : QLatin1Char(' ') + name;
}

QString Who(const LeftBehind& l)
{
    switch (l.kind) {
    case LeftBehind::Kind::Company: return QStringLiteral("Company ") + QuoteToApostrophe(l.lastName);
    case LeftBehind::Kind::Employee:
        return QStringLiteral("Employee") + PersonName(l.firstName, l.lastName) + QStringLiteral(" (") + l.tin + QLatin1Char(')') +
               (l.companyName.isEmpty() ? QString() : QStringLiteral(" of ") + QuoteToApostrophe(l.companyName));
    case LeftBehind::Kind::Payee:
        return QStringLiteral("Payee") + PersonName(l.firstName, l.lastName) + QStringLiteral(" (") + l.tin + QLatin1Char(')');
    }
    return QString();
}

QString Who(const RefusedPriorValue& v)
{
    return v.ofCompany ? QStringLiteral("Company ") + QuoteToApostrophe(v.lastName)
                       : QStringLiteral("Employee") + PersonName(v.firstName, v.lastName) + QStringLiteral(" (") + v.tin + QLatin1Char(')');
}

template <class T>
QString Lines(const std::vector<T>& items, const std::function<QString(const T&)>& line)
{
    QString text;
    for (size_t i = 0; i < items.size() && i < kShown; ++i)
        text += QStringLiteral("\r\n") + line(items[i]);
    if (items.size() > kShown)
        text += QStringLiteral("\r\n... and %1 more.").arg(items.size() - kShown);
    return text;
}

} // namespace

std::vector<LeftBehind> FindLeftBehind(db::Database& db, const RollOverScope& scope)
{
    std::vector<LeftBehind> left;
    if (scope.company == 0)
        FindCompanies(db, left);
    FindEmployees(db, scope, left);
    if (scope.payees)
        FindPayees(db, left);
    return left;
}

void ListFindings(db::Database& db, const std::vector<LeftBehind>& left, const std::vector<RefusedPriorValue>& refused)
{
    QList<long long> companies;
    for (const RefusedPriorValue& v : refused)
        if (!companies.contains(v.companyId))
            companies << v.companyId;
    for (const LeftBehind& l : left)
        if (!companies.contains(l.companyId))
            companies << l.companyId;
    for (long long company : companies)
        db.Execute(QStringLiteral("DELETE FROM TempPayeeErr WHERE CompanyID = ? AND FILETYPE = ?"), {company, kPriorYearList});
    const QString insert = QStringLiteral("INSERT INTO TempPayeeErr (CompanyID, SSN, FirstName, MidName, LastName, EmpName2, Address1, "
                                          "Address2, City, State, Zip, Phone, IDNUMBER, FILETYPE, NOTES, Notes2) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)");
    for (const RefusedPriorValue& v : refused) {
        // The value in its own column of the list; the reason in the notes, with what was done.
        const QString state = v.what == ValueKindName(ValueKind::State) ? v.value : QString();
        const QString zip = v.what == ValueKindName(ValueKind::Zip) ? v.value : QString();
        const bool phoneLike = v.what == ValueKindName(ValueKind::Phone) || v.what == QLatin1String("fax number");
        const QString phone = phoneLike ? v.value : QString();
        db.Execute(insert, {v.companyId, v.tin.left(20), v.firstName.left(50), v.middleName.left(1), v.lastName.left(50), v.name2.left(50),
                            QString(), QString(), QString(), state.left(50), zip.left(50), phone.left(25), kPriorYearList,
                            v.reason.left(75),
                            (v.kept ? QStringLiteral("The %1 was kept as it was") : QStringLiteral("The %1 was brought over empty"))
                                .arg(v.what)
                                .left(50)});
    }
    for (const LeftBehind& l : left) {
        // An employee listed without a company this year names the company it had.
        const QString of = l.kind == LeftBehind::Kind::Employee && l.companyId == kNoCompanyThisYear && !l.companyName.isEmpty()
                               ? QStringLiteral(" (") + l.companyName + QLatin1Char(')')
                               : QString();
        db.Execute(insert, {l.companyId, l.tin.left(20), l.firstName.left(50), l.middleName.left(1), l.lastName.left(50), l.name2.left(50),
                            l.address1.left(64), l.address2.left(50), l.city.left(50), l.state.left(50), l.zip.left(50),
                            l.phone.left(25), kPriorYearList, (QStringLiteral("Not brought over: ") + l.reason + of).left(75),
                            QStringLiteral("The %1 was not brought over").arg(KindWord(l.kind, false)).left(50)});
    }
}

QString ResultMessage(const std::vector<LeftBehind>& left, const std::vector<RefusedPriorValue>& refused)
{
    if (left.empty() && refused.empty())
        return QString();
    QString text;
    if (!left.empty())
        text = QStringLiteral("Last year's data has been imported, but %1 not brought over:\r\n").arg(LeftCounts(left)) +
               Lines<LeftBehind>(left, [](const LeftBehind& l) { return Who(l) + QStringLiteral(": ") + l.reason; });
    if (!refused.empty()) {
        const auto kept = std::count_if(refused.begin(), refused.end(), [](const RefusedPriorValue& v) { return v.kept; });
        const QString done = kept == 0 ? QStringLiteral("They were brought over empty; please enter them again:")
                             : size_t(kept) == refused.size()
                                 ? QStringLiteral("They were kept as last year held them; please mend them:")
                                 : QStringLiteral("Names and countries were kept as last year held them, the other values brought "
                                                  "over empty; please mend them or enter them again:");
        text += left.empty() ? QStringLiteral("Last year's data has been imported, but this year's rules refuse %1 of its values. %2\r\n")
                                   .arg(refused.size())
                                   .arg(done)
                             : QStringLiteral("\r\n\r\nThis year's rules refuse %1 of last year's values. %2\r\n").arg(refused.size()).arg(done);
        text += Lines<RefusedPriorValue>(refused, [](const RefusedPriorValue& v) {
            return Who(v) + QStringLiteral(", ") + v.what + QStringLiteral(": ") + v.reason;
        });
    }
    text += QStringLiteral("\r\n\r\nThe Imported Data Error List shows them all under \"%1\".").arg(kPriorYearList);
    return text;
}

QString ResultHeader(const std::vector<LeftBehind>& left, const std::vector<RefusedPriorValue>& refused)
{
    if (left.empty() && refused.empty())
        return kAllImported;
    QStringList clauses;
    if (!left.empty())
        clauses << LeftCounts(left) + QStringLiteral(" not brought over");
    const QString emptied = Kinds(refused, false);
    if (!emptied.isEmpty())
        clauses << QStringLiteral("some of its %1 were brought over empty").arg(emptied);
    const QString kept = Kinds(refused, true);
    if (!kept.isEmpty())
        clauses << QStringLiteral("some of its %1 need mending").arg(kept);
    return QStringLiteral("Previous year data has been imported; ") + clauses.join(QStringLiteral("; ")) + QLatin1Char('.');
}

QString TotalText(long long broughtOver, long long leftBehind)
{
    if (leftBehind == 0)
        return QString::number(broughtOver);
    return QStringLiteral("%1 (%2 not brought over)").arg(broughtOver).arg(leftBehind);
}

} // namespace prior_year
