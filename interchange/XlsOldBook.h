#pragma once
// Reading of old-style ".xls" workbooks through freexl. freexl is fed files
// from outside and is not proof against crafted ones, so it runs in a child
// process: a crash, a hang or a flood of output there only refuses the file.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace jq::xls {

struct OldSheet {
    // Texts of the non-empty cells, by row * 65536 + column.
    std::unordered_map<uint64_t, std::string> cells;
    const std::string* Find(int32_t row, int32_t column) const;
};

// Every sheet of the workbook; false with the reason when it cannot be read.
bool ReadOldBook(const std::string& path, std::vector<OldSheet>& sheets, std::string& reason);

// Limits on what one workbook may give.
inline constexpr std::size_t kMaxOldBookOutput = 64u << 20;
inline constexpr unsigned kMaxOldSheets = 256;
inline constexpr int kOldBookSeconds = 30;

}  // namespace jq::xls
