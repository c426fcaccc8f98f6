// A report preview that fails where the error log cannot be written (the log's place taken by a
// folder, as a read-only or full disk leaves it unwritable): the preview's own message comes, and
// the failure is returned to the caller rather than thrown past it.
#include "PrintScreenFixture.h"
#include "printing/ReportPreview.h"
#include <QDir>

using testing_support::Containing;

TEST_F(PrintScreen, AnErrorLogThatCannotBeWrittenLeavesThePreviewsOwnMessage)
{
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("error.log"))));
    QString name = QStringLiteral("nosuch.rpt");
    dialogs.ExpectMsgBox(Containing(QStringLiteral("Reports returned the following error: \r")), ui::vbOK);
    int failure = 0;
    EXPECT_NO_THROW(failure = reports::PreviewReport(name));
    EXPECT_GT(failure, 0);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(reports::OpenReportPreviews().empty());
}
