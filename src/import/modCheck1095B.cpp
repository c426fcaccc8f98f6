#include "import/modCheck1095B.h"
#include "forms/1095b/mod1095B.h"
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
    // Read with the records' other findings, so that a holder the form cannot name is said as such
    // whatever else its record is listed for.
    if (!ReadStagedRows(list.StagingTable(), {QStringLiteral("IFNULL(R_SSN, '')"), QStringLiteral("IFNULL(R_DOB, '')")},
                        QStringLiteral("R_DOB <> '' OR IFNULL(R_SSN, '') IN ('', 'APPLIED FOR')"), QStringLiteral("R_SSN"), rows, &error))
        return ImportStepResult::Failed(QStringLiteral("The policy holders' dates of birth could not be read: ") + error);
    for (const StagedRow& row : rows) {
        // A date given is said to be invalid; the holder lacks both only where no date is given.
        QString code;
        if (row[1].trimmed().isEmpty()) {
            if (f1095b::HolderDobMissing(row[0], row[1]))
                code = QStringLiteral("NoHolderTin");
        } else if (!import_rules::IsValidBirthDate(row[1])) {
            code = QStringLiteral("InvalidDOB");
        }
        if (code.isEmpty())
            continue;
        // A holder without an SSN is the record alone.
        const QString ssn = import_rules::IsAppliedFor(row[0]) ? QString() : row[0];
        if (r = list.Record(row.rowid, ssn, code, QStringLiteral("Record Invalid DOB")); !r.ok)
            return r;
    }
    ui::DoEvents();
    return list.List(ErrorList::Notes::InListing, [](const QString& code) {
        return code == QLatin1String("NoHolderTin") ? QStringLiteral("The policy holder has neither an SSN nor a date of birth")
                                                    : QStringLiteral("The policy holder's date of birth is invalid");
    });
}

ImportStepResult CheckCoveredLine23(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_23", 23); }
ImportStepResult CheckCoveredLine24(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_24", 24); }
ImportStepResult CheckCoveredLine25(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_25", 25); }
ImportStepResult CheckCoveredLine26(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_26", 26); }
ImportStepResult CheckCoveredLine27(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_27", 27); }
ImportStepResult CheckCoveredLine28(ErrorList& list) { return import_checks::CheckCoveredLine(list, "PART4_28", 28); }
