// An import that fails where the error log cannot be written (the log's place taken by a folder,
// as a read-only or full disk leaves it unwritable): the import's own message still comes, and
// the panel says the file was not imported.
#include "ImportScreenFixture.h"
#include <QDir>

using namespace import_screen_test;

TEST_F(ImportScreen, AnErrorLogThatCannotBeWrittenLeavesTheImportsOwnMessage)
{
    ASSERT_TRUE(QDir().mkpath(folder->file(QStringLiteral("error.log"))));
    const QString path = Workbook1095C({{{"R_FNAME", "Cy"}, {"R_LNAME", "Doe"}, {"R_SSN", "203-44-5555"}, {"CODE_14_ALL", "1E"}}});
    Db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON PayeeCntErr BEGIN SELECT RAISE(ABORT, 'list is locked'); END");
    ImportRefused(path, "The 1095-C data were not imported. The import stopped at the step \"Record Invalid Amount\"");
    dialogs.VerifyAndClear();
    EXPECT_FALSE(dialogs.MessageTexts().join("\n").contains(QStringLiteral("error.log")));
}
