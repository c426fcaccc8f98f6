// The Backup save box as the user meets it (the program's own file dialog, not a scripted one): a
// name typed into it the moment it shows, with or without its extension or folder, is where the
// backup goes, and the user is told so; nothing says the Backup folder is missing.
#include "ShellTest.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/frmMain.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace shell_test;

namespace {

class BackupDialog : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([] {});
        QDir(folder->path()).mkpath(QStringLiteral("Backup"));
    }
    void TearDown() override
    {
        gBackupDone = -1;
        ShellTest::TearDown();
        gBackupDone = 0;
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
    }

    // What the program said after the name was typed into its own save box and Enter pressed.
    struct Outcome {
        QStringList boxes; // the texts of the message boxes shown, in order
        bool typed = false;
        bool cameBack = false; // the box came up again (and was cancelled)
    };
    Outcome BackUpTyping(const QString& name)
    {
        gBackupDone = 0;
        frmMainForm()->Show();
        ui::DoEvents();
        Outcome out;
        ui::Dialogs* scripted = ui::SetDialogs(nullptr);
        QTimer look;
        look.setInterval(1);
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (auto* d = qobject_cast<QFileDialog*>(w); d && out.typed) {
                    // Back after a question about another file: not the name typed.
                    out.cameBack = true;
                    d->reject();
                    return;
                }
                if (auto* d = qobject_cast<QFileDialog*>(w); d && !out.typed) {
                    // At once, as a user who knows the name types it, before the box is the
                    // active window (the keys come first without a window manager): its name box
                    // does not know yet that it has the cursor.
                    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    if (!edit)
                        return;
                    out.typed = true;
                    edit->selectAll();
                    QTest::keyClicks(edit, name);
                    QTest::keyClick(edit, Qt::Key_Return);
                    return;
                }
                if (auto* box = qobject_cast<QMessageBox*>(w)) {
                    out.boxes << box->text();
                    QAbstractButton* b = box->escapeButton();
                    if (!b)
                        b = box->defaultButton();
                    if (b)
                        b->click();
                    else
                        box->reject();
                    return;
                }
            }
        });
        look.start();
        BackupDatabase();
        ui::DoEvents();
        look.stop();
        ui::SetDialogs(scripted);
        return out;
    }

    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
};

TEST_F(BackupDialog, ANameTypedIntoTheBoxIsWhereTheBackupGoes)
{
    const QString backup = QDir::cleanPath(folder->file("Backup"));
    const struct {
        const char* what;
        QString typed;
        QString file; // in the Backup folder
    } cases[] = {
        {"a name alone", "mine", "mine.bkp"},
        {"a name that begins as an earlier backup's", "mine-2.bkp", "mine-2.bkp"},
        {"a name that begins as an earlier backup's, without the extension", "mine-3", "mine-3.bkp"},
        {"a name with blanks", "year end", "year end.bkp"},
        {"the whole path", backup + "/whole.bkp", "whole.bkp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = BackUpTyping(c.typed);
        ASSERT_TRUE(out.typed) << "the save box came up";
        const QString target = backup + "/" + c.file;
        EXPECT_EQ(out.boxes.join(" | ").toStdString(),
                  ("ACA database has been saved as: \r\n" + target + "\r\nACA program is now closed. ").toStdString());
        EXPECT_FALSE(out.cameBack) << "the save box came back";
        EXPECT_TRUE(QFileInfo(target).isFile());
        EXPECT_EQ(gBackupDone, -1);
    }
}

} // namespace
