#include "import/modAppend1095B.h"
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
