// A print from a database whose log (-wal) a run as root left unwritable: the form prints, the
// user is told once before the run that it cannot be marked printed, and it stays in the list
// of forms to print; the alignment is refused with the same words as every change. The files stay
// as they were and the error log holds no failure.
#include "PrintScreenFixture.h"
#include "support/FaultyFiles.h"
#include <QDir>
#include <QTemporaryDir>
#include <map>

using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;
using testing_support::TextMatch;

namespace {

const QString kNewLine = QStringLiteral("\r\n");

QString Told(const QString& live, const QString& lead)
{
    return "The database " + live + " is read-only: " + lead + kNewLine + "The file " + live
           + "-wal beside it cannot be written." + kNewLine + kNewLine
           + "To work with your data, close the program, make that file writable, and start the program again.";
}

std::map<QString, QByteArray> DatabaseFiles(const QString& live)
{
    std::map<QString, QByteArray> out;
    for (const QString& ending : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        out[ending] = testing_support::FileBytes(live + ending);
    return out;
}

class ReadOnlyPrint : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddFinished("1095C", 1, 5, "1");
        // The file with its log beside it, as a run that ended without closing it leaves them.
        QTemporaryDir keep;
        for (const QString& ending : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            ASSERT_TRUE(QFile::copy(Live() + ending, keep.filePath("w" + ending)));
        gDatabase().CloseDB();
        for (const QString& ending : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile::remove(Live() + ending);
            ASSERT_TRUE(QFile::copy(keep.filePath("w" + ending), Live() + ending));
        }
        ASSERT_TRUE(QFile::setPermissions(Live() + "-wal", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        before = DatabaseFiles(Live());
        ASSERT_TRUE(OpenProgramDatabase());
        ASSERT_TRUE(gDatabase().IsReadOnly());
    }
    QString Live() { return folder.file(QStringLiteral("w2015.mdb")); }
    std::map<QString, QByteArray> before;
};

TEST_F(ReadOnlyPrint, TheFormPrintsUnmarkedAfterOneNoticeAndTheAlignmentIsRefused)
{
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ASSERT_NE(f, nullptr);
    ChooseLaserEmployeeLandscape(f);
    ASSERT_EQ(f->lstPayees->ListCount(), 1);
    Pick(f->lstPayees, 0);
    QString printed;
    hooked.pages = [&](const report::Layout& layout) { printed = PrintedText(layout); };
    dialogs.ExpectMsgBox(Told(Live(), "the forms are printed, but they cannot be marked printed."), ui::vbOK,
                         TextMatch("2015 Filarion by Quorvane"));
    Click(f->cmdPrint);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(printed.contains("234-56-7890") || printed.contains("7890")) << printed.toStdString();
    EXPECT_EQ(Printed("1095C", 5, "1"), 0);
    EXPECT_EQ(f->lstPayees->ListCount(), 1) << "the form waits in the list of forms to print";
    EXPECT_EQ(f->lstPrinted->ListCount(), 0);

    // The alignment belongs to the pre-printed forms.
    Click(f->optPreprinted);
    dialogs.VerifyAndClear();
    ASSERT_TRUE(f->cmdAlign->Enabled());
    dialogs.ExpectMsgBox(Told(Live(), "this change cannot be saved."), ui::vbOK, TextMatch("2015 Filarion by Quorvane"));
    Click(f->cmdAlign);
    dialogs.VerifyAndClear();
    f->Unload();

    gDatabase().CloseDB();
    EXPECT_EQ(DatabaseFiles(Live()), before);
    QStringList failures;
    for (const QString& line : QString::fromUtf8(testing_support::FileBytes(folder.file("error.log"))).split('\n', Qt::SkipEmptyParts))
        if (!line.contains(" is opened read-only"))
            failures << line;
    EXPECT_EQ(failures.join("\n").toStdString(), "");
}

} // namespace
