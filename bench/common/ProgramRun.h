// What the benchmarks of the program's own paths share around their runs: how many employees,
// forms or rows they work on, and the program itself, offscreen, over a throw-away program folder
// whose boxes are all answered at once.
//
//   int main(int argc, char** argv)
//   {
//       bench::ProgramRun run(argc, argv);
//       if (!run.ArgumentsOk()) return 1;
//       bench::MakeBigCompanyFolder(run.Folder(), bench::RowsToUse());
//       ...
//       run.Finish();
//   }
#pragma once
#include "BigCompany.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

// 10,000, or fewer through FILARION_BENCH_ROWS for a quick run.
inline int RowsToUse()
{
    const int n = qEnvironmentVariableIntValue("FILARION_BENCH_ROWS");
    return n > 0 ? std::min(n, 10000) : 10000;
}

class ProgramRun {
public:
    ProgramRun(int& argc, char** argv) : environment_(prepare(home_)), app_(argc, argv)
    {
        benchmark::Initialize(&argc, argv);
        argumentsOk_ = !benchmark::ReportUnrecognizedArguments(argc, argv);
        ui::SetDialogs(&answers_);
    }

    bool ArgumentsOk() const { return argumentsOk_; }
    // The program folder (FILARION_HOME) of the run.
    QString Folder() const { return home_.path(); }

    // Closes the database, removes the program folder and ends the process with status: the
    // windows are left to the system, as the program itself leaves them.
    [[noreturn]] void Finish(int status = 0)
    {
        gDatabase().CloseDB();
        home_.remove();   // the exit below skips the destructors
        std::fflush(nullptr);
        std::_Exit(status);
    }

private:
    // Before the application exists: the offscreen platform (unless one is chosen) and the folder.
    static bool prepare(const QTemporaryDir& home)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("FILARION_HOME", home.path().toUtf8());
        return true;
    }

    QTemporaryDir home_;
    bool environment_;
    QApplication app_;
    AnsweringDialogs answers_;
    bool argumentsOk_ = false;
};

} // namespace bench
