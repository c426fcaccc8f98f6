// Settings store, process list, shell service and the small system services.
#include "platform/os/Processes.h"
#include "platform/os/Settings.h"
#include "platform/os/Shell.h"
#include "platform/os/System.h"
#include "support/ShellRecorder.h"
#include <QCoreApplication>
#include <cerrno>
#include <clocale>
#include <string>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// The settings folder is pointed at a temporary directory for the length of one test. TearDown
// runs before the fixture's members are destroyed, so the redirection is lifted while that
// directory still exists.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { os::SetSettingsFolder(dir.path()); }
    void TearDown() override { os::SetSettingsFolder(QString()); }
    QTemporaryDir dir;
};

TEST_F(SettingsTest, SavedValuesReadBackPerApplicationAndSection)
{
    // A value that was never saved reads as an empty string, or as the fourth argument when one is
    // given.
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "Settings", "Tax Form Printer"), "");
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "Settings", "Tax Form Printer", "none"), "none");
    // After C++ unescaping the value holds a slash, two backslashes before srv and one before q.
    // It must read back unchanged, so the store may treat none of them as an escape or a
    // separator.
    os::SaveSetting("DAR eva 2015", "Settings", "Tax Form Printer", "HP LaserJet 4/5 \\\\srv\\q");
    os::SaveSetting("DAR eva 2015", "Settings", "dataPath", "/opt/app/w2015.mdb");
    os::SaveSetting("DAR eva 2014", "Settings", "dataPath", "/old/w2014.mdb");
    os::SaveSetting("DAR eva 2015", "General", "x", "1");
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "Settings", "Tax Form Printer"), "HP LaserJet 4/5 \\\\srv\\q");
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "settings", "DATAPATH"), "/opt/app/w2015.mdb"); // names ignore case
    os::SaveSetting("DAR eva 2015", "SETTINGS", "DataPath", "/opt/app/w2015.mdb");
    EXPECT_EQ(os::GetSetting("DAR eva 2014", "Settings", "dataPath"), "/old/w2014.mdb");
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "General", "x"), "1");
    EXPECT_TRUE(os::SettingsFile("DAR eva 2015").startsWith(dir.path()));
    EXPECT_TRUE(QFile::exists(os::SettingsFile("DAR eva 2015")));

    // Two keys remain in this section, the printer and dataPath. The key x lies under General, and
    // the 2014 path belongs to another application.
    const auto all = os::GetAllSettings("DAR eva 2015", "Settings");
    ASSERT_EQ(all.size(), 2u); // the differently spelt save replaced the value, it added no key

    // Given a key, DeleteSetting removes that one value; called without a key, as below, it clears
    // the whole section.
    os::DeleteSetting("DAR eva 2015", "Settings", "dataPath");
    EXPECT_EQ(os::GetSetting("DAR eva 2015", "Settings", "dataPath", "gone"), "gone");
    os::DeleteSetting("DAR eva 2015", "Settings");
    EXPECT_TRUE(os::GetAllSettings("DAR eva 2015", "Settings").empty());
}

TEST(Processes, FindsARunningProgramByItsBaseNameIgnoringCase)
{
    QTemporaryDir dir;
    // The name has 28 characters, while Linux keeps only 15 in a process's short name. A lookup by
    // the short name alone could not tell it from the .ex and .exe2 spellings refused below.
    const QString script = dir.filePath("Filarion2015UpdateClient.exe");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nsleep 30\n");
    // Closing comes before starting: it flushes the script to disk, and Linux refuses to execute a
    // file that is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A negative answer before the start shows that the later matches come from the process
    // started here.
    EXPECT_FALSE(os::IsProcessRunning("Filarion2015UpdateClient.exe"));
    QProcess p;
    p.start(script, {});
    ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(100);
    EXPECT_TRUE(os::IsProcessRunning("Filarion2015UpdateClient.exe"));
    EXPECT_TRUE(os::IsProcessRunning("FILARION2015UPDATECLIENT.EXE"));
    // The whole name has to match: one character less, one more or a leading backslash is enough
    // to miss.
    EXPECT_FALSE(os::IsProcessRunning("Filarion2015UpdateClient.ex"));
    EXPECT_FALSE(os::IsProcessRunning("Filarion2015UpdateClient.exe2"));
    EXPECT_FALSE(os::IsProcessRunning("\\Filarion2015UpdateClient.exe"));
    EXPECT_FALSE(os::IsProcessRunning(script)); // a folder never matches
    p.kill();
    // Waiting also collects the ended child. Until then a killed process can keep its entry in the
    // process list, and the last check could still find it.
    p.waitForFinished();
    EXPECT_FALSE(os::IsProcessRunning("Filarion2015UpdateClient.exe"));
}

TEST(Processes, FindsThisTestProgram)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(os::IsProcessRunning(self));
    EXPECT_TRUE(os::IsProcessRunning(self.toUpper()));
}

TEST(Shell, ARecorderStandsInForTheDesktop)
{
    // While the recorder exists, calls through os::shell() land in it, so neither the address nor
    // the program path has to be real.
    testing_support::ShellRecorder recorder;
    EXPECT_TRUE(os::shell().Open("https://example.org/video"));
    // The parameter text starts with a blank, and splitting it yields the single argument /show
    // with no empty one before it. The final true is what the recorder reports as hidden.
    EXPECT_TRUE(os::shell().Start("/opt/app/Filarion2015UpdateClient.exe", os::SplitParameters(" /show"), "/", true));
    EXPECT_EQ(recorder.Opened(), QStringList{"https://example.org/video"});
    ASSERT_EQ(recorder.StartedPrograms().size(), 1u);
    EXPECT_EQ(recorder.StartedPrograms()[0].arguments, QStringList{"/show"});
    EXPECT_TRUE(recorder.StartedPrograms()[0].hidden);
}

TEST(Shell, StartingAMissingProgramFails)
{
    // No recorder is in place, so this goes to the real service. A path in a new, empty folder and
    // an empty program name both make Start return false.
    QTemporaryDir dir;
    EXPECT_FALSE(os::shell().Start(dir.filePath("Filarion2015UpdateClient.exe")));
    EXPECT_FALSE(os::shell().Start(""));
}

// The desktop's own service, with a stand-in for the desktop's opener (xdg-open) on the PATH that
// exits as the real one does: 0 when a program shows the file, 2 when the file is missing, 3 when no
// program opens its kind. Whatever the caller, the installed notice hears of each failure.
class DesktopShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = qgetenv("PATH");
        // PATH is replaced, not extended, so an opener installed on the machine cannot be found.
        // Until Opener() writes the script there is no opener at all, which one of the tests
        // relies on.
        qputenv("PATH", bin.path().toLocal8Bit());
        // The notice captures this fixture, so TearDown must put the previous one back before the
        // fixture goes away.
        previous = os::SetOpenFailureNotice([this](const QString& what, os::OpenFailure why) { notices.push_back({what, why}); });
    }
    void TearDown() override
    {
        os::SetOpenFailureNotice(previous);
        qputenv("PATH", path);
    }
    // An opener that records what it was given and exits with code.
    void Opener(int code)
    {
        QFile script(bin.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script needs only the shell's own echo and exit, because PATH no longer leads to
        // other commands. Opening the file for writing truncates it, so each call replaces the
        // script of the case before.
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(bin.filePath("given")).arg(code).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Lets the opener run to its end (the service watches it without waiting).
    static void Finish()
    {
        // The service's processes are found as children of the application object; one with
        // another parent would not be waited for.
        auto running = [] {
            for (QProcess* p : QCoreApplication::instance()->findChildren<QProcess*>())
                if (p->state() != QProcess::NotRunning)
                    return true;
            return false;
        };
        QDeadlineTimer deadline(20000);
        // Handling events is what lets QProcess notice the exit and the service send its notice;
        // merely sleeping would not. After 20 seconds the wait gives up, so a stuck opener cannot
        // hang the test.
        while (running() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents can leave objects passed to deleteLater alive, so their deletion is
        // delivered here and finished processes do not linger into the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns the argument the opener received, without the newline echo adds, or an empty string
    // if the opener never wrote its file.
    QString Given()
    {
        QFile f(bin.filePath("given"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    QTemporaryDir bin;
    QTemporaryDir docs;
    QByteArray path;
    os::OpenFailureNotice previous;
    std::vector<std::pair<QString, os::OpenFailure>> notices;
};

TEST_F(DesktopShell, ADocumentThatNoProgramShowsIsReported)
{
    const QString pdf = docs.filePath("QuickHelp.pdf");
    QFile(pdf).open(QIODevice::WriteOnly);
    struct Case {
        int exitCode;
        std::optional<os::OpenFailure> reported;
    };
    // Codes 3 and 4 both count as NoProgram. Code 2 is reported as Missing although the PDF
    // exists, so the reason comes from the exit code and not from a look at the file.
    for (const Case& c : {Case{0, std::nullopt}, Case{3, os::OpenFailure::NoProgram}, Case{4, os::OpenFailure::NoProgram},
                          Case{2, os::OpenFailure::Missing}}) {
        SCOPED_TRACE(c.exitCode);
        notices.clear();
        Opener(c.exitCode);
        // Open returns true even for the failing codes, since it does not wait for the opener. The
        // failure arrives later through the notice, hence Finish() before the checks.
        EXPECT_TRUE(os::shell().Open(pdf)) << "handed to the opener";
        Finish();
        EXPECT_EQ(Given(), pdf);
        if (c.reported) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].first, pdf);
            EXPECT_EQ(notices[0].second, *c.reported);
        } else {
            EXPECT_TRUE(notices.empty());
        }
    }
}

TEST_F(DesktopShell, WithoutAnOpenerOpeningFailsAndIsReported)
{
    const QString pdf = docs.filePath("QuickHelp.pdf");
    QFile(pdf).open(QIODevice::WriteOnly);
    // Opener() was not called, so PATH holds no xdg-open. This failure is known at once: Open
    // returns false and the notice has already come, without Finish().
    EXPECT_FALSE(os::shell().Open(pdf));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, pdf);
    EXPECT_EQ(notices[0].second, os::OpenFailure::NoProgram);
    EXPECT_FALSE(os::shell().Open("")) << "nothing to open is no document that cannot be shown";
    EXPECT_EQ(notices.size(), 1u);
}

TEST(Shell, ARecorderThatNoProgramTakesStandsForADesktopWithoutAViewer)
{
    testing_support::ShellRecorder recorder;
    recorder.SetOpenResult(false);
    std::vector<QString> reported;
    const auto previous = os::SetOpenFailureNotice([&](const QString& what, os::OpenFailure) { reported.push_back(what); });
    EXPECT_FALSE(os::shell().Open("/opt/app/QuickHelp.pdf"));
    // The notice refers to the local vector, so it is taken out before that vector goes out of
    // scope.
    os::SetOpenFailureNotice(previous);
    EXPECT_EQ(reported, std::vector<QString>{"/opt/app/QuickHelp.pdf"});
}

TEST(System, TicksGuidsAndVersion)
{
    const auto t0 = os::TickCount();
    os::Sleep(20);
    // The unsigned 32-bit difference stays right when the counter wraps: from 4294967290 to 14 it
    // gives 20.
    EXPECT_GE(std::uint32_t(os::TickCount() - t0), 20u);
    const QString g = os::NewGuid();
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$").match(g).hasMatch()) << g.toStdString();
    EXPECT_NE(g, os::NewGuid());
    EXPECT_EQ(os::FileVersion(), "2015.1.0.0");
}

} // namespace

// The system's words are quoted inside the program's English sentences: English in every locale.
TEST(System, TheSystemsErrorWordsAreEnglishInEveryLocale)
{
    // The returned text may be overwritten by the next setlocale call, so it is copied into a
    // string before the loop changes the locale.
    const std::string kept = std::setlocale(LC_ALL, nullptr);
    int tried = 0;
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(locale);
        // A null result means the locale is not installed; it is passed over and not counted.
        if (!std::setlocale(LC_ALL, locale))
            continue;
        ++tried;
        EXPECT_EQ(os::SystemErrorText(EIO), QStringLiteral("Input/output error"));
        // A full disk and read-only media get sentences of their own, the latter naming the folder
        // of the file. EIO falls back to the general sentence around the system's words.
        EXPECT_EQ(os::FileWriteErrorText(ENOSPC, QStringLiteral("/x/y.pdf")), QStringLiteral("The disk is full."));
        EXPECT_EQ(os::FileWriteErrorText(EROFS, QStringLiteral("/x/y.pdf")), QStringLiteral("The folder /x is on read-only media."));
        EXPECT_EQ(os::FileWriteErrorText(EIO, QStringLiteral("/x/y.pdf")), QStringLiteral("The system reports: Input/output error."));
    }
    std::setlocale(LC_ALL, kept.c_str());
    // The C locale is always present and counts as one, so more than one proves that a further
    // locale was really tried.
    EXPECT_GT(tried, 1) << "no other locale on this system (Debian package locales-all)";
}
