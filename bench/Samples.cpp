#include "Samples.h"

#include <algorithm>
#include <cmath>
#include <numeric>

double Samples::quantile(double fraction) const {
    if (values.empty())
        return 0.0;
    std::vector<double> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    if (fraction == 0.5 && sorted.size() % 2 == 0)
        return (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2.0;
    std::size_t rank = static_cast<std::size_t>(std::ceil(fraction * sorted.size()));
    return sorted[std::min(sorted.size() - 1, rank > 0 ? rank - 1 : 0)];
}

double Samples::max() const {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

double Samples::mean() const {
    return values.empty() ? 0.0
                          : std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

double Samples::deviation() const {
    if (values.empty())
        return 0.0;
    const double average = mean();
    double squares = 0.0;
    for (double value : values)
        squares += (value - average) * (value - average);
    return std::sqrt(squares / values.size());
}
