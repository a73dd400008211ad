#pragma once
// Reading of old-style ".xls" workbooks through freexl. freexl is fed files
// from outside and is not proof against crafted ones, so it runs in a child
// process: a crash, a hang or a flood of output there only refuses the file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jq::xls {

struct OldSheet {
    // The non-empty cells by row * 65536 + column, in that order, their
    // texts in one buffer.
    struct Cell {
        uint64_t key;
        uint32_t text, length;
    };
    std::vector<Cell> cells;
    std::string texts;
    // The cell's text; false when the cell is empty.
    bool Find(int32_t row, int32_t column, std::string_view& text) const;
};

// Every sheet of the workbook; false with the reason when it cannot be read.
bool ReadOldBook(const std::string& path, std::vector<OldSheet>& sheets, std::string& reason);

// Limits on what one workbook may give: the reader's output and the memory
// the reading child may take beyond what it starts with both stay within a
// floor plus so many times the file's size.
inline constexpr std::size_t kMaxOldBookOutput = 64u << 20;
inline constexpr std::size_t kOldBookFloor = 32u << 20;
inline constexpr std::size_t kOldBookPerByte = 16;
inline constexpr unsigned kMaxOldSheets = 256;
inline constexpr int kOldBookSeconds = 30;

// Whether an old workbook is read under a memory limit, so that a small
// file claiming millions of cells is refused; not in sanitizer builds,
// whose runtime reserves more than any limit allows.
bool OldBookMemoryLimited();

}  // namespace jq::xls
