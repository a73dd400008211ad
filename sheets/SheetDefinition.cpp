/*
 * Answers what a sheet's columns show, print and accept, from a list of columns that carry
 * optional functions. Callers ask by column number, and a number outside the list or a function
 * left unset gives an empty or negative answer. Drawn text, edit text and cell value each fall
 * back to the plain text when the column has no function of its own. Input is stored by Commit,
 * which turns the setter's result and the model's shared LastMessage into one outcome. The free
 * functions at the end make columns and texts that several sheets can share.
 */
#include "SheetDefinition.h"

#include <stdexcept>
#include <string>

#include "TJQData.h"
#include "Values.h"

namespace jq::sheets {

NumberFormats NumberFormats::FromModel()
{
    // Filled by position, like FromSettings: quantity format, the M variant, then money. The order
    // must match the struct's members.
    return {SuryoFormat, MSuryoFormat, MoneyFormat};
}

NumberFormats NumberFormats::FromSettings(const UserSettings& settings)
{
    return {settings.suryoFormat, settings.mSuryoFormat, settings.moneyFormat};
}

bool SheetContext::BillMode() const
{
    // Without a document the sheet is not in bill mode.
    return data && data->GetMode() == DocumentMode::Bill;
}

bool SheetContext::FirstContract() const
{
    // No document counts as the first contract, the same as change number 0.
    return !data || data->GetChangeNumber() == 0;
}

SheetDefinition::SheetDefinition(std::vector<Column> columns, std::vector<ColumnGroup> groups)
    : columns_(std::move(columns)), groups_(std::move(groups))
{
    // Counts the leading shown columns, the ones a window has. The monthly sheet stops at 68 of
    // its 70.
    while (shownCount_ < ColumnCount() && !columns_[static_cast<std::size_t>(shownCount_)].hidden)
        ++shownCount_;
    // A shown column after a hidden one would put the windows' columns out
    // of step with the sheet's.
    for (int col = shownCount_; col < ColumnCount(); ++col) {
        if (!columns_[static_cast<std::size_t>(col)].hidden)
            throw std::logic_error("a shown column follows a hidden one");
    }
}

const Column* SheetDefinition::At(int col) const
{
    // The range is tested before the cast, so -1 cannot turn into a huge index. The pointer leads
    // into this definition and lives no longer than it.
    return col >= 0 && col < ColumnCount() ? &columns_[static_cast<std::size_t>(col)] : nullptr;
}

const ColumnGroup* SheetDefinition::Group(int group) const
{
    return group >= 0 && group < GroupCount() ? &groups_[static_cast<std::size_t>(group)] : nullptr;
}

std::string SheetDefinition::GroupCaption(int group, const SheetContext& ctx) const
{
    const ColumnGroup* g = Group(group);
    return g && g->caption ? g->caption(ctx) : std::string();
}

std::string SheetDefinition::WidestText(int col, const SheetContext& ctx) const
{
    const Column* column = At(col);
    return column && column->widestText ? column->widestText(ctx) : std::string();
}

bool SheetDefinition::CanEdit(int col, const TNodeBase& row, const SheetContext& ctx) const
{
    const Column* column = At(col);
    // Both functions must be set; Commit relies on this when it calls the setter without a further
    // check.
    return column && column->canEdit && column->set && column->canEdit(row, ctx);
}

bool SheetDefinition::CanOpenEditor(int col, const TNodeBase& row, const SheetContext& ctx) const
{
    // Bill mode is tested here and not in CanEdit, so a true CanEdit alone does not mean that an
    // editor opens.
    return !ctx.BillMode() && CanEdit(col, row, ctx);
}

std::string SheetDefinition::Text(int col, const TNodeBase& row, int rowIndex, const SheetContext& ctx) const
{
    const Column* column = At(col);
    if (!column)
        return {};
    // A row-number column ignores its text function. Rows count from 0, so index 0 shows "1".
    if (column->rowNumber)
        return std::to_string(rowIndex + 1);
    return column->text ? column->text(row, ctx) : std::string();
}

std::string SheetDefinition::DrawnText(int col, const TNodeBase& row, int rowIndex, const SheetContext& ctx) const
{
    const Column* column = At(col);
    // A column may draw something while its plain text is empty, as the kind column does.
    return column && column->drawnText ? column->drawnText(row, ctx) : Text(col, row, rowIndex, ctx);
}

std::string SheetDefinition::EditText(int col, const TNodeBase& row, int rowIndex, const SheetContext& ctx) const
{
    const Column* column = At(col);
    return column && column->editText ? column->editText(row, ctx) : Text(col, row, rowIndex, ctx);
}

CellValue SheetDefinition::Value(int col, const TNodeBase& row, int rowIndex, const SheetContext& ctx) const
{
    const Column* column = At(col);
    if (!column)
        return {};
    // Row numbers go out as numbers, not texts. A column's own value function comes next, and the
    // plain text is the last resort.
    if (column->rowNumber)
        return CellValue::Number(rowIndex + 1, "0");
    if (column->value)
        return column->value(row, ctx);
    std::string text = Text(col, row, rowIndex, ctx);
    // An empty text becomes an empty cell rather than a text cell of no length.
    return text.empty() ? CellValue::Empty() : CellValue::Text(std::move(text));
}

CommitOutcome SheetDefinition::Commit(int col, TNodeBase& row, std::string_view text, const SheetContext& ctx) const
{
    CommitOutcome outcome;
    // The setter is not called and the outcome keeps its initial state.
    if (!CanEdit(col, row, ctx))
        return outcome;
    const Column& column = columns_[static_cast<std::size_t>(col)];
    // Only this setter's words count: a message left by an earlier edit
    // must not come back as this cell's warning.
    LastMessage.clear();
    const bool stored = column.set(row, text, ctx);
    // Read straight after the setter, since LastMessage is shared and a later edit would overwrite
    // it.
    outcome.message = GetLastMessage();
    outcome.after = column.after;
    // The setter's result decides first, so a refusal may carry a message too. A message on a
    // stored value makes it a warning, and just then is the column asked for its notice.
    if (!stored) {
        outcome.status = CommitOutcome::Status::Refused;
    } else if (outcome.message.empty()) {
        outcome.status = CommitOutcome::Status::Stored;
    } else {
        outcome.status = CommitOutcome::Status::StoredWithWarning;
        outcome.notice = column.notice ? column.notice(ctx) : WarningNotice::None;
    }
    return outcome;
}

std::optional<CommitOutcome> SheetDefinition::RefuseUnreadable(int col, std::string_view text) const
{
    const Column* column = At(col);
    // No value here means "nothing to object to": the column takes no typed figures, or the text
    // could be read. It does not mean that anything was stored.
    if (!column || !column->numeric || !column->set)
        return std::nullopt;
    // Filled by the reader and then dropped; this check needs the reading's result alone.
    double value = 0;
    const NumberReading reading = ReadTypedNumber(text, value);
    if (reading == NumberReading::Read)
        return std::nullopt;
    CommitOutcome outcome;
    outcome.status = CommitOutcome::Status::Refused;
    outcome.message = NumberRefusal(reading);
    return outcome;
}

TextFn TextOf(std::string (TNodeBase::*getter)() const)
{
    // The call goes through a member pointer, so a virtual getter still runs the row's own
    // override.
    return [getter](const TNodeBase& row, const SheetContext&) { return (row.*getter)(); };
}

Column ColumnOfFigures(std::string title, int group, int width)
{
    Column c;
    c.title = std::move(title);
    c.group = group;
    c.width = width;
    c.align = Align::Right;
    // Makes RefuseUnreadable check typed input, once the column also has a setter.
    c.numeric = true;
    return c;
}

Column KindColumn(int group, int width)
{
    Column c;
    c.group = group;
    c.width = width;
    c.align = Align::Right;
    // Beside the icon: a two-digit row count and the page-break mark.
    c.widestText = [](const SheetContext&) { return std::string("99") + kPageBreakMark; };
    // Set as drawn text only, so Text stays empty for this column. A row with 12 children and the
    // mark draws "12" and the mark; one without children draws the mark alone.
    c.drawnText = [](const TNodeBase& row, const SheetContext&) {
        std::string text = row.Count() > 0 ? std::to_string(row.Count()) : std::string();
        if (row.IsPageBreak())
            text += kPageBreakMark;
        return text;
    };
    return c;
}

TextFn NameMaybeWithSpec()
{
    // The display option is read at each call, so a shared definition follows a change of it
    // without being rebuilt.
    return [](const TNodeBase& row, const SheetContext& ctx) { return NameWithSpec(row, ctx.display.specInName); };
}

Column HiddenColumn(TextFn text)
{
    Column c;
    // Hidden columns must stand behind all shown ones, or the SheetDefinition constructor throws.
    c.hidden = true;
    c.text = std::move(text);
    return c;
}

Column KindNameColumn()
{
    return HiddenColumn([](const TNodeBase& row, const SheetContext&) { return row.KindName(); });
}

Column ReferencedRemarksColumn()
{
    return HiddenColumn([](const TNodeBase& row, const SheetContext&) {
        const uint8_t kind = row.GetKind();
        // Chosen by kind, not by whether a label exists. Remarks "R" and label "S" give "RS 参照",
        // while RemarksWithSheet gives "R S参照".
        if (kind == kSyukeiNode || kind == kUtiwakeNode)
            return row.RemarksText() + row.SheetLabel() + " 参照";
        return row.RemarksText();
    });
}

namespace {

Column PrintedOnly(const char* title, std::string (*text)(const TNodeBase&))
{
    // Captures a plain function pointer by value, so the column depends on nothing that could go
    // out of scope.
    Column c = HiddenColumn([text](const TNodeBase& row, const SheetContext&) { return text(row); });
    c.title = title;
    return c;
}

}  // namespace

Column PrintedRemarks()
{
    return PrintedOnly("摘要", RemarksWithSheet);
}

std::string NameWithSpec(const TNodeBase& row, bool withSpec)
{
    std::string name = row.NameText();
    const std::string spec = row.SpecText();
    // Name "A" with spec "B" gives "A (B)"; an empty spec adds no brackets.
    if (withSpec && !spec.empty())
        name += " (" + spec + ")";
    return name;
}

std::string RemarksWithSheet(const TNodeBase& row)
{
    std::string remarks = row.RemarksText();
    const std::string label = row.SheetLabel();
    // The space is added even after empty remarks, so the result then starts with one.
    if (!label.empty())
        remarks += " " + label + "参照";
    return remarks;
}

}  // namespace jq::sheets
