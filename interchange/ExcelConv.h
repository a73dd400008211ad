#pragma once
// The workbook wrapper: the one gateway of the exports and the import to the
// spreadsheet kit. It addresses cells by a named base cell plus offsets and
// turns every refusal of the kit into an EEXCELException whose message is
// the kit's reason, what was being done and on which cell.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace jq {

namespace xls {
class Book;
}

class EEXCELException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sides of TBaseEXCEL::PutLine, drawn in this order.
inline constexpr uint16_t kLineTop = 0x0001;
inline constexpr uint16_t kLineBottom = 0x0010;
inline constexpr uint16_t kLineLeft = 0x0100;
inline constexpr uint16_t kLineRight = 0x1000;

inline constexpr const char* kBookAlreadyOpenMessage = "すでにBookがオープンされている。";

class TBaseEXCEL {
public:
    TBaseEXCEL();
    TBaseEXCEL(const TBaseEXCEL&) = delete;
    TBaseEXCEL& operator=(const TBaseEXCEL&) = delete;
    // Discards a workbook that CloseBook has not written; never throws, so a
    // failed export leaves no half-written file behind.
    virtual ~TBaseEXCEL();

    virtual bool ReadBook(const std::string& fileName);
    virtual bool OpenBook(const std::string& outputName, const std::string& templateName);

    bool SelectSheet(int32_t number);
    void SetSheetName(const std::string& name);
    // Ends the current sheet's print area at a row (counted from 0), so
    // that the pages a template draws beyond the written ones do not print.
    void SetPrintRows(int32_t lastRow);

    // Cell operations: a non-empty cell name becomes the stored base with
    // the offsets given; an empty name reuses the stored base and offsets.
    std::string GetStr(std::string_view cell, int32_t columnOffset, int32_t rowOffset);
    void PutLong(int32_t value, std::string_view cell, int32_t columnOffset, int32_t rowOffset);
    void PutStr(std::string_view text, std::string_view cell, int32_t columnOffset, int32_t rowOffset);
    void PutFontStyle(int32_t code, std::string_view cell, int32_t columnOffset, int32_t rowOffset);
    void PutPosHorz(int32_t code, std::string_view cell, int32_t columnOffset, int32_t rowOffset);
    void PutLine(int32_t style, uint16_t sides, std::string_view cell, int32_t columnOffset, int32_t rowOffset);

    std::string GetErrorText() const;

    // Writes a workbook made from a template to its file and closes it;
    // raises the kit's reason + "destractor" when that fails.
    void CloseBook();
    // Closes without writing.
    void DiscardBook();
    bool IsOpen() const;
    const std::string& FileName() const { return fileName_; }

    // The stored address, for the tests of the addressing rule.
    const std::string& BaseCell() const { return baseCell_; }
    int32_t ColumnOffset() const { return columnOffset_; }
    int32_t RowOffset() const { return rowOffset_; }

protected:
    xls::Book& Kit() { return *book_; }

private:
    // Stores or reuses the address and gives the kit's reference.
    std::string Reference(std::string_view cell, int32_t columnOffset, int32_t rowOffset, const char* action);
    [[noreturn]] void Raise(const std::string& tail) const;

    std::unique_ptr<xls::Book> book_;
    std::string fileName_;
    int32_t columnOffset_ = 0;
    int32_t rowOffset_ = 0;
    std::string baseCell_;
};

}  // namespace jq
