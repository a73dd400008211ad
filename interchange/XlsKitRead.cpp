// The spreadsheet kit's loading: a workbook opened from a template, blank
// or for reading, its package found, and its shared strings and sheets read.
#include "XlsKit.h"

#include "XlsKitImpl.h"
#include "XlsOldBook.h"

#include <zip.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jq::xls {

namespace {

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
// The sheet's r:id must match an Id in kBlankWorkbookRels; OpenPackage skips a sheet whose id it
// cannot find there, and refuses a workbook left with none.
const char* const kBlankWorkbook = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                   R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                                   R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                                   R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// Targets are relative to the workbook part, and once joined to its folder they must equal the
// part names Create lists for the blank workbook.
const char* const kBlankWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";
// With no rows to read, lastRow stays -1 and LoadSheet sets drawnRows to 0.
const char* const kBlankSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";
// cellXfs, fonts and borders must all be here: LoadStyles answers false when one is missing, and a
// workbook opened for writing is then refused.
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

// An absent attribute arrives as nullptr and counts as false.
bool IsTrue(const std::string* text)
{
    return text && (*text == "1" || *text == "true");
}

// Collects the text of a string item (<si> or <is> at depth) as its
// elements pass: its own text and its runs', never the phonetic guides.
struct ItemCollector {
    int depth = 0;  // of the item element; 0 outside one
    // Grows by appending, since one item may hold several runs; whoever sets depth must also clear
    // this, or the texts of two items run together.
    std::string text;

    // Judges by where the text lies below the item. For a shared string (depth 2) it takes a "t"
    // at depth 3, or at depth 4 when the element at depth 3 is "r"; a "t" at depth 4 under any
    // other element is passed over.
    void Take(const XmlReader& xml)
    {
        const int open = xml.OpenDepth();
        if (depth == 0 || open < depth + 1 || xml.Open(open) != "t")
            return;
        if (open == depth + 1 || (open == depth + 2 && xml.Open(depth + 1) == "r"))
            text += xml.Text();
    }
};

// One sheet as it is read: the row and the cell open, where a missing
// position goes next, and the page breaks met. A part that refuses what it
// reads answers the reason; nullptr when it takes it.
struct SheetLoad {
    // Keeps references, so the workbook, the sheet and the reader must outlive the load; LoadSheet
    // holds the reader on its own stack beside it.
    SheetLoad(Book::Impl& impl, Sheet& sheet, const XmlReader& xml) : impl(impl), sheet(sheet), xml(xml) {}

    Book::Impl& impl;
    Sheet& sheet;
    const XmlReader& xml;
    // Break ids in the order read; RepeatedPage needs that order to tell whether they are evenly
    // spaced.
    std::vector<int32_t> breaks;
    // Rows and columns count from 0. lastRow starts at -1 so that a sheet without rows ends up
    // with zero drawn rows.
    int32_t nextRow = 0, nextColumn = 0, lastRow = -1;
    // Points into sheet.rows, whose map nodes stay in place as more rows are added. It is nullptr
    // outside a row, which makes Start ignore a cell found there.
    StoredRow* row = nullptr;
    StoredCell cell;
    bool inCell = false;
    std::string type, value;
    ItemCollector inlineText;

    // Depth 5 is worksheet, sheetData, row, c, v. The value is appended to rather than set, as its
    // text may come in several pieces. A formula's own text matches neither test and is dropped.
    void Text()
    {
        if (inCell && xml.OpenDepth() == 5 && xml.Open(5) == "v")
            value += xml.Text();
        inlineText.Take(xml);
    }

    // Elements are recognised by depth as well as name: rows at 3, cells at 4, a cell's content at
    // 5. Anything else is passed over without a refusal.
    const char* Start()
    {
        const int depth = xml.Depth();
        const std::string& name = xml.Name();
        if (depth == 3 && xml.Open(2) == "sheetData" && name == "row") {
            return Row();
        } else if (depth == 4 && row && name == "c") {
            // Starts from a blank cell, so no style, mark or value of the cell before carries
            // over.
            cell = StoredCell();
            if (!CellPosition(xml.Attribute("r"), nextColumn, cell.column))
                return "シートの内容が読み取れません。";
            cell.style = ToInt(xml.Attribute("s"), -1);
            cell.marks = kDrawn;
            // A cell without a type keeps an empty one, which CellValue treats as a number.
            const std::string* t = xml.Attribute("t");
            type = t ? *t : std::string();
            value.clear();
            inCell = true;
        } else if (depth == 5 && inCell && name == "f") {
            // The formula itself is not kept, just the fact that there is one; the cell's value
            // still comes from its "v" element.
            cell.marks |= kFormula;
        } else if (depth == 5 && inCell && name == "is") {
            // With the item at depth 5, its text is expected at depth 6, or at depth 7 inside a
            // run.
            inlineText.depth = 5;
            inlineText.text.clear();
        } else if (depth == 3 && xml.Open(2) == "cols" && name == "col") {
            // The file counts columns from 1 and both ends are included: min 2 and max 4 are
            // stored as 1 and 3. A column entry without a style stores nothing.
            if (const std::string* style = xml.Attribute("style"))
                sheet.columnStyles.emplace_back(ToInt(xml.Attribute("min"), 0) - 1, ToInt(xml.Attribute("max"), 0) - 1,
                                                ToInt(style, 0));
            if (!impl.Charge(64))
                return "ブックの内容が壊れているか大きすぎます。";
        } else if (depth == 3 && xml.Open(2) == "rowBreaks" && name == "brk") {
            // A break without an id is kept as -1, which cannot fit an even spacing and so rules
            // out a repeated page.
            breaks.push_back(ToInt(xml.Attribute("id"), -1));
            if (const std::string* max = xml.Attribute("max"))
                sheet.breakMax = *max;
            if (!impl.Charge(sizeof(int32_t)))
                return "ブックの内容が壊れているか大きすぎます。";
        }
        return nullptr;
    }

    // A row: its position, its style when formatted, and for a template
    // its other attributes.
    const char* Row()
    {
        int32_t r = 0;
        if (!RowPosition(xml.Attribute("r"), nextRow, r))
            return "シートの内容が読み取れません。";
        // Cell positions start over with each row, for cells that do not name their own.
        nextColumn = 0;
        row = &sheet.rows[r];
        row->drawn = true;
        lastRow = r;
        // The row's style number counts only when customFormat is set; otherwise the style stays
        // -1 and the row gives none to cells made in it.
        if (IsTrue(xml.Attribute("customFormat")))
            row->style = ToInt(xml.Attribute("s"), 0);
        if (impl.writable) {
            // Kept as written, for the pages a template repeats.
            if (!impl.Room(sheet.texts, 256))
                return "ブックの内容が壊れているか大きすぎます。";
            const std::size_t from = sheet.texts.size();
            for (std::size_t i = 0; i < xml.AttributeCount(); ++i) {
                // The row number is left out because these attributes also serve repeated rows,
                // which stand at other positions.
                if (xml.AttributeName(i) != "r" && xml.AttributeName(i) != "spans")
                    AppendAttribute(sheet.texts, xml.AttributeName(i), xml.AttributeValue(i));
            }
            // Kept as an offset and a length rather than a pointer, because sheet.texts moves in
            // memory when it grows.
            row->extra = static_cast<uint32_t>(from);
            row->extraLength = static_cast<uint32_t>(sheet.texts.size() - from);
        }
        if (!impl.Charge(kRowCost))
            return "ブックの内容が壊れているか大きすぎます。";
        return nullptr;
    }

    // Depth still counts the element that is ending, so the numbers match those in Start. A cell
    // is stored here and not at its start, since its value and formula come in between.
    const char* End()
    {
        const int depth = xml.Depth();
        if (depth == 5 && inlineText.depth == 5) {
            // Stops the collecting but leaves the text in place, for CellValue to pick up when the
            // cell itself ends.
            inlineText.depth = 0;
        } else if (depth == 4 && inCell) {
            inCell = false;
            return CellValue();
        } else if (depth == 3 && row) {
            row = nullptr;
        }
        return nullptr;
    }

    // The value of the cell ending, stored with the cell in its row.
    const char* CellValue()
    {
        std::string text;
        if (type == "s") {
            cell.value = Value::Shared;
            char* end = nullptr;
            const unsigned long long index = std::strtoull(value.c_str(), &end, 10);
            // A missing or oversized index becomes UINT32_MAX, which lies past the end of the
            // shared strings, so Shared answers an empty text for it. The index is not checked
            // against the table here.
            cell.text = value.empty() || index >= UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(index);
        } else if (type == "inlineStr") {
            text = UnescapeCellText(inlineText.text);
        } else if (type == "b") {
            // Booleans are kept as the words and marked as text: "1" becomes TRUE, "0" becomes
            // FALSE.
            text = std::atoi(value.c_str()) ? "TRUE" : "FALSE";
        } else {
            text = UnescapeCellText(value);
        }
        // A cell without text keeps Value::None but is still stored below, since it may carry a
        // style or a formula.
        if (cell.value != Value::Shared && !text.empty()) {
            // Offsets are 32 bits wide, so the sheet's texts must stay below that range even where
            // the budget would allow more.
            if (!impl.Room(sheet.texts, text.size()) || sheet.texts.size() + text.size() > UINT32_MAX)
                return "ブックの内容が壊れているか大きすぎます。";
            cell.value = type.empty() || type == "n" ? Value::Number : Value::Text;
            // The offset is the buffer's size before the text is appended; taken afterwards it
            // would point past the text.
            cell.text = static_cast<uint32_t>(sheet.texts.size());
            cell.length = static_cast<uint32_t>(text.size());
            sheet.texts += text;
        }
        // Appended at the end, while FindStored searches by halving, so the row stays searchable
        // as long as its cells arrive in column order.
        row->cells.push_back(cell);
        if (!impl.Charge(kCellCost))
            return "ブックの内容が壊れているか大きすぎます。";
        return nullptr;
    }

    // Page breaks every so many rows, the drawing ending with a page: the
    // last page is the one to repeat.
    const char* RepeatedPage()
    {
        if (impl.writable && !breaks.empty() && breaks[0] > 0) {
            const int32_t page = breaks[0];
            bool regular = true;
            // The n-th break must be n times the first. The products are 64 bits wide, as large
            // ids would overflow 32.
            for (std::size_t i = 0; i < breaks.size() && regular; ++i)
                regular = int64_t{breaks[i]} == int64_t{page} * static_cast<int64_t>(i + 1);
            const int64_t drawn = int64_t{page} * static_cast<int64_t>(breaks.size() + 1);
            // Rows past the last full page, or pages reaching beyond the sheet's limit, mean the
            // layout does not repeat as a whole.
            if (regular && lastRow < drawn && drawn <= kMaxRows) {
                sheet.pageRows = page;
                sheet.drawnRows = static_cast<int32_t>(drawn);
                // The copied rows keep their offsets into sheet.texts, so that buffer may be
                // appended to but not rebuilt while repeatedPage is in use.
                for (auto at = sheet.rows.lower_bound(sheet.drawnRows - page); at != sheet.rows.end(); ++at) {
                    if (!impl.Charge(kRowCost + at->second.cells.size() * kCellCost))
                        return "ブックの内容が壊れているか大きすぎます。";
                    sheet.repeatedPage.insert(*at);
                }
            }
        }
        return nullptr;
    }
};

}  // namespace

// Reads the strings in one pass without building a tree, so the part's size is not bound by
// kMaxXmlPartBytes. A workbook without shared strings is accepted and has an empty table.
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
                    // An end is added for an empty item too, or the items after it would shift.
                    // "ab", "" and "c" give ends 2, 2 and 3, so item 1 is empty and item 2 is the
                    // text from 2 to 3.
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

// Does nothing for a sheet already loaded, so it can be called before each use. On a refusal, the
// reason holds the message for the user.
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
    SheetLoad load(*this, sheet, xml);
    // Charge adds to used even when it answers false, so a refusal must put the old figure back or
    // later loads would pay for rows already dropped.
    const std::size_t usedBefore = used;
    auto refuse = [&](const char* why) {
        sheet.rows.clear();
        sheet.repeatedPage.clear();
        sheet.texts.clear();
        // Clearing alone would keep the buffer's memory, though its charge is being given back.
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
        const char* why = nullptr;
        if (event == XmlReader::Event::Text)
            load.Text();
        else if (event == XmlReader::Event::Start)
            why = load.Start();
        else
            why = load.End();
        if (why)
            return refuse(why);
    }
    sheet.loaded = true;
    // Must come before RepeatedPage, which raises the figure to whole pages: a last row of 187
    // gives 188 here, then 200 when the pages are 50 rows long.
    sheet.drawnRows = load.lastRow + 1;
    if (const char* why = load.RepeatedPage())
        return refuse(why);
    return true;
}

namespace {

// Opens the archive of a workbook file and lists its parts, within the
// limits of parts and sizes; false with the reason.
bool OpenArchive(Book::Impl& impl, const std::string& path, std::string& reason)
{
    int error = 0;
    // The archive belongs to impl from here on, and its destructor discards it, so the early
    // returns need no cleanup.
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
        // An entry whose size or name libzip cannot tell is refused. The single size is tested
        // before the sum, so the addition stays far from overflowing. Sizes are those after
        // unpacking.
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
        // The archive's own entry number, which differs from the position in impl.parts once a
        // folder entry has been skipped.
        part.index = i;
        impl.parts.push_back(std::move(part));
    }
    return true;
}

// The file's size, within the limit; false when it cannot be had.
bool FileSize(const std::string& path, std::size_t& size)
{
    struct stat info;
    // Folders and devices are refused, as their size says nothing about what could be read.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<std::size_t>(info.st_size);
    return size <= kMaxBookBytes;
}

}  // namespace

// Finds the workbook part, its sheets, shared strings and styles.
static bool OpenPackage(Book::Impl& impl, std::string& reason)
{
    // Stands for every refusal up to the loading of the strings, and for missing styles; the steps
    // with reasons of their own replace it.
    reason = "ブックの構成が読み取れません。";
    auto* rootRels = impl.Xml("_rels/.rels");
    if (!rootRels)
        return false;
    for (auto rel : rootRels->child("Relationships").children("Relationship")) {
        std::string type = rel.attribute("Type").value();
        // Compares only the end of the type, the 14 letters of "officeDocument", whatever
        // namespace precedes it.
        if (type.size() >= 14 && type.compare(type.size() - 14, 14, "officeDocument") == 0)
            impl.workbookPart = JoinPath("", rel.attribute("Target").value());
    }
    auto* workbook = impl.Xml(impl.workbookPart);
    if (!workbook)
        return false;
    auto* rels = impl.Xml(RelsPathOf(impl.workbookPart));
    if (!rels)
        return false;
    // Relationships are collected first because the sheets refer to them by id, in an order of
    // their own.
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
        // pugixml does not resolve namespaces, so the attribute is looked up with its prefix as
        // written.
        auto target = targets.find(sheet.attribute("r:id").value());
        if (target == targets.end())
            continue;  // a chart sheet or a broken entry
        Sheet entry;
        entry.name = sheet.attribute("name").value();
        entry.part = target->second;
        // A handle into the workbook part's tree, valid as long as that part keeps its parsed
        // document.
        entry.entry = sheet;
        impl.sheets.push_back(std::move(entry));
    }
    if (impl.sheets.empty())
        return false;
    // A workbook opened for reading starts on the sheet it was saved on.
    const auto active = workbook->child("workbook").child("bookViews").child("workbookView").attribute("activeTab");
    // activeTab counts from 0; a missing or too large one leaves the first sheet current. A
    // created workbook starts on its first sheet whatever the template says.
    if (!impl.writable && active.as_uint(0) < impl.sheets.size())
        impl.current = active.as_uint(0);
    if (!impl.LoadStrings()) {
        reason = "ブックの内容が壊れているか大きすぎます。";
        return false;
    }
    // Writing needs the style tables from the start; for reading they are not loaded here, and
    // their absence refuses nothing.
    if (impl.writable && !impl.LoadStyles())
        return false;
    // Of the sheets, just the current one is read now; the others keep loaded false until
    // LoadSheet is called for them.
    return impl.LoadSheet(impl.Current(), reason);
}

bool Book::Create(const std::string& output, const std::string& templatePath)
{
    if (impl_)
        return Fail(kErrAlreadyOpen, "ブックはすでに開かれています。");
    // Built apart and moved into impl_ at the very end, so a refusal on the way leaves the book
    // closed and ready for another try.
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
            // The index stays -1, which makes Open and Xml read the part from its bytes instead of
            // an archive.
            Part part;
            part.name = name;
            part.bytes = bytes;
            impl->parts.push_back(std::move(part));
        }
    } else {
        std::size_t size = 0;
        if (!FileSize(templatePath, size))
            return Fail(kErrFile, "原本のファイルを開けません。");
        // A template of 1 MiB may take 8 + 16 = 24 MiB. A blank workbook keeps the floor alone.
        impl->budget = kReadMemoryFloor + kReadMemoryPerByte * size;
        if (!OpenArchive(*impl, templatePath, reason))
            return Fail(kErrFormat, reason);
    }
    if (!OpenPackage(*impl, reason))
        return Fail(kErrFormat, reason);
    impl_ = std::move(impl);
    return true;
}

// Picks the format by the file's first four bytes, not by its extension. As in Create, impl_ is
// set only after everything has succeeded.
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
        // A file shorter than four bytes gives a shorter head, which cannot match and goes on to
        // be tried as an archive.
        head.assign(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (head == "\xD0\xCF\x11\xE0") {
        std::string reason;
        // Fills all the sheets at once, so the archive, the parts and the budget stay unused for
        // this format.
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
    // The second step is skipped when the first refuses, so the reason is the one of the step that
    // failed.
    if (!OpenArchive(*impl, path, reason) || !OpenPackage(*impl, reason))
        return Fail(kErrFormat, reason);
    impl_ = std::move(impl);
    return true;
}

}  // namespace jq::xls
