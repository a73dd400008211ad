/*
 * Drives one kit book through opening, cell work and closing, and raises the kit's refusals as
 * exceptions; only SelectSheet hands the answer back and DiscardBook drops it. Every cell
 * operation first goes through Reference, which keeps the last base cell and offsets and asks the
 * kit for the final reference. That address is shared state: a call with an empty cell name acts
 * on the cell of the call before it, so the order of calls matters. An open book must be closed or
 * discarded before ReadBook or OpenBook is called again.
 */
#include "ExcelConv.h"

#include "XlsKit.h"

namespace jq {

TBaseEXCEL::TBaseEXCEL() : book_(std::make_unique<xls::Book>()) {}

// Defaulted here because the header only declares xls::Book, and unique_ptr needs the complete
// type to delete it.
TBaseEXCEL::~TBaseEXCEL() = default;

bool TBaseEXCEL::IsOpen() const
{
    return book_->IsOpen();
}

void TBaseEXCEL::Raise(const std::string& tail) const
{
    throw EEXCELException(GetErrorText() + tail);
}

std::string TBaseEXCEL::GetErrorText() const
{
    const std::string& message = book_->ErrorMessage();
    // Trims blanks and control bytes from both ends, so " ab\r\n" gives "ab" and an all-blank
    // message gives an empty text. The unsigned cast keeps bytes from 0x80 up, as in Japanese
    // text, from comparing as negative and being cut.
    std::size_t first = 0, last = message.size();
    while (first < last && static_cast<unsigned char>(message[first]) <= 0x20)
        ++first;
    while (last > first && static_cast<unsigned char>(message[last - 1]) <= 0x20)
        --last;
    return message.substr(first, last - first);
}

bool TBaseEXCEL::ReadBook(const std::string& fileName)
{
    if (book_->IsOpen())
        throw EEXCELException(fileName_ + kBookAlreadyOpenMessage);
    if (!book_->Read(fileName))
        Raise(" to:" + fileName);
    // Stored only after success, so the already-open message names the book that is really open.
    fileName_ = fileName;
    return true;
}

bool TBaseEXCEL::OpenBook(const std::string& outputName, const std::string& templateName)
{
    if (book_->IsOpen())
        throw EEXCELException(fileName_ + kBookAlreadyOpenMessage);
    if (!book_->Create(outputName, templateName))
        Raise(" to: " + outputName + " from: " + templateName);
    fileName_ = outputName;
    return true;
}

bool TBaseEXCEL::SelectSheet(int32_t number)
{
    return book_->SelectSheet(number);
}

void TBaseEXCEL::SetSheetName(const std::string& name)
{
    if (!book_->RenameSheet(name))
        Raise("シート名変更" + name);
}

void TBaseEXCEL::SetPrintRows(int32_t lastRow)
{
    // The kit counts rows from 0; the error text shows the row as the sheet numbers it, so 39
    // reads as 40.
    if (!book_->SetPrintRows(lastRow))
        Raise("：印刷範囲設定" + std::to_string(lastRow + 1));
}

std::string TBaseEXCEL::Reference(std::string_view cell, int32_t columnOffset, int32_t rowOffset, const char* action)
{
    // An empty name ignores the offsets passed with it: after PutStr(text, "M5", 0, 7),
    // PutFontStyle(code, "", 0, 0) still means M5 plus 7 rows. The address is stored before the
    // kit resolves it, so a refused one stays stored.
    if (!cell.empty()) {
        baseCell_ = std::string(cell);
        columnOffset_ = columnOffset;
        rowOffset_ = rowOffset;
    }
    std::string reference;
    if (!book_->Cell(baseCell_, columnOffset_, rowOffset_, reference))
        Raise(action + baseCell_ + "+" + std::to_string(columnOffset_) + "," + std::to_string(rowOffset_));
    return reference;
}

std::string TBaseEXCEL::GetStr(std::string_view cell, int32_t columnOffset, int32_t rowOffset)
{
    const std::string reference = Reference(cell, columnOffset, rowOffset, "：値取得");
    std::string text;
    if (!book_->GetStr(reference, text))
        Raise("：値取得" + reference);
    return text;
}

void TBaseEXCEL::PutLong(int32_t value, std::string_view cell, int32_t columnOffset, int32_t rowOffset)
{
    const std::string reference = Reference(cell, columnOffset, rowOffset, "：値設定");
    if (!book_->PutLong(value, reference))
        Raise("：値設定" + reference);
}

void TBaseEXCEL::PutStr(std::string_view text, std::string_view cell, int32_t columnOffset, int32_t rowOffset)
{
    const std::string reference = Reference(cell, columnOffset, rowOffset, "：値設定");
    if (!book_->PutStr(text, reference))
        Raise("：値設定" + reference);
}

void TBaseEXCEL::PutFontStyle(int32_t code, std::string_view cell, int32_t columnOffset, int32_t rowOffset)
{
    const std::string reference = Reference(cell, columnOffset, rowOffset, "：フォントスタイル設定:");
    if (!book_->PutFontStyle(code, reference))
        Raise("：フォントスタイル設定:" + reference);
}

void TBaseEXCEL::PutPosHorz(int32_t code, std::string_view cell, int32_t columnOffset, int32_t rowOffset)
{
    const std::string reference = Reference(cell, columnOffset, rowOffset, "：水平位置設定");
    if (!book_->PutPosHorz(code, reference))
        Raise("：水平位置設定" + reference);
}

void TBaseEXCEL::PutLine(int32_t style, uint16_t sides, std::string_view cell, int32_t columnOffset, int32_t rowOffset)
{
    const std::string reference = Reference(cell, columnOffset, rowOffset, "：罫線書込み");
    static constexpr std::pair<uint16_t, xls::Side> kSides[] = {{kLineTop, xls::Side::Top},
                                                                {kLineBottom, xls::Side::Bottom},
                                                                {kLineLeft, xls::Side::Left},
                                                                {kLineRight, xls::Side::Right}};
    // Each side is a separate kit call; when one is refused, the sides before it are already
    // drawn.
    for (const auto& [mask, side] : kSides) {
        if ((sides & mask) && !book_->PutLine(side, style, reference))
            Raise("：罫線書込み" + reference);
    }
}

void TBaseEXCEL::CloseBook()
{
    if (book_->IsOpen() && !book_->Close(true))
        Raise("destractor");
}

void TBaseEXCEL::DiscardBook()
{
    if (book_->IsOpen())
        book_->Close(false);
}

}  // namespace jq
