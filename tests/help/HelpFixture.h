// The help screens' tests: a program folder with the delivered database open, scripted boxes, a
// recorder in place of the desktop, the help screens installed, and small helpers for LogFile.
#pragma once
#include "help/HTMLHelp.h"
#include "help/InstallHelpScreens.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "data/DBObj.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/Screenshots.h"
#include "support/ShellRecorder.h"
#include "support/TestDatabase.h"
#include "platform/ui/Forms.h"
#include <gtest/gtest.h>

class HelpTest : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder.file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        // A bare main window, so that the windows are its child windows as in the program.
        main_ = static_cast<ui::MdiForm*>(ui::Forms::LoadInstance(std::make_unique<ui::MdiForm>(QStringLiteral("frmMain"))));
        main_->Move(0, 0, 18000, 13000);
        ui::Forms::SetMain(main_);
        main_->Show();
        saved_ = entryScreens();
        InstallHelpScreens();
        gTutorialClosed = -1;
        gSelectedForm.clear();
        gSelectedCompany.clear();
    }

    void TearDown() override
    {
        testing_support::ScreenTest::TearDown();
        ui::Forms::SetMain(nullptr);
        ResetHtmlHelp();
        entryScreens() = saved_;
        gDatabase().CloseDB();
    }

    db::Database& Db() { return *gDatabase().GetDBHandle(); }
    QString Text(const QString& sql) { return Db().Scalar(sql, {}).toString(); }
    bool IsNull(const QString& sql) { return Db().Scalar(sql, {}).isNull(); }
    // Sets a switch of LogFile: a text, or Null for an empty optional.
    void SetSwitch(const QString& column, const std::optional<QString>& value)
    {
        Db().Execute(QStringLiteral("UPDATE LogFile SET %1 = %2;")
                         .arg(column, value ? QLatin1Char('\'') + *value + QLatin1Char('\'') : QStringLiteral("NULL")));
    }
    QString Switch(const QString& column) { return Text(QStringLiteral("SELECT %1 FROM LogFile;").arg(column)); }

    testing_support::ProgramFolder folder;
    testing_support::ShellRecorder shell;

private:
    ui::MdiForm* main_ = nullptr;
    EntryScreens saved_;
};
