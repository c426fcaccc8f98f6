// The record of the forms an e-file run sends.
#include "efile/EfileSending.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include <QDateTime>
#include <algorithm>
#include <functional>

namespace {

// Keeps a row in EfileSending for a form from the moment it is sent until its outcome is settled
// or the form itself is deleted, so that a run whose end is not known can be asked about before
// the form goes again. RecordSending writes the row with who the form was about, SetOutcomeUnknown
// marks it, and ForgetSending removes it; these three go through EachForm, which brings the table
// up to date and then works in one transaction. UnknownOutcomeSql and FormsOfUnknownOutcome find
// forms by the mere presence of a row, and SentFormNames words them for the user. Triggers on the
// form tables drop rows along with their forms.
const QString kTable = QStringLiteral("EfileSending");

// The result is one of two fixed names whatever comes in, so it can be put into SQL text, where a
// parameter cannot stand for a table. Any link other than 1095B gives the 1095C table.
QString FormTable(const QString& formLink) { return formLink == QLatin1String("1095B") ? QStringLiteral("1095B") : QStringLiteral("1095C"); }

// The match is exact, letter case included. UnknownOutcomeSql puts the link between quotes in its
// SQL and relies on this test having passed first.
bool IsFormLink(const QString& link) { return link == QLatin1String("1095B") || link == QLatin1String("1095C"); }

// What stopped a change, in words for the user.
QString Reason(const db::Error& e)
{
    if (e.number() == db::errDiskFull)
        return QStringLiteral("the disk is full");
    if (e.number() == db::errReadOnly)
        return QStringLiteral("the database can only be read");
    // Only the two cases above have plain words of their own; any other error is told in its own
    // text.
    return e.text();
}

void Log(const QString& what, const QString& why) { WriteErrorLog(false, what + QStringLiteral(": ") + why); }

// Who a form was about when it was sent.
std::vector<db::FieldDef> IdentityColumns()
{
    // The one list behind a new table's layout, the test in HasIdentity and the upgrade of an
    // older table. A column added here is added to existing tables too, but the INSERT in
    // RecordSending and the SELECT in SentFormNames name the columns themselves and must be
    // changed with it.
    db::TableLayout t;
    t.text(QStringLiteral("RecipientTIN"), 11)
        .text(QStringLiteral("RecipientFirst"), 50)
        .text(QStringLiteral("RecipientLast"), 50)
        .text(QStringLiteral("FilerTIN"), 11)
        .text(QStringLiteral("FilerName"), 50);
    return t.fields;
}

bool HasColumn(db::Database& d, const QString& column)
{
    // Letter case is ignored because SQLite ignores it in column names: adding a column that
    // differs only in case would fail as a duplicate.
    for (const db::FieldDef& f : d.GetTableDef(kTable).fields)
        if (f.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// One missing column is enough for false, so a table that has only some of them is still upgraded.
bool HasIdentity(db::Database& d)
{
    for (const db::FieldDef& f : IdentityColumns())
        if (!HasColumn(d, f.name))
            return false;
    return true;
}

// The form row a sending row (alias s) names, as a subquery.
QString FormRowOf(const QString& formTable, const QString& s)
{
    // The text given for s is whatever name the outer statement knows the sending row by: the
    // alias "s" in a SELECT, the table's own name in the DELETE, which has no alias. It must not
    // be "f", which the subquery uses for itself.
    return QStringLiteral("SELECT 1 FROM [%1] AS f WHERE f.COMPFEDID = %2.COMPANYID AND f.PERSID = %2.PERSID AND f.ID_CLIENT = %2.ID_CLIENT")
        .arg(formTable, s);
}

// The filer's TIN as the e-file names the company: its EIN, or its SSN where it has none.
QString FilerTinOf(const QString& c)
{
    // trim only decides whether COMP_ID counts as blank; the value is returned as stored. A
    // COMP_ID of two blanks gives E_SSN, and where both are Null the result is the empty text,
    // never Null.
    return QStringLiteral("CASE WHEN trim(coalesce(%1.COMP_ID, '')) <> '' THEN %1.COMP_ID ELSE coalesce(%1.E_SSN, '') END").arg(c);
}

// One statement over each form, in one unit of work.
bool EachForm(const QString& formLink, const std::vector<FormKey>& forms, const QString& step,
              const std::function<void(db::Database&, const FormKey&)>& change, QString* why)
{
    db::Database* d = gDatabase().GetDBHandle();
    QString reason;
    if (!d || !IsFormLink(formLink)) {
        reason = QStringLiteral("no database is open");
    } else {
        try {
            // Called before the transaction below begins, since an upgrade opens a transaction of
            // its own.
            EnsureEfileSendingTable(*d);
            db::Transaction work(d);
            for (const FormKey& k : forms)
                change(*d, k);
            // Reached only when the change went through for every form; an exception for one of
            // them leaves the block before the commit. A commit that fails answers false and
            // leaves its reason in work.
            if (work.Commit())
                return true;
            reason = work.Error();
        } catch (const db::Error& e) {
            reason = Reason(e);
            // The log gets the error's full text here and the words meant for the user below, so
            // the detail behind a short reason such as "the disk is full" is kept.
            Log(step, e.what());
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
        }
    }
    // Every failure ends here. Callers that pass no place for the reason (SetOutcomeUnknown,
    // ForgetSending) leave the log as the only account of it.
    Log(step, reason);
    if (why)
        *why = reason;
    return false;
}

// The trigger that removes a form's row when the form row is deleted, in the deleting statement's
// unit of work. A second row of the same numbers (the form tables have no unique key) keeps it.
QString TriggerOf(const QString& form)
{
    // AFTER matters: the deleted row is already gone when NOT EXISTS looks, so only a twin can
    // keep the record. With two form rows of the same three numbers, deleting the first keeps the
    // sending row and deleting the second removes it. EnsureEfileSendingTable looks the trigger up
    // by this name, so the two must stay alike.
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS [EfileSending_%1_Gone] AFTER DELETE ON [%1] BEGIN "
                          "DELETE FROM EfileSending WHERE FormLink = '%1' AND COMPANYID = OLD.COMPFEDID AND PERSID = OLD.PERSID "
                          "AND ID_CLIENT = OLD.ID_CLIENT AND NOT EXISTS (SELECT 1 FROM [%1] AS f WHERE f.COMPFEDID = OLD.COMPFEDID "
                          "AND f.PERSID = OLD.PERSID AND f.ID_CLIENT = OLD.ID_CLIENT); END")
        .arg(form);
}

} // namespace

db::TableLayout EfileSendingLayout()
{
    db::TableLayout t;
    t.name = kTable;
    t.text(QStringLiteral("FormLink"), 5, true, false)
        .longInt(QStringLiteral("COMPANYID"), QString(), true)
        .longInt(QStringLiteral("PERSID"), QString(), true)
        .text(QStringLiteral("ID_CLIENT"), 10, true)
        .text(QStringLiteral("State"), 1, true, false, QStringLiteral("'S'"))
        .date(QStringLiteral("SentAt"));
    // Taken from the shared list, so that a table made from this layout passes HasIdentity at once
    // and is not taken for an older one.
    for (const db::FieldDef& f : IdentityColumns())
        t.field(f);
    t.index(QStringLiteral("FormKey"), {QStringLiteral("FormLink"), QStringLiteral("COMPANYID"), QStringLiteral("PERSID"),
                                        QStringLiteral("ID_CLIENT")},
            false, true);
    return t;
}

// The same statements EnsureEfileSendingTable runs. Each says IF NOT EXISTS, so running them where
// the triggers already stand changes nothing.
QStringList EfileSendingTriggers()
{
    return {TriggerOf(QStringLiteral("1095C")), TriggerOf(QStringLiteral("1095B"))};
}

// Can be called before every use: a table that is complete and has its triggers is only looked at.
// Failures are thrown, and the callers here either turn them into a reason or log them.
void EnsureEfileSendingTable(db::Database& d)
{
    if (!d.TableExists(kTable)) {
        d.CreateTable(EfileSendingLayout());
    } else if (!HasIdentity(d)) {
        // A table of an earlier build: its rows keep asking (they do not say who they were about),
        // except those whose form is gone, which that build left behind when it deleted the form.
        db::Transaction work(d);
        // Each column is tested by itself, so one that is already there is not added twice.
        for (const db::FieldDef& f : IdentityColumns())
            if (!HasColumn(d, f.name))
                d.AddColumn(kTable, f);
        for (const char* form : {"1095C", "1095B"}) {
            const QString f = QString::fromLatin1(form);
            // Without the form table the subquery below could not be prepared, and the error would
            // undo the whole upgrade; the rows of that form stay as they are.
            if (!d.TableExists(f))
                continue;
            // Counted with the same condition the DELETE uses, so that the log tells how many rows
            // went and nothing is written or logged when there are none.
            const long long gone =
                d.Scalar(QStringLiteral("SELECT COUNT(*) FROM EfileSending AS s WHERE s.FormLink = ? AND NOT EXISTS (%1)")
                             .arg(FormRowOf(f, QStringLiteral("s"))),
                         {f})
                    .toLongLong();
            if (gone == 0)
                continue;
            d.Execute(QStringLiteral("DELETE FROM EfileSending WHERE FormLink = ? AND NOT EXISTS (%1)")
                          .arg(FormRowOf(f, QStringLiteral("EfileSending"))),
                      {f});
            Log(QStringLiteral("EnsureEfileSendingTable"),
                QStringLiteral("%1 record(s) of %2 forms deleted before this version dropped").arg(gone).arg(f));
        }
        // A failed commit only answers false; it is thrown so that callers meet it like any other
        // failure of the upgrade.
        if (!work.Commit())
            throw db::Error(db::errInvalidOperation, work.Error());
    }
    // Made only where missing: a file that can only be read is read as it is.
    for (const QString& form : {QStringLiteral("1095C"), QStringLiteral("1095B")})
        if (d.TableExists(form)
            && d.Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                        {QStringLiteral("EfileSending_%1_Gone").arg(form)})
                       .toLongLong()
                   == 0)
            d.Execute(TriggerOf(form));
}

// A failure is logged and not passed on, so the caller carries on. EachForm and
// FormsOfUnknownOutcome call EnsureEfileSendingTable again themselves, which gives the upgrade
// another chance.
void UpgradeEfileSendingTable()
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        return;
    try {
        EnsureEfileSendingTable(*d);
    } catch (const std::exception& e) {
        Log(QStringLiteral("UpgradeEfileSendingTable"), QString::fromUtf8(e.what()));
    }
}

// Opens no transaction and does not make the table: it runs inside the caller's unit of work, on a
// table that must exist. A form without a row is no error, as the DELETE then matches nothing.
void ForgetSendingOf(db::Database& d, const QString& formLink, const FormKey& form)
{
    d.Execute(QStringLiteral("DELETE FROM EfileSending WHERE FormLink = ? AND COMPANYID = ? AND PERSID = ? AND ID_CLIENT = ?"),
              {formLink, db::Value(form.companyId), db::Value(form.persId), form.idClient});
}

bool RecordSending(const QString& formLink, const std::vector<FormKey>& forms, QString* why)
{
    // Taken once before the loop, so all forms of a call carry the same local time, on the 24-hour
    // clock. It therefore cannot tell their order; FormsOfUnknownOutcome sorts by rowid instead.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return EachForm(formLink, forms, QStringLiteral("RecordSending"),
                    [&](db::Database& d, const FormKey& k) {
                        // A row left from an earlier sending goes first, so the form ends with one
                        // row, in state 'S' and with the identity as it is now.
                        ForgetSendingOf(d, formLink, k);
                        // Who the form is about as it goes; Null where its row or company is missing
                        // (such a row is asked about whoever later holds the numbers).
                        const QString form = QStringLiteral("(SELECT coalesce(%2, '') FROM [%1] WHERE COMPFEDID = ?1 AND PERSID = ?2 "
                                                            "AND ID_CLIENT = ?3 LIMIT 1)")
                                                 .arg(FormTable(formLink));
                        // The subquery yields Null only when the company has no row; a company
                        // with blank fields gives the empty text. SentFormNames depends on that
                        // difference to know whether there is anything to compare.
                        const QString company = QStringLiteral("(SELECT %1 FROM COMPANY AS c WHERE c.COMPANYID = ?1 LIMIT 1)");
                        // The numbered parameters let the subqueries and VALUES share values: ?1
                        // to ?3 are the form's key, ?4 the link and ?5 the time, in the order of
                        // the list at the end. In form, %1 was filled with the table above, so the
                        // next arg fills %2 with the column.
                        d.Execute(QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State, SentAt, "
                                                 "RecipientTIN, RecipientFirst, RecipientLast, FilerTIN, FilerName) "
                                                 "VALUES (?4, ?1, ?2, ?3, 'S', ?5, %1, %2, %3, %4, %5)")
                                      .arg(form.arg(QStringLiteral("R_SSN")), form.arg(QStringLiteral("R_FNAME")),
                                           form.arg(QStringLiteral("R_LNAME")), company.arg(FilerTinOf(QStringLiteral("c"))),
                                           company.arg(QStringLiteral("coalesce(c.NAME, '')"))),
                                  {db::Value(k.companyId), db::Value(k.persId), k.idClient, formLink, now});
                    },
                    why);
}

// Only existing rows change: a form without one gets none, and the call still succeeds. The
// identity stored at sending is left alone.
bool SetOutcomeUnknown(const QString& formLink, const std::vector<FormKey>& forms)
{
    return EachForm(formLink, forms, QStringLiteral("SetOutcomeUnknown"),
                    [&](db::Database& d, const FormKey& k) {
                        d.Execute(QStringLiteral("UPDATE EfileSending SET State = 'U' "
                                                 "WHERE FormLink = ? AND COMPANYID = ? AND PERSID = ? AND ID_CLIENT = ?"),
                                  {formLink, db::Value(k.companyId), db::Value(k.persId), k.idClient});
                    },
                    nullptr);
}

bool ForgetSending(const QString& formLink, const std::vector<FormKey>& forms)
{
    return EachForm(formLink, forms, QStringLiteral("ForgetSending"),
                    [&](db::Database& d, const FormKey& k) { ForgetSendingOf(d, formLink, k); }, nullptr);
}

// Gives a condition for the WHERE of a query over the form table. State is not tested, so a row
// still at 'S', from a run that never reported back, counts as much as one at 'U'. The alias goes
// in as given and must not be "s"; an unknown link gives an empty text, which cannot follow an
// AND.
QString UnknownOutcomeSql(db::Database& d, const QString& formLink, const QString& formAlias)
{
    if (!IsFormLink(formLink))
        return QString();
    (void)d;
    // A row on a present form speaks of that form, whatever was corrected on it since: the rows
    // go with their forms, so no row outlives its form to name another one.
    return QStringLiteral("EXISTS (SELECT 1 FROM EfileSending AS s WHERE s.FormLink = '%1' AND s.COMPANYID = %2.COMPFEDID "
                          "AND s.PERSID = %2.PERSID AND s.ID_CLIENT = %2.ID_CLIENT)")
        .arg(formLink, formAlias);
}

// The two lists treat emptiness differently: no companies finds nothing, while no recipients means
// everyone in the companies given. The forms come company by company in the order asked, and
// within a company in the order they were recorded.
std::vector<FormKey> FormsOfUnknownOutcome(const QString& formLink, const std::vector<long long>& companies,
                                           const std::vector<RecipientKey>& recipients)
{
    std::vector<FormKey> found;
    db::Database* d = gDatabase().GetDBHandle();
    if (!d || !IsFormLink(formLink) || companies.empty() || !d->TableExists(kTable))
        return found;
    try {
        EnsureEfileSendingTable(*d);
    } catch (const std::exception& e) {
        // The search goes on after a failed upgrade, for instance in a database that can only be
        // read: the query below uses only the key columns and rowid, which an older table has too.
        Log(QStringLiteral("FormsOfUnknownOutcome"), QString::fromUtf8(e.what()));
    }
    const QString table = FormTable(formLink);
    // The forms the copy would take again: finished, uncorrected, not e-filed.
    const QString sql = QStringLiteral("SELECT a.COMPFEDID, a.PERSID, a.ID_CLIENT, (SELECT s.rowid FROM EfileSending AS s WHERE "
                                       "s.FormLink = ? AND s.COMPANYID = a.COMPFEDID AND s.PERSID = a.PERSID AND s.ID_CLIENT = a.ID_CLIENT) "
                                       "AS recorded FROM [%1] AS a WHERE a.COMPFEDID = ? AND a.CORRECTED = '' AND a.EFILE = 'N' "
                                       "AND a.FINISHED <> 0 AND %2 ORDER BY recorded")
                            .arg(table, UnknownOutcomeSql(*d, formLink, QStringLiteral("a")));
    for (long long company : companies) {
        auto rs = d->OpenRecordset(sql, {formLink, db::Value(company)}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const FormKey k{rs->Fields(0).value().toLongLong(), rs->Fields(1).value().toLongLong(),
                            rs->Fields(2).value().toString()};
            bool chosen = recipients.empty();
            for (const RecipientKey& r : recipients)
                chosen = chosen || (r.persId == k.persId && r.idClient == k.idClient);
            // The form tables may hold two rows with the same numbers, and both match the one
            // sending row; the form is listed once.
            if (chosen && std::find(found.begin(), found.end(), k) == found.end())
                found.push_back(k);
        }
    }
    return found;
}

// Gives one line for each form, at most the number asked for, then a line that counts the rest. It
// reads an older table as it stands and does not upgrade it.
QStringList SentFormNames(const QString& formLink, const std::vector<FormKey>& forms, int most)
{
    QStringList lines;
    db::Database* d = gDatabase().GetDBHandle();
    const bool identity = d && d->TableExists(kTable) && HasIdentity(*d);
    // The employee as the screens' lists name him, else as the form does; and, where the record
    // keeps them, the people the form was sent about beside those it is about now.
    const QString sent = identity ? QStringLiteral("s.RecipientTIN, s.RecipientFirst, s.RecipientLast, s.FilerTIN, s.FilerName")
                                  : QStringLiteral("NULL, NULL, NULL, NULL, NULL");
    // The columns are read by position: 0 and 1 the name shown, 2 the company, 3 to 5 the form's
    // TIN and names now, 6 the filer's TIN now, 7 to 11 what was stored at sending. The five NULLs
    // used for an older table keep these positions the same.
    const QString sql =
        QStringLiteral("SELECT COALESCE(p.FNAME, f.R_FNAME), COALESCE(p.LNAME, f.R_LNAME), c.NAME, "
                       "coalesce(f.R_SSN, ''), coalesce(f.R_FNAME, ''), coalesce(f.R_LNAME, ''), %3, %2 "
                       "FROM [%1] AS f LEFT JOIN PERSON AS p ON p.PERSID = f.PERSID AND p.COMPANYID = f.COMPFEDID "
                       "LEFT JOIN COMPANY AS c ON c.COMPANYID = f.COMPFEDID %4"
                       "WHERE f.COMPFEDID = ? AND f.PERSID = ? AND f.ID_CLIENT = ? LIMIT 1")
            .arg(FormTable(formLink), sent, FilerTinOf(QStringLiteral("c")),
                 identity ? QStringLiteral("LEFT JOIN EfileSending AS s ON s.FormLink = ? AND s.COMPANYID = f.COMPFEDID "
                                           "AND s.PERSID = f.PERSID AND s.ID_CLIENT = f.ID_CLIENT ")
                          : QString());
    // Used on the stored and the present values alike, so a trailing blank or an apostrophe kept
    // as a double quote does not show up as a change.
    const auto text = [](const db::Value& v) { return v.isNull() ? QString() : QuoteToApostrophe(v.toString().trimmed()); };
    const auto person = [](const QString& first, const QString& last) { return (first + QLatin1Char(' ') + last).trimmed(); };
    for (const FormKey& k : forms) {
        // With five forms and a limit of three, the fourth pass finds three lines and adds "and 2
        // more"; with exactly three forms the loop ends before this is met. A limit of 0 gives the
        // count alone.
        if (lines.size() == most) {
            lines << QStringLiteral("and %1 more").arg(forms.size() - size_t(most));
            break;
        }
        QString employee, company, changed;
        if (d) {
            std::vector<db::Value> params;
            // The join to EfileSending holds the first question mark of the statement, so its
            // value must come first, and only when that join is there.
            if (identity)
                params.emplace_back(formLink);
            params.insert(params.end(), {db::Value(k.companyId), db::Value(k.persId), k.idClient});
            auto rs = d->OpenRecordset(sql, params, db::dbOpenSnapshot);
            if (!rs->Eof()) {
                const auto at = [&](int i) { return text(rs->Fields(i).value()); };
                employee = person(at(0), at(1));
                company = at(2);
                // Then and now, where the record says who the form was about and that differs.
                QStringList parts;
                // Null means there is no record, an older record, or a form row that was missing
                // at sending; nothing is then known to compare with.
                if (!rs->Fields(7).value().isNull()) {
                    const QString thenTin = at(7), thenName = person(at(8), at(9));
                    // The names come from the form, not from PERSON as in the name shown, because
                    // the stored ones were taken from the form; otherwise a name that differs
                    // between the two would read as a change.
                    const QString nowTin = at(3), nowName = person(at(4), at(5));
                    if (thenTin != nowTin || thenName != nowName)
                        parts << QStringLiteral("sent for SSN %1, %2; now SSN %3, %4").arg(thenTin, thenName, nowTin, nowName);
                }
                // Tested apart from the recipient, since either the form's row or the company's
                // may have been missing at sending without the other.
                if (!rs->Fields(10).value().isNull()) {
                    const QString thenTin = at(10), thenName = at(11);
                    const QString nowTin = at(6), nowName = company;
                    if (thenTin != nowTin || thenName != nowName)
                        parts << QStringLiteral("sent by EIN %1, %2; now EIN %3, %4").arg(thenTin, thenName, nowTin, nowName);
                }
                if (!parts.isEmpty())
                    changed = QStringLiteral(": ") + parts.join(QStringLiteral("; "));
            }
        }
        // Covers a closed database, a form row that is gone and blank names: the line then reads,
        // for example, "employee 12 (company 7)".
        if (employee.isEmpty())
            employee = QStringLiteral("employee %1").arg(k.persId);
        if (company.isEmpty())
            company = QStringLiteral("company %1").arg(k.companyId);
        lines << employee + QStringLiteral(" (") + company + QLatin1Char(')') + changed;
    }
    return lines;
}
