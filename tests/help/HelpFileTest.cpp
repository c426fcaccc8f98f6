// Every help request goes through gHtmlHelp: the help folder of the program folder, the window
// type "Main", the topic, then the display. The Part's warnings name what is missing.
#include "HelpFixture.h"
#include "help/HelpVersions.h"
#include "platform/help/HelpWindow.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTextBrowser>

using testing_support::Containing;

namespace {

const QString kTitle = QStringLiteral("HTML Help Class");

class HelpFile : public HelpTest {};

// The topics are requested one after another without closing the window in between, and the window
// is fetched again for each topic. The dialog check after the loop therefore covers the whole run.
TEST_F(HelpFile, EachTopicOfTheProgramOpensAtItsPageThroughTheHelpEntry)
{
    const QStringList topics{QStringLiteral("Company0.htm"),  QStringLiteral("Employee0.htm"), QStringLiteral("Reports.htm"),
                             QStringLiteral("Backup_Restore.htm"), QStringLiteral("Import.htm"), QStringLiteral("Import0.htm"),
                             QStringLiteral("Printing0.htm"), QStringLiteral("Efile0.htm"),   QStringLiteral("TOC.htm")};
    for (const QString& topic : topics) {
        SCOPED_TRACE(topic.toStdString());
        ShowHelpTopic(topic);
        help::HelpWindow* w = gHtmlHelp().Window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->CurrentTopic(), topic);
        EXPECT_TRUE(w->isVisible());
        // The folder path and "Help" are joined with no separator between them, so the path has to
        // end in its own.
        EXPECT_EQ(gHtmlHelp().CHMFile(), folder.path() + QStringLiteral("Help"));
        EXPECT_EQ(gHtmlHelp().HHWindow(), QStringLiteral("Main"));
        EXPECT_EQ(gHtmlHelp().HHTopicURL(), topic);
    }
    EXPECT_TRUE(dialogs.Shown().empty());
    // An open window is reported as handle 1. With no window the same call returns 0 and shows a
    // message box, so it is asked after the check that no dialog appeared.
    EXPECT_EQ(gHtmlHelp().HHWndHandle(), 1);
}

TEST_F(HelpFile, AMissingTopicOrHelpFolderWarnsWithItsPathEveryTime)
{
    QFile::remove(folder.file(QStringLiteral("Help/Reports.htm")));
    const QString topicPath = folder.path() + QStringLiteral("Help/Reports.htm");
    // The second press shows that the first warning is not remembered: the same request warns
    // again with the same text.
    for (int press = 0; press < 2; ++press) {
        // The expected box is registered before the request, because the warning comes up while
        // ShowHelpTopic is still running.
        dialogs.ExpectMsgBox(QStringLiteral("The file ") + topicPath + QStringLiteral(" does not exist.\n")
                                 + QStringLiteral("Please make sure the correct path and file name have been specified."),
                             ui::vbOK, kTitle);
        ShowHelpTopic(QStringLiteral("Reports.htm"));
    }
    EXPECT_EQ(gHtmlHelp().Window(), nullptr) << "nothing was shown";

    // Removing the folder takes TOC.htm with it, yet the expected text names the folder and not
    // the topic: the folder is checked first. The removal is asserted because the rest of the test
    // depends on it.
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("Help"))).removeRecursively());
    dialogs.ExpectMsgBox(Containing(QStringLiteral("The file ") + folder.path() + QStringLiteral("Help does not exist.")), ui::vbOK,
                         kTitle);
    ShowHelpTopic(QStringLiteral("TOC.htm"));
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
}

TEST_F(HelpFile, TheHelpFileMustBeTheHelpFolderAndABareNameIsCompletedWithTheProgramFolder)
{
    HTMLHelp& h = gHtmlHelp();
    // Of the arguments tried here, 1 answers with the help folder's path, while 0 and 2 give an
    // empty text.
    EXPECT_EQ(h.HHSetHelpFile(1), folder.path() + QStringLiteral("Help"));
    EXPECT_TRUE(h.HHSetHelpFile(0).isEmpty());
    EXPECT_TRUE(h.HHSetHelpFile(2).isEmpty());

    h.SetCHMFile(QStringLiteral("Help"));
    // The topic is asked for in lower case on purpose. The window must report "Company0.htm", so
    // the request is matched without regard to letter case and the topic's own spelling is kept.
    h.SetHHTopicURL(QStringLiteral("company0.htm"));
    h.HHDisplayTopicURL(0);
    EXPECT_EQ(h.CHMFile(), folder.path() + QStringLiteral("Help")) << "completed in place";
    ASSERT_NE(h.Window(), nullptr);
    EXPECT_EQ(h.Window()->CurrentTopic(), QStringLiteral("Company0.htm"));

    h.SetCHMFile(QStringLiteral("Filarion2015.chm"));
    dialogs.ExpectMsgBox(QStringLiteral("Filarion2015.chm is not a valid HTML Help file."), ui::vbOK, kTitle);
    h.HHDisplayTopicURL(0);
    EXPECT_EQ(h.CHMFile(), QStringLiteral("Filarion2015.chm")) << "unchanged";
}

TEST_F(HelpFile, TheWindowHandleReportsNoWindowAndAClosedWindow)
{
    // The three answers depend on the order of calls: no window opened yet, then a window closed
    // since the last request, then no window again. The closed message is given once, and asking
    // for the handle uses it up.
    dialogs.ExpectMsgBox(QStringLiteral("No HTML Help window handle to retrieve."), ui::vbOK, kTitle);
    EXPECT_EQ(gHtmlHelp().HHWndHandle(), 0);
    ShowHelpTopic(QStringLiteral("TOC.htm"));
    gHtmlHelp().HHClose();
    dialogs.ExpectMsgBox(QStringLiteral("The last HTML Help window opened has been closed."), ui::vbOK, kTitle);
    EXPECT_EQ(gHtmlHelp().HHWndHandle(), 0);
    dialogs.ExpectMsgBox(QStringLiteral("No HTML Help window handle to retrieve."), ui::vbOK, kTitle);
    EXPECT_EQ(gHtmlHelp().HHWndHandle(), 0);
}

TEST_F(HelpFile, AWebLinkOfATopicReachesTheDesktopAndATopicLinkStaysInTheWindow)
{
    ShowHelpTopic(QStringLiteral("TOC.htm"));
    help::HelpWindow* w = gHtmlHelp().Window();
    // The browser's signal is emitted directly, so the links need not stand on the page shown.
    Q_EMIT w->Browser()->anchorClicked(QUrl(QStringLiteral("https://www.quorvane.com/support/filarion-2015/")));
    Q_EMIT w->Browser()->anchorClicked(QUrl(QStringLiteral("mailto:support@quorvane.com")));
    Q_EMIT w->Browser()->anchorClicked(QUrl(QStringLiteral("Efile0.htm")));
    // The whole list is compared, so the topic link would fail the test as a third entry if it
    // also went to the desktop.
    EXPECT_EQ(shell.Opened(), (QStringList{QStringLiteral("https://www.quorvane.com/support/filarion-2015/"),
                                           QStringLiteral("mailto:support@quorvane.com")}));
    EXPECT_EQ(w->CurrentTopic(), QStringLiteral("Efile0.htm"));
    // A picture is saved only when the variable is set, and its value is the folder the picture
    // goes to.
    if (qEnvironmentVariableIsSet("FILARION_SHOTS"))
        testing_support::SaveWidgetPicture(w, qEnvironmentVariable("FILARION_SHOTS") + QStringLiteral("/help_efile.png"));
}

// The version texts, release names and minimum tests.
TEST(HelpVersions, VersionTextsAreWrittenWithTheirDigitCounts)
{
    struct Case {
        int major, minor, build, revision;
        const char* text;
    };
    const Case cases[] = {
        {4, 72, 7290, 0, "4.72.7290.00"}, {4, 74, 8702, 0, "4.74.8702.00"}, {5, 0, 0, 1234, "5.00.1234"},
        {6, 0, 2900, 5512, "6.00.2900.5512"}, {6, 4, 2, 0, "6.04.02.00"}, {5, 0, 0, 7, "5.00.0007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(help::FileVersionText(c.major, c.minor, c.build, c.revision), QString::fromLatin1(c.text)) << c.text;
}

TEST(HelpVersions, ReleaseNamesAndMinimumsComeFromTheTables)
{
    EXPECT_EQ(help::HelpEngineReleaseName(QStringLiteral("4.74.8702.00")), QStringLiteral("1.3"));
    // Names are looked up by the exact version text: one digit less in the revision and the
    // release is unknown.
    EXPECT_EQ(help::HelpEngineReleaseName(QStringLiteral("4.74.8702.0")), QStringLiteral("unknown"));
    EXPECT_EQ(help::BrowserReleaseName(QStringLiteral("6.00.2900.5512")), QStringLiteral("unknown"));
    EXPECT_EQ(help::BrowserReleaseName(QStringLiteral("5.00.2919.6307")), QStringLiteral("5.01"));
    EXPECT_EQ(help::HelpEngineMinimum(26), QStringLiteral("4.74.8702"));
    EXPECT_FALSE(help::HelpEngineMinimum(15).has_value());
    EXPECT_FALSE(help::BrowserMinimum(0).has_value()) << "the rows without a code serve the names only";
    // A minimum may have fewer parts than the version, and equal leading parts are enough to meet
    // it.
    EXPECT_TRUE(help::MeetsMinimum(QStringLiteral("4.74.8702.00"), QStringLiteral("4.74.8702")));
    EXPECT_TRUE(help::MeetsMinimum(QStringLiteral("6.00.2900.5512"), *help::BrowserMinimum(273)));
    EXPECT_FALSE(help::MeetsMinimum(QStringLiteral("4.72.7290.00"), QStringLiteral("4.73.8252")));
}

TEST_F(HelpFile, TheEngineQueriesAnswerForTheProgramsOwnWindow)
{
    HTMLHelp& h = gHtmlHelp();
    EXPECT_TRUE(h.HHInstalled());
    const QString version = h.HHVersion();
    EXPECT_FALSE(version.isEmpty());
    EXPECT_EQ(h.IEVersion(), version);
    EXPECT_TRUE(h.HHVerifyMinConfig(26, 273)) << "our window is newer than every listed release";
    // Code 15 has no minimum in the table, and a code without one fails the check however new the
    // window is.
    EXPECT_FALSE(h.HHVerifyMinConfig(15, 273));
    EXPECT_EQ(h.HHFriendlyName(), QStringLiteral("unknown"));
    EXPECT_EQ(h.HHVersion(), version) << "read again, the version is back";
    EXPECT_TRUE(dialogs.Shown().empty());
}

// The help window goes with the application: a program that ends with the help window open ends
// normally, whoever still holds the window. The program's part runs in a process of its own (this
// test binary again, for this test alone), which shows the window and ends as a program does.
TEST(HelpWindowLife, AProgramEndingWithTheHelpWindowOpenEndsNormally)
{
    static const char* const kProgramPart = "FILARION_TEST_HELP_OPEN_AT_END";
    // The variable tells the two runs apart. Without this branch the started process would start
    // another one in turn.
    if (qEnvironmentVariableIsSet(kProgramPart)) {
        // A plain TEST has no fixture, so the program folder and the dialogs are set up here. Both
        // are destroyed on return, before the process ends with the window still open.
        testing_support::ProgramFolder folder;
        testing_support::ScriptedDialogs dialogs;
        ShowHelpTopicOf(QStringLiteral("Company0.htm"));
        ASSERT_NE(gHtmlHelp().Window(), nullptr);
        EXPECT_TRUE(gHtmlHelp().Window()->isVisible());
        return; // the window stays open as the program ends
    }
    QProcess program;
    // The child's environment is replaced as a whole, so it starts from a copy of this process's
    // own and adds the one variable.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kProgramPart), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=HelpWindowLife.*")});
    // A child that hangs while ending fails here after two minutes instead of blocking the test
    // run.
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(program.readAll());
    // A crash during shutdown comes after the test has already been reported as passed, so the
    // exit status and code are checked as well as the output.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    // A filter that matches no test also exits with 0, so this line proves that the child's part
    // ran. The text counts one test: a second test in this suite would match the filter too and
    // change it.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
