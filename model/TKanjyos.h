#pragma once
// Account-item tables: per month column, up to six lines telling the
// contractor's office how the month's bill is booked.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jq {

class ByteStream;

// One month's table of six lines.
class TKanjyoNode {
public:
    static constexpr int kRows = 6;

    void Clear();
    // False at the first field the stream does not take.
    bool Write(ByteStream& stream) const;
    // False when a field cannot be read; the stream is then back where the
    // record began (lines read before the failure may already be stored).
    bool Read(ByteStream& stream);

    std::array<std::string, kRows> WorkTypeCode;  // 工種コード
    std::array<std::string, kRows> AccountCode;   // コード
    std::array<std::string, kRows> AccountName;   // 借方勘定科目
    std::array<std::string, kRows> BearerCode;    // コード
    std::array<std::string, kRows> BearerName;    // 負担先
    std::array<std::string, kRows> Description;   // 摘要
    std::array<double, kRows> Amount{};           // 金額
};

using PTKanjyoNodeArray = std::vector<TKanjyoNode>;

// The document's tables, element k belonging to month column k.
class TKanjyos {
public:
    // Files written by the program always hold one record per month column;
    // a larger count is refused so a file cannot make us allocate at will.
    static constexpr int32_t kMaxRecords = 60;

    TKanjyos();

    std::size_t size() const { return items_.size(); }
    TKanjyoNode& operator[](std::size_t i) { return items_[i]; }
    const TKanjyoNode& operator[](std::size_t i) const { return items_[i]; }

    // Empties every record; the count stays.
    void ClearAll();
    bool Write(ByteStream& stream) const;
    // Replaces the list by what the stream holds. On failure the list holds
    // 60 empty records and the stream is back before the count.
    bool Read(ByteStream& stream);

private:
    void ResetToDefault();

    PTKanjyoNodeArray items_;
};

// The record of month column m, or null when m is negative or not below
// the count.
TKanjyoNode* KanjyoNodeOfMonth(TKanjyos& list, int64_t m);
const TKanjyoNode* KanjyoNodeOfMonth(const TKanjyos& list, int64_t m);

}  // namespace jq
