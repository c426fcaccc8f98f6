#include "import/modCheck1095B.h"
#include "import/CoveredLineCheck.h"
#include "import/ImportRules.h"
#include "import/StagingPasses.h"
#include "platform/ui/Events.h"

using namespace import_staging;

ImportStepResult CheckHolderBirthDate1095B(ErrorList& list)
{
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    std::vector<StagedRow> rows;
    QString error;
    if (!ReadStagedRows(list.StagingTable(), {QStringLiteral("R_SSN"), QStringLiteral("R_DOB")}, QStringLiteral("R_DOB <> ''"),
                        QStringLiteral("R_SSN"), rows, &error))
        return ImportStepResult::Failed(QStringLiteral("The policy holders' dates of birth could not be read: ") + error);
    for (const StagedRow& row : rows) {
        if (import_rules::IsValidBirthDate(row[1]))
            continue;
        if (r = list.Record(row.rowid, row[0], QStringLiteral("InvalidDOB"), QStringLiteral("Record Invalid DOB")); !r.ok)
            return r;
    }
    ui::DoEvents();
    return list.List(ErrorList::Notes::InListing,
                     [](const QString&) { return QStringLiteral("The policy holder's date of birth is invalid"); });
}

ImportStepResult CheckCoveredLine23(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_23", 23); }
ImportStepResult CheckCoveredLine24(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_24", 24); }
ImportStepResult CheckCoveredLine25(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_25", 25); }
ImportStepResult CheckCoveredLine26(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_26", 26); }
ImportStepResult CheckCoveredLine27(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_27", 27); }
ImportStepResult CheckCoveredLine28(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_28", 28); }
