// docs/database.md is the layouts written out; it fails here as soon as a layout changes
// without the document being refreshed.
#include "catalog/DatabaseDoc.h"
#include <QFile>
#include <gtest/gtest.h>

TEST(DatabaseDoc, CommittedDocumentMatchesTheLayouts)
{
    const QString expected = catalog_doc::DatabaseDocument();
    const QString path = catalog_doc::DatabaseDocumentPath();
    if (qEnvironmentVariableIntValue("FILARION_WRITE_DOCS") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(expected.toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly))
        << path.toStdString() << " is missing; run FILARION_WRITE_DOCS=1 ./test_catalog to write it";
    const QString committed = QString::fromUtf8(in.readAll());
    EXPECT_TRUE(committed == expected)
        << path.toStdString() << " is out of date with the table layouts; run "
        << "FILARION_WRITE_DOCS=1 ./test_catalog --gtest_filter=DatabaseDoc.* in the build folder "
        << "to rewrite it, and commit the result";
}
