#pragma once
// The estimate window's row commands as functions over the document, free
// of the grid and of Qt, so that each rule can be tested on a tree:
// inserting, changing the kind of and deleting rows, the page-break mark,
// undo and the rows' record on the clipboard. Every change goes through the
// document's editing interface, which records the undo entries and tells
// the document's observers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "TNodeBase.h"

namespace jq {

class TJQData;

namespace mitsumori {

// Asks the user whether to go on; true goes on. Rows leave the tree
// through TJQData::RemoveRow, which tells the document's observers first.
using ConfirmFn = std::function<bool()>;

// ---- inserting rows ----

// The table's flag that allows rows of the kind (kinds 1, 2 and 4 to 10).
// An aggregate table answers true for expense rows yet refuses them.
bool CanInsertKind(const TNodeBase* table, uint8_t kind);

// Inserts count new empty rows of the kind at index, so that they stand in
// front of the row that was there, and records an insert entry for each.
// Rows the table refuses are dropped. Gives the number inserted.
int InsertRows(TJQData& data, TNodeBase* table, uint8_t kind, int index, int count);

// For each of count selected rows, the block "○○工", "項目1", "項目2",
// "項目3", subtotal, blank at index. Refused rows are skipped.
int InsertTitleAndSubtotal(TJQData& data, TNodeBase* table, int index, int count);

// ---- changing a row's kind ----

// Whether the row at index may become another kind: a plain row or item, not
// a table (its rows would be lost) and not the table's total row (the table
// needs it last).
bool CanChangeKind(const TNodeBase* table, int index);

// The row has progress billed up to the last month.
bool HasBilledProgress(const TNodeBase& row);

enum class KindChange { Changed, NotAllowed, Refused, Declined };

// Replaces the row at index by a new row of the kind, carrying the values
// over as their display texts. Refused when the table does not take the
// kind (nothing changes); a row with billed progress loses it, so the user
// is asked first.
KindChange ChangeKind(TJQData& data, TNodeBase* table, int index, uint8_t kind, const ConfirmFn& confirmBilled);

inline constexpr const char* kKindChangeCaption = "種類の変更の確認";
inline constexpr const char* kKindChangeBilledText =
    "種類を変更しようとしている行は、既に出来高（請求）があります。\r\n"
    "種類を変更すると、その出来高は失われます。\r\n\n本当に変更しますか？";

// ---- deleting rows ----

inline constexpr const char* kDeleteCaption = "削除の確認";
inline constexpr const char* kDeleteBilledText =
    "削除しようとしている行は、既に出来高（請求）があります。\r\n"
    "出来高がある行は青色で表示されています。\r\n\n本当に削除しますか？";

// Deletes count rows from index, never the table's total row. When one of
// them has billed progress the user is asked once; declining deletes
// nothing and gives -1. Otherwise gives the number deleted.
int DeleteRows(TJQData& data, TNodeBase* table, int index, int count, const ConfirmFn& confirmBilled);

// ---- page break and undo ----

// Flips the row's page-break mark with a change entry; false without a row.
bool TogglePageBreak(TJQData& data, TNodeBase* row);

// Replays the undo group; the rows it takes out are announced to the
// document's observers. False when there was nothing to replay.
bool Undo(TJQData& data);

// ---- rows on the clipboard ----

// Largest row record taken from the clipboard; a real copy is far smaller.
inline constexpr std::size_t kMaxRowsBytes = 64u << 20;

// The record of the rows [index, index + count) of the table, deep copies;
// an aggregate table among them is left out (a breakdown table cannot hold
// it). Empty when writing failed.
std::optional<std::string> EncodeRows(const TNodeBase& table, int index, int count);

// The breakdown table a row record holds, or null when the bytes are no
// complete record of one (too large, truncated, bad kind, too deep).
std::unique_ptr<TNodeBase> DecodeRows(std::string_view bytes);

// Inserts copies of the record's rows at index, each with an insert entry;
// rows the table refuses are skipped. Gives the number inserted, or -1 when
// the record was refused (nothing changes).
int PasteRows(TJQData& data, TNodeBase* table, int index, std::string_view bytes);

}  // namespace mitsumori
}  // namespace jq
