/*
 * Builds the one column table that describes the billing sheet, and tells whether a cell counts as
 * over its contract. Each column is a set of small functions stacked by helpers: Figure gives the
 * frame, ContractFigure or ProgressFigure adds the reading, EditableProgress the writing. The
 * functions keep nothing of a job; they get the row, the month and the number formats with the
 * call, through the row and the SheetContext. That is why the table can be built once, on the
 * first call of BillingSheet, and shared by its callers, the charts among them.
 */
#include "BillingSheet.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "TJQData.h"
#include "Values.h"

namespace jq::sheets {

namespace {

using Getter = std::string (TNodeBase::*)() const;
using MonthGetter = std::string (TNodeBase::*)(int32_t) const;
using MonthSetter = bool (TNodeBase::*)(int32_t, std::string_view);
using Flag = bool (TNodeBase::*)() const;

// Which month a progress column reads: the window's month, or the one
// before it (nothing before the carry-over column).
enum class Which { Month, Previous };

std::optional<int> MonthOf(Which which, const SheetContext& ctx)
{
    // With ctx.month 3, Previous reads month 2; with 1 it reads 0, the carry-over column; with 0
    // it gets -1 and so no month. ProgressFigure turns a missing month into an empty text and an
    // empty value and calls no getter for it.
    const int m = which == Which::Month ? ctx.month : ctx.month - 1;
    if (m < 0)
        return std::nullopt;
    return m;
}

// A figure from its text: the general-format edit text for quantities,
// the shown text for amounts, both cleaned of separators.
double NumberFromText(const std::string& text)
{
    const std::string clean = NumericText(text);
    // strtod stops at the first character that cannot belong to the number, so the separators have
    // to be gone by now: "1,234,567" read directly would give 1.
    return clean.empty() ? 0.0 : std::strtod(clean.c_str(), nullptr);
}

Column Figure(const char* title, int group, int width, bool money)
{
    Column c = ColumnOfFigures(title, group, width);
    const auto pattern = money ? &NumberFormats::money : &NumberFormats::billingQuantity;
    // Amounts below a hundred million yen, quantities below ten million.
    const double widest = money ? 99999999 : 9999999.999;
    // The pattern is a pointer to a member, looked up in ctx.formats only at the call, so the
    // shared table follows the formats of the context it is given.
    c.widestText = [pattern, widest](const SheetContext& ctx) { return FormatFloat(ctx.formats.*pattern, widest); };
    return c;
}

// A contract figure depends on no month. The shown text only decides whether the cell has a value,
// so a blank cell gives Empty and not a 0 that would read as a real figure; the number itself
// comes from the row through number, without parsing.
Column ContractFigure(const char* title, int width, Getter text, double (*number)(const TNodeBase&), bool money)
{
    Column c = Figure(title, 2, width, money);
    c.text = [text](const TNodeBase& row, const SheetContext&) { return (row.*text)(); };
    const auto pattern = money ? &NumberFormats::money : &NumberFormats::billingQuantity;
    c.value = [text, number, pattern](const TNodeBase& row, const SheetContext& ctx) {
        if ((row.*text)().empty())
            return CellValue::Empty();
        return CellValue::Number(number(row), ctx.formats.*pattern);
    };
    return c;
}

// A progress figure of one month. valueText gives the figure the value is
// read from (for quantities the unrounded edit text).
Column ProgressFigure(const char* title, int group, int width, Which which, MonthGetter text, MonthGetter valueText,
                      bool money)
{
    Column c = Figure(title, group, width, money);
    c.text = [which, text](const TNodeBase& row, const SheetContext& ctx) {
        const auto m = MonthOf(which, ctx);
        return m ? (row.*text)(*m) : std::string();
    };
    const auto pattern = money ? &NumberFormats::money : &NumberFormats::billingQuantity;
    c.value = [which, text, valueText, pattern](const TNodeBase& row, const SheetContext& ctx) {
        const auto m = MonthOf(which, ctx);
        // The missing month must be ruled out before *m is read. After that, text decides whether
        // the cell is empty and valueText gives the number: a quantity shown as 1.23 with the edit
        // text 1.234 yields 1.234.
        if (!m || (row.*text)(*m).empty())
            return CellValue::Empty();
        return CellValue::Number(NumberFromText((row.*valueText)(*m)), ctx.formats.*pattern);
    };
    return c;
}

// An editable progress figure; a quantity's editor opens on its unrounded
// figure (editText), an amount's on the figure shown (null).
Column EditableProgress(Column c, Flag canEdit, MonthSetter set, MonthGetter editText = nullptr)
{
    if (editText)
        c.editText = [editText](const TNodeBase& row, const SheetContext& ctx) { return (row.*editText)(ctx.month); };
    c.canEdit = [canEdit](const TNodeBase& row, const SheetContext&) { return (row.*canEdit)(); };
    // The setter takes ctx.month directly, not through MonthOf, so this helper fits only columns
    // built with Which::Month. Around a Which::Previous column, the typed figure would land one
    // month after the one shown.
    c.set = [set](TNodeBase& row, std::string_view typed, const SheetContext& ctx) {
        return (row.*set)(ctx.month, typed);
    };
    // A typed month figure also moves the cumulative and remaining ones, so a recalculation has to
    // follow the commit.
    c.after = AfterCommit::Recalc;
    // The over-contract warning is always put to the user.
    c.notice = [](const SheetContext&) { return WarningNotice::Exclamation; };
    return c;
}

Column TextColumn(const char* title, int group, int width, Align align, Getter text)
{
    Column c;
    c.title = title;
    c.group = group;
    c.width = width;
    c.align = align;
    c.wrap = true;
    c.text = [text](const TNodeBase& row, const SheetContext&) { return (row.*text)(); };
    return c;
}

std::vector<Column> BillingColumns()
{
    using namespace billing;
    // One slot for each Col value, hidden columns included. The slots are filled by index, so
    // their order below is free, but a line that adjusts a column must follow its assignment,
    // which replaces the whole Column.
    std::vector<Column> columns(kAllColumnCount);

    Column& number = columns[kRowNumber];
    number.width = 30;
    number.align = Align::Center;
    number.rowNumber = true;

    columns[kKind] = KindColumn(0, 40);

    columns[kName] = TextColumn("名称", 0, 213, Align::Left, &TNodeBase::NameText);
    columns[kName].text = NameMaybeWithSpec();
    columns[kSpec] = TextColumn("仕様", 1, 136, Align::Left, &TNodeBase::SpecText);
    columns[kUnit] = TextColumn("単位", 1, 36, Align::Center, &TNodeBase::UnitText);
    columns[kUnit].wrap = false;

    columns[kQuantity] = ContractFigure(
        "数量", 64, &TNodeBase::QuantityText, [](const TNodeBase& r) { return r.Quantity(); }, false);
    columns[kUnitPrice] = ContractFigure(
        "単価", 83, &TNodeBase::UnitPriceText, [](const TNodeBase& r) { return r.UnitPrice(); }, true);
    columns[kAmount] = ContractFigure(
        "契約金額", 141, &TNodeBase::AmountText, [](const TNodeBase& r) { return r.Amount(0); }, true);
    columns[kQuantity].wrap = columns[kUnitPrice].wrap = true;

    // The same getters as the cumulative columns further down, one month earlier: with ctx.month 5
    // these two read the cumulative figures of month 4.
    columns[kPrevCumulativeQuantity] =
        ProgressFigure("数量", 3, 75, Which::Previous, &TNodeBase::CumulativeQuantityText,
                       &TNodeBase::CumulativeQuantityEditText, false);
    columns[kPrevCumulativeAmount] =
        ProgressFigure("前回まで金額", 3, 121, Which::Previous, &TNodeBase::CumulativeAmountText,
                       &TNodeBase::CumulativeAmountText, true);
    columns[kMonthQuantity] = EditableProgress(
        ProgressFigure("数量", 4, 73, Which::Month, &TNodeBase::MonthQuantityText, &TNodeBase::MonthQuantityEditText,
                       false),
        &TNodeBase::CanEditMonthQuantity, &TNodeBase::SetMonthQuantity, &TNodeBase::MonthQuantityEditText);
    columns[kMonthAmount] =
        EditableProgress(ProgressFigure("今月金額", 4, 128, Which::Month, &TNodeBase::MonthAmountText,
                                        &TNodeBase::MonthAmountText, true),
                         &TNodeBase::CanEditMonthAmount, &TNodeBase::SetMonthAmount);
    columns[kCumulativeQuantity] =
        EditableProgress(ProgressFigure("数量", 5, 74, Which::Month, &TNodeBase::CumulativeQuantityText,
                                        &TNodeBase::CumulativeQuantityEditText, false),
                         &TNodeBase::CanEditCumulativeQuantity, &TNodeBase::SetCumulativeQuantity,
                         &TNodeBase::CumulativeQuantityEditText);
    columns[kCumulativeAmount] =
        EditableProgress(ProgressFigure("累計金額", 5, 112, Which::Month, &TNodeBase::CumulativeAmountText,
                                        &TNodeBase::CumulativeAmountText, true),
                         &TNodeBase::CanEditCumulativeAmount, &TNodeBase::SetCumulativeAmount);
    columns[kRemainingQuantity] = ProgressFigure("数量", 6, 69, Which::Month, &TNodeBase::RemainingQuantityText,
                                                 &TNodeBase::RemainingQuantityText, false);
    columns[kRemainingAmount] = ProgressFigure("残金額", 6, 141, Which::Month, &TNodeBase::RemainingAmountText,
                                               &TNodeBase::RemainingAmountText, true);
    // A row past its contract leaves a negative remainder.
    columns[kRemainingQuantity].widestText = [](const SheetContext& ctx) {
        return FormatFloat(ctx.formats.billingQuantity, -9999999.999);
    };
    columns[kRemainingAmount].widestText = [](const SheetContext& ctx) {
        return FormatFloat(ctx.formats.money, -99999999);
    };

    // The groups before, up to and after the month alternate with white ones.
    for (int col :
         {kName, kSpec, kUnit, kPrevCumulativeQuantity, kPrevCumulativeAmount, kCumulativeQuantity, kCumulativeAmount})
        columns[col].shaded = true;
    for (int col : {kSpec, kUnit, kAmount, kPrevCumulativeAmount, kMonthAmount, kCumulativeAmount})
        columns[col].lineRight = true;

    columns[kKindName] = KindNameColumn();
    columns[kCode] = HiddenColumn([](const TNodeBase& row, const SheetContext&) { return row.CodeText(); });
    columns[kReferencedRemarks] = ReferencedRemarksColumn();
    columns[kRemarksWithSheet] = PrintedRemarks();
    return columns;
}

// Sections 3 and 4 name the month before and the month itself: the
// carry-over column has no month before it, and the first month's "before"
// is the carry-over.
std::string PreviousCaption(const SheetContext& ctx)
{
    if (ctx.month <= 0)
        return {};
    return ctx.month == 1 ? "繰り越し出来高" : "前回までの出来高";
}

std::string MonthCaption(const SheetContext& ctx)
{
    // Together with PreviousCaption this puts the carry-over title over one section at a time:
    // over this one at month 0, where section 3 has no title, and over section 3 at month 1, where
    // this one becomes "今回出来高".
    return ctx.month <= 0 ? "繰り越し出来高" : "今回出来高";
}

// The group numbers 2 to 6 of the figure columns are positions in this list, so a section added or
// moved here needs the same change in BillingColumns.
std::vector<ColumnGroup> BillingGroups()
{
    using namespace billing;
    // The returned function keeps the pointer, not a copy of the text, and lives as long as the
    // static sheet; pass string literals only.
    auto fixed = [](const char* text) { return [text](const SheetContext&) { return std::string(text); }; };
    return {
        {kRowNumber, kRowNumber, nullptr},
        {kKind, kUnit, nullptr},
        {kQuantity, kAmount, fixed("契約金額")},
        {kPrevCumulativeQuantity, kPrevCumulativeAmount, PreviousCaption},
        {kMonthQuantity, kMonthAmount, MonthCaption},
        {kCumulativeQuantity, kCumulativeAmount, fixed("累計出来高")},
        {kRemainingQuantity, kRemainingAmount, fixed("残額")},
    };
}

}  // namespace

const SheetDefinition& BillingSheet()
{
    static const SheetDefinition sheet(BillingColumns(), BillingGroups());
    return sheet;
}

bool ShowsOverContract(int col, const TNodeBase& row, const SheetContext& ctx)
{
    // The range test relies on the six Col values standing next to each other, with no other
    // column between them. It also comes first so that the row is asked only for those columns;
    // the figures up to the month before, columns 8 and 9, stay out.
    return col >= billing::kMonthQuantity && col <= billing::kRemainingAmount && row.IsOverContract(ctx.month);
}

}  // namespace jq::sheets
