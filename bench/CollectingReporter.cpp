#include "CollectingReporter.h"

#include <cmath>

namespace {

// Google Benchmark 1.8 replaced a run's error_occurred flag by its skipped state; whichever of
// the two the installed version has, a run that called SkipWithError counts as failed.
template <typename Run>
auto failed(const Run& run, int) -> decltype(static_cast<bool>(run.error_occurred)) {
    return run.error_occurred;
}

template <typename Run>
auto failed(const Run& run, long)
    -> decltype(run.skipped == decltype(run.skipped)::SkippedWithError) {
    return run.skipped == decltype(run.skipped)::SkippedWithError;
}

} // namespace

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration)
            continue;
        const std::string& name = run.run_name.function_name;
        errors[name] = failed(run, 0);
        for (const auto& counter : run.counters)
            counters[name][counter.first] = counter.second.value;
    }
    ConsoleReporter::ReportRuns(runs);
}

double CollectingReporter::get(const std::string& benchmark, const std::string& counter) const {
    auto found = counters.find(benchmark);
    if (found == counters.end())
        return NAN;
    auto value = found->second.find(counter);
    return value == found->second.end() ? NAN : value->second;
}

bool CollectingReporter::hasError(const std::string& benchmark) const {
    auto found = errors.find(benchmark);
    return found == errors.end() || found->second;
}
