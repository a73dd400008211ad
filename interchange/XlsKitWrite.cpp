// The spreadsheet kit's saving: the changed sheets streamed into the zip
// as it pulls them, the other parts copied or serialised, and the
// finished file put in place of the output.
#include "XlsKit.h"

#include "XlsKitImpl.h"
#include "FileIO.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace jq::xls {

namespace {

// Saves a book by building a new zip beside the output and renaming it over the target.
// Book::Close hands the book to WritePackage, which adds the parts one by one with the source
// PartSource picks: a streamed sheet, bytes serialised from a document, or a copy out of the old
// archive. Nothing is read while parts are added; zip_close pulls the data, and for a changed
// sheet that means PullSheet driving a SheetWriter. The book's parts, sheets and old archive must
// therefore stay alive and unchanged until zip_close returns.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::string Serialize(const pugi::xml_document& doc)
{
    StringWriter writer;
    // format_raw adds no indentation or line breaks, so no white space appears in the part that
    // the document didn't hold.
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.out;
}

// Removes the formula chain's part and every pointer to it.
void DropCalcChain(Book::Impl& impl)
{
    // Stays empty when the workbook has no such relationship, and then the content types and parts
    // are left alone.
    std::string chain;
    if (auto* rels = impl.Xml(RelsPathOf(impl.workbookPart))) {
        auto list = rels->child("Relationships");
        for (auto rel = list.first_child(); rel;) {
            // Taken before the removal, because a removed node can't be asked for its sibling.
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
            // Part names in the content types start with a slash, those in impl.parts don't:
            // "/xl/calcChain.xml" against "xl/calcChain.xml".
            if (std::string(entry.attribute("PartName").value()) == "/" + chain)
                list.remove_child(entry);
            entry = next;
        }
    }
    // Shifts the parts behind it, so references into impl.parts don't survive this call.
    // WritePackage runs it before its loop takes any.
    std::erase_if(impl.parts, [&](const Part& part) { return part.name == chain; });
}

// Writes a changed sheet as the zip pulls it: the sheet read is passed
// through element by element, with the stored cells that were written or
// restyled put in their places and the repeated pages after the drawn ones.
class SheetWriter {
public:
    // The sheet's part must exist, as FindPart's result is used unchecked. PartSource ensures this
    // by matching the sheet to a part by name.
    SheetWriter(Book::Impl& impl, Sheet& sheet)
        : sheet_(sheet), source_(impl.Open(*impl.FindPart(sheet.part))), xml_(*source_)
    {
        outputRows_ = sheet.OutputRows();
        // One break for each repeated page: 50 drawn rows, 50 rows a page and 120 output rows give
        // breaks at 50 and 100. The max keeps the step from being 0, which would never end.
        for (int32_t row = sheet.drawnRows; row < outputRows_; row += std::max(sheet.pageRows, 1))
            ++addedBreaks_;
        nextVirtual_ = sheet.drawnRows;
        pending_ = sheet.rows.begin();
        // Written here because Step passes on only elements and text.
        out_ = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
               "\n";
    }

    // Makes at least want bytes ready unless the sheet is complete.
    bool Produce(std::size_t want)
    {
        // Counts only bytes not yet taken. A step writes a whole tag, text or row, so more than
        // want may be ready afterwards.
        while (!done_ && out_.size() - taken_ < want)
            if (!Step())
                return false;
        return true;
    }
    // Hands over what is ready, up to size; 0 after a complete sheet tells the zip it has ended.
    std::size_t Take(char* into, std::size_t size)
    {
        const std::size_t n = std::min(size, out_.size() - taken_);
        std::memcpy(into, out_.data() + taken_, n);
        taken_ += n;
        // Dropping the taken front moves the rest of the string, so it waits until all is taken or
        // 64 KiB have piled up.
        if (taken_ == out_.size() || taken_ >= (1u << 16)) {
            out_.erase(0, taken_);
            taken_ = 0;
        }
        return n;
    }

private:
    // Handles one event, or writes one row ahead of it. A row or the end of sheetData is held
    // while WriteRowBefore adds one missing row per call, which keeps the buffer small; when no
    // more rows are due, the held event itself is written. False means the sheet can't be read.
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
            // Depth counts from 1 at the root, so sheetData is at 2, its rows at 3 and their cells
            // at 4.
            if (event_ == XmlReader::Event::Start && depth == 3 && xml_.Open(2) == "sheetData" &&
                xml_.Name() == "row") {
                if (!RowPosition(xml_.Attribute("r"), nextRow_, heldRow_))
                    return false;
                held_ = true;
            } else if (event_ == XmlReader::Event::End && depth == 2 && xml_.Name() == "sheetData") {
                // No row reaches this limit, so all rows still missing go out before sheetData
                // closes.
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
            // The new breaks are manual ones, so both counts grow: 1 break read and 2 added give
            // 3.
            const std::string count = std::to_string(ToInt(xml_.Attribute("count"), 0) + addedBreaks_);
            const std::string manual = std::to_string(ToInt(xml_.Attribute("manualBreakCount"), 0) + addedBreaks_);
            StartTag({{"count", count}, {"manualBreakCount", manual}});
        } else if (depth == 3 && xml_.Open(2) == "sheetData" && name == "row") {
            // heldRow_ still holds this row's index, set when Step read the event. It counts from
            // 0, while the r attribute counts from 1.
            auto found = sheet_.rows.find(heldRow_);
            row_ = found == sheet_.rows.end() ? nullptr : &found->second;
            rowIndex_ = heldRow_;
            nextColumn_ = 0;
            nextCell_ = 0;
            const std::string r = std::to_string(heldRow_ + 1);
            // spans is dropped because added cells may lie outside the columns it names; the
            // attribute is optional.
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
                // Stored cells left of the one read go out first, which relies on cells being
                // sorted by column. With B and E in the sheet and C written, C is added when E
                // arrives. Drawn cells are passed over, since the sheet read brings them itself.
                for (; nextCell_ < row_->cells.size() && row_->cells[nextCell_].column <= column; ++nextCell_) {
                    const StoredCell& cell = row_->cells[nextCell_];
                    if (cell.column == column)
                        stored = &cell;
                    else if (!(cell.marks & kDrawn))
                        WriteCell(cell, rowIndex_);
                }
            }
            // A new value replaces the whole element, so what the old cell contains is skipped up
            // to its end tag. A new style alone changes only s, and the value or formula inside
            // passes through.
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
            // Only the end of the cell itself, at depth 4, stops the skipping; a v or f inside it
            // ends at depth 5. No end tag is written, as WriteCell has closed the cell already.
            skipping_ = depth != 4;
            return true;
        }
        if (depth == 3 && name == "row" && xml_.Open(2) == "sheetData") {
            if (row_ && row_->changed) {
                CloseStart();
                // Written cells to the right of the last one read, or all of them when the row was
                // empty.
                for (; nextCell_ < row_->cells.size(); ++nextCell_)
                    if (!(row_->cells[nextCell_].marks & kDrawn))
                        WriteCell(row_->cells[nextCell_], rowIndex_);
            }
            row_ = nullptr;
        } else if (depth == 2 && name == "rowBreaks" && addedBreaks_ > 0) {
            CloseStart();
            const std::string max = sheet_.breakMax.empty() ? "16383" : sheet_.breakMax;
            // row is the page's first row counted from 0, which equals the last row above the
            // break counted from 1. That is what id holds: 50 breaks between rows 50 and 51.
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
            // Replaced attributes move behind the kept ones. Replacing r with 7 and spans with
            // nothing turns spans="1:3" r="7" ht="15" into ht="15" r="7".
            bool skip = false;
            for (const auto& [replacedName, value] : replaced)
                skip = skip || name == replacedName;
            if (!skip)
                AppendAttribute(out_, name, xml_.AttributeValue(i));
        }
        for (const auto& [name, value] : replaced)
            if (!value.empty())
                AppendAttribute(out_, name, value);
        // The ">" is held back so that EndTag can still make an empty element of it. Whatever
        // writes content must call CloseStart first.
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
        // Still open means nothing was written since StartTag, so the element has no content.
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
        // A negative style means none, and the cell gets no s attribute.
        if (cell.style >= 0)
            out_ += " s=\"" + std::to_string(cell.style) + '"';
        switch (cell.value) {
            case Value::None:
                out_ += "/>";
                return;
            case Value::Shared:
                // For a shared string, text is the index into the shared string table and not a
                // place in the sheet's own texts.
                out_ += " t=\"s\"><v>" + std::to_string(cell.text) + "</v></c>";
                return;
            case Value::Number:
                out_ += "><v>";
                AppendEscaped(out_, sheet_.Text(cell), false);
                out_ += "</v></c>";
                return;
            case Value::Text:
                // An inline string needs no entry in the shared string table, so that part can
                // stay as it is. The space attribute keeps leading and trailing blanks.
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
        // Skips drawn rows, which pass through Start, and rows already written by way of
        // nextVirtual_, which would otherwise come out twice.
        while (pending_ != sheet_.rows.end() && (pending_->second.drawn || pending_->first <= lastAdded_))
            ++pending_;
        // Passes over rows that neither a repeated page nor the store has anything for.
        while (nextVirtual_ < outputRows_ && !sheet_.RepeatedRow(nextVirtual_) && !sheet_.rows.contains(nextVirtual_))
            ++nextVirtual_;
        int32_t row = pending_ == sheet_.rows.end() ? INT32_MAX : pending_->first;
        if (nextVirtual_ < outputRows_)
            row = std::min(row, nextVirtual_);
        // With rows 0, 1 and 5 read and row 3 written, the call at limit 5 writes row 3 and the
        // next returns false, which releases row 5.
        if (row >= limit || row == INT32_MAX)
            return false;
        nextVirtual_ = std::max(nextVirtual_, row + 1);
        lastAdded_ = row;
        const StoredRow* own = nullptr;
        if (auto found = sheet_.rows.find(row); found != sheet_.rows.end())
            own = &found->second;
        const StoredRow* block = sheet_.RepeatedRow(row);
        // One of the two is there, since row came from the store or from a repeated page. The
        // row's own attributes win over those of the page.
        const StoredRow& attributes = own ? *own : *block;
        CloseStart();
        out_ += "<row r=\"" + std::to_string(row + 1) + '"';
        out_.append(sheet_.texts, attributes.extra, attributes.extraLength);
        out_ += '>';
        // The page's cells, those written in this row in their places.
        std::size_t b = 0, o = 0;
        const std::size_t blockCells = block ? block->cells.size() : 0, ownCells = own ? own->cells.size() : 0;
        while (b < blockCells || o < ownCells) {
            // INT32_MAX stands for a list that is used up, so the other one is drained.
            const int32_t bc = b < blockCells ? block->cells[b].column : INT32_MAX;
            const int32_t oc = o < ownCells ? own->cells[o].column : INT32_MAX;
            // A merge by column in which the row's own cell wins: own B against a page's A, B and
            // C gives A, own B, C. Stepping b on a tie drops the page's B.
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

    // Widens the range read to cover written cells and repeated pages: A1:F50 with 100 output rows
    // becomes A1:F100. The text read is returned as it is when nothing was added or it can't be
    // parsed.
    std::string Dimension() const
    {
        const std::string* refText = xml_.Attribute("ref");
        std::string ref = refText ? *refText : std::string();
        CellPos lastWritten = sheet_.written;
        if (outputRows_ > sheet_.drawnRows)
            lastWritten.Row = std::max(lastWritten.Row, outputRows_ - 1);
        // A negative row means nothing was written and no page repeated.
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
    // Must stay ahead of xml_, which is constructed on it and destroyed before it.
    std::unique_ptr<ByteSource> source_;
    XmlReader xml_;
    std::string out_;
    // Bytes at the front of out_ that Take has handed over already.
    std::size_t taken_ = 0;
    bool done_ = false;
    bool open_ = false;      // a start tag waits for its ">"
    bool skipping_ = false;  // inside a cell written anew
    XmlReader::Event event_ = XmlReader::Event::Done;
    bool held_ = false;  // event_ waits for the rows before heldRow_
    int32_t heldRow_ = 0;
    int32_t nextRow_ = 0, nextColumn_ = 0, rowIndex_ = 0;
    // The stored row for the row being passed on, null when the store has none. It points into the
    // map, so no row may be erased from the store while writing.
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

// libzip's callback for one sheet. It keeps all state in the SheetSource, which lives until
// ZIP_SOURCE_FREE.
zip_int64_t PullSheet(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<SheetSource*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            // A new writer starts from the top, so the source can be opened more than once.
            source->writer = std::make_unique<SheetWriter>(source->impl, source->sheet);
            return 0;
        case ZIP_SOURCE_READ:
            // Prepares at most 1 MiB per call, however large the request; a short read is allowed.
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
            // Only the time is given, as the size isn't known before the sheet has been streamed.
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
        // Unchanged sheets without repeated pages fall through and are handled like the other
        // parts.
        if (sheet.part == part.name && sheet.loaded && (sheet.changed || sheet.OutputRows() > sheet.drawnRows)) {
            auto* state = new SheetSource{impl, sheet, nullptr, {}};
            zip_error_init(&state->error);
            zip_source_t* source = zip_source_function(archive, PullSheet, state);
            // libzip takes over the state only on success; on failure it has to be freed here.
            if (!source) {
                zip_error_fini(&state->error);
                delete state;
            }
            return source;
        }
    }
    if (part.doc) {
        // The bytes are kept in the part because zip_source_buffer doesn't copy them and reads
        // them only at zip_close. Resetting the document ends the life of node handles into it, so
        // styles can't be changed after this.
        part.bytes = Serialize(*part.doc);
        part.doc.reset();
        // Keeps the old archive's entry from being copied instead of the new bytes.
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
    // The chain lists the cells with formulas, so after a formula is dropped it would name a cell
    // that has none.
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
    // A bare name means the current directory. For a file directly under the root dir is empty,
    // and the slash added below makes the path right again.
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
    // In the target's directory, so that the rename stays within one file system and replaces the
    // output in one step.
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
                // A source that was not added still belongs to the caller; an added one is freed
                // by the archive.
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
        // The parts are read and compressed here, so a sheet that can't be read shows up as a
        // failed close.
        if (!ok || zip_close(archive) != 0) {
            zip_discard(archive);  // also after a refused close
            ok = false;
        }
    }
    if (ok) {
        // mkstemp creates the file readable by its owner only, so it takes the old file's mode
        // before the rename. Without an old file it gets what a new one would: mask 022 gives
        // 0644.
        struct stat old {};
        if (stat(target.c_str(), &old) == 0) {
            chmod(temp.c_str(), old.st_mode & 07777);
        } else {
            // The mask can be read only by setting it, hence the second call to put it back.
            const mode_t mask = umask(0);
            umask(mask);
            chmod(temp.c_str(), 0666 & ~mask);
        }
        ok = std::rename(temp.c_str(), target.c_str()) == 0;
    }
    if (!ok) {
        // The target has not been touched at this point; only the unfinished file goes.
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
    // Taken out first, so the book is closed even when saving fails, and the data is freed on
    // return.
    std::unique_ptr<Impl> impl = std::move(impl_);
    // Closing without saving counts as success, also when write is asked for on a book that isn't
    // writable.
    if (!write || !impl->writable)
        return true;
    std::string reason;
    if (!WritePackage(*impl, reason))
        return Fail(kErrWrite, reason + " " + impl->output);
    return true;
}

}  // namespace jq::xls
