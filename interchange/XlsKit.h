#pragma once
// The spreadsheet kit: one workbook either created from a template
// (".xlsx", written on close) or opened for reading (".xlsx" or ".xls").
// Every operation answers false for a refusal and leaves its reason in
// ErrorMessage(), so the workbook wrapper can build its own messages.
// Texts are UTF-8 on both sides; ".xls" texts arrive converted by freexl.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace jq::xls {

// A cell position counted from 0 (column A, row 1 are 0, 0).
struct CellPos {
    int32_t Column = 0;
    int32_t Row = 0;
};

inline constexpr int32_t kMaxColumns = 16384;  // A..XFD
inline constexpr int32_t kMaxRows = 1048576;

// "C5" -> {2, 4}; false for anything else (also "$C$5" is refused).
bool ParseCellName(std::string_view name, CellPos& pos);
std::string CellName(CellPos pos);
std::string ColumnName(int32_t column);

// Style codes the exports pass.
inline constexpr int32_t kFontBold = 1;
inline constexpr int32_t kHorzGeneral = 0;
inline constexpr int32_t kHorzLeft = 1;
inline constexpr int32_t kHorzCenter = 22;
inline constexpr int32_t kLineThin = 0x2000000;

enum class Side { Top, Bottom, Left, Right };

// What a cell's style shows, for checking a written workbook.
struct CellLook {
    int32_t Style = 0;
    bool Bold = false;
    std::string Horizontal;                // "" general, "left", "center", ...
    std::string Top, Bottom, Left, Right;  // border styles, "" none
};

class Book {
public:
    Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;
    // Discards a workbook still open; never writes and never throws.
    ~Book();

    // A new workbook that starts as a copy of the template (".xlsx") and is
    // written to output by Close(true); an empty template gives a blank
    // workbook of one sheet.
    bool Create(const std::string& output, const std::string& templatePath);
    // An existing ".xlsx" or ".xls" workbook for reading; the sheet it was
    // saved on (".xlsx") or its first sheet (".xls") is current.
    bool Read(const std::string& path);
    bool IsOpen() const;

    int32_t SheetCount() const;
    // Sheets are numbered from 1 in workbook order.
    bool SelectSheet(int32_t number);
    bool RenameSheet(std::string_view name);

    // The reference of the cell lying the offsets away from the named cell.
    bool Cell(std::string_view name, int32_t columnOffset, int32_t rowOffset, std::string& reference);
    bool GetStr(std::string_view reference, std::string& text);
    bool PutStr(std::string_view text, std::string_view reference);
    bool PutLong(int32_t value, std::string_view reference);
    bool PutFontStyle(int32_t code, std::string_view reference);
    bool PutPosHorz(int32_t code, std::string_view reference);
    bool PutLine(Side side, int32_t style, std::string_view reference);
    // Ends the current sheet's print area, when it has one, at the row
    // (counted from 0), keeping its columns. A template whose manual page
    // breaks fall every so many rows repeats its last page (headings,
    // borders, the break) as far as the area or the written cells reach.
    bool SetPrintRows(int32_t lastRow);
    // The style of a cell of an ".xlsx" workbook.
    bool GetLook(std::string_view reference, CellLook& look);

    // Ends the workbook. With write, a created workbook goes to a temporary
    // file beside the output and replaces it only when complete. After a
    // refused write the workbook is closed all the same.
    bool Close(bool write);

    int32_t ErrorNumber() const { return errorNumber_; }
    const std::string& ErrorMessage() const { return error_; }

    struct Impl;

private:
    bool Fail(int32_t number, std::string message);
    bool PrepareWrite(std::string_view reference, CellPos& pos, std::size_t textBytes);
    bool NeedOpen();
    bool NeedWritable();

    std::unique_ptr<Impl> impl_;
    int32_t errorNumber_ = 0;
    std::string error_;
};

// Limits on what a workbook read from outside may make us allocate: parts
// are read in pieces up to kMaxPartBytes each, those parsed whole (all but
// the sheets and shared strings) up to kMaxXmlPartBytes, and what is kept
// of the workbook stays within a floor plus so many times its file's size.
inline constexpr std::size_t kMaxPartBytes = 64u << 20;
inline constexpr std::size_t kMaxBookBytes = 192u << 20;
inline constexpr std::size_t kMaxXmlPartBytes = 8u << 20;
inline constexpr int kMaxParts = 4096;
inline constexpr std::size_t kReadMemoryFloor = 8u << 20;
inline constexpr std::size_t kReadMemoryPerByte = 16;

}  // namespace jq::xls
