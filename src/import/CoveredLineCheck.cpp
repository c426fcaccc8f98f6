#include "import/CoveredLineCheck.h"
#include "import/ImportRules.h"
#include "platform/ui/Events.h"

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
    for (const StagedRow& row : rows) {
        if (import_rules::CoveredMonthsInvalid(row[1], row[2], row[3], row[4], row.values.mid(5))) {
            r = list.Record(row.rowid, row[0], QStringLiteral("InvalidMonth"), QStringLiteral("Record Invalid Name"));
            if (!r.ok)
                return r;
        }
    }
    ui::DoEvents();
    r = list.List(ErrorList::Notes::InListing, message);
    if (!r.ok)
        return r;
    ui::Pause(200);
    return ImportStepResult::Done();
}

} // namespace import_checks
