/*
 * Carries a 1095-C import through the shared routines in three steps: worksheet into the grid,
 * grid into y151095C, staged rows into the stored forms. Each step needs the one before it.
 */
#include "import/modAppend1095C.h"
#include "import/ImportCommit.h"
#include "import/StagingCopy.h"

ImportStepResult ReadExcelSheet1095C(ImportHandOver& screen)
{
    return import_staging::ReadWorksheet(screen, {QStringLiteral("y151095C"), 148, 149});
}

ImportStepResult CopyGridToStaging1095C(ImportHandOver& screen)
{
    return import_staging::CopyGrid(screen, QStringLiteral("y151095C"), import_staging::Columns1095C(),
                                    QStringLiteral("Copying 1095-C tax..."));
}

ImportStepResult SaveStaging1095C(ImportHandOver& screen)
{
    return import_commit::SaveStaging(screen, import_commit::TaxForm::Form1095C);
}
