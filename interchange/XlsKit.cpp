#include "XlsKit.h"

#include "XlsOldBook.h"

#include <pugixml.hpp>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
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

// Text of a string item: its runs, without the phonetic guides.
std::string ItemText(pugi::xml_node item)
{
    std::string text;
    if (auto t = item.child("t"))
        text += t.text().get();
    for (auto run : item.children("r"))
        text += run.child("t").text().get();
    return UnescapeCellText(text);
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

struct Sheet {
    std::string name;
    std::string part;
    pugi::xml_node entry;  // <sheet> in the workbook part
    std::unique_ptr<pugi::xml_document> doc;
    pugi::xml_node data;  // <sheetData>
    std::map<int32_t, pugi::xml_node> rows;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> columnStyles;  // first, last, style
    CellPos written{-1, -1};                                          // greatest column and row written
};

}  // namespace

struct Book::Impl {
    bool writable = false;
    std::string output;
    // Parts of the package in their order, and the parsed ones.
    std::vector<std::pair<std::string, std::string>> parts;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> xml;
    std::string workbookPart;
    std::vector<Sheet> sheets;
    std::vector<std::string> sharedStrings;
    pugi::xml_node cellXfs, fonts, borders;
    std::map<std::tuple<int32_t, int, int32_t>, int32_t> styleCache;
    bool droppedFormula = false;
    std::size_t current = 0;
    bool xls = false;  // an old-style workbook, read whole
    std::vector<OldSheet> oldSheets;

    std::string* FindPart(const std::string& name)
    {
        for (auto& [partName, bytes] : parts)
            if (partName == name)
                return &bytes;
        return nullptr;
    }
    pugi::xml_document* Xml(const std::string& name)
    {
        auto found = xml.find(name);
        if (found != xml.end())
            return found->second.get();
        std::string* bytes = FindPart(name);
        if (!bytes)
            return nullptr;
        auto doc = std::make_unique<pugi::xml_document>();
        if (!doc->load_buffer(bytes->data(), bytes->size(), kParseFlags))
            return nullptr;
        return (xml[name] = std::move(doc)).get();
    }
    bool LoadSheet(Sheet& sheet)
    {
        if (sheet.doc)
            return true;
        std::string* bytes = FindPart(sheet.part);
        if (!bytes)
            return false;
        sheet.doc = std::make_unique<pugi::xml_document>();
        if (!sheet.doc->load_buffer(bytes->data(), bytes->size(), kParseFlags))
            return false;
        sheet.data = sheet.doc->child("worksheet").child("sheetData");
        if (!sheet.data)
            return false;
        for (auto col : sheet.doc->child("worksheet").child("cols").children("col")) {
            if (col.attribute("style"))
                sheet.columnStyles.emplace_back(col.attribute("min").as_int() - 1, col.attribute("max").as_int() - 1,
                                                col.attribute("style").as_int());
        }
        // Rows and cells may leave out their positions; give them back so
        // that every lookup can rely on "r".
        int32_t nextRow = 0;
        for (auto row : sheet.data.children("row")) {
            int32_t r = row.attribute("r").as_int(0) - 1;
            if (r < nextRow || r >= kMaxRows)
                r = nextRow;
            if (r >= kMaxRows)
                return false;
            row.remove_attribute("r");
            row.prepend_attribute("r") = r + 1;
            sheet.rows[r] = row;
            nextRow = r + 1;
            int32_t nextColumn = 0;
            for (auto cell : row.children("c")) {
                CellPos pos;
                if (!ParseCellName(cell.attribute("r").value(), pos) || pos.Column < nextColumn) {
                    if (nextColumn >= kMaxColumns)
                        return false;
                    pos = {nextColumn, r};
                    cell.remove_attribute("r");
                    cell.prepend_attribute("r") = CellName(pos).c_str();
                }
                nextColumn = pos.Column + 1;
            }
        }
        return true;
    }
    Sheet& Current() { return sheets[current]; }
};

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

// ---------------------------------------------------------------- the book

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

bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit)
            return false;
    }
    return true;
}

// Reads every part of a package; false with the reason.
bool ReadPackage(const std::string& bytes, std::vector<std::pair<std::string, std::string>>& parts, std::string& reason)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        reason = "ブックを読み込めません。";
        return false;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        reason = "EXCELブック（xlsx）の形式ではありません。";
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::size_t total = 0;
    bool ok = count >= 0 && count <= kMaxParts;
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_NAME) || stat.size > kMaxPartBytes || total + stat.size > kMaxBookBytes) {
            ok = false;
            break;
        }
        total += stat.size;
        std::string name = stat.name;
        if (!name.empty() && name.back() == '/')
            continue;  // a folder entry
        std::string data(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!file) {
            ok = false;
            break;
        }
        const zip_int64_t read = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
        zip_fclose(file);
        if (read != static_cast<zip_int64_t>(data.size())) {
            ok = false;
            break;
        }
        parts.emplace_back(std::move(name), std::move(data));
    }
    zip_discard(archive);
    if (!ok)
        reason = "ブックの内容が壊れているか大きすぎます。";
    return ok;
}

}  // namespace

// Finds the workbook part, its sheets and styles.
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
    std::string stylesPart, stringsPart;
    for (auto rel : rels->child("Relationships").children("Relationship")) {
        std::string type = rel.attribute("Type").value();
        std::string target = JoinPath(impl.workbookPart, rel.attribute("Target").value());
        targets[rel.attribute("Id").value()] = target;
        if (type.ends_with("/styles"))
            stylesPart = target;
        if (type.ends_with("/sharedStrings"))
            stringsPart = target;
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
    if (!stringsPart.empty()) {
        if (auto* strings = impl.Xml(stringsPart)) {
            for (auto item : strings->child("sst").children("si"))
                impl.sharedStrings.push_back(ItemText(item));
        }
    }
    if (auto* styles = stylesPart.empty() ? nullptr : impl.Xml(stylesPart)) {
        auto sheet = styles->child("styleSheet");
        impl.cellXfs = sheet.child("cellXfs");
        impl.fonts = sheet.child("fonts");
        impl.borders = sheet.child("borders");
    }
    return !impl.writable || (impl.cellXfs && impl.fonts && impl.borders);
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
        impl->parts = {{"[Content_Types].xml", kBlankContentTypes}, {"_rels/.rels", kBlankRootRels},
                       {"xl/workbook.xml", kBlankWorkbook},         {"xl/_rels/workbook.xml.rels", kBlankWorkbookRels},
                       {"xl/worksheets/sheet1.xml", kBlankSheet},   {"xl/styles.xml", kBlankStyles}};
    } else {
        std::string bytes;
        if (!ReadFileBytes(templatePath, bytes, kMaxBookBytes))
            return Fail(kErrFile, "原本のファイルを開けません。");
        if (!ReadPackage(bytes, impl->parts, reason))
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
    std::string bytes;
    if (!ReadFileBytes(path, bytes, kMaxBookBytes))
        return Fail(kErrFormat, "ブックが大きすぎます。");
    std::string reason;
    if (!ReadPackage(bytes, impl->parts, reason) || !OpenPackage(*impl, reason))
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
    // Names that point into the sheet (print areas, titles) follow it.
    std::string quotedOld = "'";
    for (char c : old)
        quotedOld += c == '\'' ? std::string("''") : std::string(1, c);
    quotedOld += "'!";
    std::string quotedNew = "'";
    for (char c : sheet.name)
        quotedNew += c == '\'' ? std::string("''") : std::string(1, c);
    quotedNew += "'!";
    const std::string plainOld = old + "!";
    auto workbook = impl_->Xml(impl_->workbookPart)->child("workbook");
    for (auto defined : workbook.child("definedNames").children("definedName")) {
        std::string text = defined.text().get();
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
        defined.text().set(out.c_str());
    }
    if (auto* app = impl_->Xml("docProps/app.xml")) {
        for (auto node : app->select_nodes("//*[local-name()='lpstr']")) {
            if (old == node.node().text().get())
                node.node().text().set(sheet.name.c_str());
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

// The cell at pos of the sheet, made (with its row) when missing and asked.
pugi::xml_node FindCell(Sheet& sheet, CellPos pos, bool make)
{
    auto found = sheet.rows.find(pos.Row);
    pugi::xml_node row;
    if (found != sheet.rows.end()) {
        row = found->second;
    } else {
        if (!make)
            return {};
        auto next = sheet.rows.lower_bound(pos.Row);
        row = next == sheet.rows.end() ? sheet.data.append_child("row")
                                       : sheet.data.insert_child_before("row", next->second);
        row.append_attribute("r") = pos.Row + 1;
        sheet.rows[pos.Row] = row;
    }
    const std::string name = CellName(pos);
    pugi::xml_node before;
    for (auto cell : row.children("c")) {
        CellPos at;
        ParseCellName(cell.attribute("r").value(), at);
        if (at.Column == pos.Column)
            return cell;
        if (at.Column > pos.Column) {
            before = cell;
            break;
        }
    }
    if (!make)
        return {};
    row.remove_attribute("spans");
    auto cell = before ? row.insert_child_before("c", before) : row.append_child("c");
    cell.append_attribute("r") = name.c_str();
    // A new cell takes the row's or else the column's style, as a typed
    // cell would.
    if (row.attribute("customFormat").as_bool()) {
        cell.append_attribute("s") = row.attribute("s").as_int();
    } else {
        for (const auto& [first, last, style] : sheet.columnStyles) {
            if (pos.Column >= first && pos.Column <= last)
                cell.append_attribute("s") = style;
        }
    }
    return cell;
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
        if (const std::string* found = impl_->oldSheets[impl_->current].Find(pos.Row, pos.Column))
            text = *found;
        return true;
    }
    Sheet& sheet = impl_->Current();
    if (!impl_->LoadSheet(sheet))
        return Fail(kErrFormat, "シートの内容が読み取れません。");
    auto cell = FindCell(sheet, pos, false);
    if (!cell)
        return true;
    const std::string type = cell.attribute("t").value();
    if (type == "s") {
        const auto index = cell.child("v").text().as_ullong(~0ull);
        if (index < impl_->sharedStrings.size())
            text = impl_->sharedStrings[index];
    } else if (type == "inlineStr") {
        text = ItemText(cell.child("is"));
    } else if (type == "b") {
        text = cell.child("v").text().as_int() ? "TRUE" : "FALSE";
    } else {
        text = UnescapeCellText(cell.child("v").text().get());
    }
    return true;
}

namespace {

// Empties a cell for a new value; its style stays.
void ClearValue(pugi::xml_node cell, bool& droppedFormula)
{
    if (cell.child("f"))
        droppedFormula = true;
    while (auto child = cell.first_child())
        cell.remove_child(child);
    for (const char* attribute : {"t", "cm", "vm", "ph"})
        cell.remove_attribute(attribute);
}

}  // namespace

bool Book::PutStr(std::string_view text, std::string_view reference)
{
    if (!NeedWritable())
        return false;
    CellPos pos;
    if (!ParseCellName(reference, pos))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    if (text.size() > 32767 * 4)
        return Fail(kErrWrite, "セルに書き込む文字列が長すぎます。");
    Sheet& sheet = impl_->Current();
    if (!impl_->LoadSheet(sheet))
        return Fail(kErrFormat, "シートの内容が読み取れません。");
    auto cell = FindCell(sheet, pos, true);
    ClearValue(cell, impl_->droppedFormula);
    sheet.written = {std::max(sheet.written.Column, pos.Column), std::max(sheet.written.Row, pos.Row)};
    if (text.empty())
        return true;
    cell.append_attribute("t") = "inlineStr";
    auto t = cell.append_child("is").append_child("t");
    t.append_attribute("xml:space") = "preserve";
    t.text().set(EscapeCellText(text).c_str());
    return true;
}

bool Book::PutLong(int32_t value, std::string_view reference)
{
    if (!NeedWritable())
        return false;
    CellPos pos;
    if (!ParseCellName(reference, pos))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    Sheet& sheet = impl_->Current();
    if (!impl_->LoadSheet(sheet))
        return Fail(kErrFormat, "シートの内容が読み取れません。");
    auto cell = FindCell(sheet, pos, true);
    ClearValue(cell, impl_->droppedFormula);
    sheet.written = {std::max(sheet.written.Column, pos.Column), std::max(sheet.written.Row, pos.Row)};
    cell.append_child("v").text().set(value);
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
static bool ChangeStyle(Book::Impl& impl, pugi::xml_node cell, int change, int32_t value)
{
    const int32_t xfIndex = cell.attribute("s").as_int(0);
    const auto key = std::make_tuple(xfIndex, change, value);
    auto cached = impl.styleCache.find(key);
    if (cached != impl.styleCache.end()) {
        cell.remove_attribute("s");
        cell.append_attribute("s") = cached->second;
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
    cell.remove_attribute("s");
    cell.append_attribute("s") = newIndex;
    return true;
}

static bool StyleCell(Book::Impl* impl, std::string_view reference, int change, int32_t value)
{
    CellPos pos;
    if (!ParseCellName(reference, pos))
        return false;
    Sheet& sheet = impl->Current();
    if (!impl->LoadSheet(sheet))
        return false;
    return ChangeStyle(*impl, FindCell(sheet, pos, true), change, value);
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
    if (!impl_->LoadSheet(sheet))
        return Fail(kErrFormat, "シートの内容が読み取れません。");
    auto cell = FindCell(sheet, pos, false);
    look.Style = cell.attribute("s").as_int(0);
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
    std::erase_if(impl.parts, [&](const auto& part) { return part.first == chain; });
    impl.xml.erase(chain);
}

void UpdateDimension(Sheet& sheet)
{
    if (sheet.written.Row < 0)
        return;
    auto worksheet = sheet.doc->child("worksheet");
    auto dimension = worksheet.child("dimension");
    if (!dimension)
        return;
    std::string ref = dimension.attribute("ref").value();
    CellPos first{0, 0}, last{0, 0};
    const std::size_t colon = ref.find(':');
    if (colon == std::string::npos) {
        if (!ParseCellName(ref, last))
            return;
        first = last;
    } else if (!ParseCellName(ref.substr(0, colon), first) || !ParseCellName(ref.substr(colon + 1), last)) {
        return;
    }
    last = {std::max(last.Column, sheet.written.Column), std::max(last.Row, sheet.written.Row)};
    first = {std::min(first.Column, sheet.written.Column), std::min(first.Row, sheet.written.Row)};
    dimension.attribute("ref").set_value((CellName(first) + ":" + CellName(last)).c_str());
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
    for (auto& sheet : impl.sheets) {
        if (!sheet.doc)
            continue;
        UpdateDimension(sheet);
        *impl.FindPart(sheet.part) = Serialize(*sheet.doc);
    }
    for (auto& [name, doc] : impl.xml) {
        if (std::string* bytes = impl.FindPart(name))
            *bytes = Serialize(*doc);
    }

    const std::size_t slash = impl.output.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : impl.output.substr(0, slash);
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
        const auto& [name, bytes] = impl.parts[i];
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source) {
            ok = false;
        } else {
            const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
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
        const mode_t mask = umask(0);
        umask(mask);
        chmod(temp.c_str(), 0666 & ~mask);
        ok = std::rename(temp.c_str(), impl.output.c_str()) == 0;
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
