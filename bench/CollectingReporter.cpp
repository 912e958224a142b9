#include "CollectingReporter.h"

#include <cmath>

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration)
            continue;
        const std::string& name = run.run_name.function_name;
        errors[name] = run.error_occurred;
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
