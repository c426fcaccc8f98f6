// The program: the application object, the start procedure, then the message loop until the
// main window is gone.
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "platform/os/System.h"
#include "platform/ui/AppFont.h"
#include "platform/ui/Forms.h"
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    os::UseProgramLocale();
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    ui::InstallApplicationFont();
    Main();
    frmMain* m = ui::Forms::Find<frmMain>();
    if (!m)
        return 0;
    QObject::connect(m->MainWindow(), &QObject::destroyed, &app, &QCoreApplication::quit);
    return app.exec();
}
