// Every test binary runs inside one QApplication on the offscreen platform, with the program's font.
#include "platform/http/JsonPost.h"
#include "platform/ui/AppFont.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test reaches beyond this machine: the HTTP layer refuses every host but 127.0.0.1.
    qputenv(http::kLoopbackGuardVariable, "1");
    QApplication app(argc, argv);
    // The screens are measured in the font users get.
    ui::InstallApplicationFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
