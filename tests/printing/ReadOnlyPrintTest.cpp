// A print from a database whose log (-wal) a run as root left unwritable: the form prints, the
// user is told once, when nothing but the print is left to do, that it cannot be marked printed,
// and it stays in the list of forms to print; the alignment is refused with the same words as every change. The files stay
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
        MakeReadOnly();
    }
    // Leaves the database's log behind, unwritable, and opens the database again: read-only.
    void MakeReadOnly()
    {
        testing_support::LeaveLogBehind(Live(), [] { gDatabase().CloseDB(); });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile::setPermissions(Live() + "-wal", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        before = DatabaseFiles(Live());
        ASSERT_TRUE(OpenProgramDatabase());
        ASSERT_TRUE(gDatabase().IsReadOnly());
    }
    // The files of the database as they were before the test, and an error log without a failure.
    void ExpectNothingWritten()
    {
        gDatabase().CloseDB();
        EXPECT_EQ(DatabaseFiles(Live()), before);
        EXPECT_EQ(testing_support::FailureLines(folder.path()).join("\n").toStdString(), "");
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
    ExpectNothingWritten();
}

// The transmittals print from a read-only database too: the notice comes once every question
// before the print is answered, the transmittal prints with its apostrophes, and the forms it
// covers keep their marks.
class ReadOnlyTransmittalPrint : public ReadOnlyPrint {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddFinished("1095B", 1, 5, "1");
        AddFinished("1095C", 1, 5, "1");
        Exec("UPDATE [1095B] SET PRINTED = -1, YEAR = '94'");
        Exec("UPDATE [1095C] SET PRINTED = -1, YEAR = '94'");
        Exec("INSERT INTO [1094B] (COMPFEDID, FEDERALID, P_NAME, P_CONTACT, P_PHONE, TITLE) "
             "VALUES (1, '20-1234567', 'Acme', 'Dana O\"Hara', '6145550100', 'Benefits Manager')");
        Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME, P_CONTACT, P_PHONE, TITLE) "
             "VALUES (1, '', '20-1234567', 'Acme', 'Dana O\"Hara', '6145550100', 'Owner')");
        entryScreens().confirmAuthoritativePrint = [] { return true; };
        MakeReadOnly();
    }
};

TEST_F(ReadOnlyTransmittalPrint, PrintsAfterItsQuestionAndOneNoticeAndMarksNothing)
{
    for (const char* form : {"1094-C", "1094-B"}) {
        SCOPED_TRACE(form);
        frmTaxPrint* f = OpenWith("Acme", QLatin1String(form));
        ASSERT_NE(f, nullptr);
        Click(f->optA);
        ASSERT_EQ(f->lstPayees->ListCount(), 1);
        Pick(f->lstPayees, 0);
        QString printed;
        hooked.pages = [&](const report::Layout& layout) { printed += PrintedText(layout); };
        dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
        dialogs.ExpectMsgBox(Told(Live(), "the forms are printed, but they cannot be marked printed."), ui::vbOK,
                             TextMatch("2015 Filarion by Quorvane"));
        Click(f->cmdPrint);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(printed.contains("Dana O'Hara")) << printed.toStdString();
        EXPECT_EQ(f->lstPayees->ListCount(), 1) << "the form waits for its transmittal";
        f->Unload();
    }
    EXPECT_EQ(Text("SELECT YEAR FROM [1095C]"), "94");
    EXPECT_EQ(Text("SELECT YEAR FROM [1095B]"), "94");
    EXPECT_EQ(Text("SELECT P_CONTACT FROM [1094C]"), "Dana O\"Hara");
    ExpectNothingWritten();
}

} // namespace
