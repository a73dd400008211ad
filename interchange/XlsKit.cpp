#include "XlsKit.h"

#include "XlsKitXml.h"
#include "XlsOldBook.h"
#include "FileIO.h"

#include <pugixml.hpp>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace jq::xls {

namespace {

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

// A blank workbook of one sheet, for a book created without a template.
const char* const kBlankContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";
const char* const kBlankRootRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
const char* const kBlankWorkbook = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                   R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                                   R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                                   R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char* const kBlankWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";
const char* const kBlankSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";
const char* const kBlankStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="IPAexGothic"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::string Serialize(const pugi::xml_document& doc)
{
    StringWriter writer;
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.out;
}

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsEscape(std::string_view s, std::size_t i)
{
    return i + 7 <= s.size() && s[i] == '_' && s[i + 1] == 'x' && IsHex(s[i + 2]) && IsHex(s[i + 3]) &&
           IsHex(s[i + 4]) && IsHex(s[i + 5]) && s[i + 6] == '_';
}

// Control characters XML cannot hold travel as "_xHHHH_"; a literal text of
// that shape has its "_" escaped so that it reads back unchanged.
std::string EscapeCellText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char buffer[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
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
    if (!target.empty() && target.front() == '/')
        return std::string(target.substr(1));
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
    const std::size_t slash = part.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    return dir + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

std::size_t Utf8Length(std::string_view text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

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

// A row's and a cell's position as the reader takes them: a missing or
// out-of-order one follows the one before.
bool RowPosition(const std::string* r, int32_t& next, int32_t& row)
{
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
    const long value = std::strtol(text->c_str(), &end, 10);
    return value < INT32_MIN || value > INT32_MAX ? otherwise : static_cast<int32_t>(value);
}

bool IsTrue(const std::string* text)
{
    return text && (*text == "1" || *text == "true");
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value, true);
    out += '"';
}

}  // namespace

// ---------------------------------------------------------------- the book

namespace {

struct Part {
    std::string name;
    int64_t index = -1;  // entry of the archive read; -1 for a part made here
    std::string bytes;   // a part made here, or a parsed part written back
    std::unique_ptr<pugi::xml_document> doc;
};

}  // namespace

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

namespace {

// Collects the text of a string item (<si> or <is> at depth) as its
// elements pass: its own text and its runs', never the phonetic guides.
struct ItemCollector {
    int depth = 0;  // of the item element; 0 outside one
    std::string text;

    void Take(const XmlReader& xml)
    {
        const int open = xml.OpenDepth();
        if (depth == 0 || open < depth + 1 || xml.Open(open) != "t")
            return;
        if (open == depth + 1 || (open == depth + 2 && xml.Open(depth + 1) == "r"))
            text += xml.Text();
    }
};

}  // namespace

bool Book::Impl::LoadStrings()
{
    if (stringsPart.empty())
        return true;
    Part* part = FindPart(stringsPart);
    if (!part)
        return true;
    auto source = Open(*part);
    XmlReader xml(*source);
    ItemCollector item;
    for (;;) {
        switch (xml.Next()) {
            case XmlReader::Event::Start:
                if (xml.Depth() == 2 && xml.Name() == "si") {
                    item.depth = 2;
                    item.text.clear();
                }
                break;
            case XmlReader::Event::Text:
                item.Take(xml);
                break;
            case XmlReader::Event::End:
                if (xml.Depth() == 2 && item.depth == 2) {
                    item.depth = 0;
                    const std::string text = UnescapeCellText(item.text);
                    if (!Room(sharedTexts, text.size()) || !Room(sharedEnds, 1) ||
                        sharedTexts.size() + text.size() > UINT32_MAX)
                        return false;
                    sharedTexts += text;
                    sharedEnds.push_back(static_cast<uint32_t>(sharedTexts.size()));
                }
                break;
            case XmlReader::Event::Done:
                return true;
            case XmlReader::Event::Error:
                return false;
        }
    }
}

bool Book::Impl::LoadSheet(Sheet& sheet, std::string& reason)
{
    if (sheet.loaded)
        return true;
    reason = "シートの内容が読み取れません。";
    Part* part = FindPart(sheet.part);
    if (!part)
        return false;
    auto source = Open(*part);
    XmlReader xml(*source);
    std::vector<int32_t> breaks;
    int32_t nextRow = 0, nextColumn = 0, lastRow = -1;
    StoredRow* row = nullptr;
    StoredCell cell;
    bool inCell = false;
    std::string type, value;
    ItemCollector inlineText;
    const std::size_t usedBefore = used;
    auto refuse = [&](const char* why) {
        sheet.rows.clear();
        sheet.repeatedPage.clear();
        sheet.texts.clear();
        sheet.texts.shrink_to_fit();
        sheet.columnStyles.clear();
        used = usedBefore;
        reason = why;
        return false;
    };
    for (;;) {
        const auto event = xml.Next();
        if (event == XmlReader::Event::Done)
            break;
        if (event == XmlReader::Event::Error)
            return refuse("シートの内容が読み取れません。");
        const int depth = xml.Depth();
        if (event == XmlReader::Event::Text) {
            if (inCell && xml.OpenDepth() == 5 && xml.Open(5) == "v")
                value += xml.Text();
            inlineText.Take(xml);
            continue;
        }
        if (event == XmlReader::Event::Start) {
            const std::string& name = xml.Name();
            if (depth == 3 && xml.Open(2) == "sheetData" && name == "row") {
                int32_t r = 0;
                if (!RowPosition(xml.Attribute("r"), nextRow, r))
                    return refuse("シートの内容が読み取れません。");
                nextColumn = 0;
                row = &sheet.rows[r];
                row->drawn = true;
                lastRow = r;
                if (IsTrue(xml.Attribute("customFormat")))
                    row->style = ToInt(xml.Attribute("s"), 0);
                if (writable) {
                    // Kept as written, for the pages a template repeats.
                    if (!Room(sheet.texts, 256))
                        return refuse("ブックの内容が壊れているか大きすぎます。");
                    const std::size_t from = sheet.texts.size();
                    for (std::size_t i = 0; i < xml.AttributeCount(); ++i) {
                        if (xml.AttributeName(i) != "r" && xml.AttributeName(i) != "spans")
                            AppendAttribute(sheet.texts, xml.AttributeName(i), xml.AttributeValue(i));
                    }
                    row->extra = static_cast<uint32_t>(from);
                    row->extraLength = static_cast<uint32_t>(sheet.texts.size() - from);
                }
                if (!Charge(kRowCost))
                    return refuse("ブックの内容が壊れているか大きすぎます。");
            } else if (depth == 4 && row && name == "c") {
                cell = StoredCell();
                if (!CellPosition(xml.Attribute("r"), nextColumn, cell.column))
                    return refuse("シートの内容が読み取れません。");
                cell.style = ToInt(xml.Attribute("s"), -1);
                cell.marks = kDrawn;
                const std::string* t = xml.Attribute("t");
                type = t ? *t : std::string();
                value.clear();
                inCell = true;
            } else if (depth == 5 && inCell && name == "f") {
                cell.marks |= kFormula;
            } else if (depth == 5 && inCell && name == "is") {
                inlineText.depth = 5;
                inlineText.text.clear();
            } else if (depth == 3 && xml.Open(2) == "cols" && name == "col") {
                if (const std::string* style = xml.Attribute("style"))
                    sheet.columnStyles.emplace_back(ToInt(xml.Attribute("min"), 0) - 1,
                                                    ToInt(xml.Attribute("max"), 0) - 1, ToInt(style, 0));
                if (!Charge(64))
                    return refuse("ブックの内容が壊れているか大きすぎます。");
            } else if (depth == 3 && xml.Open(2) == "rowBreaks" && name == "brk") {
                breaks.push_back(ToInt(xml.Attribute("id"), -1));
                if (const std::string* max = xml.Attribute("max"))
                    sheet.breakMax = *max;
                if (!Charge(sizeof(int32_t)))
                    return refuse("ブックの内容が壊れているか大きすぎます。");
            }
            continue;
        }
        // The end of an element.
        if (depth == 5 && inlineText.depth == 5) {
            inlineText.depth = 0;
        } else if (depth == 4 && inCell) {
            inCell = false;
            std::string text;
            if (type == "s") {
                cell.value = Value::Shared;
                char* end = nullptr;
                const unsigned long long index = std::strtoull(value.c_str(), &end, 10);
                cell.text = value.empty() || index >= UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(index);
            } else if (type == "inlineStr") {
                text = UnescapeCellText(inlineText.text);
            } else if (type == "b") {
                text = std::atoi(value.c_str()) ? "TRUE" : "FALSE";
            } else {
                text = UnescapeCellText(value);
            }
            if (cell.value != Value::Shared && !text.empty()) {
                if (!Room(sheet.texts, text.size()) || sheet.texts.size() + text.size() > UINT32_MAX)
                    return refuse("ブックの内容が壊れているか大きすぎます。");
                cell.value = type.empty() || type == "n" ? Value::Number : Value::Text;
                cell.text = static_cast<uint32_t>(sheet.texts.size());
                cell.length = static_cast<uint32_t>(text.size());
                sheet.texts += text;
            }
            row->cells.push_back(cell);
            if (!Charge(kCellCost))
                return refuse("ブックの内容が壊れているか大きすぎます。");
        } else if (depth == 3 && row) {
            row = nullptr;
        }
    }
    sheet.loaded = true;
    sheet.drawnRows = lastRow + 1;
    // Page breaks every so many rows, the drawing ending with a page: the
    // last page is the one to repeat.
    if (writable && !breaks.empty() && breaks[0] > 0) {
        const int32_t page = breaks[0];
        bool regular = true;
        for (std::size_t i = 0; i < breaks.size() && regular; ++i)
            regular = int64_t{breaks[i]} == int64_t{page} * static_cast<int64_t>(i + 1);
        const int64_t drawn = int64_t{page} * static_cast<int64_t>(breaks.size() + 1);
        if (regular && lastRow < drawn && drawn <= kMaxRows) {
            sheet.pageRows = page;
            sheet.drawnRows = static_cast<int32_t>(drawn);
            for (auto at = sheet.rows.lower_bound(sheet.drawnRows - page); at != sheet.rows.end(); ++at) {
                if (!Charge(kRowCost + at->second.cells.size() * kCellCost))
                    return refuse("ブックの内容が壊れているか大きすぎます。");
                sheet.repeatedPage.insert(*at);
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------- addresses

std::string ColumnName(int32_t column)
{
    std::string name;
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
    if (!NeedOpen())
        return false;
    return impl_->writable ? true : Fail(kErrReadOnly, "読み込み用に開いたブックには書き込めません。");
}

namespace {

// Opens the archive of a workbook file and lists its parts, within the
// limits of parts and sizes; false with the reason.
bool OpenArchive(Book::Impl& impl, const std::string& path, std::string& reason)
{
    int error = 0;
    impl.archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!impl.archive) {
        reason = "EXCELブック（xlsx）の形式ではありません。";
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(impl.archive, 0);
    std::size_t total = 0;
    reason = "ブックの内容が壊れているか大きすぎます。";
    if (count < 0 || count > kMaxParts)
        return false;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(impl.archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_NAME) || stat.size > kMaxPartBytes ||
            total + stat.size > kMaxBookBytes)
            return false;
        total += stat.size;
        std::string name = stat.name;
        if (!name.empty() && name.back() == '/')
            continue;  // a folder entry
        Part part;
        part.name = std::move(name);
        part.index = i;
        impl.parts.push_back(std::move(part));
    }
    return true;
}

// The file's size, within the limit; false when it cannot be had.
bool FileSize(const std::string& path, std::size_t& size)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<std::size_t>(info.st_size);
    return size <= kMaxBookBytes;
}

}  // namespace

// Finds the workbook part, its sheets, shared strings and styles.
static bool OpenPackage(Book::Impl& impl, std::string& reason)
{
    reason = "ブックの構成が読み取れません。";
    auto* rootRels = impl.Xml("_rels/.rels");
    if (!rootRels)
        return false;
    for (auto rel : rootRels->child("Relationships").children("Relationship")) {
        std::string type = rel.attribute("Type").value();
        if (type.size() >= 14 && type.compare(type.size() - 14, 14, "officeDocument") == 0)
            impl.workbookPart = JoinPath("", rel.attribute("Target").value());
    }
    auto* workbook = impl.Xml(impl.workbookPart);
    if (!workbook)
        return false;
    auto* rels = impl.Xml(RelsPathOf(impl.workbookPart));
    if (!rels)
        return false;
    std::map<std::string, std::string> targets;
    for (auto rel : rels->child("Relationships").children("Relationship")) {
        std::string type = rel.attribute("Type").value();
        std::string target = JoinPath(impl.workbookPart, rel.attribute("Target").value());
        targets[rel.attribute("Id").value()] = target;
        if (type.ends_with("/styles"))
            impl.stylesPart = target;
        if (type.ends_with("/sharedStrings"))
            impl.stringsPart = target;
    }
    for (auto sheet : workbook->child("workbook").child("sheets").children("sheet")) {
        auto target = targets.find(sheet.attribute("r:id").value());
        if (target == targets.end())
            continue;  // a chart sheet or a broken entry
        Sheet entry;
        entry.name = sheet.attribute("name").value();
        entry.part = target->second;
        entry.entry = sheet;
        impl.sheets.push_back(std::move(entry));
    }
    if (impl.sheets.empty())
        return false;
    // A workbook opened for reading starts on the sheet it was saved on.
    const auto active = workbook->child("workbook").child("bookViews").child("workbookView").attribute("activeTab");
    if (!impl.writable && active.as_uint(0) < impl.sheets.size())
        impl.current = active.as_uint(0);
    if (!impl.LoadStrings()) {
        reason = "ブックの内容が壊れているか大きすぎます。";
        return false;
    }
    if (impl.writable && !impl.LoadStyles())
        return false;
    return impl.LoadSheet(impl.Current(), reason);
}

bool Book::Create(const std::string& output, const std::string& templatePath)
{
    if (impl_)
        return Fail(kErrAlreadyOpen, "ブックはすでに開かれています。");
    auto impl = std::make_unique<Impl>();
    impl->writable = true;
    impl->output = output;
    std::string reason;
    if (templatePath.empty()) {
        const std::pair<const char*, const char*> blank[] = {
            {"[Content_Types].xml", kBlankContentTypes}, {"_rels/.rels", kBlankRootRels},
            {"xl/workbook.xml", kBlankWorkbook},         {"xl/_rels/workbook.xml.rels", kBlankWorkbookRels},
            {"xl/worksheets/sheet1.xml", kBlankSheet},   {"xl/styles.xml", kBlankStyles}};
        for (const auto& [name, bytes] : blank) {
            Part part;
            part.name = name;
            part.bytes = bytes;
            impl->parts.push_back(std::move(part));
        }
    } else {
        std::size_t size = 0;
        if (!FileSize(templatePath, size))
            return Fail(kErrFile, "原本のファイルを開けません。");
        impl->budget = kReadMemoryFloor + kReadMemoryPerByte * size;
        if (!OpenArchive(*impl, templatePath, reason))
            return Fail(kErrFormat, reason);
    }
    if (!OpenPackage(*impl, reason))
        return Fail(kErrFormat, reason);
    impl_ = std::move(impl);
    return true;
}

bool Book::Read(const std::string& path)
{
    if (impl_)
        return Fail(kErrAlreadyOpen, "ブックはすでに開かれています。");
    auto impl = std::make_unique<Impl>();
    std::string head;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return Fail(kErrFile, "ファイルを開けません。");
        char buffer[4] = {};
        in.read(buffer, 4);
        head.assign(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (head == "\xD0\xCF\x11\xE0") {
        std::string reason;
        if (!ReadOldBook(path, impl->oldSheets, reason))
            return Fail(kErrFormat, reason);
        impl->xls = true;
        impl_ = std::move(impl);
        return true;
    }
    std::size_t size = 0;
    if (!FileSize(path, size))
        return Fail(kErrFormat, "ブックが大きすぎます。");
    // What the workbook may make us keep grows with its file, so that a
    // small file packed to unpack huge is refused, not held.
    impl->budget = kReadMemoryFloor + kReadMemoryPerByte * size;
    std::string reason;
    if (!OpenArchive(*impl, path, reason) || !OpenPackage(*impl, reason))
        return Fail(kErrFormat, reason);
    impl_ = std::move(impl);
    return true;
}

int32_t Book::SheetCount() const
{
    if (!impl_)
        return 0;
    return static_cast<int32_t>(impl_->xls ? impl_->oldSheets.size() : impl_->sheets.size());
}

bool Book::SelectSheet(int32_t number)
{
    if (!NeedOpen())
        return false;
    if (number < 1 || number > SheetCount())
        return Fail(kErrSheet, "指定されたシートがありません。");
    impl_->current = static_cast<std::size_t>(number - 1);
    return true;
}

namespace {

std::string QuotedSheet(const std::string& name)
{
    std::string quoted = "'";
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
    if (name.empty() || Utf8Length(name) > 31 || name.find_first_of("[]:*?/\\") != std::string_view::npos ||
        name.front() == '\'' || name.back() == '\'')
        return Fail(kErrSheet, "シート名に使えない名前です。");
    Sheet& sheet = impl_->Current();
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
    if (!impl_->LoadSheet(sheet, reason))
        return Fail(kErrFormat, reason);
    int32_t sheetIndex = 0;
    for (auto entry = sheet.entry.previous_sibling("sheet"); entry; entry = entry.previous_sibling("sheet"))
        ++sheetIndex;
    auto workbook = impl_->Xml(impl_->workbookPart)->child("workbook");
    for (auto defined : workbook.child("definedNames").children("definedName")) {
        if (std::string(defined.attribute("name").value()) != "_xlnm.Print_Area" ||
            defined.attribute("localSheetId").as_int(-1) != sheetIndex)
            continue;
        std::string area = defined.text().get();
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
    const int64_t column = int64_t{pos.Column} + columnOffset;
    const int64_t row = int64_t{pos.Row} + rowOffset;
    if (column < 0 || column >= kMaxColumns || row < 0 || row >= kMaxRows)
        return Fail(kErrReference, "セルの位置がシートの範囲外です。");
    reference = CellName({static_cast<int32_t>(column), static_cast<int32_t>(row)});
    return true;
}

namespace {

// The cell at pos as the sheet shows it, nullptr when empty; past the drawn
// pages of a repeating template, the repeated page's cell.
const StoredCell* PeekCell(Sheet& sheet, CellPos pos)
{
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
    if (added && blockRow) {
        row.style = blockRow->style;
        row.extra = blockRow->extra;
        row.extraLength = blockRow->extraLength;
    }
    row.changed = true;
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
        for (const auto& [first, last, style] : sheet.columnStyles) {
            if (pos.Column >= first && pos.Column <= last) {
                made.style = style;
                break;
            }
        }
    }
    return *row.cells.insert(cell, made);
}

}  // namespace

bool Book::GetStr(std::string_view reference, std::string& text)
{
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
    if (cell.marks & kFormula)
        impl.droppedFormula = true;
    cell.marks = static_cast<uint8_t>((cell.marks & ~kFormula) | kNewValue);
    cell.value = text.empty() ? Value::None : value;
    cell.text = static_cast<uint32_t>(sheet.texts.size());
    cell.length = static_cast<uint32_t>(text.size());
    sheet.texts += text;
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
    if (textBytes > 32767 * 4)
        return Fail(kErrWrite, "セルに書き込む文字列が長すぎます。");
    Sheet& sheet = impl_->Current();
    std::string reason;
    if (!impl_->LoadSheet(sheet, reason))
        return Fail(kErrFormat, reason);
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
    if (!PrepareWrite(reference, pos, 16))
        return false;
    SetValue(*impl_, impl_->Current(), pos, Value::Number, std::to_string(value));
    return true;
}

namespace {

enum StyleChange { kChangeFont = 1, kChangeHorz = 2, kChangeBorder = 3 };

pugi::xml_node NthChild(pugi::xml_node parent, const char* name, int32_t index)
{
    int32_t i = 0;
    for (auto child : parent.children(name))
        if (i++ == index)
            return child;
    return {};
}

int32_t AppendCopy(pugi::xml_node list, pugi::xml_node source, const char* name)
{
    const int32_t index = static_cast<int32_t>(std::distance(list.children(name).begin(), list.children(name).end()));
    if (source)
        list.append_copy(source);
    else
        list.append_child(name);
    list.remove_attribute("count");
    list.prepend_attribute("count") = index + 1;
    return index;
}

}  // namespace

// Gives the cell a copy of its style with one change, so that the other
// cells sharing the style keep theirs; equal changes share one copy.
static bool ChangeStyle(Book::Impl& impl, StoredCell& cell, int change, int32_t value)
{
    cell.marks |= kNewStyle;
    const int32_t xfIndex = std::max(cell.style, 0);
    const auto key = std::make_tuple(xfIndex, change, value);
    auto cached = impl.styleCache.find(key);
    if (cached != impl.styleCache.end()) {
        cell.style = cached->second;
        return true;
    }
    pugi::xml_node xf = NthChild(impl.cellXfs, "xf", xfIndex);
    if (!xf)
        xf = NthChild(impl.cellXfs, "xf", 0);
    const int32_t newIndex = AppendCopy(impl.cellXfs, xf, "xf");
    pugi::xml_node copy = impl.cellXfs.last_child();
    auto setAttribute = [&](const char* name, int32_t v) {
        copy.remove_attribute(name);
        copy.append_attribute(name) = v;
    };
    if (change == kChangeFont) {
        pugi::xml_node font = NthChild(impl.fonts, "font", copy.attribute("fontId").as_int(0));
        const int32_t fontIndex = AppendCopy(impl.fonts, font, "font");
        pugi::xml_node newFont = impl.fonts.last_child();
        if (!newFont.child("b"))
            newFont.prepend_child("b");
        setAttribute("fontId", fontIndex);
        setAttribute("applyFont", 1);
    } else if (change == kChangeHorz) {
        pugi::xml_node alignment = copy.child("alignment");
        if (!alignment)
            alignment = copy.prepend_child("alignment");
        alignment.remove_attribute("horizontal");
        if (value == kHorzLeft)
            alignment.append_attribute("horizontal") = "left";
        if (value == kHorzCenter)
            alignment.append_attribute("horizontal") = "center";
        setAttribute("applyAlignment", 1);
    } else {
        static const char* const kSides[] = {"top", "bottom", "left", "right"};
        static const char* const kOrder[] = {"left", "right", "top", "bottom", "diagonal"};
        const char* sideName = kSides[value];
        pugi::xml_node border = NthChild(impl.borders, "border", copy.attribute("borderId").as_int(0));
        const int32_t borderIndex = AppendCopy(impl.borders, border, "border");
        pugi::xml_node newBorder = impl.borders.last_child();
        pugi::xml_node side = newBorder.child(sideName);
        if (!side) {
            // Border sides must stand in the schema's order.
            pugi::xml_node after;
            for (const char* name : kOrder) {
                if (std::strcmp(name, sideName) == 0)
                    break;
                if (auto found = newBorder.child(name))
                    after = found;
            }
            side = after ? newBorder.insert_child_after(sideName, after) : newBorder.prepend_child(sideName);
        }
        while (auto child = side.first_child())
            side.remove_child(child);
        side.remove_attribute("style");
        side.append_attribute("style") = "thin";
        side.append_child("color").append_attribute("auto") = 1;
        setAttribute("borderId", borderIndex);
        setAttribute("applyBorder", 1);
    }
    impl.styleCache[key] = newIndex;
    cell.style = newIndex;
    return true;
}

static bool StyleCell(Book::Impl* impl, std::string_view reference, int change, int32_t value)
{
    CellPos pos;
    if (!ParseCellName(reference, pos))
        return false;
    Sheet& sheet = impl->Current();
    std::string reason;
    if (!impl->LoadSheet(sheet, reason))
        return false;
    return ChangeStyle(*impl, MakeCell(sheet, pos), change, value);
}

bool Book::PutFontStyle(int32_t code, std::string_view reference)
{
    if (!NeedWritable())
        return false;
    if (code != kFontBold)
        return Fail(kErrStyle, "フォントスタイルの指定が正しくありません。");
    if (!StyleCell(impl_.get(), reference, kChangeFont, code))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    return true;
}

bool Book::PutPosHorz(int32_t code, std::string_view reference)
{
    if (!NeedWritable())
        return false;
    if (code != kHorzGeneral && code != kHorzLeft && code != kHorzCenter)
        return Fail(kErrStyle, "水平位置の指定が正しくありません。");
    if (!StyleCell(impl_.get(), reference, kChangeHorz, code))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    return true;
}

bool Book::PutLine(Side side, int32_t style, std::string_view reference)
{
    if (!NeedWritable())
        return false;
    if (style != kLineThin)
        return Fail(kErrStyle, "罫線の種類の指定が正しくありません。");
    if (!StyleCell(impl_.get(), reference, kChangeBorder, static_cast<int32_t>(side)))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    return true;
}

bool Book::GetLook(std::string_view reference, CellLook& look)
{
    look = CellLook();
    if (!NeedOpen())
        return false;
    CellPos pos;
    if (!ParseCellName(reference, pos))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    if (impl_->xls)
        return Fail(kErrFormat, "xls形式のブックの書式は読み取れません。");
    Sheet& sheet = impl_->Current();
    std::string reason;
    if (!impl_->LoadSheet(sheet, reason))
        return Fail(kErrFormat, reason);
    impl_->LoadStyles();
    const StoredCell* cell = PeekCell(sheet, pos);
    look.Style = cell ? std::max(cell->style, 0) : 0;
    pugi::xml_node xf = NthChild(impl_->cellXfs, "xf", look.Style);
    look.Bold = NthChild(impl_->fonts, "font", xf.attribute("fontId").as_int(0)).child("b") != nullptr;
    look.Horizontal = xf.child("alignment").attribute("horizontal").value();
    pugi::xml_node border = NthChild(impl_->borders, "border", xf.attribute("borderId").as_int(0));
    look.Top = border.child("top").attribute("style").value();
    look.Bottom = border.child("bottom").attribute("style").value();
    look.Left = border.child("left").attribute("style").value();
    look.Right = border.child("right").attribute("style").value();
    return true;
}

namespace {

// Removes the formula chain's part and every pointer to it.
void DropCalcChain(Book::Impl& impl)
{
    std::string chain;
    if (auto* rels = impl.Xml(RelsPathOf(impl.workbookPart))) {
        auto list = rels->child("Relationships");
        for (auto rel = list.first_child(); rel;) {
            auto next = rel.next_sibling();
            if (std::string(rel.attribute("Type").value()).ends_with("/calcChain")) {
                chain = JoinPath(impl.workbookPart, rel.attribute("Target").value());
                list.remove_child(rel);
            }
            rel = next;
        }
    }
    if (chain.empty())
        return;
    if (auto* types = impl.Xml("[Content_Types].xml")) {
        auto list = types->child("Types");
        for (auto entry = list.first_child(); entry;) {
            auto next = entry.next_sibling();
            if (std::string(entry.attribute("PartName").value()) == "/" + chain)
                list.remove_child(entry);
            entry = next;
        }
    }
    std::erase_if(impl.parts, [&](const Part& part) { return part.name == chain; });
}

// Writes a changed sheet as the zip pulls it: the sheet read is passed
// through element by element, with the stored cells that were written or
// restyled put in their places and the repeated pages after the drawn ones.
class SheetWriter {
public:
    SheetWriter(Book::Impl& impl, Sheet& sheet)
        : sheet_(sheet), source_(impl.Open(*impl.FindPart(sheet.part))), xml_(*source_)
    {
        outputRows_ = sheet.OutputRows();
        for (int32_t row = sheet.drawnRows; row < outputRows_; row += std::max(sheet.pageRows, 1))
            ++addedBreaks_;
        nextVirtual_ = sheet.drawnRows;
        pending_ = sheet.rows.begin();
        out_ = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
               "\n";
    }

    // Makes at least want bytes ready unless the sheet is complete.
    bool Produce(std::size_t want)
    {
        while (!done_ && out_.size() - taken_ < want)
            if (!Step())
                return false;
        return true;
    }
    std::size_t Take(char* into, std::size_t size)
    {
        const std::size_t n = std::min(size, out_.size() - taken_);
        std::memcpy(into, out_.data() + taken_, n);
        taken_ += n;
        if (taken_ == out_.size() || taken_ >= (1u << 16)) {
            out_.erase(0, taken_);
            taken_ = 0;
        }
        return n;
    }

private:
    bool Step()
    {
        if (!held_) {
            event_ = xml_.Next();
            if (event_ == XmlReader::Event::Error)
                return false;
            if (event_ == XmlReader::Event::Done) {
                done_ = true;
                return true;
            }
            // Rows of the store that come before this point go first.
            const int depth = xml_.Depth();
            if (event_ == XmlReader::Event::Start && depth == 3 && xml_.Open(2) == "sheetData" &&
                xml_.Name() == "row") {
                if (!RowPosition(xml_.Attribute("r"), nextRow_, heldRow_))
                    return false;
                held_ = true;
            } else if (event_ == XmlReader::Event::End && depth == 2 && xml_.Name() == "sheetData") {
                heldRow_ = INT32_MAX;
                held_ = true;
            }
        }
        if (held_) {
            if (WriteRowBefore(heldRow_))
                return true;
            held_ = false;
        }
        switch (event_) {
            case XmlReader::Event::Start:
                return Start();
            case XmlReader::Event::End:
                return End();
            case XmlReader::Event::Text:
                if (skipping_)
                    return true;
                CloseStart();
                AppendEscaped(out_, xml_.Text(), false);
                return true;
            default:
                return true;
        }
    }

    bool Start()
    {
        const int depth = xml_.Depth();
        const std::string& name = xml_.Name();
        if (skipping_)
            return true;
        if (depth == 2 && name == "dimension") {
            StartTag({{"ref", Dimension()}});
        } else if (depth == 2 && name == "rowBreaks" && addedBreaks_ > 0) {
            const std::string count = std::to_string(ToInt(xml_.Attribute("count"), 0) + addedBreaks_);
            const std::string manual = std::to_string(ToInt(xml_.Attribute("manualBreakCount"), 0) + addedBreaks_);
            StartTag({{"count", count}, {"manualBreakCount", manual}});
        } else if (depth == 3 && xml_.Open(2) == "sheetData" && name == "row") {
            auto found = sheet_.rows.find(heldRow_);
            row_ = found == sheet_.rows.end() ? nullptr : &found->second;
            rowIndex_ = heldRow_;
            nextColumn_ = 0;
            nextCell_ = 0;
            const std::string r = std::to_string(heldRow_ + 1);
            if (row_ && row_->changed)
                StartTag({{"r", r}, {"spans", {}}});
            else
                StartTag({{"r", r}});
        } else if (depth == 4 && xml_.Open(3) == "row" && xml_.Open(2) == "sheetData" && name == "c") {
            int32_t column = 0;
            if (!CellPosition(xml_.Attribute("r"), nextColumn_, column))
                return false;
            const std::string r = CellName({column, rowIndex_});
            const StoredCell* stored = nullptr;
            if (row_ && row_->changed) {
                for (; nextCell_ < row_->cells.size() && row_->cells[nextCell_].column <= column; ++nextCell_) {
                    const StoredCell& cell = row_->cells[nextCell_];
                    if (cell.column == column)
                        stored = &cell;
                    else if (!(cell.marks & kDrawn))
                        WriteCell(cell, rowIndex_);
                }
            }
            if (stored && (stored->marks & kNewValue)) {
                WriteCell(*stored, rowIndex_);
                skipping_ = true;
            } else if (stored && (stored->marks & kNewStyle)) {
                StartTag({{"r", r}, {"s", std::to_string(stored->style)}});
            } else {
                StartTag({{"r", r}});
            }
        } else {
            StartTag({});
        }
        return true;
    }

    bool End()
    {
        const int depth = xml_.Depth();
        const std::string& name = xml_.Name();
        if (skipping_) {
            skipping_ = depth != 4;
            return true;
        }
        if (depth == 3 && name == "row" && xml_.Open(2) == "sheetData") {
            if (row_ && row_->changed) {
                CloseStart();
                for (; nextCell_ < row_->cells.size(); ++nextCell_)
                    if (!(row_->cells[nextCell_].marks & kDrawn))
                        WriteCell(row_->cells[nextCell_], rowIndex_);
            }
            row_ = nullptr;
        } else if (depth == 2 && name == "rowBreaks" && addedBreaks_ > 0) {
            CloseStart();
            const std::string max = sheet_.breakMax.empty() ? "16383" : sheet_.breakMax;
            for (int32_t row = sheet_.drawnRows; row < outputRows_; row += sheet_.pageRows)
                out_ += "<brk id=\"" + std::to_string(row) + "\" max=\"" + max + "\" man=\"1\"/>";
        }
        EndTag(name);
        return true;
    }

    // The attributes of the element read, some replaced (an empty value
    // drops one) and the missing ones added.
    void StartTag(std::initializer_list<std::pair<const char*, std::string>> replaced)
    {
        CloseStart();
        out_ += '<';
        out_ += xml_.Name();
        for (std::size_t i = 0; i < xml_.AttributeCount(); ++i) {
            const std::string& name = xml_.AttributeName(i);
            bool skip = false;
            for (const auto& [replacedName, value] : replaced)
                skip = skip || name == replacedName;
            if (!skip)
                AppendAttribute(out_, name, xml_.AttributeValue(i));
        }
        for (const auto& [name, value] : replaced)
            if (!value.empty())
                AppendAttribute(out_, name, value);
        open_ = true;
    }
    void CloseStart()
    {
        if (open_)
            out_ += '>';
        open_ = false;
    }
    void EndTag(const std::string& name)
    {
        if (open_) {
            out_ += "/>";
            open_ = false;
            return;
        }
        out_ += "</";
        out_ += name;
        out_ += '>';
    }

    void WriteCell(const StoredCell& cell, int32_t row)
    {
        CloseStart();
        out_ += "<c r=\"";
        out_ += CellName({cell.column, row});
        out_ += '"';
        if (cell.style >= 0)
            out_ += " s=\"" + std::to_string(cell.style) + '"';
        switch (cell.value) {
            case Value::None:
                out_ += "/>";
                return;
            case Value::Shared:
                out_ += " t=\"s\"><v>" + std::to_string(cell.text) + "</v></c>";
                return;
            case Value::Number:
                out_ += "><v>";
                AppendEscaped(out_, sheet_.Text(cell), false);
                out_ += "</v></c>";
                return;
            case Value::Text:
                out_ += R"( t="inlineStr"><is><t xml:space="preserve">)";
                AppendEscaped(out_, EscapeCellText(sheet_.Text(cell)), false);
                out_ += "</t></is></c>";
                return;
        }
    }

    // Writes the next row the sheet read lacks (a written one, or one of a
    // repeated page) when it comes before limit; false when none does.
    bool WriteRowBefore(int32_t limit)
    {
        while (pending_ != sheet_.rows.end() && (pending_->second.drawn || pending_->first <= lastAdded_))
            ++pending_;
        while (nextVirtual_ < outputRows_ && !sheet_.RepeatedRow(nextVirtual_) && !sheet_.rows.contains(nextVirtual_))
            ++nextVirtual_;
        int32_t row = pending_ == sheet_.rows.end() ? INT32_MAX : pending_->first;
        if (nextVirtual_ < outputRows_)
            row = std::min(row, nextVirtual_);
        if (row >= limit || row == INT32_MAX)
            return false;
        nextVirtual_ = std::max(nextVirtual_, row + 1);
        lastAdded_ = row;
        const StoredRow* own = nullptr;
        if (auto found = sheet_.rows.find(row); found != sheet_.rows.end())
            own = &found->second;
        const StoredRow* block = sheet_.RepeatedRow(row);
        const StoredRow& attributes = own ? *own : *block;
        CloseStart();
        out_ += "<row r=\"" + std::to_string(row + 1) + '"';
        out_.append(sheet_.texts, attributes.extra, attributes.extraLength);
        out_ += '>';
        // The page's cells, those written in this row in their places.
        std::size_t b = 0, o = 0;
        const std::size_t blockCells = block ? block->cells.size() : 0, ownCells = own ? own->cells.size() : 0;
        while (b < blockCells || o < ownCells) {
            const int32_t bc = b < blockCells ? block->cells[b].column : INT32_MAX;
            const int32_t oc = o < ownCells ? own->cells[o].column : INT32_MAX;
            if (oc <= bc) {
                WriteCell(own->cells[o++], row);
                b += oc == bc;
            } else {
                WriteCell(block->cells[b++], row);
            }
        }
        out_ += "</row>";
        return true;
    }

    std::string Dimension() const
    {
        const std::string* refText = xml_.Attribute("ref");
        std::string ref = refText ? *refText : std::string();
        CellPos lastWritten = sheet_.written;
        if (outputRows_ > sheet_.drawnRows)
            lastWritten.Row = std::max(lastWritten.Row, outputRows_ - 1);
        if (lastWritten.Row < 0)
            return ref;
        lastWritten.Column = std::max(lastWritten.Column, 0);
        CellPos first{0, 0}, last{0, 0};
        const std::size_t colon = ref.find(':');
        if (colon == std::string::npos) {
            if (!ParseCellName(ref, last))
                return ref;
            first = last;
        } else if (!ParseCellName(ref.substr(0, colon), first) || !ParseCellName(ref.substr(colon + 1), last)) {
            return ref;
        }
        last = {std::max(last.Column, lastWritten.Column), std::max(last.Row, lastWritten.Row)};
        first = {std::min(first.Column, lastWritten.Column), std::min(first.Row, lastWritten.Row)};
        return CellName(first) + ":" + CellName(last);
    }

    Sheet& sheet_;
    std::unique_ptr<ByteSource> source_;
    XmlReader xml_;
    std::string out_;
    std::size_t taken_ = 0;
    bool done_ = false;
    bool open_ = false;      // a start tag waits for its ">"
    bool skipping_ = false;  // inside a cell written anew
    XmlReader::Event event_ = XmlReader::Event::Done;
    bool held_ = false;  // event_ waits for the rows before heldRow_
    int32_t heldRow_ = 0;
    int32_t nextRow_ = 0, nextColumn_ = 0, rowIndex_ = 0;
    StoredRow* row_ = nullptr;
    std::size_t nextCell_ = 0;
    std::map<int32_t, StoredRow>::iterator pending_;
    int32_t nextVirtual_ = 0, outputRows_ = 0, addedBreaks_ = 0;
    int32_t lastAdded_ = -1;  // the last row written that the sheet read lacks
};

// The zip's view of a sheet being written.
struct SheetSource {
    Book::Impl& impl;
    Sheet& sheet;
    std::unique_ptr<SheetWriter> writer;
    zip_error_t error;
};

zip_int64_t PullSheet(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<SheetSource*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            source->writer = std::make_unique<SheetWriter>(source->impl, source->sheet);
            return 0;
        case ZIP_SOURCE_READ:
            if (!source->writer || !source->writer->Produce(std::min<zip_uint64_t>(length, 1u << 20))) {
                zip_error_set(&source->error, ZIP_ER_READ, 0);
                return -1;
            }
            return static_cast<zip_int64_t>(source->writer->Take(static_cast<char*>(data), length));
        case ZIP_SOURCE_CLOSE:
            source->writer.reset();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->mtime = std::time(nullptr);
            stat->valid |= ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source->error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source->error);
            delete source;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

zip_source_t* PartSource(Book::Impl& impl, zip_t* archive, Part& part)
{
    for (auto& sheet : impl.sheets) {
        if (sheet.part == part.name && sheet.loaded && (sheet.changed || sheet.OutputRows() > sheet.drawnRows)) {
            auto* state = new SheetSource{impl, sheet, nullptr, {}};
            zip_error_init(&state->error);
            zip_source_t* source = zip_source_function(archive, PullSheet, state);
            if (!source) {
                zip_error_fini(&state->error);
                delete state;
            }
            return source;
        }
    }
    if (part.doc) {
        part.bytes = Serialize(*part.doc);
        part.doc.reset();
        part.index = -1;
    }
    if (part.index >= 0)
        return zip_source_zip(archive, impl.archive, static_cast<zip_uint64_t>(part.index), 0, 0, -1);
    return zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
}

bool WritePackage(Book::Impl& impl, std::string& reason)
{
    // Cells the export changed may feed formulas: have them recalculated on
    // opening instead of showing cached results.
    auto workbook = impl.Xml(impl.workbookPart)->child("workbook");
    auto calc = workbook.child("calcPr");
    if (!calc) {
        auto after = workbook.child("definedNames") ? workbook.child("definedNames") : workbook.child("sheets");
        calc = workbook.insert_child_after("calcPr", after);
    }
    calc.remove_attribute("fullCalcOnLoad");
    calc.append_attribute("fullCalcOnLoad") = 1;
    if (impl.droppedFormula)
        DropCalcChain(impl);

    // As every output: a link is followed to the file it names, a
    // write-protected file is refused before anything is written, and the
    // replaced file's permissions stay.
    std::string target;
    if (!ResolveLinks(impl.output, target, reason) || !(reason = ReplaceRefusal(target)).empty()) {
        reason = "ファイルを書き込めません。" + reason;
        return false;
    }
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
    std::string temp = dir + "/.jqwin-book-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        reason = "出力先にファイルを作成できません。";
        return false;
    }
    close(fd);
    int error = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_TRUNCATE, &error);
    bool ok = archive != nullptr;
    for (std::size_t i = 0; ok && i < impl.parts.size(); ++i) {
        Part& part = impl.parts[i];
        zip_source_t* source = PartSource(impl, archive, part);
        if (!source) {
            ok = false;
        } else {
            const zip_int64_t index = zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(source);
                ok = false;
            } else {
                // The sheets are large and repetitive: the fastest level
                // already packs them well.
                zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
            }
        }
    }
    if (archive) {
        if (!ok || zip_close(archive) != 0) {
            zip_discard(archive);  // also after a refused close
            ok = false;
        }
    }
    if (ok) {
        struct stat old {};
        if (stat(target.c_str(), &old) == 0) {
            chmod(temp.c_str(), old.st_mode & 07777);
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            chmod(temp.c_str(), 0666 & ~mask);
        }
        ok = std::rename(temp.c_str(), target.c_str()) == 0;
    }
    if (!ok) {
        std::remove(temp.c_str());
        reason = "ファイルを書き込めません。";
    }
    return ok;
}

}  // namespace

bool Book::Close(bool write)
{
    if (!NeedOpen())
        return false;
    std::unique_ptr<Impl> impl = std::move(impl_);
    if (!write || !impl->writable)
        return true;
    std::string reason;
    if (!WritePackage(*impl, reason))
        return Fail(kErrWrite, reason + " " + impl->output);
    return true;
}

}  // namespace jq::xls
