/*
 * Checks the list of sixty account records and its storage in a byte stream. Records are filled
 * with recognisable values, written, read back and compared field by field. Reading replaces the
 * whole list: success takes the stored count, even zero, while failure leaves sixty empty records
 * and the stream where the read began. The month lookup follows the list's actual size.
 */
#include <gtest/gtest.h>

#include "ByteStream.h"
#include "Fields.h"
#include "TKanjyos.h"

using namespace jq;

namespace {

// Prefix and number differ by field and row, so swapped fields or rows show up in a comparison.
// Amounts such as 1 * 1000.5 + 2 = 1002.5 are exact in a double, which lets Same compare them with
// ==.
void Fill(TKanjyoNode& node, int seed)
{
    for (int i = 0; i < TKanjyoNode::kRows; ++i) {
        const std::string n = std::to_string(seed * 10 + i);
        node.WorkTypeCode[i] = "W" + n;
        node.AccountCode[i] = "A" + n;
        node.AccountName[i] = "外注費" + n;
        node.BearerCode[i] = "B" + n;
        node.BearerName[i] = "本社" + n;
        node.Description[i] = "摘要" + n;
        node.Amount[i] = seed * 1000.5 + i;
    }
}

bool Same(const TKanjyoNode& a, const TKanjyoNode& b)
{
    return a.WorkTypeCode == b.WorkTypeCode && a.AccountCode == b.AccountCode && a.AccountName == b.AccountName &&
           a.BearerCode == b.BearerCode && a.BearerName == b.BearerName && a.Description == b.Description &&
           a.Amount == b.Amount;
}

// Empty means equal to a newly constructed record, so new fields must also be added to Same to be
// covered.
bool IsEmpty(const TKanjyoNode& node)
{
    return Same(node, TKanjyoNode());
}

}  // namespace

TEST(Kanjyo, NewListHoldsSixtyEmptyRecords)
{
    TKanjyos list;
    ASSERT_EQ(list.size(), 60u);
    for (std::size_t k = 0; k < list.size(); ++k)
        EXPECT_TRUE(IsEmpty(list[k])) << k;
    EXPECT_EQ(KanjyoNodeOfMonth(list, 59), &list[59]);
    EXPECT_EQ(KanjyoNodeOfMonth(list, 60), nullptr);
    EXPECT_EQ(KanjyoNodeOfMonth(list, -1), nullptr);
}

TEST(Kanjyo, WriteAndReadBack)
{
    TKanjyos list;
    // Fills records 0, 7, 14 and so on, leaving empty ones between them, so both sorts go through
    // the stream.
    for (std::size_t k = 0; k < list.size(); k += 7)
        Fill(list[k], static_cast<int>(k) + 1);
    ByteStream s;
    ASSERT_TRUE(list.Write(s));
    s.Seek(0);
    TKanjyos back;
    // Record 3 is empty in the written list, so this text must disappear when the list is read.
    back[3].AccountName[0] = "stale";
    ASSERT_TRUE(back.Read(s));
    EXPECT_EQ(s.Remaining(), 0u);
    ASSERT_EQ(back.size(), 60u);
    for (std::size_t k = 0; k < 60; ++k)
        EXPECT_TRUE(Same(back[k], list[k])) << k;

    list.ClearAll();
    EXPECT_EQ(list.size(), 60u);
    EXPECT_TRUE(IsEmpty(list[7]));
}

TEST(Kanjyo, CountsOfZeroOrLessReadAsAnEmptyList)
{
    for (int32_t count : {0, -5}) {
        ByteStream s;
        WriteIntField(s, count);
        s.Seek(0);
        TKanjyos list;
        EXPECT_TRUE(list.Read(s)) << count;
        EXPECT_EQ(list.size(), 0u);
        // Month 0 is a valid month, yet the lookup must give null here because the list has no
        // records.
        EXPECT_EQ(KanjyoNodeOfMonth(list, 0), nullptr);
    }
}

TEST(Kanjyo, FailedReadLeavesSixtyEmptyRecordsAndRewinds)
{
    // A stored list: two bytes of something else, the count, then records
    // filled with text so that each takes well over the least a record can.
    auto stored = [](int32_t count, int records, std::size_t cutFromEnd) {
        ByteStream s;
        s.Write("xx", 2);
        WriteIntField(s, count);
        TKanjyoNode node;
        Fill(node, 3);
        for (int i = 0; i < records; ++i)
            node.Write(s);
        return std::string(s.View().substr(0, s.Size() - cutFromEnd));
    };
    // "count above 60" has all 61 records present, so it is the upper bound that refuses it and
    // not a lack of bytes. "count cut" ends inside the count itself.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"third record cut short", stored(3, 3, 10)},
        {"count beyond the bytes", stored(60, 3, 0)},
        {"count above 60", stored(61, 61, 0)},
        {"huge count", stored(0x7fffffff, 1, 0)},
        {"count cut", stored(3, 0, 2)},
    };
    for (const auto& c : cases) {
        ByteStream s(c.bytes);
        // Starting at 2 tells a return to the starting position from a plain rewind to 0.
        s.Seek(2);
        TKanjyos list;
        list[5].AccountName[0] = "old";
        EXPECT_FALSE(list.Read(s)) << c.name;
        EXPECT_EQ(s.Position(), 2u) << c.name;
        ASSERT_EQ(list.size(), 60u) << c.name;
        EXPECT_TRUE(IsEmpty(list[0]) && IsEmpty(list[5])) << c.name;
    }
    // The same list with its last record whole reads.
    ByteStream whole(stored(3, 3, 0));
    whole.Seek(2);
    TKanjyos list;
    EXPECT_TRUE(list.Read(whole));
    // A shorter list that reads well keeps its own length and is not filled up to sixty.
    EXPECT_EQ(list.size(), 3u);
}

TEST(Kanjyo, RecordReadRewindsOnFailure)
{
    TKanjyoNode node;
    Fill(node, 2);
    ByteStream s;
    node.Write(s);
    // The cut falls at the end of the record, so the fields before it have been consumed and must
    // be given back.
    ByteStream cut(std::string(s.View().substr(0, s.Size() - 3)));
    TKanjyoNode back;
    EXPECT_FALSE(back.Read(cut));
    EXPECT_EQ(cut.Position(), 0u);
}
