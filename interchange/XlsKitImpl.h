#pragma once
// The spreadsheet kit's inside, shared by its parts: a workbook's parts and
// sheets as kept in memory, and the helpers more than one part uses.

#include "XlsKit.h"
#include "XlsKitXml.h"
#include "XlsOldBook.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace jq::xls {

// Error numbers of the kit's refusals.
enum : int32_t {
    kErrNotOpen = 1,
    kErrAlreadyOpen = 2,
    kErrFile = 3,
    kErrFormat = 4,
    kErrReference = 5,
    kErrSheet = 6,
    kErrReadOnly = 7,
    kErrWrite = 8,
    kErrStyle = 9,
};

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

// A cell text escaped for the sheet written, and unescaped as read.
std::string EscapeCellText(std::string_view text);
std::string UnescapeCellText(std::string_view text);

// Part names: the target of a relationship from the part base, and the
// relationships part of a part.
std::string JoinPath(const std::string& base, std::string_view target);
std::string RelsPathOf(const std::string& part);

// What a stored cell holds.
enum class Value : uint8_t { None, Shared, Text, Number };

// Marks of a stored cell.
enum : uint8_t {
    kDrawn = 1,     // the sheet read has the cell
    kFormula = 2,   // ... with a formula
    kNewValue = 4,  // written: its element is made anew
    kNewStyle = 8,  // restyled: its element keeps all but the style
};

// Cells are kept compact, not as XML: a few words each, their texts in one
// buffer of the sheet.
struct StoredCell {
    int32_t column = 0;
    int32_t style = -1;  // -1: no style of its own
    uint32_t text = 0;   // offset in the sheet's texts, or a shared string's index
    uint32_t length = 0;
    Value value = Value::None;
    uint8_t marks = 0;
};

struct StoredRow {
    int32_t style = -1;                   // a formatted row's style, taken by the cells made in it
    uint32_t extra = 0, extraLength = 0;  // the read row's other attributes, as written
    bool drawn = false;                   // the sheet read has the row
    bool changed = false;
    std::vector<StoredCell> cells;  // by column
};

// What one row and one cell cost in memory besides their texts.
constexpr std::size_t kRowCost = sizeof(StoredRow) + 64;
constexpr std::size_t kCellCost = sizeof(StoredCell);

struct Sheet {
    std::string name;
    std::string part;
    pugi::xml_node entry;  // <sheet> in the workbook part
    bool loaded = false;
    bool changed = false;
    std::map<int32_t, StoredRow> rows;
    std::string texts;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> columnStyles;  // first, last, style
    CellPos written{-1, -1};                                          // greatest column and row written
    // A template whose manual page breaks fall every pageRows rows repeats
    // its last page past the drawnRows it draws, as far as it is written.
    int32_t pageRows = 0;
    int32_t drawnRows = 0;
    int32_t printRows = 0;  // rows of the print area set
    std::string breakMax;
    // The repeated page as the template draws it, kept apart: what is
    // written on its own rows belongs to that page, not to those after it.
    std::map<int32_t, StoredRow> repeatedPage;

    std::string_view Text(const StoredCell& cell) const { return {texts.data() + cell.text, cell.length}; }
    // The template's row that a row past the drawn pages repeats; nullptr
    // for a drawn row or a row the repeated page lacks.
    const StoredRow* RepeatedRow(int32_t row) const
    {
        if (pageRows <= 0 || row < drawnRows)
            return nullptr;
        auto found = repeatedPage.find(drawnRows - pageRows + (row - drawnRows) % pageRows);
        return found == repeatedPage.end() ? nullptr : &found->second;
    }
    // Rows the written sheet holds: the drawn ones, or whole pages past them.
    int32_t OutputRows() const
    {
        if (pageRows <= 0)
            return drawnRows;
        int32_t needed = printRows;
        if (!rows.empty())
            needed = std::max(needed, rows.rbegin()->first + 1);
        if (needed <= drawnRows)
            return drawnRows;
        return drawnRows + (needed - drawnRows + pageRows - 1) / pageRows * pageRows;
    }
};

template <class Row>
auto FindStored(Row& row, int32_t column) -> decltype(&row.cells.front())
{
    auto at = std::lower_bound(row.cells.begin(), row.cells.end(), column,
                               [](const StoredCell& cell, int32_t c) { return cell.column < c; });
    return at != row.cells.end() && at->column == column ? &*at : nullptr;
}

// What the sheet reader and the sheet writer both take from a row's or a
// cell's attributes, and both write.
bool RowPosition(const std::string* r, int32_t& next, int32_t& row);
bool CellPosition(const std::string* r, int32_t& next, int32_t& column);
int32_t ToInt(const std::string* text, int32_t otherwise);
void AppendAttribute(std::string& out, std::string_view name, std::string_view value);

// A cell to read (nullptr when empty) and a cell to change, made if missing.
const StoredCell* PeekCell(Sheet& sheet, CellPos pos);
StoredCell& MakeCell(Sheet& sheet, CellPos pos);

struct Part {
    std::string name;
    int64_t index = -1;  // entry of the archive read; -1 for a part made here
    std::string bytes;   // a part made here, or a parsed part written back
    std::unique_ptr<pugi::xml_document> doc;
};

struct Book::Impl {
    bool writable = false;
    std::string output;
    zip_t* archive = nullptr;
    std::vector<Part> parts;
    std::string workbookPart, stylesPart, stringsPart;
    std::vector<Sheet> sheets;
    // Shared strings: item i is sharedTexts[sharedEnds[i-1], sharedEnds[i]).
    std::string sharedTexts;
    std::vector<uint32_t> sharedEnds;
    bool stylesLoaded = false;
    pugi::xml_node cellXfs, fonts, borders;
    std::map<std::tuple<int32_t, int, int32_t>, int32_t> styleCache;
    bool droppedFormula = false;
    std::size_t current = 0;
    bool xls = false;  // an old-style workbook, read whole
    std::vector<OldSheet> oldSheets;
    // What a workbook read may make us keep, and what it does.
    std::size_t budget = kReadMemoryFloor;
    std::size_t used = 0;

    ~Impl()
    {
        if (archive)
            zip_discard(archive);
    }

    bool Charge(std::size_t bytes)
    {
        used += bytes;
        return used <= budget;
    }
    // Makes room for more in a buffer that grows by doubling, charging the
    // room it takes, and the old room while it moves; false past the budget.
    template <class Buffer>
    bool Room(Buffer& buffer, std::size_t more)
    {
        if (buffer.size() + more <= buffer.capacity())
            return true;
        const std::size_t unit = sizeof(typename Buffer::value_type);
        const std::size_t wanted = std::max({buffer.capacity() * 2, buffer.size() + more, std::size_t{64}});
        if (used + (wanted + buffer.capacity()) * unit > budget)
            return false;
        used += (wanted - buffer.capacity()) * unit;
        buffer.reserve(wanted);
        return true;
    }
    Part* FindPart(const std::string& name)
    {
        for (auto& part : parts)
            if (part.name == name)
                return &part;
        return nullptr;
    }
    std::unique_ptr<ByteSource> Open(const Part& part)
    {
        if (part.index < 0)
            return std::make_unique<MemorySource>(part.bytes);
        return std::make_unique<ZipEntrySource>(archive, part.index, kMaxPartBytes);
    }
    pugi::xml_document* Xml(const std::string& name)
    {
        Part* part = FindPart(name);
        if (!part)
            return nullptr;
        if (part->doc)
            return part->doc.get();
        std::string bytes;
        if (part->index >= 0) {
            ZipEntrySource source(archive, part->index, kMaxXmlPartBytes);
            char buffer[1 << 14];
            for (;;) {
                const std::ptrdiff_t n = source.Read(buffer, sizeof buffer);
                if (n < 0)
                    return nullptr;
                if (n == 0)
                    break;
                bytes.append(buffer, static_cast<std::size_t>(n));
            }
        }
        const std::string& text = part->index >= 0 ? bytes : part->bytes;
        // A tree of small elements takes many times the bytes it is read from.
        if (!Charge(text.size() * 16))
            return nullptr;
        auto doc = std::make_unique<pugi::xml_document>();
        if (!doc->load_buffer(text.data(), text.size(), kParseFlags))
            return nullptr;
        part->doc = std::move(doc);
        return part->doc.get();
    }
    bool LoadStyles()
    {
        if (stylesLoaded)
            return true;
        stylesLoaded = true;
        if (auto* styles = stylesPart.empty() ? nullptr : Xml(stylesPart)) {
            auto sheet = styles->child("styleSheet");
            cellXfs = sheet.child("cellXfs");
            fonts = sheet.child("fonts");
            borders = sheet.child("borders");
        }
        return cellXfs && fonts && borders;
    }
    bool LoadStrings();
    bool LoadSheet(Sheet& sheet, std::string& reason);
    std::string_view Shared(uint32_t index) const
    {
        if (index >= sharedEnds.size())
            return {};
        const uint32_t from = index == 0 ? 0 : sharedEnds[index - 1];
        return std::string_view(sharedTexts).substr(from, sharedEnds[index] - from);
    }
    Sheet& Current() { return sheets[current]; }
};

}  // namespace jq::xls
