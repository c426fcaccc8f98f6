// The program's start in a process of its own, as the built program runs it, for tests that need
// another user than their own (file modes as a normal user sees them) or a clean process: the
// boxes the program shows are written to the output, one JSON object a line, and answered without
// a person: the answers given on the command line in order, then OK, No or the last of a box's own
// buttons (a choice that changes nothing). A start that ends makes the program end (the process
// exits 0, as the program does); a start that opens the database writes what it read and whether
// it can write, then ends the run as the user does (File, Exit, declining the backup).
//
//   scripted_start [answer ...]      FILARION_HOME names the program folder
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "data/DBObj.h"
#include "platform/db/Database.h"
#include "platform/ui/AppFont.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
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
        return QString();
    }
    QString DoGetSaveFileName(const ui::FileDialogOptions& o) override
    {
        Emit({{"box", "save"}, {"title", o.title}});
        return QString();
    }
    QString DoChoosePrinter(const QString&) override { return QString(); }
    void DoShowModal(ui::Form&) override {}
    void DoPopupMenu(ui::Form&, ui::MenuItem&, int, int) override {}
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    ui::InstallApplicationFont();
    AnsweringDialogs dialogs;
    for (int i = 1; i < argc; ++i)
        dialogs.answers.push_back(QByteArray(argv[i]).toInt());
    ui::SetDialogs(&dialogs);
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
    frmMainForm()->mnuExit_Click();
    ui::DoEvents();
    Emit({{"ended", true}});
    std::fflush(nullptr);
    // The windows and their kit are left to the system, as the program leaves them.
    std::_Exit(0);
}
