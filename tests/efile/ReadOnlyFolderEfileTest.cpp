// The e-file on a program folder that has turned read-only under the running program: the run
// says in its own words, with the cause, that the upload workbook cannot be written, however the
// error log fares; nothing is marked.
#include "TaxEfileFixture.h"
#include "support/FaultyFiles.h"
#include <QFile>

using namespace efile_test;
using namespace testing_support;

TEST_F(TaxEfileTest, AReadOnlyProgramFolderIsNamedByTheRunNotByTheErrorLog)
{
    frmTaxEfile* f = OpenFor(false);
    Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 5));
    for (int p : {7, 8})
        Pick(f->lstPayees, IndexOfRecipient(f->lstPayees, p));
    const QStringList forms = Rows(QStringLiteral("SELECT * FROM [1095C] ORDER BY rowid"));
    QString refused;
    auto readOnly = TestMount::ReadOnly(folder.path(), &refused);
    if (!readOnly)
        GTEST_SKIP() << refused.toStdString();
    dialogs.SetLenient(true);
    Click(f->cmdEfile);
    Settle();
    QStringList said;
    for (const auto& box : dialogs.Shown())
        said << box.text;
    EXPECT_FALSE(said.join("\n").contains(QStringLiteral("error.log"))) << said.join("\n").toStdString();
    EXPECT_TRUE(said.join("\n").contains(QStringLiteral("The upload workbook of Form 1095-C could not be written:\n")))
        << said.join("\n").toStdString();
    EXPECT_TRUE(said.join("\n").contains(QStringLiteral(" is on read-only media."))) << said.join("\n").toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM [1095C] ORDER BY rowid")), forms);
    f->Unload();
    Settle();
    gDatabase().CloseDB();   // before the mount goes
}
