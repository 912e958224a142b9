#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Shows every run as the console reporter does and keeps each benchmark's counters for the
// closing table, by benchmark name ("Frame/hospital") and counter name.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // NaN when the benchmark did not run or has no such counter.
    double get(const std::string& benchmark, const std::string& counter) const;
    bool hasError(const std::string& benchmark) const;

  private:
    std::map<std::string, std::map<std::string, double>> counters;
    std::map<std::string, bool> errors;
};
