#include "import/RecipientChecks.h"
#include "data/DBObj.h"
#include "import/ImportRules.h"
#include "import/StagingPasses.h"
#include "platform/ui/Events.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

using namespace import_staging;

namespace import_checks {

namespace {

QString ReadFailed(const QString& error)
{
    return QStringLiteral("The recipients of the staged records could not be read: ") + error;
}

// The company's staged records with their recipient's SSN, first and last name and second name
// line (the empty text where the staging table has none), then the columns asked for, in the
// order of the file.
bool ReadRecipients(const ErrorList& list, const QStringList& more, std::vector<StagedRow>& rows, QString* error)
{
    const ErrorList::Source& c = list.Columns();
    return ReadStagedRows(list.StagingTable(), QStringList{c.ssn, c.firstName, c.lastName, c.empName2} + more,
                          c.company + QStringLiteral(" = ") + QString::number(list.CompanyId()), QStringLiteral("rowid"), rows, error);
}

QString KeyOf(const StagedRow& row) { return import_rules::RecipientKey(row[0], row[1], row[2], row[3]); }

// The SSN a finding is recorded under: a record that names none ("APPLIED FOR" as an employee list
// stages it) is listed by itself, never with every other record without one.
QString FindingSsn(const StagedRow& row) { return import_rules::IsAppliedFor(row[0]) ? QString() : row[0]; }

// Records the finding against every record of the given ones: once per SSN (the listing takes all
// the company's records of that SSN), or record by record where there is no SSN.
ImportStepResult RecordAll(ErrorList& list, const std::vector<const StagedRow*>& rows, const QString& code, const QString& label)
{
    QSet<QString> recorded;
    for (const StagedRow* row : rows) {
        const QString ssn = FindingSsn(*row);
        if (!ssn.isEmpty() && recorded.contains(ssn))
            continue;
        recorded.insert(ssn);
        const ImportStepResult r = list.Record(row->rowid, ssn, code, label);
        if (!r.ok)
            return r;
    }
    return ImportStepResult::Done();
}

// Whether the records hold the same values in the columns after the recipient's four.
bool AllAlike(const std::vector<const StagedRow*>& records)
{
    const QStringList first = records.front()->values.mid(4);
    return std::all_of(records.begin() + 1, records.end(), [&first](const StagedRow* r) { return r->values.mid(4) == first; });
}

QString RecipientWord(const ErrorList& list)
{
    return list.FormType() == QLatin1String("1095-B") ? QStringLiteral("policy holder") : QStringLiteral("employee");
}

} // namespace

ImportStepResult CheckSsnGiven1095C(ErrorList& list)
{
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    std::vector<StagedRow> rows;
    QString error;
    // The rows that give no SSN at all (the copy trims each cell): a test of each row's own value,
    // which compares no two people.
    if (!ReadStagedRows(list.StagingTable(), {QStringLiteral("R_SSN")},
                        QStringLiteral("IFNULL(R_SSN, '') = '' AND COMPFEDID = ") + QString::number(list.CompanyId()),
                        QStringLiteral("rowid"), rows, &error))
        return ImportStepResult::Failed(ReadFailed(error));
    for (const StagedRow& row : rows)
        if (r = list.Record(row.rowid, QString(), QStringLiteral("NoSSN"), QStringLiteral("Record Wrong TIN")); !r.ok)
            return r;
    ui::DoEvents();
    return list.List(ErrorList::Notes::InListing, [](const QString&) { return QStringLiteral("Please enter SSN for this employee."); });
}

ImportStepResult CheckRecipientOnce(ErrorList& list, const QStringList& wholeRecord)
{
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    std::vector<StagedRow> rows;
    QString error;
    if (!ReadRecipients(list, wholeRecord, rows, &error))
        return ImportStepResult::Failed(ReadFailed(error));
    std::map<QString, std::vector<const StagedRow*>> byRecipient;
    for (const StagedRow& row : rows)
        byRecipient[KeyOf(row)].push_back(&row);
    std::vector<const StagedRow*> repeated;
    for (const auto& [key, records] : byRecipient) {
        if (records.size() < 2)
            continue;
        if (!wholeRecord.isEmpty() && AllAlike(records)) {
            // One record given more than once: its first stays, each repeat is listed by itself.
            // Records alike earn alike findings: once listed for another reason, all of them go.
            const bool listed = std::any_of(records.begin(), records.end(),
                                            [&list](const StagedRow* r) { return !list.ListedCodes(r->rowid).isEmpty(); });
            if (listed)
                continue;
            for (auto repeat = records.begin() + 1; repeat != records.end(); ++repeat)
                if (r = list.Record((*repeat)->rowid, QString(), QStringLiteral("RepeatedRecord"), QStringLiteral("Record Duplicate SSN"));
                    !r.ok)
                    return r;
            continue;
        }
        repeated.insert(repeated.end(), records.begin(), records.end());
    }
    if (r = RecordAll(list, repeated, QStringLiteral("SameRecipient"), QStringLiteral("Record Duplicate SSN")); !r.ok)
        return r;
    ui::DoEvents();
    const QString message = QStringLiteral("The same ") + RecipientWord(list) + QStringLiteral(" is in more than one record of the file");
    return list.List(ErrorList::Notes::InListing, [&message](const QString& code) {
        return code == QLatin1String("RepeatedRecord") ? kRepeatedRecord : message;
    });
}

ImportStepResult CheckNoFinishedForm(ErrorList& list, const QString& formTable)
{
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    // Who has a finished form now: by the SSN and names on the form, and by its employee's.
    QSet<QString> finished;
    db::Database* handle = gDatabase().GetDBHandle();
    if (!handle)
        return ImportStepResult::Failed(QStringLiteral("The database is not open."));
    try {
        auto rs = handle->OpenRecordset(QStringLiteral("SELECT f.R_SSN, f.R_FNAME, f.R_LNAME, p.SSN, p.FNAME, p.LNAME FROM ") + formTable
                                            + QStringLiteral(" AS f LEFT JOIN PERSON AS p ON p.COMPANYID = f.COMPFEDID "
                                                             "AND p.PERSID = f.PERSID WHERE f.COMPFEDID = ? AND f.FINISHED <> 0"),
                                        {list.CompanyId()}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto text = [&rs](int i) { return rs->Fields(i).toString(); };
            finished.insert(import_rules::RecipientKey(text(0), text(1), text(2)));
            if (!rs->Fields(3).isNull())
                finished.insert(import_rules::RecipientKey(text(3), text(4), text(5)));
        }
        rs->Close();
    } catch (const db::Error& e) {
        return ImportStepResult::Failed(QStringLiteral("The company's finished forms could not be read: ") + e.text());
    }
    std::vector<StagedRow> rows;
    QString error;
    if (!ReadRecipients(list, {}, rows, &error))
        return ImportStepResult::Failed(ReadFailed(error));
    std::vector<const StagedRow*> taken;
    for (const StagedRow& row : rows)
        if (finished.contains(KeyOf(row)))
            taken.push_back(&row);
    if (r = RecordAll(list, taken, QStringLiteral("FinishedForm"), QStringLiteral("Record Finished Form")); !r.ok)
        return r;
    ui::DoEvents();
    const QString message =
        QStringLiteral("Already has a finished ") + list.FormType() + QStringLiteral("; import with Overwrite to replace it");
    return list.List(ErrorList::Notes::InListing, [&message](const QString&) { return message; });
}

ImportStepResult CheckStoredNames(ErrorList& list)
{
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    // The names each SSN of the company is stored under (an employee who applied for one has none).
    const auto nameOf = [](const QString& first, const QString& last) {
        return import_rules::StoredName(first).toUpper() + QChar(0x1f) + import_rules::StoredName(last).toUpper();
    };
    QHash<QString, QSet<QString>> storedNames;
    db::Database* handle = gDatabase().GetDBHandle();
    if (!handle)
        return ImportStepResult::Failed(QStringLiteral("The database is not open."));
    try {
        auto rs = handle->OpenRecordset(QStringLiteral("SELECT SSN, FNAME, LNAME FROM PERSON WHERE COMPANYID = ?"), {list.CompanyId()},
                                        db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString key = import_rules::RecipientKey(rs->Fields(0).toString(), QString(), QString());
            if (!key.startsWith(QLatin1String("APPLIED FOR")))
                storedNames[key].insert(nameOf(rs->Fields(1).toString(), rs->Fields(2).toString()));
        }
        rs->Close();
    } catch (const db::Error& e) {
        return ImportStepResult::Failed(QStringLiteral("The company's employees could not be read: ") + e.text());
    }
    if (storedNames.isEmpty())
        return list.List(ErrorList::Notes::InListing, [](const QString&) { return kOneSsnTwoNames; });
    std::vector<StagedRow> rows;
    QString error;
    if (!ReadRecipients(list, {}, rows, &error))
        return ImportStepResult::Failed(ReadFailed(error));
    std::vector<const StagedRow*> clashing;
    for (const StagedRow& row : rows) {
        const auto found = storedNames.constFind(KeyOf(row));
        if (found != storedNames.constEnd() && !found->contains(nameOf(row[1], row[2])))
            clashing.push_back(&row);
    }
    if (r = RecordAll(list, clashing, QStringLiteral("OneSsnTwoNames"), QStringLiteral("Record Duplicate SSN")); !r.ok)
        return r;
    ui::DoEvents();
    return list.List(ErrorList::Notes::InListing, [](const QString&) { return kOneSsnTwoNames; });
}

} // namespace import_checks
