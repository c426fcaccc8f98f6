#include "import/CoveredLineCheck.h"
#include "import/ImportRules.h"
#include "import/StagingCopy.h"
#include "platform/ui/Events.h"
#include <algorithm>

namespace import_checks {

using namespace import_staging;

ImportStepResult CheckCoveredLine(ErrorList& list, const QString& prefix, int line)
{
    const auto message = [line](const QString& code) { return import_rules::CoveredLineMessage(code, line); };
    const QString table = list.StagingTable();

    // Pass 1: name, SSN and date of birth.
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    QStringList columns = {QStringLiteral("R_SSN"), prefix + "A", prefix + "B", prefix + "C"};
    // A line that names nobody earns nothing in either pass.
    const QString inUse = prefix + "A <> '' OR " + prefix + "B <> '' OR " + prefix + "C <> ''";
    std::vector<StagedRow> rows;
    QString error;
    if (!ReadStagedRows(table, columns, inUse, QStringLiteral("R_SSN"), rows, &error))
        return ImportStepResult::Failed(QStringLiteral("The covered individuals of line %1 could not be read: ").arg(line) + error);
    for (const StagedRow& row : rows) {
        for (const auto& f : import_rules::CoveredPersonFindings(row[1], row[2], row[3])) {
            r = list.Record(row.rowid, row[0], f.code, f.stepLabel);
            if (!r.ok)
                return r;
        }
    }
    ui::DoEvents();
    r = list.List(ErrorList::Notes::InListing, message);
    if (!r.ok)
        return r;
    ui::Pause(200);

    // Pass 2: the months of a line in use.
    r = list.StartPass();
    if (!r.ok)
        return r;
    columns << prefix + "D";
    for (const QString& m : MonthParts())
        columns << prefix + "_" + m;
    if (!ReadStagedRows(table, columns, inUse, QStringLiteral("R_SSN"), rows, &error))
        return ImportStepResult::Failed(QStringLiteral("The months of line %1 could not be read: ").arg(line) + error);
    // A box of the line that held a mark other than the tick was listed as such when its row was
    // staged, and has been emptied since: judged without it, the line would be said to have no
    // month, or the wrong months, when what is wrong is the mark.
    QStringList markFaults;
    for (qsizetype c = 4; c < columns.size(); ++c)
        markFaults << MarkFault(columns[c]);
    const auto holdsOtherMark = [&list, &markFaults](long long rowid) {
        const QStringList listed = list.ListedCodes(rowid);
        return std::any_of(listed.begin(), listed.end(), [&markFaults](const QString& code) {
            return markFaults.contains(code, Qt::CaseInsensitive);
        });
    };
    for (const StagedRow& row : rows) {
        const QString code = import_rules::CoveredMonthsFinding(row[1], row[2], row[3], row[4], row.values.mid(5));
        if (code.isEmpty() || holdsOtherMark(row.rowid))
            continue;
        r = list.Record(row.rowid, row[0], code, QStringLiteral("Record Invalid Name"));
        if (!r.ok)
            return r;
    }
    ui::DoEvents();
    r = list.List(ErrorList::Notes::InListing, message);
    if (!r.ok)
        return r;
    ui::Pause(200);
    return ImportStepResult::Done();
}

} // namespace import_checks
