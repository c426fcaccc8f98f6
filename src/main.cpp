// The start procedure: one application object, the main window, the message loop.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DAR eva 2015"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("2015 Filarion by Quorvane"));
    w.showMaximized();
    return app.exec();
}
