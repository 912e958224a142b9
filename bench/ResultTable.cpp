#include "ResultTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string format(double value, const std::string& unit) {
    if (std::isnan(value))
        return "missing";
    char text[64];
    if (value != 0 && std::fabs(value) < 10)
        std::snprintf(text, sizeof text, "%.3g", value);
    else
        std::snprintf(text, sizeof text, "%.1f", value);
    std::string result(text);
    return unit.empty() ? result : result + " " + unit;
}

std::string formatRatio(double ratio) {
    if (std::isnan(ratio) || std::isinf(ratio))
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, ratio < 0.1 ? "%.4f" : "%.2f", ratio);
    return text;
}

} // namespace

void ResultTable::addRatio(const std::string& measure, double value, double reference,
                           const std::string& unit, const std::string& referenceName,
                           double maxRatio) {
    double ratio = value / reference;
    char goal[32];
    std::snprintf(goal, sizeof goal, "<= %g", maxRatio);
    bool met = !std::isnan(ratio) && ratio <= maxRatio;
    rows.push_back({measure, format(value, unit), format(reference, unit) + " " + referenceName,
                    formatRatio(ratio), goal, met ? "yes" : "NO"});
}

void ResultTable::addMinRatio(const std::string& measure, double value, double reference,
                              const std::string& unit, const std::string& referenceName,
                              double minRatio) {
    double ratio = value / reference;
    char goal[32];
    std::snprintf(goal, sizeof goal, ">= %g", minRatio);
    bool met = !std::isnan(ratio) && ratio >= minRatio;
    rows.push_back({measure, format(value, unit), format(reference, unit) + " " + referenceName,
                    formatRatio(ratio), goal, met ? "yes" : "NO"});
}

void ResultTable::addCount(const std::string& measure, double count, double expected,
                           const std::string& referenceName) {
    char goal[32];
    std::snprintf(goal, sizeof goal, "= %g", expected);
    bool met = !std::isnan(count) && count == expected;
    rows.push_back({measure, format(count, ""), referenceName, "-", goal, met ? "yes" : "NO"});
}

void ResultTable::addInfo(const std::string& measure, double value, double reference,
                          const std::string& unit, const std::string& referenceName) {
    rows.push_back({measure, format(value, unit), format(reference, unit) + " " + referenceName,
                    formatRatio(value / reference), "(info)", "-"});
}

void ResultTable::print(std::ostream& out) const {
    Row header = {"measure", "value", "reference", "ratio", "goal", "met?"};
    size_t widths[6] = {0, 0, 0, 0, 0, 0};
    auto widen = [&widths](const Row& row) {
        const std::string* cells[6] = {&row.measure, &row.value, &row.reference,
                                       &row.ratio,   &row.goal,  &row.met};
        for (int i = 0; i < 6; ++i)
            widths[i] = std::max(widths[i], cells[i]->size());
    };
    widen(header);
    for (const Row& row : rows)
        widen(row);
    auto line = [&out, &widths](const Row& row) {
        const std::string* cells[6] = {&row.measure, &row.value, &row.reference,
                                       &row.ratio,   &row.goal,  &row.met};
        out << "|";
        for (int i = 0; i < 6; ++i)
            out << " " << *cells[i] << std::string(widths[i] - cells[i]->size(), ' ') << " |";
        out << "\n";
    };
    line(header);
    out << "|";
    for (size_t width : widths)
        out << std::string(width + 2, '-') << "|";
    out << "\n";
    for (const Row& row : rows)
        line(row);
}

int ResultTable::missed() const {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.met == "NO"; }));
}
