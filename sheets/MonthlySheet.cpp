/*
 * Builds the column layouts of the monthly table, one for each value kind, and works out what a
 * month cell shows. All seven definitions are made together on the first request and then handed
 * out by reference, so the columns hold no document state and read the row and context given at
 * each call. A month column remembers its month and kind and goes through MonthlyValueText when
 * its text is asked for. Two further tests read the tree directly: progress beyond the contract,
 * and the page lines.
 */
#include "MonthlySheet.h"

#include <array>
#include <cmath>

#include "Values.h"

namespace jq::sheets {

namespace {

using Getter = std::string (TNodeBase::*)() const;

// An item column of texts, and one of figures.
Column ItemText(const char* title, int width, Align align, bool wrap, Getter getter)
{
    Column c;
    c.title = title;
    c.width = width;
    c.align = align;
    c.wrap = wrap;
    c.text = TextOf(getter);
    return c;
}

Column ItemFigures(const char* title, int width, bool wrap, Getter getter)
{
    Column c = ColumnOfFigures(title, 0, width);
    c.wrap = wrap;
    c.text = TextOf(getter);
    return c;
}

std::vector<Column> MonthlyColumns(monthly::ValueKind valueKind)
{
    using namespace monthly;
    // Sized for the shown columns first, so that each can be filled by its enum place.
    std::vector<Column> columns(kColumnCount);
    Column& number = columns[kRowNumber];
    number.width = 30;
    number.align = Align::Center;
    number.rowNumber = true;
    columns[kKind] = KindColumn(0, 40);
    columns[kName] = ItemText("名称", 292, Align::Left, true, &TNodeBase::NameText);
    // Replaces the plain name getter set just above; the title, width and wrapping stay.
    columns[kName].text = NameMaybeWithSpec();
    columns[kSpec] = ItemText("仕様", 123, Align::Left, true, &TNodeBase::SpecText);
    columns[kSpec].lineRight = true;
    columns[kUnit] = ItemText("単位", 36, Align::Center, false, &TNodeBase::UnitText);
    columns[kUnit].lineRight = true;
    columns[kUnit].shaded = true;
    columns[kQuantity] = ItemFigures("数量", 64, true, &TNodeBase::QuantityText);
    columns[kQuantity].shaded = true;
    columns[kUnitPrice] = ItemFigures("単価", 72, true, &TNodeBase::UnitPriceText);
    columns[kUnitPrice].shaded = true;
    columns[kAmount] = ItemFigures("契約金額", 124, false, &TNodeBase::AmountText);
    columns[kAmount].lineRight = true;
    columns[kAmount].shaded = true;
    for (int m = 0; m < kMonthCount; ++m) {
        Column& c = columns[kFirstMonth + m];
        // Assigns the whole column, so the shading and the text must be set after it. Month 0
        // lands in column 8, month 59 in column 67.
        c = ColumnOfFigures({}, 0, 90);
        // Every other month is shaded, so the eye keeps to one column.
        c.shaded = m % 2 == 1;
        // The month and kind are captured by value because the function outlives this loop.
        c.text = [m, valueKind](const TNodeBase& row, const SheetContext&) {
            return MonthlyValueText(row, m, valueKind);
        };
    }
    // Appended in enum order, code at 68 and remarks at 69. The insert may move the vector's
    // storage, so the column references taken above end here.
    columns.insert(
        columns.end(),
        {HiddenColumn([](const TNodeBase& row, const SheetContext&) { return row.CodeText(); }), PrintedRemarks()});
    return columns;
}

}  // namespace

const char* monthly::ValueKindName(ValueKind kind)
{
    static const char* const kNames[kValueKindCount] = {"数量",   "累計数量", "金額",    "累計金額",
                                                        "残数量", "残金額",   "出来高％"};
    // The names follow the order of ValueKind. The kind is unsigned, so the upper bound is the
    // only check the index needs.
    return IsKnown(kind) ? kNames[IndexOf(kind)] : "";
}

const SheetDefinition& MonthlySheet(monthly::ValueKind valueKind)
{
    // Built once, on the first call; the references returned stay valid until the program ends.
    static const std::array<SheetDefinition, monthly::kValueKindCount> kSheets = [] {
        auto make = [](int kind) {
            return SheetDefinition(MonthlyColumns(static_cast<monthly::ValueKind>(kind)),
                                   {{0, monthly::kColumnCount - 1, nullptr}});
        };
        return std::array<SheetDefinition, monthly::kValueKindCount>{make(0), make(1), make(2), make(3),
                                                                     make(4), make(5), make(6)};
    }();
    // An unknown kind falls back to entry 0, as MonthlyValueText falls back to the month quantity.
    return kSheets[static_cast<std::size_t>(monthly::IsKnown(valueKind) ? monthly::IndexOf(valueKind) : 0)];
}

std::string MonthlyValueText(const TNodeBase& row, int month, monthly::ValueKind valueKind)
{
    using enum monthly::ValueKind;
    switch (valueKind) {
        case CumulativeQuantity:
            return row.CumulativeQuantityText(month);
        case MonthAmount:
            return row.MonthAmountText(month);
        case CumulativeAmount:
            return row.CumulativeAmountText(month);
        case RemainingQuantity:
            return row.RemainingQuantityText(month);
        case RemainingAmount:
            return row.RemainingAmountText(month);
        case ProgressPercent: {
            const double amount = row.Amount(0);
            // Guards the division below. With an amount of 1000000 and 250000 reached, the cell
            // reads "25.00%".
            if (amount == 0)
                return {};
            return FormatFloat("0.00", row.CumulativeAmount(month) / amount * 100) + "%";
        }
        default:
            return row.MonthQuantityText(month);
    }
}

bool MonthlyOverContract(const TNodeBase& row, int month)
{
    // Sizes are compared, so a reduction works too: -120 reached against -100 is over. A row with
    // amount 0 is over as soon as it has progress.
    return std::fabs(row.CumulativeAmount(month)) > std::fabs(row.Amount(0));
}

bool MonthlyPageLine(const TNodeBase& row)
{
    // Counts the steps back to the mark. A marked row stops at 0 and gets a line, as does the 20th
    // row after it; with no mark, the table's 20th row is the first, with 20 steps.
    int steps = 0;
    const TTree* at = &row;
    while (at && !static_cast<const TNodeBase*>(at)->IsPageBreak()) {
        at = at->PreviousSibling();
        ++steps;
    }
    return steps % monthly::kRowsPerPage == 0;
}

}  // namespace jq::sheets
