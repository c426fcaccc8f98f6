// The console reporter of the program-path benchmarks that also keeps each run's real and CPU
// time (in the unit the benchmark sets, milliseconds here) by function name, for the closing
// table that sets each figure beside its goal and baseline.
#pragma once
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace bench {

class TimesCollector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration) {
                ms[r.run_name.function_name] = r.GetAdjustedRealTime();
                cpu[r.run_name.function_name] = r.GetAdjustedCPUTime();
            }
    }
};

} // namespace bench
