// Every test binary runs inside one QApplication on the offscreen platform, with the program's font
// and a data folder of its own.
#include "platform/http/JsonPost.h"
#include "platform/ui/AppFont.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // No test reaches beyond this machine: the HTTP layer refuses every host but 127.0.0.1.
    qputenv(http::kLoopbackGuardVariable, "1");
    // What the program keeps in the user's data folder stays in the run's own.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    // The offscreen screen is the desktop the program is made for, 1280x720, so that windows are
    // placed and kept inside a screen of the users' size.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QFile screen(dataHome.filePath(QStringLiteral("offscreen.json")));
        if (screen.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            && screen.write(R"({ "synchronousWindowSystemEvents": false, "windowFrameMargins": true,
  "screens": [ { "name": "OffscreenScreen", "x": 0, "y": 0, "width": 1280, "height": 720,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })") > 0) {
            screen.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    // The screens are measured in the font users get.
    ui::InstallApplicationFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
