#pragma once
// What the charts dialog draws, as plain data: the bar series of the
// progress and remaining-amount pages and the slices of the three pies, for
// one chosen row and month. The figures are read through the sheet
// definitions, so a chart shows what the sheets and the printed forms show.

#include <string>
#include <vector>

namespace jq {

class TJQData;
class TNodeBase;

namespace charts {

inline constexpr const char* kContractLabel = "契約";
inline constexpr const char* kOthersLabel = "その他";
// Slices below this share of the pie's total end in the one "その他" slice.
inline constexpr double kOthersShare = 0.05;

struct ChartPoint {
    std::string label;
    double value = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct BarSeries {
    std::string title;
    std::vector<ChartPoint> points;
    bool marks = false;  // the values stand on the bars
    bool operator==(const BarSeries&) const = default;
};

struct PieSlices {
    std::string title;
    std::vector<ChartPoint> slices;
    bool operator==(const PieSlices&) const = default;
};

// Rows that have figures of their own to chart: items, lump sums, the two
// kinds of table and expense rows; titles, totals and blanks do not.
bool IsCharted(const TNodeBase& row);
std::vector<const TNodeBase*> ChartedChildren(const TNodeBase& table);

enum class BarChart {
    Progress,   // the contract, then the cumulative progress of each month before the chosen one
    Remaining,  // the contract, then what remained after each month before the chosen one
};
// A row without children is one series of its own, its figures on the bars;
// a table gives one series per charted row in it. The chosen month itself
// gets no bar.
std::vector<BarSeries> BarChartSeries(BarChart chart, const TJQData& data, const TNodeBase& row, int month);

enum class PieChart {
    MonthProgress,  // the progress of the chosen month
    Contract,       // the current contract amounts
    Estimate,       // the previous contract's (the estimate's) amounts
};
// The charted rows of the row's table (the row itself when it has rows,
// else the table it stands in) with a figure other than 0, titled with the
// table's name; small slices are not grouped yet.
PieSlices PieChartSlices(PieChart chart, const TJQData& data, const TNodeBase& row, int month);

// The slices below the share of the total (by size: a negative amount
// counts by its size) gathered after the others into one "その他" slice.
std::vector<ChartPoint> GroupSmallSlices(std::vector<ChartPoint> slices, double share = kOthersShare);

}  // namespace charts
}  // namespace jq
