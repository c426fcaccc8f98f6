// The program's start in a process of its own, as the built program runs it, for tests that need
// another user than their own (file modes as a normal user sees them) or a clean process: the
// boxes the program shows are written to the output, one JSON object a line, and answered without
// a person: the answers given on the command line in order, then OK, No or the last of a box's own
// buttons (a choice that changes nothing). A start that ends makes the program end (the process
// exits 0, as the program does); a start that opens the database writes what it read and whether
// it can write, then ends the run as the user does (File, Exit, declining the backup).
//
// An answer that is not a number is a file, chosen in the next file dialog (none is chosen once
// they are used up). FILARION_SCRIPTED_ACTION=backup or restore makes the run back up or restore
// the database (Backup/Restore) once it opened, before it ends; reopen closes it (File, Close) and
// opens it again (File, Open), w2015.mdb first made a link to FILARION_REOPEN_TO where that is set
// (as another user may put another file in its place meanwhile). FILARION_KILL_AT=<ending>:<KILL or
// TERM> ends the run with that signal at a fixed point: once the first piece of a file whose path
// ends so is written, once a file is renamed to such a path, or, for the ending "started", once
// the database has opened.
//
//   scripted_start [answer ...]      FILARION_HOME names the program folder
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/RestoreDatabase.h"
#include "shell/frmMain.h"
#include "shell/modUtilityEntries.h"
#include "app/RunState.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/db/Database.h"
#include "platform/ui/AppFont.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <cstdio>
#include <memory>
#include <deque>

namespace {

void Emit(const QJsonObject& o)
{
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class AnsweringDialogs : public ui::Dialogs {
public:
    std::deque<int> answers;

protected:
    int Next(int fallback)
    {
        if (answers.empty())
            return fallback;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    int DoMsgBox(const QString& prompt, int style, const QString& title) override
    {
        Emit({{"box", "message"}, {"title", title}, {"text", prompt}, {"style", style}});
        const int buttons = ui::ButtonsOf(style);
        return Next(buttons == ui::vbOKOnly || buttons == ui::vbOKCancel ? ui::vbOK
                    : buttons == ui::vbRetryCancel                       ? ui::vbCancel
                                                                         : ui::vbNo);
    }
    int DoMessageBoxEx(const QString& prompt, const QString& title, const QStringList& captions, int icon, int) override
    {
        Emit({{"box", "choices"}, {"title", title}, {"text", prompt}, {"style", icon},
              {"buttons", captions.join(QLatin1Char('|'))}});
        return Next(int(captions.size()));
    }
    QString DoInputBox(const QString& prompt, const QString& title, const QString&) override
    {
        Emit({{"box", "input"}, {"title", title}, {"text", prompt}});
        return QString();
    }
    QString DoGetOpenFileName(const ui::FileDialogOptions& o) override
    {
        Emit({{"box", "open"}, {"title", o.title}});
        return NextFile();
    }
    QString DoGetSaveFileName(const ui::FileDialogOptions& o) override
    {
        Emit({{"box", "save"}, {"title", o.title}});
        return NextFile();
    }
    QString NextFile()
    {
        if (files.empty())
            return QString();
        const QString f = files.front();
        files.pop_front();
        return f;
    }

public:
    std::deque<QString> files;

protected:
    QString DoChoosePrinter(const ui::PrinterChoice&) override { return QString(); }
    void DoShowModal(ui::Form&) override {}
    void DoPopupMenu(ui::Form&, ui::MenuItem&, int, int) override {}
};

// Ends the process with a signal at the point FILARION_KILL_AT names.
class KillingFileSystem : public FileSystem {
public:
    KillingFileSystem(const QString& ending, int signal) : ending_(ending), signal_(signal) {}
    int CreateNew(const QString& path) override
    {
        const int fd = FileSystem::CreateNew(path);
        if (fd >= 0 && path.endsWith(ending_))
            watched_ = fd;
        return fd;
    }
    int Write(int fd, const char* data, qint64 size) override
    {
        const int rc = FileSystem::Write(fd, data, size);
        if (fd == watched_)
            End();
        return rc;
    }
    int Close(int fd) override
    {
        if (fd == watched_)
            watched_ = -1;
        return FileSystem::Close(fd);
    }
    int Rename(const QString& from, const QString& to) override
    {
        const int rc = FileSystem::Rename(from, to);
        if (rc == 0 && to.endsWith(ending_))
            End();
        return rc;
    }

private:
    void End()
    {
        std::fflush(nullptr);
        ::raise(signal_);
    }
    QString ending_;
    int signal_;
    int watched_ = -1;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    ui::InstallApplicationFont();
    AnsweringDialogs dialogs;
    for (int i = 1; i < argc; ++i) {
        bool number = false;
        const int answer = QByteArray(argv[i]).toInt(&number);
        if (number)
            dialogs.answers.push_back(answer);
        else
            dialogs.files.push_back(QString::fromLocal8Bit(argv[i]));
    }
    ui::SetDialogs(&dialogs);
    std::unique_ptr<KillingFileSystem> killing;
    const QString killAt = qEnvironmentVariable("FILARION_KILL_AT");
    const QString killPoint = killAt.section(QLatin1Char(':'), 0, -2);
    const int killSignal = killAt.section(QLatin1Char(':'), -1) == QLatin1String("TERM") ? SIGTERM : SIGKILL;
    if (!killPoint.isEmpty() && killPoint != QLatin1String("started")) {
        killing = std::make_unique<KillingFileSystem>(killPoint, killSignal);
        SetFileSystem(killing.get());
    }
    Main();
    ui::DoEvents();
    if (!ui::Forms::IsLoaded<frmMain>() || !gDatabase().IsOpen()) {
        Emit({{"started", false}});
        return 0;
    }
    db::Database& d = *gDatabase().GetDBHandle();
    Emit({{"started", true},
          {"readOnly", d.IsReadOnly()},
          {"companies", d.Scalar(QStringLiteral("SELECT COUNT(*) FROM COMPANY")).toInt()},
          {"employees", d.Scalar(QStringLiteral("SELECT COUNT(*) FROM PERSON")).toInt()}});
    if (killPoint == QLatin1String("started")) {
        std::fflush(nullptr);
        ::raise(killSignal);
    }
    const QString action = qEnvironmentVariable("FILARION_SCRIPTED_ACTION");
    if (action == QLatin1String("backup"))
        BackupDatabase();
    else if (action == QLatin1String("restore"))
        RestoreDatabase();
    else if (action == QLatin1String("reopen")) {
        if (frmMain* m = ui::Forms::Find<frmMain>())
            m->mnuClose_Click();
        if (const QString to = qEnvironmentVariable("FILARION_REOPEN_TO"); !to.isEmpty()) {
            const QString live = AppPath() + QString::fromLatin1(kDatabaseFile);
            QFile::remove(live);
            QFile::link(to, live);
        }
        mnuOpen_Click();
    }
    ui::DoEvents();
    // A backup or restore that went through has ended the run already.
    if (frmMain* m = ui::Forms::Find<frmMain>())
        m->mnuExit_Click();
    ui::DoEvents();
    Emit({{"ended", true}});
    std::fflush(nullptr);
    // The windows and their kit are left to the system, as the program leaves them.
    std::_Exit(0);
}
