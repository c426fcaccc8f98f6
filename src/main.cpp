// The program: the application object, the start procedure, then the message loop until the
// main window is gone.
#include "platform/os/Heap.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "platform/os/System.h"
#include "platform/ui/AppFont.h"
#include "platform/ui/Forms.h"
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    // Before the first allocation of any size: a long print run takes and gives back large page
    // buffers page after page otherwise.
    os::KeepHeap();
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
