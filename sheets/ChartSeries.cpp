/*
 * Turns a row, or the charted rows of a table, into labelled numbers for bars and pies. Every
 * figure passes through SheetFigure, which builds a SheetContext for one month and asks a sheet
 * column for its value, so blank cells and rounding follow the sheets. BarChartSeries and
 * PieChartSlices choose the rows and columns; GroupSmallSlices is a separate last step on finished
 * slices and needs no model.
 */
#include "ChartSeries.h"

#include <cmath>

#include "BillingSheet.h"
#include "EstimateSheet.h"
#include "SheetDefinition.h"
#include "TJQData.h"
#include "TNodeBase.h"

namespace jq::charts {

namespace {

// A money cell of a sheet as a number; an empty cell is 0.
double SheetFigure(const sheets::SheetDefinition& sheet, int col, const TJQData& data, const TNodeBase& row, int month)
{
    sheets::SheetContext ctx;
    ctx.data = &data;
    ctx.month = month;
    ctx.formats = sheets::NumberFormats::FromModel();
    const sheets::CellValue value = sheet.Value(col, row, 0, ctx);
    return value.kind == sheets::CellValue::Kind::Number ? value.number : 0.0;
}

double ContractAmount(const TJQData& data, const TNodeBase& row)
{
    return SheetFigure(sheets::BillingSheet(), sheets::billing::kAmount, data, row, 0);
}

// One series of a row: its contract, then its figure of the months from
// `first` up to the chosen month.
BarSeries RowSeries(BarChart chart, const TJQData& data, const TNodeBase& row, int first, int month, bool marks)
{
    const int col =
        chart == BarChart::Progress ? sheets::billing::kCumulativeAmount : sheets::billing::kRemainingAmount;
    BarSeries series{row.NameText(), {{kContractLabel, ContractAmount(data, row)}}, marks};
    // The chosen month is the open end of the range. With month 3, a start at 0 gives the contract
    // and months 0, 1 and 2, four points; a start at 1 gives three. With month 0 only the contract
    // bar is left.
    for (int m = first; m < month; ++m)
        series.points.push_back({data.MonthCaption(m), SheetFigure(sheets::BillingSheet(), col, data, row, m)});
    return series;
}

}  // namespace

bool IsCharted(const TNodeBase& row)
{
    switch (row.GetKind()) {
        case kNode:
        case kIssikiNode:
        case kSyukeiNode:
        case kUtiwakeNode:
        case kKeihiNode:
            return true;
        default:
            return false;
    }
}

std::vector<const TNodeBase*> ChartedChildren(const TNodeBase& table)
{
    std::vector<const TNodeBase*> rows;
    for (int32_t i = 0; i < table.Count(); ++i) {
        if (IsCharted(*table.ChildNode(i)))
            rows.push_back(table.ChildNode(i));
    }
    return rows;
}

std::vector<BarSeries> BarChartSeries(BarChart chart, const TJQData& data, const TNodeBase& row, int month)
{
    if (row.Count() == 0)
        return {RowSeries(chart, data, row, 0, month, true)};
    // The rows of a table leave out the carry-over column on the remaining
    // page, as they always have.
    const int first = chart == BarChart::Remaining ? 1 : 0;
    std::vector<BarSeries> series;
    for (const TNodeBase* child : ChartedChildren(row))
        series.push_back(RowSeries(chart, data, *child, first, month, false));
    return series;
}

PieSlices PieChartSlices(PieChart chart, const TJQData& data, const TNodeBase& row, int month)
{
    // A row without children is shown among its siblings, so its parent supplies the slices; a
    // childless row with no parent has no table and gives an empty pie.
    const TNodeBase* table = row.Count() > 0 ? &row : row.ParentNode();
    if (!table)
        return {};
    PieSlices pie{table->NameText(), {}};
    for (const TNodeBase* child : ChartedChildren(*table)) {
        double value = 0;
        switch (chart) {
            case PieChart::MonthProgress:
                value = SheetFigure(sheets::BillingSheet(), sheets::billing::kMonthAmount, data, *child, month);
                break;
            case PieChart::Contract:
                value = ContractAmount(data, *child);
                break;
            case PieChart::Estimate:
                value = SheetFigure(sheets::EstimateSheet(), sheets::estimate::kPrevAmount, data, *child, month);
                break;
        }
        if (value != 0)
            pie.slices.push_back({child->NameText(), value});
    }
    return pie;
}

std::vector<ChartPoint> GroupSmallSlices(std::vector<ChartPoint> slices, double share)
{
    double total = 0;
    for (const ChartPoint& slice : slices)
        total += std::fabs(slice.value);
    std::vector<ChartPoint> kept;
    ChartPoint others{kOthersLabel, 0};
    bool grouped = false;
    for (ChartPoint& slice : slices) {
        // Sizes are compared, but signed values are added up. Slices of 90, -6 and 4 have a total
        // of 100, so at a share of 0.05 the limit is 5: -6 stays and 4 is gathered. If all values
        // are 0 the limit is 0 and nothing falls below it.
        if (std::fabs(slice.value) < total * share) {
            others.value += slice.value;
            grouped = true;
        } else {
            kept.push_back(std::move(slice));
        }
    }
    // The flag decides, not the sum: gathered slices of 2 and -2 cancel to 0 and still leave their
    // slice.
    if (grouped)
        kept.push_back(others);
    return kept;
}

}  // namespace jq::charts
