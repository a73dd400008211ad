/*
 * Builds the one column table of the estimate sheet, where the previous contract, the current one
 * and their difference stand side by side. Text columns come from TextColumn, numbers from
 * FigureColumn, and EditableFigure adds the writing to those that can be typed; the differences
 * stay read-only. The functions in a column keep only getters, setters and patterns, while the
 * row, the formats and the job come with the call. The table is therefore built once, on the first
 * call of EstimateSheet, and serves first and change contracts alike, with captions and notices
 * decided from the context.
 */
#include "EstimateSheet.h"

#include <string_view>

#include "TJQData.h"
#include "Values.h"

namespace jq::sheets {

namespace {

using Getter = std::string (TNodeBase::*)() const;
using Flag = bool (TNodeBase::*)() const;
using Number = double (*)(const TNodeBase&);

CanEditFn FlagOf(Flag flag)
{
    return [flag](const TNodeBase& row, const SheetContext&) { return (row.*flag)(); };
}

// A figure cell's value: the number behind a non-empty text, in the
// pattern the context gives.
ValueFn NumberOf(Getter getter, Number number, std::string NumberFormats::*pattern)
{
    // The getter is used only to see whether the cell shows anything; the number is taken from the
    // row itself. Without that test, a blank cell would come out as 0.
    return [getter, number, pattern](const TNodeBase& row, const SheetContext& ctx) {
        if ((row.*getter)().empty())
            return CellValue::Empty();
        return CellValue::Number(number(row), ctx.formats.*pattern);
    };
}

WidestFn Widest(std::string NumberFormats::*pattern, double value)
{
    return [pattern, value](const SheetContext& ctx) { return FormatFloat(ctx.formats.*pattern, value); };
}

// The largest figures the number columns show in full: amounts below a
// hundred million yen, quantities below ten million.
constexpr double kWidestMoney = 99999999;
constexpr double kWidestQuantity = 9999999.9;

WarningNotice Exclaim(const SheetContext&)
{
    return WarningNotice::Exclamation;
}

// The current amount's warning is news only in the first contract.
WarningNotice PlainInFirstContract(const SheetContext& ctx)
{
    // Quantity and unit price use Exclaim, whatever the contract; the amount alone goes through
    // this choice and gives None in a change contract.
    return ctx.FirstContract() ? WarningNotice::Plain : WarningNotice::None;
}

Column TextColumn(const char* title, int width, Align align, Getter text, Flag canEdit,
                  bool (TNodeBase::*set)(std::string_view))
{
    Column c;
    c.title = title;
    c.group = 1;
    c.width = width;
    c.align = align;
    c.wrap = true;
    c.textInput = true;
    c.text = TextOf(text);
    c.canEdit = FlagOf(canEdit);
    c.set = [set](TNodeBase& row, std::string_view typed, const SheetContext&) { return (row.*set)(typed); };
    // Text enters no calculation, so a commit only marks the job as modified, where EditableFigure
    // asks for a recalculation.
    c.after = AfterCommit::Modified;
    return c;
}

// Gives a column that can only be read. The text getter serves twice, for the shown text and for
// the test in NumberOf, so a cell's value is empty exactly when its text is.
Column FigureColumn(const char* title, int group, int width, Getter text, Number number, bool money)
{
    Column c = ColumnOfFigures(title, group, width);
    c.text = TextOf(text);
    const auto pattern = money ? &NumberFormats::money : &NumberFormats::estimateQuantity;
    c.value = NumberOf(text, number, pattern);
    c.widestText = Widest(pattern, money ? kWidestMoney : kWidestQuantity);
    return c;
}

// Takes a finished figure column and adds the editing, leaving its text and value as they are. A
// null notice, as the three previous-contract columns pass, leaves the column without a notice
// function.
Column EditableFigure(Column c, Flag canEdit, bool (TNodeBase::*set)(std::string_view), NoticeFn notice)
{
    c.canEdit = FlagOf(canEdit);
    c.set = [set](TNodeBase& row, std::string_view typed, const SheetContext&) { return (row.*set)(typed); };
    c.after = AfterCommit::Recalc;
    c.notice = std::move(notice);
    return c;
}

std::vector<Column> EstimateColumns()
{
    using namespace estimate;
    // The slots are filled by their estimate index, so the order below is free. Later lines that
    // change a width text, group, shade or line must stay behind the assignment of their column,
    // which would overwrite them.
    std::vector<Column> columns(kAllColumnCount);

    Column& number = columns[kRowNumber];
    number.width = 30;
    number.align = Align::Center;
    number.rowNumber = true;

    columns[kKind] = KindColumn(1, 44);

    columns[kCode] =
        TextColumn("ｺｰﾄﾞ", 40, Align::Left, &TNodeBase::CodeText, &TNodeBase::CanEditCode, &TNodeBase::SetCode);
    // TextColumn sets no widest text; the code column gets a fixed sample of four characters, the
    // same for every context.
    columns[kCode].widestText = [](const SheetContext&) { return std::string("0101"); };
    columns[kName] =
        TextColumn("名称", 174, Align::Left, &TNodeBase::NameText, &TNodeBase::CanEditName, &TNodeBase::SetName);
    columns[kSpec] =
        TextColumn("規格", 128, Align::Left, &TNodeBase::SpecText, &TNodeBase::CanEditSpec, &TNodeBase::SetSpec);
    columns[kUnit] =
        TextColumn("単位", 38, Align::Center, &TNodeBase::UnitText, &TNodeBase::CanEditUnit, &TNodeBase::SetUnit);
    columns[kRemarks] = TextColumn("摘要", 142, Align::Left, &TNodeBase::RemarksText, &TNodeBase::CanEditRemarks,
                                   &TNodeBase::SetRemarks);
    // TextColumn puts its columns into section 1. The remarks stand at the far end, in the section
    // at position 5 of EstimateGroups.
    columns[kRemarks].group = 5;

    const Number prevQuantity = [](const TNodeBase& r) { return r.PrevQuantity(); };
    const Number prevUnitPrice = [](const TNodeBase& r) { return r.PrevUnitPrice(); };
    // Amount takes the contract as its index: 1 is the previous one, 0 the current one. Swapping
    // them would exchange the two amount columns and turn the sign of the difference.
    const Number prevAmount = [](const TNodeBase& r) { return r.Amount(1); };
    const Number quantity = [](const TNodeBase& r) { return r.Quantity(); };
    const Number unitPrice = [](const TNodeBase& r) { return r.UnitPrice(); };
    const Number amount = [](const TNodeBase& r) { return r.Amount(0); };
    // Current minus previous, so 12 after 15 gives -3. The result is used only when
    // QuantityDiffText is not empty; NumberOf checks that first.
    const Number quantityDiff = [](const TNodeBase& r) { return r.Quantity() - r.PrevQuantity(); };
    const Number amountDiff = [](const TNodeBase& r) { return r.Amount(0) - r.Amount(1); };

    columns[kPrevQuantity] =
        EditableFigure(FigureColumn("数量", 2, 73, &TNodeBase::PrevQuantityText, prevQuantity, false),
                       &TNodeBase::CanEditPrevQuantity, &TNodeBase::SetPrevQuantity, nullptr);
    columns[kPrevUnitPrice] =
        EditableFigure(FigureColumn("単価", 2, 74, &TNodeBase::PrevUnitPriceText, prevUnitPrice, true),
                       &TNodeBase::CanEditPrevUnitPrice, &TNodeBase::SetPrevUnitPrice, nullptr);
    columns[kPrevAmount] = EditableFigure(FigureColumn("金額", 2, 99, &TNodeBase::PrevAmountText, prevAmount, true),
                                          &TNodeBase::CanEditPrevAmount, &TNodeBase::SetPrevAmount, nullptr);
    columns[kQuantity] = EditableFigure(FigureColumn("数量", 3, 71, &TNodeBase::QuantityText, quantity, false),
                                        &TNodeBase::CanEditQuantity, &TNodeBase::SetQuantity, Exclaim);
    columns[kUnitPrice] = EditableFigure(FigureColumn("単価", 3, 72, &TNodeBase::UnitPriceText, unitPrice, true),
                                         &TNodeBase::CanEditUnitPrice, &TNodeBase::SetUnitPrice, Exclaim);
    columns[kAmount] = EditableFigure(FigureColumn("金額", 3, 117, &TNodeBase::AmountText, amount, true),
                                      &TNodeBase::CanEditAmount, &TNodeBase::SetAmount, PlainInFirstContract);
    columns[kQuantityDiff] = FigureColumn("数量", 4, 69, &TNodeBase::QuantityDiffText, quantityDiff, false);
    columns[kAmountDiff] = FigureColumn("金額", 4, 135, &TNodeBase::AmountDiffText, amountDiff, true);
    // A decrease shows its minus sign.
    columns[kQuantityDiff].widestText = Widest(&NumberFormats::estimateQuantity, -kWidestQuantity);
    // This replaces the positive text from FigureColumn, which would leave no room for the sign.
    columns[kAmountDiff].widestText = Widest(&NumberFormats::money, -kWidestMoney);

    for (int col : {kPrevQuantity, kPrevUnitPrice, kPrevAmount, kQuantityDiff, kAmountDiff})
        columns[col].shaded = true;
    for (int col : {kCode, kSpec, kUnit, kPrevAmount, kAmount, kAmountDiff})
        columns[col].lineRight = true;

    columns[kKindName] = KindNameColumn();
    columns[kReferencedRemarks] = ReferencedRemarksColumn();
    columns[kRemarksWithSheet] = PrintedRemarks();
    return columns;
}

// Column groups 1 to 5 are positions in this list; inserting a section shifts the numbers that the
// column builders pass.
std::vector<ColumnGroup> EstimateGroups()
{
    using namespace estimate;
    // Both texts are kept as pointers for the life of the static sheet, so they have to be
    // literals. Which one shows is decided at each call, as the same sheet serves both sorts of
    // contract.
    auto fixed = [](const char* first, const char* change) {
        return [first, change](const SheetContext& ctx) { return std::string(ctx.FirstContract() ? first : change); };
    };
    return {
        {kRowNumber, kRowNumber, nullptr},
        {kKind, kUnit, nullptr},
        {kPrevQuantity, kPrevAmount, fixed("見積明細", "前契約")},
        {kQuantity, kAmount,
         [](const SheetContext& ctx) {
             if (ctx.FirstContract())
                 return std::string("改定明細");
             // Here the caption needs the job itself, so a context for a change contract must
             // carry a data pointer that is not null.
             return ChangeContractCaption(ctx.data->GetChangeNumber());
         }},
        {kQuantityDiff, kAmountDiff, [](const SheetContext&) { return std::string("増減"); }},
        {kRemarks, kRemarks, nullptr},
    };
}

}  // namespace

const SheetDefinition& EstimateSheet()
{
    static const SheetDefinition sheet(EstimateColumns(), EstimateGroups());
    return sheet;
}

std::string ChangeContractCaption(int changeNumber)
{
    // Change number 2 gives "変更契約(第2回)". The number is written as it comes, without a range check,
    // so 0 would give "第0回"; the sheet's own caption calls this only outside the first contract.
    return "変更契約(第" + std::to_string(changeNumber) + "回)";
}

}  // namespace jq::sheets
