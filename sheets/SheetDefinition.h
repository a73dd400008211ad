#pragma once
// A sheet kind as data: the column table the windows draw and commit
// through, and the reports and exports read. Each column knows its title,
// header group, design width, alignment, when a row lets it be edited, the
// value and text of a cell, and how a typed text is committed. A commit
// never shows anything: it gives an outcome the caller turns into a
// message box, a log line or an import error.
//
// Every column function is handed the same SheetContext, so a sheet whose
// cells depend on the month or on the display options (the billing sheets)
// is one more table of columns, not one more window: a new sheet kind is a
// header and source beside EstimateSheet.* giving a function that returns
// its static SheetDefinition (columns and header groups), with its column
// names in an enum of its own.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TNodeBase.h"
#include "UserSettings.h"

namespace jq {

class TJQData;

namespace sheets {

// The number patterns of FormatFloat the cells are written with.
struct NumberFormats {
    std::string billingQuantity = "0.000";  // quantities of the billing sheets
    std::string estimateQuantity = "0.0";   // estimate quantities and expense rates
    std::string money = "#,##0.0";          // unit prices, amounts, taxes

    // The formats the model's row texts use right now.
    static NumberFormats FromModel();
    // The formats a settings value names.
    static NumberFormats FromSettings(const UserSettings& settings);
};

// Display choices that change what or how a sheet shows, not the data.
struct DisplayOptions {
    bool colorInputCells = true;  // editable cells get the input colour
    // The billing and monthly sheets' name cell carries the 規格 text in
    // parentheses after the name (the user's "spec in name" setting).
    bool specInName = false;
};

// Everything a column function may look at besides the row.
struct SheetContext {
    const TJQData* data = nullptr;  // the document; null outside one
    int month = 0;                  // the month column of month-dependent sheets
    NumberFormats formats;
    DisplayOptions display;

    bool BillMode() const;
    bool FirstContract() const;  // change number 0
};

enum class Align { Left, Center, Right };

// A cell's value as an export writes it: nothing, a number with the pattern
// it is shown with, or a text.
struct CellValue {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;
    std::string format;

    static CellValue Empty() { return {}; }
    static CellValue Number(double value, std::string pattern) { return {Kind::Number, value, {}, std::move(pattern)}; }
    static CellValue Text(std::string value) { return {Kind::Text, 0, std::move(value), {}}; }
    bool operator==(const CellValue&) const = default;
};

// What the program does after a stored cell.
enum class AfterCommit { None, Modified, Recalc };

// How a warning left by an accepted value is put to the user.
enum class WarningNotice {
    None,         // not shown
    Exclamation,  // "JQ" box with the exclamation icon
    Plain,        // "JQ" box without an icon
};

struct CommitOutcome {
    enum class Status {
        NotEditable,        // the row does not take the column: nothing changed
        Stored,             // stored, no message
        StoredWithWarning,  // stored; message holds the warning
        Refused,            // nothing changed; message holds the reason
    };
    Status status = Status::NotEditable;
    std::string message;
    WarningNotice notice = WarningNotice::None;  // for StoredWithWarning
    AfterCommit after = AfterCommit::None;       // also after a refusal

    bool Changed() const { return status == Status::Stored || status == Status::StoredWithWarning; }
};

using CanEditFn = std::function<bool(const TNodeBase&, const SheetContext&)>;
using TextFn = std::function<std::string(const TNodeBase&, const SheetContext&)>;
using WidestFn = std::function<std::string(const SheetContext&)>;
using ValueFn = std::function<CellValue(const TNodeBase&, const SheetContext&)>;
// Stores the typed text; true = stored (a warning may stand in
// LastMessage), false = refused (reason in LastMessage).
using SetFn = std::function<bool(TNodeBase&, std::string_view, const SheetContext&)>;
using NoticeFn = std::function<WarningNotice(const SheetContext&)>;

struct Column {
    std::string title;
    int group = 0;   // header section above the column
    int width = 40;  // design width in pixels at the default zoom
    Align align = Align::Left;
    bool wrap = false;       // long texts wrap inside the cell
    bool textInput = false;  // typed as text: the input method opens
    bool numeric = false;    // shows numbers, right-aligned figures
    bool shaded = false;     // drawn on the shaded background
    bool lineRight = false;  // a thin line on the right edge
    bool rowNumber = false;  // shows the one-based row index
    // Not shown by the windows: a text only the printed forms or the
    // workbooks carry. Hidden columns follow the shown ones, so a window's
    // column i stays the sheet's column i.
    bool hidden = false;
    // The widest text the column must show in full at the default zoom;
    // null or empty when its design width is enough.
    WidestFn widestText;
    // The cell's text: what the window draws and copies, the forms print
    // and the workbooks write. Null: the column shows no text from the row.
    TextFn text;
    // Drawn in place of text, and copied as text: the kind column's row
    // count and page-break mark, which only stand beside its icon.
    TextFn drawnText;
    // What the cell's editor opens with when not the text: the unrounded
    // figure behind a rounded one. Copy and the calculator take it too.
    TextFn editText;
    ValueFn value;      // null: the text as a text value
    CanEditFn canEdit;  // null: never editable
    SetFn set;
    AfterCommit after = AfterCommit::None;
    NoticeFn notice;  // null: warnings are not shown
};

// A header section: its columns and its caption.
struct ColumnGroup {
    int first = 0;
    int last = 0;
    std::function<std::string(const SheetContext&)> caption;  // null: empty
};

class SheetDefinition {
public:
    SheetDefinition(std::vector<Column> columns, std::vector<ColumnGroup> groups);

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    // The columns a window shows: those before the first hidden one.
    int ShownColumnCount() const { return shownCount_; }
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    // Null outside the table.
    const Column* At(int col) const;
    const ColumnGroup* Group(int group) const;
    std::string GroupCaption(int group, const SheetContext& ctx) const;
    std::string WidestText(int col, const SheetContext& ctx) const;

    // The row's capability for the column (false outside the table).
    bool CanEdit(int col, const TNodeBase& row, const SheetContext& ctx) const;
    // Whether an editor may open on the cell now: the capability, and the
    // document is not in bill mode.
    bool CanOpenEditor(int col, const TNodeBase& row, const SheetContext& ctx) const;
    // The cell's text; rowIndex is the row's place in its table.
    std::string Text(int col, const TNodeBase& row, int rowIndex, const SheetContext& ctx) const;
    // The text a window draws in the cell.
    std::string DrawnText(int col, const TNodeBase& row, int rowIndex, const SheetContext& ctx) const;
    // The text the cell's editor opens with, which copy and the calculator
    // take as well.
    std::string EditText(int col, const TNodeBase& row, int rowIndex, const SheetContext& ctx) const;
    CellValue Value(int col, const TNodeBase& row, int rowIndex, const SheetContext& ctx) const;
    // Applies the typed text through the column's setter when the row lets
    // the column be edited. Records no undo entry: that is the caller's.
    CommitOutcome Commit(int col, TNodeBase& row, std::string_view text, const SheetContext& ctx) const;
    // A typed text a figure column cannot read ("12m2", "1-2", "1e999"):
    // the refusal, given before the row is touched, so nothing is recorded
    // or changed. None when the column's setter is to judge the text.
    std::optional<CommitOutcome> RefuseUnreadable(int col, std::string_view text) const;

private:
    std::vector<Column> columns_;
    std::vector<ColumnGroup> groups_;
    int shownCount_ = 0;
};

inline constexpr const char* kPageBreakMark = "改";

// The row's text a getter gives, as a column's text.
TextFn TextOf(std::string (TNodeBase::*getter)() const);
// A column of figures: right-aligned and holding figures, which show whole
// or as the overflow mark. Every sheet makes its figure columns with it, so
// a column says it holds figures where it is made, whatever stands beside.
Column ColumnOfFigures(std::string title, int group, int width);
// The kind column every sheet has after the row number: the window draws
// the row kind's icon, then the table's row count and the page-break mark.
Column KindColumn(int group, int width);
// The name column of the billing and monthly sheets: the name, with its
// 規格 text when the display options ask for it.
TextFn NameMaybeWithSpec();
// A hidden column of the row's text.
Column HiddenColumn(TextFn text);
// Hidden columns the estimate and billing sheets share: the row kind's
// name, and the remarks with, on a breakdown or aggregate row, the sheet
// they refer to ("内訳1号 参照").
Column KindNameColumn();
Column ReferencedRemarksColumn();
// The hidden column the printed forms of more than one sheet print: the
// remarks with the sheet reference.
Column PrintedRemarks();

// Row texts the forms of more than one sheet print.
// The name, with " (規格)" after it when asked for and the 規格 text is not
// empty.
std::string NameWithSpec(const TNodeBase& row, bool withSpec = true);
// The remarks, and for a table a space and its label + "参照".
std::string RemarksWithSheet(const TNodeBase& row);

}  // namespace sheets
}  // namespace jq
