// The spreadsheet kit's core: cell addresses, the texts and positions of
// cells as stored, the sheets of an open book, and the cells read and written.
#include "XlsKit.h"

#include "XlsKitImpl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace jq::xls {

namespace {

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsEscape(std::string_view s, std::size_t i)
{
    // The length is tested first, so the seven characters indexed after it exist.
    return i + 7 <= s.size() && s[i] == '_' && s[i + 1] == 'x' && IsHex(s[i + 2]) && IsHex(s[i + 3]) &&
           IsHex(s[i + 4]) && IsHex(s[i + 5]) && s[i + 6] == '_';
}

}  // namespace

// Control characters XML cannot hold travel as "_xHHHH_"; a literal text of
// that shape has its "_" escaped so that it reads back unchanged.
std::string EscapeCellText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char buffer[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A literal "_x0041_" is written as "_x005F_x0041_": only its first "_" is replaced and
        // the rest follows unchanged. The buffer fits exactly, seven characters and the closing
        // zero, as a byte never needs more than four hex digits.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || IsEscape(text, i)) {
            std::snprintf(buffer, sizeof buffer, "_x%04X_", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string UnescapeCellText(std::string_view text)
{
    if (text.find("_x") == std::string_view::npos)
        return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsEscape(text, i)) {
            const unsigned long code = std::strtoul(std::string(text.substr(i + 2, 4)).c_str(), nullptr, 16);
            // Only codes below 0x80 are turned back, as they are a single byte in UTF-8; a higher
            // one stays in the text as it was written. The decoded character is not scanned again,
            // so "_x005F_x0041_" gives "_x0041_" and not "A".
            if (code < 0x80) {
                out += static_cast<char>(code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string JoinPath(const std::string& base, std::string_view target)
{
    // A target with a leading slash counts from the package root, so base is ignored and only the
    // slash is removed.
    if (!target.empty() && target.front() == '/')
        return std::string(target.substr(1));
    // Without a slash in base, rfind gives npos and adding 1 wraps to 0, which leaves the folder
    // empty. From "xl/worksheets/sheet1.xml" the target "../drawings/drawing1.xml" becomes
    // "xl/drawings/drawing1.xml". A ".." above the root is dropped.
    std::string dir = base.substr(0, base.rfind('/') + 1);
    std::string path = dir + std::string(target);
    // Resolve "../" parts.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string joined;
    for (const auto& part : parts)
        joined += (joined.empty() ? "" : "/") + part;
    return joined;
}

std::string RelsPathOf(const std::string& part)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and an empty part gives "_rels/.rels",
    // the relationships of the package itself.
    const std::size_t slash = part.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    return dir + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

// A row's and a cell's position as the reader takes them: a missing or
// out-of-order one follows the one before.
bool RowPosition(const std::string* r, int32_t& next, int32_t& row)
{
    // next is the lowest row still free. With next at 0, r="5" gives row 4 and sets next to 5; a
    // following row without r, or with r="3", then becomes row 5. False means the sheet has no row
    // left, and next stays as it was.
    row = r ? std::atoi(r->c_str()) - 1 : -1;
    if (row < next || row >= kMaxRows)
        row = next;
    if (row >= kMaxRows)
        return false;
    next = row + 1;
    return true;
}

bool CellPosition(const std::string* r, int32_t& next, int32_t& column)
{
    CellPos pos;
    // Only the column of the name is used; its row number is not compared with the row being read.
    // After "C3" next is 3, so a second cell named "B3" is placed in column 3, which is D. Columns
    // past the limit are already refused by ParseCellName.
    if (!r || !ParseCellName(*r, pos) || pos.Column < next) {
        if (next >= kMaxColumns)
            return false;
        pos.Column = next;
    }
    column = pos.Column;
    next = column + 1;
    return true;
}

int32_t ToInt(const std::string* text, int32_t otherwise)
{
    if (!text || text->empty())
        return otherwise;
    char* end = nullptr;
    // Reading stops at the first character that is no digit, so "12pt" gives 12 and a text without
    // a number gives 0, not the fallback.
    const long value = std::strtol(text->c_str(), &end, 10);
    return value < INT32_MIN || value > INT32_MAX ? otherwise : static_cast<int32_t>(value);
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    out += ' ';
    out += name;
    out += "=\"";
    // The value is escaped but the name is written as it is, so name must already be a valid
    // attribute name.
    AppendEscaped(out, value, true);
    out += '"';
}

// ---------------------------------------------------------------- addresses

std::string ColumnName(int32_t column)
{
    std::string name;
    // The letters form a count without a zero, hence the 1 taken off before each division. Column
    // 27 starts as 28: 27 % 26 gives B, 27 / 26 leaves 1, which gives A, and the result is "AB". A
    // negative column gives an empty name.
    for (int32_t c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

std::string CellName(CellPos pos)
{
    return ColumnName(pos.Column) + std::to_string(pos.Row + 1);
}

bool ParseCellName(std::string_view name, CellPos& pos)
{
    std::size_t i = 0;
    int64_t column = 0;
    // At most four letters and eight digits are taken, which keeps both sums far from overflow
    // before the limits are tested. "AB12" gives 1 * 26 + 2 = 28, so column 27 and row 11. A "$",
    // a leading zero or a missing part refuses the name.
    while (i < name.size() && i < 4) {
        char c = name[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + (c - 'A' + 1);
        ++i;
    }
    if (i == 0 || i == name.size() || name[i] == '0')
        return false;
    int64_t row = 0;
    for (std::size_t j = i; j < name.size(); ++j) {
        if (name[j] < '0' || name[j] > '9' || j - i >= 8)
            return false;
        row = row * 10 + (name[j] - '0');
    }
    if (column > kMaxColumns || row < 1 || row > kMaxRows)
        return false;
    // pos is written only on success, so a caller's value survives a refused name.
    pos = {static_cast<int32_t>(column - 1), static_cast<int32_t>(row - 1)};
    return true;
}

Book::Book() = default;
Book::~Book() = default;

bool Book::IsOpen() const
{
    return impl_ != nullptr;
}

bool Book::Fail(int32_t number, std::string message)
{
    // Returning false lets callers refuse in one statement. A successful call does not come
    // through here and clear the number and text, so they mean something only after a false.
    errorNumber_ = number;
    error_ = std::move(message);
    return false;
}

bool Book::NeedOpen()
{
    return impl_ ? true : Fail(kErrNotOpen, "ブックが開かれていません。");
}

bool Book::NeedWritable()
{
    // The open test comes first because the next line reads impl_, and a closed book is then
    // reported as not open instead of read-only.
    if (!NeedOpen())
        return false;
    return impl_->writable ? true : Fail(kErrReadOnly, "読み込み用に開いたブックには書き込めません。");
}

int32_t Book::SheetCount() const
{
    if (!impl_)
        return 0;
    // The two kinds of workbook keep their sheets in separate lists, and xls tells which one is in
    // use.
    return static_cast<int32_t>(impl_->xls ? impl_->oldSheets.size() : impl_->sheets.size());
}

bool Book::SelectSheet(int32_t number)
{
    if (!NeedOpen())
        return false;
    if (number < 1 || number > SheetCount())
        return Fail(kErrSheet, "指定されたシートがありません。");
    // Sheets are numbered from 1 for the caller but held from 0. A refused number leaves the
    // current sheet selected.
    impl_->current = static_cast<std::size_t>(number - 1);
    return true;
}

namespace {

std::size_t Utf8Length(std::string_view text)
{
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so "見積書" has nine bytes
    // and length 3.
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string QuotedSheet(const std::string& name)
{
    std::string quoted = "'";
    // A quote inside a name is doubled, as in spreadsheet references: Bob's becomes 'Bob''s'!.
    for (char c : name)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'!";
}

// The text with its references to the sheet old made to name the sheet
// renamed: "old!" and "'old'!" become "'renamed'!".
std::string RenameReferences(const std::string& text, const std::string& old, const std::string& renamed)
{
    const std::string quotedOld = QuotedSheet(old);
    const std::string quotedNew = QuotedSheet(renamed);
    const std::string plainOld = old + "!";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // The unquoted form counts only at the start or after a separator; otherwise renaming "表"
        // would also change the end of "月別表!". Replaced text goes straight to out and is not
        // searched again, so a new name that contains the old one does no harm.
        const bool boundary = i == 0 || std::strchr(",(:=+-*/&^ ", text[i - 1]) != nullptr;
        if (text.compare(i, quotedOld.size(), quotedOld) == 0) {
            out += quotedNew;
            i += quotedOld.size();
        } else if (boundary && text.compare(i, plainOld.size(), plainOld) == 0) {
            out += quotedNew;
            i += plainOld.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

bool Book::RenameSheet(std::string_view name)
{
    if (!NeedWritable())
        return false;
    // The limit of 31 is in characters, not bytes, so a Japanese name of 31 characters passes.
    if (name.empty() || Utf8Length(name) > 31 || name.find_first_of("[]:*?/\\") != std::string_view::npos ||
        name.front() == '\'' || name.back() == '\'')
        return Fail(kErrSheet, "シート名に使えない名前です。");
    Sheet& sheet = impl_->Current();
    // This has to be a copy, because sheet.name is overwritten below while the references are
    // still searched for the old name.
    const std::string old = sheet.name;
    if (old == name)
        return true;
    for (const auto& other : impl_->sheets)
        if (&other != &sheet && other.name == name)
            return Fail(kErrSheet, "同じ名前のシートがあります。");
    sheet.name = std::string(name);
    sheet.entry.attribute("name").set_value(sheet.name.c_str());
    // Names that point into the sheet (print areas, titles) follow it, in
    // the workbook and in the list of parts the document properties keep.
    auto workbook = impl_->Xml(impl_->workbookPart)->child("workbook");
    for (auto defined : workbook.child("definedNames").children("definedName"))
        defined.text().set(RenameReferences(defined.text().get(), old, sheet.name).c_str());
    // This part may be absent, and the rename goes through without it. Its entries are either a
    // bare sheet name, replaced whole, or a name with a reference in it, such as
    // "Sheet1!Print_Area". Matching by local name finds them whatever namespace prefix they carry.
    if (auto* app = impl_->Xml("docProps/app.xml")) {
        for (auto found : app->select_nodes("//*[local-name()='lpstr']")) {
            pugi::xml_node node = found.node();
            const std::string text = node.text().get();
            node.text().set(text == old ? sheet.name.c_str() : RenameReferences(text, old, sheet.name).c_str());
        }
    }
    return true;
}

bool Book::SetPrintRows(int32_t lastRow)
{
    if (!NeedWritable())
        return false;
    if (lastRow < 0 || lastRow >= kMaxRows)
        return Fail(kErrReference, "印刷範囲の行が正しくありません。");
    Sheet& sheet = impl_->Current();
    std::string reason;
    // The sheet is loaded before the print area is touched, so a sheet that cannot be read leaves
    // the names unchanged.
    if (!impl_->LoadSheet(sheet, reason))
        return Fail(kErrFormat, reason);
    int32_t sheetIndex = 0;
    // localSheetId is the zero-based place of the sheet in the workbook's list, found here by
    // counting the entries before it.
    for (auto entry = sheet.entry.previous_sibling("sheet"); entry; entry = entry.previous_sibling("sheet"))
        ++sheetIndex;
    auto workbook = impl_->Xml(impl_->workbookPart)->child("workbook");
    for (auto defined : workbook.child("definedNames").children("definedName")) {
        if (std::string(defined.attribute("name").value()) != "_xlnm.Print_Area" ||
            defined.attribute("localSheetId").as_int(-1) != sheetIndex)
            continue;
        std::string area = defined.text().get();
        // Only the number after the last "$" is replaced: with lastRow 79, "$A$1:$N$40" becomes
        // "$A$1:$N$80". An area that ends in a column, such as "$A:$N", has no row to replace and
        // is refused.
        const std::size_t dollar = area.rfind('$');
        if (dollar == std::string::npos || area.find_first_not_of("0123456789", dollar + 1) != std::string::npos)
            return Fail(kErrFormat, "印刷範囲が読み取れません。");
        area = area.substr(0, dollar + 1) + std::to_string(lastRow + 1);
        defined.text().set(area.c_str());
    }
    // A template whose pages repeat draws as many as the area holds.
    sheet.printRows = lastRow + 1;
    return true;
}

bool Book::Cell(std::string_view name, int32_t columnOffset, int32_t rowOffset, std::string& reference)
{
    CellPos pos;
    if (!ParseCellName(name, pos))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    // The sums are made in 64 bits so that an extreme offset cannot wrap round into the sheet.
    // "B1" with a row offset of 4 gives "B5"; reference is set only on success.
    const int64_t column = int64_t{pos.Column} + columnOffset;
    const int64_t row = int64_t{pos.Row} + rowOffset;
    if (column < 0 || column >= kMaxColumns || row < 0 || row >= kMaxRows)
        return Fail(kErrReference, "セルの位置がシートの範囲外です。");
    reference = CellName({static_cast<int32_t>(column), static_cast<int32_t>(row)});
    return true;
}

// The cell at pos as the sheet shows it, nullptr when empty; past the drawn
// pages of a repeating template, the repeated page's cell.
const StoredCell* PeekCell(Sheet& sheet, CellPos pos)
{
    // A stored cell wins over the repeated page, even in a row that holds just a few cells of its
    // own. The pointer leads into the sheet's storage, so a later MakeCell may invalidate it.
    if (auto found = sheet.rows.find(pos.Row); found != sheet.rows.end())
        if (const StoredCell* cell = FindStored(found->second, pos.Column))
            return cell;
    const StoredRow* repeated = sheet.RepeatedRow(pos.Row);
    return repeated ? FindStored(*repeated, pos.Column) : nullptr;
}

// The cell at pos, made (with its row) when missing; the caller changes it.
StoredCell& MakeCell(Sheet& sheet, CellPos pos)
{
    sheet.changed = true;
    const StoredRow* blockRow = sheet.RepeatedRow(pos.Row);
    auto [at, added] = sheet.rows.try_emplace(pos.Row);
    StoredRow& row = at->second;
    // Only a row made just now takes the look of the repeated row; one that already exists keeps
    // its own.
    if (added && blockRow) {
        row.style = blockRow->style;
        row.extra = blockRow->extra;
        row.extraLength = blockRow->extraLength;
    }
    row.changed = true;
    // The cells of a row are kept sorted by column, which this search relies on and the insertion
    // at the found place preserves. The returned reference lasts only until the next cell is
    // inserted into the row.
    auto cell = std::lower_bound(row.cells.begin(), row.cells.end(), pos.Column,
                                 [](const StoredCell& c, int32_t column) { return c.column < column; });
    if (cell != row.cells.end() && cell->column == pos.Column)
        return *cell;
    StoredCell made;
    made.column = pos.Column;
    const StoredCell* repeated = blockRow ? FindStored(*blockRow, pos.Column) : nullptr;
    if (repeated) {
        // A cell of a repeated page starts as the page's cell.
        made = *repeated;
        made.marks = 0;
    } else if (row.style >= 0) {
        // A new cell takes the row's or else the column's style, as a typed
        // cell would.
        made.style = row.style;
    } else {
        // Both ends of a column range belong to it, and the first range that holds the column
        // decides. If none does, the cell keeps the style a StoredCell starts with.
        for (const auto& [first, last, style] : sheet.columnStyles) {
            if (pos.Column >= first && pos.Column <= last) {
                made.style = style;
                break;
            }
        }
    }
    return *row.cells.insert(cell, made);
}

bool Book::GetStr(std::string_view reference, std::string& text)
{
    // The text is emptied before any test, so a failure never leaves an earlier cell's text
    // behind. An empty cell is no failure: it gives true and an empty text.
    text.clear();
    if (!NeedOpen())
        return false;
    CellPos pos;
    if (!ParseCellName(reference, pos))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    if (impl_->xls) {
        std::string_view found;
        if (impl_->oldSheets[impl_->current].Find(pos.Row, pos.Column, found))
            text = found;
        return true;
    }
    Sheet& sheet = impl_->Current();
    std::string reason;
    if (!impl_->LoadSheet(sheet, reason))
        return Fail(kErrFormat, reason);
    const StoredCell* cell = PeekCell(sheet, pos);
    if (!cell)
        return true;
    // For a shared text, cell->text is an index into the workbook's shared strings; for the other
    // kinds the characters come from the sheet's own texts.
    if (cell->value == Value::Shared)
        text = impl_->Shared(cell->text);
    else if (cell->value != Value::None)
        text = sheet.Text(*cell);
    return true;
}

namespace {

// Gives the cell a new value; its style stays.
void SetValue(Book::Impl& impl, Sheet& sheet, CellPos pos, Value value, std::string_view text)
{
    StoredCell& cell = MakeCell(sheet, pos);
    // The formula is noted for the whole book before its mark is removed, since the new value
    // replaces it.
    if (cell.marks & kFormula)
        impl.droppedFormula = true;
    cell.marks = static_cast<uint8_t>((cell.marks & ~kFormula) | kNewValue);
    // Writing an empty text empties the cell, whichever kind was asked for.
    cell.value = text.empty() ? Value::None : value;
    // The place must be taken before the text is appended. Texts are only added, so a cell written
    // twice points to the newer one while the older stays in the buffer.
    cell.text = static_cast<uint32_t>(sheet.texts.size());
    cell.length = static_cast<uint32_t>(text.size());
    sheet.texts += text;
    // Column and row grow separately: after writes to C2 and A9 the corner is C9, though that cell
    // itself was not written.
    sheet.written = {std::max(sheet.written.Column, pos.Column), std::max(sheet.written.Row, pos.Row)};
}

}  // namespace

// Finds the current sheet for a write to reference; false with the refusal.
bool Book::PrepareWrite(std::string_view reference, CellPos& pos, std::size_t textBytes)
{
    if (!NeedWritable())
        return false;
    if (!ParseCellName(reference, pos))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    // The limit is in bytes: 32767 characters of at most four UTF-8 bytes each make 131068.
    if (textBytes > 32767 * 4)
        return Fail(kErrWrite, "セルに書き込む文字列が長すぎます。");
    Sheet& sheet = impl_->Current();
    std::string reason;
    if (!impl_->LoadSheet(sheet, reason))
        return Fail(kErrFormat, reason);
    // Cells keep the place and length of their text in 32 bits, so the buffer must not grow past
    // what these can address.
    if (sheet.texts.size() + textBytes > UINT32_MAX)
        return Fail(kErrWrite, "セルに書き込む文字列が長すぎます。");
    return true;
}

bool Book::PutStr(std::string_view text, std::string_view reference)
{
    CellPos pos;
    if (!PrepareWrite(reference, pos, text.size()))
        return false;
    SetValue(*impl_, impl_->Current(), pos, Value::Text, text);
    return true;
}

bool Book::PutLong(int32_t value, std::string_view reference)
{
    CellPos pos;
    // 16 bytes are more than any value needs: the longest, -2147483648, has 11 characters. The
    // number is stored as its decimal text.
    if (!PrepareWrite(reference, pos, 16))
        return false;
    SetValue(*impl_, impl_->Current(), pos, Value::Number, std::to_string(value));
    return true;
}

}  // namespace jq::xls
