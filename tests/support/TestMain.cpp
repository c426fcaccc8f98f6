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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test reaches beyond this machine: the HTTP layer refuses every host but 127.0.0.1.
    qputenv(http::kLoopbackGuardVariable, "1");
    // What the program keeps in the user's data folder stays in the run's own.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QApplication app(argc, argv);
    // The screens are measured in the font users get.
    ui::InstallApplicationFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
