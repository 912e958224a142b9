#pragma once

#include <ostream>
#include <string>
#include <vector>

// The closing table: each measure with its value, the reference it is set against, their ratio,
// the goal for that ratio and whether the goal is met.
class ResultTable {
  public:
    // A ratio row: met when value / reference is at most maxRatio. A NaN value (the benchmark
    // did not run) is shown as missing and not met.
    void addRatio(const std::string& measure, double value, double reference,
                  const std::string& unit, const std::string& referenceName, double maxRatio);
    // A ratio row met when value / reference is at least minRatio.
    void addMinRatio(const std::string& measure, double value, double reference,
                     const std::string& unit, const std::string& referenceName, double minRatio);
    // A count row: met when the count is exactly the expected one.
    void addCount(const std::string& measure, double count, double expected,
                  const std::string& referenceName);
    // A row shown for information, with no goal.
    void addInfo(const std::string& measure, double value, double reference,
                 const std::string& unit, const std::string& referenceName);

    void print(std::ostream& out) const;
    int missed() const;

  private:
    struct Row {
        std::string measure, value, reference, ratio, goal, met;
    };
    std::vector<Row> rows;
};
