#pragma once

#include <cstddef>
#include <vector>

// Measured values of one kind (frame times, block times, ...) and their order statistics.
class Samples {
  public:
    void reserve(std::size_t count) { values.reserve(count); }
    void add(double value) { values.push_back(value); }
    std::size_t size() const { return values.size(); }

    double median() const { return quantile(0.5); }
    // The value below which the given fraction of the samples lie (nearest rank).
    double quantile(double fraction) const;
    double max() const;
    double mean() const;
    // The population standard deviation.
    double deviation() const;

  private:
    std::vector<double> values;
};
