/*
 * Carries a 1095-B import through the shared routines in three steps: worksheet into the grid,
 * grid into y151095B, staged rows into the stored forms. Each step needs the one before it.
 */
#include "import/modAppend1095B.h"
#include "import/ImportCommit.h"
#include "import/StagingCopy.h"

ImportStepResult ReadExcelSheet1095B(ImportHandOver& screen)
{
    return import_staging::ReadWorksheet(screen, {QStringLiteral("y151095B"), 120, 121});
}

ImportStepResult CopyGridToStaging1095B(ImportHandOver& screen)
{
    return import_staging::CopyGrid(screen, QStringLiteral("y151095B"), import_staging::Columns1095B(),
                                    QStringLiteral("Copying 1095-B tax..."));
}

ImportStepResult SaveStaging1095B(ImportHandOver& screen)
{
    return import_commit::SaveStaging(screen, import_commit::TaxForm::Form1095B);
}
