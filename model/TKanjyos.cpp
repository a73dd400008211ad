/*
 * Empties, saves, reloads and looks up the account-item lines of the month columns. A list is
 * stored as its record count followed by the records, each record line by line, so the write and
 * read loops must keep the same field order. A failed read passes upward as false: the record
 * rewinds to its own start, then the list resets itself and rewinds to before the count.
 */
#include "TKanjyos.h"

#include "ByteStream.h"
#include "Fields.h"

namespace jq {

namespace {

// The least a stored record can take: per line six empty texts (a count
// each) and one double field.
constexpr std::size_t kMinRecordBytes = TKanjyoNode::kRows * (6 * 4 + 4 + 8);

}  // namespace

void TKanjyoNode::Clear()
{
    for (auto* texts : {&WorkTypeCode, &AccountCode, &AccountName, &BearerCode, &BearerName, &Description})
        for (std::string& text : *texts)
            text.clear();
    Amount.fill(0);
}

bool TKanjyoNode::Write(ByteStream& stream) const
{
    for (int i = 0; i < kRows; ++i) {
        if (!WriteStringField(stream, WorkTypeCode[i]) || !WriteStringField(stream, AccountCode[i]) ||
            !WriteStringField(stream, AccountName[i]) || !WriteStringField(stream, BearerCode[i]) ||
            !WriteStringField(stream, BearerName[i]) || !WriteStringField(stream, Description[i]) ||
            !WriteDoubleField(stream, Amount[i]))
            return false;
    }
    return true;
}

bool TKanjyoNode::Read(ByteStream& stream)
{
    const std::size_t start = stream.Position();
    for (int i = 0; i < kRows; ++i) {
        if (!ReadStringField(stream, WorkTypeCode[i]) || !ReadStringField(stream, AccountCode[i]) ||
            !ReadStringField(stream, AccountName[i]) || !ReadStringField(stream, BearerCode[i]) ||
            !ReadStringField(stream, BearerName[i]) || !ReadStringField(stream, Description[i]) ||
            !ReadDoubleField(stream, Amount[i])) {
            stream.Seek(start);
            return false;
        }
    }
    return true;
}

TKanjyos::TKanjyos()
{
    ResetToDefault();
}

void TKanjyos::ResetToDefault()
{
    // The resize alone would leave old content in the records that survive it, so the clearing has
    // to follow.
    items_.resize(kMaxRecords);
    ClearAll();
}

void TKanjyos::ClearAll()
{
    for (TKanjyoNode& node : items_)
        node.Clear();
}

bool TKanjyos::Write(ByteStream& stream) const
{
    if (!WriteIntField(stream, static_cast<int32_t>(items_.size())))
        return false;
    for (const TKanjyoNode& node : items_)
        if (!node.Write(stream))
            return false;
    return true;
}

bool TKanjyos::Read(ByteStream& stream)
{
    const std::size_t start = stream.Position();
    int32_t count = 0;
    // A record needs at least 6 * (24 + 12) = 216 bytes, so a count of 60 passes only with 12960
    // bytes remaining. A count of zero or below skips that test, reads nothing and leaves an empty
    // list.
    bool ok = ReadIntField(stream, count);
    // A count the remaining bytes cannot hold fails before anything is
    // allocated for it.
    if (ok && count > 0)
        ok = count <= kMaxRecords && static_cast<std::size_t>(count) * kMinRecordBytes <= stream.Remaining();
    // Records are read over the existing ones, whose every field a read
    // replaces; the list then keeps exactly the records read.
    const std::size_t records = ok && count > 0 ? static_cast<std::size_t>(count) : 0;
    if (items_.size() < records)
        items_.resize(records);
    for (std::size_t i = 0; ok && i < records; ++i)
        ok = items_[i].Read(stream);
    if (ok) {
        // Drops the records past the count only once all reads succeeded: 12 records read over the
        // initial 60 leave 12.
        items_.resize(records);
        return true;
    }
    // Some records may already hold newly read lines, so the whole list is emptied.
    ResetToDefault();
    stream.Seek(start);
    return false;
}

TKanjyoNode* KanjyoNodeOfMonth(TKanjyos& list, int64_t m)
{
    // With 60 records, 59 gives the last one and 60 gives null. The pointer goes into the list's
    // vector, so a Read that resizes the list can invalidate it.
    return m >= 0 && static_cast<uint64_t>(m) < list.size() ? &list[static_cast<std::size_t>(m)] : nullptr;
}

const TKanjyoNode* KanjyoNodeOfMonth(const TKanjyos& list, int64_t m)
{
    return KanjyoNodeOfMonth(const_cast<TKanjyos&>(list), m);
}

}  // namespace jq
