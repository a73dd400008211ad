#pragma once
// The estimate window's commands that need Qt or the grid's cell types, as
// functions free of the grid itself: the clipboard's text and row record,
// pasting cell text, find and the two-line edit's line breaks. The row
// commands over the tree are RowCommands.h, included here for the callers.

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "EstimateSheet.h"
#include "GridTypes.h"
#include "RowCommands.h"
#include "TNodeBase.h"

class QMimeData;

namespace jq {

class TJQData;

namespace mitsumori {

// ---- rows on the clipboard ----

// Our own clipboard type for rows: the bytes of one node record (code page
// 932 texts) of a breakdown table holding copies of the copied rows.
inline constexpr const char* kRowsMimeType = "application/x-jqwin-rows";

// Plain text of a block of cells: TAB between cells, LF between rows,
// nothing after the last.
QString CellBlockText(const TGridRect& block, const std::function<QString(int col, int row)>& cellText);

// The clipboard contents of a copy: the text, and the rows when given.
QMimeData* MakeClipboardData(const QString& text, const std::optional<std::string>& rows);
// The row record on the clipboard contents, when there is one.
std::optional<std::string> ClipboardRows(const QMimeData* data);

// ---- pasting cell text ----

struct CellPasteTarget {
    std::function<TNodeBase*(int gridRow)> node;  // null past the table
    std::function<void(int col, int gridRow, const QString& text)> commit;
};

// One text row goes into every selected row from the selection's left
// column; several text rows go downwards from the current cell. Each row
// that has a node gets a change entry first. Gives the text rows pasted.
int PasteCellText(TJQData& data, const QString& text, const TGridRect& selection, int currentCol, int currentRow,
                  const CellPasteTarget& target);

// ---- find ----

struct FindHit {
    TNodeBase* node = nullptr;
    int col = 0;
};

// The columns a find looks at, in the order it tries them.
inline constexpr int kFindFirstCol = sheets::estimate::kCode;
inline constexpr int kFindLastCol = sheets::estimate::kRemarks;

// Searches the rows after (down) or before (up) the current one, without
// wrapping, for the first whose texts contain the text; case-sensitive,
// character by character. An empty text finds nothing.
std::optional<FindHit> FindRow(const TPNodeBaseArray& rows, const TNodeBase* current, const QString& text, bool down,
                               const std::function<QString(int col, const TNodeBase& node)>& cellText);
// The same over the given columns, in the order given.
std::optional<FindHit> FindRow(const TPNodeBaseArray& rows, const TNodeBase* current, const QString& text, bool down,
                               std::span<const int> columns,
                               const std::function<QString(int col, const TNodeBase& node)>& cellText);

// ---- two-line edit ----

// Every line break (CR LF, LF or CR) as CR LF.
QString ToCrLf(const QString& text);

}  // namespace mitsumori
}  // namespace jq
