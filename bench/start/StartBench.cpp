// How long the program takes from its start to a visible main window whose start-up upkeep has
// run, on a database with a company of 10,000 employees and their finished 1095-C forms. Each
// start is a process of its own, as a user's is: this program starts itself with --one-start,
// which does what main() does and ends once the main window is shown and activated. Beside it:
// the same process showing a bare Qt main window (what any start costs here), the goal, and with
// --phases the time of each part of the start on its own.
#include "../common/ProgramRun.h"
#include "data/Services.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "platform/ui/Forms.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr double kGoalMs = 500;

[[noreturn]] void finish(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);   // the windows are left to the system, as the program itself leaves them
}

// The start as main() makes it, until the main window is visible and its first activation has
// run the upkeep.
int oneStart(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    bench::AnsweringDialogs answers;
    ui::SetDialogs(&answers);
    Main();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        frmMain* m = ui::Forms::Find<frmMain>();
        if (m && m->Visible() && m->Activated() == -1)
            break;
        if (waited.elapsed() > 60000) {
            std::fprintf(stderr, "the main window did not come up\n");
            finish(2);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The program lets go of its lock file as it ends; the next start then finds none, as a
    // user's start after a clean end does (a lock left behind costs the next start its removal).
    QFile::remove(AppPath() + QStringLiteral("filarion.lock"));
    finish(answers.asked == 0 ? 0 : 3);
}

// What any Qt program costs to show its first window here.
int bareStart(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.showMaximized();
    while (!w.isVisible())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    finish(0);
}

// Each part of the start on its own, in the order the start runs them.
int phases(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::AnsweringDialogs answers;
    ui::SetDialogs(&answers);
    const std::vector<std::pair<const char*, std::function<void()>>> parts = {
        {"check the database file (key derivation, pages, tables)", [] {
             shell::InstallDeliveredTables();
             PrepareProgramDatabase();
         }},
        {"open the database (key, journal, functions)", [] { OpenProgramDatabase(); }},
        {"UpgradeTempPayeeErrNotes", [] { UpgradeTempPayeeErrNotes(); }},
        {"RebuildCountryList", [] { RebuildCountryList(); }},
        {"FixCountryCodes", [] { FixCountryCodes(); }},
        {"FixPrintedYear", [] { FixPrintedYear(); }},
        {"UpgradeLogFileColumns", [] { UpgradeLogFileColumns(); }},
        {"UpdateDeadlineTexts", [] { UpdateDeadlineTexts(); }},
        {"RunZipCodeUpdateOnce", [] { RunZipCodeUpdateOnce(); }},
    };
    for (const auto& [name, run] : parts) {
        QElapsedTimer t;
        t.start();
        run();
        std::printf("  %-58s %8.1f ms\n", name, static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    finish(0);
}

double runChild(const QString& mode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {mode});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s ended with %d\n", qPrintable(mode), p.exitCode());
        return -1;
    }
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], "--one-start") == 0)
        return oneStart(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return bareStart(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--phases-child") == 0)
        return phases(argc, argv);

    if (argc > 2 && std::strcmp(argv[1], "--make-folder") == 0) {
        // A folder for a run of --one-start under a profiler (FILARION_HOME=<folder>).
        QCoreApplication app(argc, argv);
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        bench::MakeBigCompanyFolder(QString::fromLocal8Bit(argv[2]), bench::RowsToUse());
        return 0;
    }
    QTemporaryDir home;
    if (argc > 1 && std::strcmp(argv[1], "--folder") == 0 && argc > 2) {
        // A folder made before (kept for a run under a profiler).
        qputenv("FILARION_HOME", argv[2]);
    } else {
        qputenv("FILARION_HOME", home.path().toUtf8());
        QElapsedTimer made;
        made.start();
        {
            QCoreApplication app(argc, argv);
            bench::MakeBigCompanyFolder(home.path(), bench::RowsToUse());
        }
        std::fprintf(stderr, "database of %d employees made in %lld ms\n", bench::RowsToUse(), static_cast<long long>(made.elapsed()));
    }
    const bool showPhases = argc > 1 && std::strcmp(argv[argc - 1], "--phases") == 0;

    QCoreApplication app(argc, argv);
    // The first start on a new database does its one-time upkeep; the starts measured are the
    // daily ones.
    if (runChild(QStringLiteral("--one-start")) < 0)
        return 1;
    const int runs = std::max(1, qEnvironmentVariableIntValue("FILARION_BENCH_STARTS") > 0 ? qEnvironmentVariableIntValue("FILARION_BENCH_STARTS") : 5);
    std::vector<double> starts, bare;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(runChild(QStringLiteral("--bare")));
        starts.push_back(runChild(QStringLiteral("--one-start")));
        std::printf("start %d: %.0f ms (bare window %.0f ms)\n", i + 1, starts.back(), bare.back());
    }
    const double ours = median(starts), floor = median(bare);
    std::printf("\n%-58s %10s %12s %8s %8s\n", "work (median of the starts)", "ours", "bare window", "ratio", "goal");
    std::printf("%-58s %8.0fms %10.0fms %7.1fx %6.0fms  (%s)\n",
                qPrintable(QStringLiteral("start to the main window, %1 employees").arg(bench::RowsToUse())), ours, floor,
                floor > 0 ? ours / floor : 0.0, kGoalMs, ours <= kGoalMs ? "met" : "not met");
    if (showPhases) {
        std::printf("\nthe parts of the start on their own:\n");
        std::fflush(stdout);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--phases-child")});
        p.waitForFinished(120000);
    }
    return 0;
}
