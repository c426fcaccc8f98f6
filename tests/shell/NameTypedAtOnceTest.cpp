// Backup's save box and Restore's open box as the user meets them (the program's own file dialogs),
// a name typed at real typing times after the key that opened the box: typed at once, while the box
// comes up, it is the name taken, whole; typed partly at once and the rest after a pause, the two
// parts make the name; typed after a pause, it is the name taken. Enter typed after a pause
// accepts the name.
#include "ShellTest.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/frmArchive.h"
#include "shell/frmMain.h"
#include "shell/modUtilityEntries.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include "platform/ui/InputWait.h"
#include "platform/ui/Internal.h"
#include "support/BusyInput.h"
#include "support/Drivers.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace shell_test;
using namespace testing_support;

namespace {

// How a name is typed after the key that opened the box: the first key firstAfterMs after it and
// one every paceMs, the parts of the name apart by a pause of 0.6 s; the box comes up comesUpMs
// after the key (the time it takes to build).
struct Typing {
    const char* what;
    QStringList parts;
    int firstAfterMs;
    int paceMs;
    int comesUpMs;
};

const Typing kTypings[] = {
    {"at once, 100 ms a key", {"typed0xxx"}, 100, 100, 90},
    {"at once, 150 ms a key, the box slow to come", {"typed0xxx"}, 300, 150, 180},
    {"partly at once, the rest after a pause, 100 ms a key", {"typ", "ed0xxx"}, 150, 100, 120},
    {"partly at once, the rest after a pause, 150 ms a key", {"typ", "ed0xxx"}, 250, 150, 180},
    {"after a pause, 100 ms a key", {"typed0xxx"}, 1200, 100, 120},
    {"after a pause, 150 ms a key", {"typed0xxx"}, 1200, 150, 180},
};

// Makes a file dialog take its time to come up: the clock moves on as it shows.
class SlowToComeUp : public QObject {
public:
    explicit SlowToComeUp(int ms) : ms_(ms) { qApp->installEventFilter(this); }
    ~SlowToComeUp() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QFileDialog*>(watched))
            ui::AdvanceClock(ms_);
        return false;
    }

private:
    int ms_;
};

class NameTypedAtOnce : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([] {});
        QDir(folder->path()).mkpath(QStringLiteral("Backup"));
        ui::SetManualClock(true);
    }
    void TearDown() override
    {
        ui::SetManualClock(false);
        gBackupDone = -1;
        ShellTest::TearDown();
        gBackupDone = 0;
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
    }

    // What became of the user's keys on the Backup/Restore screen.
    struct Outcome {
        QStringList boxes;   // the texts of the message boxes the program showed, in order
        QString leftInBox;   // the name box's text where the dialog was still open when the user stopped
    };

    // Opens Backup/Restore, puts the cursor on the button and has the user press Space on it, then
    // answer (reply: keys after a pause) and type the name as typing says, then Enter after a
    // pause. The program's own dialogs and message boxes are shown; the message boxes that come
    // once the user has stopped are answered with their safe answer, and a file dialog still open
    // then is cancelled.
    Outcome Run(ui::CommandButton* (*button)(frmArchive*), const Typing& typing, bool answerQuestion)
    {
        gBackupDone = 0;
        frmMain* m = frmMainForm();
        m->Show();
        Settle();
        mnuBakRes_Click();
        Settle();
        ui::CommandButton* b = button(frmArchiveForm());
        b->SetFocus();
        Settle();
        LookAtScreen();

        Outcome out;
        ui::Dialogs* scripted = ui::SetDialogs(nullptr);
        SlowToComeUp slow(typing.comesUpMs);
        {
            BusyUser user(1u, 10);
            // A box that goes gives the keyboard back to the main window (without a window
            // manager too) before the program hears of it.
            user.keyboardWindow = []() -> QWidget* {
                frmMain* main = ui::Forms::Find<frmMain>();
                return main && main->Visible() ? ui::detail::KitAccess::Window(*main)->window() : nullptr;
            };
            // The toolkit's dialogs wait in loops of their own: the user's time goes on there too.
            QTimer relay;
            relay.setInterval(0);
            QObject::connect(&relay, &QTimer::timeout, [] {
                if (auto& hook = ui::detail::YieldHook())
                    hook();
            });
            QTimer look;
            look.setInterval(1);
            QObject::connect(&look, &QTimer::timeout, [&] {
                if (!user.Idle())
                    return;
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (!w->isVisible())
                        continue;
                    if (auto* d = qobject_cast<QFileDialog*>(w)) {
                        if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                            out.leftInBox = edit->text();
                        d->reject();
                        return;
                    }
                    if (auto* box = qobject_cast<QMessageBox*>(w)) {
                        out.boxes << box->text();
                        QAbstractButton* safe = box->escapeButton();
                        if (!safe)
                            safe = box->defaultButton();
                        if (safe)
                            safe->click();
                        else
                            box->reject();
                        return;
                    }
                }
            });
            relay.start();
            look.start();
            user.Key(Qt::Key_Space, QStringLiteral(" "), 0);
            if (answerQuestion) {
                // Read, then answered: the question keeps the database unless OK is chosen (Enter
                // alone answers Cancel), so Tab to OK, then Enter.
                user.Pause(800);
                user.Key(Qt::Key_Tab, QStringLiteral("\t"), 0);
                user.Pause(200);
                user.Key(Qt::Key_Return, QStringLiteral("\r"), 0);
            }
            user.Pause(typing.firstAfterMs - typing.paceMs);
            for (qsizetype i = 0; i < typing.parts.size(); ++i) {
                if (i > 0)
                    user.Pause(600 - typing.paceMs);
                user.Chars(typing.parts[i], typing.paceMs);
            }
            user.Pause(700);
            user.Key(Qt::Key_Return, QStringLiteral("\r"), 0);
            user.Drain();
            // What comes once the user has stopped.
            for (int i = 0; i < 200 && (QApplication::activeModalWidget() || ui::Forms::IsLoaded<frmArchive>()); ++i) {
                ui::AdvanceClock(10);
                Settle();
            }
        }
        ui::SetDialogs(scripted);
        return out;
    }

    static ui::CommandButton* BackupButton(frmArchive* f) { return f->cmdBackup; }
    static ui::CommandButton* RestoreButton(frmArchive* f) { return f->cmdRestore; }

    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
};

TEST_F(NameTypedAtOnce, BackupsSaveBoxTakesTheNameTypedWhole)
{
    const QString backup = QDir::cleanPath(folder->file("Backup"));
    for (const Typing& t : kTypings) {
        SCOPED_TRACE(t.what);
        for (const QString& f : QDir(backup).entryList(QDir::Files))
            QFile::remove(backup + "/" + f);
        const Outcome out = Run(&BackupButton, t, false);
        const QString target = backup + "/typed0xxx.bkp";
        EXPECT_EQ(out.leftInBox, QString()) << "the save box was still open";
        EXPECT_EQ(out.boxes.join(" | ").toStdString(),
                  ("ACA database has been saved as: \r\n" + target + "\r\nACA program is now closed. ").toStdString());
        EXPECT_EQ(QDir(backup).entryList(QDir::Files), QStringList("typed0xxx.bkp"));
    }
}

TEST_F(NameTypedAtOnce, RestoresOpenBoxTakesTheNameTypedWhole)
{
    const QString backup = folder->file("Backup/typed0xxx.bkp");
    frmMainForm()->Show();
    Settle();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (61)");
    gDatabase().CloseDB();
    ASSERT_TRUE(QFile::copy(folder->file("w2015.mdb"), backup));
    ASSERT_TRUE(OpenProgramDatabase());
    for (const Typing& t : kTypings) {
        SCOPED_TRACE(t.what);
        if (!ui::Forms::IsLoaded<frmMain>()) { // the program started again opens the database
            if (gDatabase().IsOpen())
                gDatabase().CloseDB();
            frmMainForm()->Show();
            Settle();
        }
        Sql("DELETE FROM COMPANY WHERE COMPANYID = 61");
        const Outcome out = Run(&RestoreButton, t, true);
        EXPECT_EQ(out.leftInBox, QString()) << "the open box was still open";
        ASSERT_EQ(out.boxes.size(), 1) << out.boxes.join(" | ").toStdString();
        EXPECT_TRUE(out.boxes[0].startsWith("The database has been restored ")) << out.boxes[0].toStdString();
        if (!gDatabase().IsOpen()) {
            ASSERT_TRUE(OpenProgramDatabase());
        }
        EXPECT_EQ(Text("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 61"), "1") << "the backup typed was not restored";
    }
}

} // namespace
