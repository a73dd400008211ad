/*
 * Checks the field readers and writers and the ByteStream below them. A field is a four-byte
 * count, lowest byte first, followed by that many bytes, with nothing to tell its kind, so fields
 * must be read in the order they were written. Expected bytes fix the layout, round trips and
 * malformed input test the readers, and write limits test the writers. The stream tests then put a
 * small read window or write buffer between the fields and a source or sink held in memory, and
 * expect the same results as from a stream that lives wholly in memory.
 */
#include "Fields.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace jq;

namespace {

// Upper-case pairs with a space between them, so a failed comparison of binary fields can be read
// byte by byte.
std::string Hex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a plain char may be negative from 0x80 up, and b >> 4 would then index
    // before the digits.
    for (unsigned char b : bytes) {
        if (!out.empty())
            out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// Takes ints so that values such as 0x8D can be listed without a narrowing error. Zeros are kept
// too, as the string is built byte by byte and not from a C string.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Bytes in memory read as a file would be: `size` may claim more than the
// bytes hold, as for a file cut while it is read.
class StringSource : public ByteSource {
public:
    explicit StringSource(std::string bytes) : bytes_(std::move(bytes)), size_(bytes_.size()) {}
    StringSource(std::string bytes, std::size_t size) : bytes_(std::move(bytes)), size_(size) {}
    std::size_t Size() const override { return size_; }
    std::size_t ReadAt(std::size_t offset, void* into, std::size_t count) override
    {
        // The comparison comes first because the difference is unsigned and would wrap for an
        // offset past the bytes. Running out is reported as a short or zero count, whatever Size
        // claims.
        const std::size_t n = offset < bytes_.size() ? std::min(count, bytes_.size() - offset) : 0;
        std::copy_n(bytes_.data() + offset, n, static_cast<char*>(into));
        ++reads;
        return n;
    }
    // Counts each call, also one that finds nothing.
    int reads = 0;

private:
    // Must stay declared before size_: members are initialised in this order, and the first
    // constructor takes size_ from bytes_ after the argument has been moved into it.
    std::string bytes_;
    std::size_t size_;
};

// Keeps what is put, up to `room` bytes, as a disk that fills up.
class StringSink : public ByteSink {
public:
    explicit StringSink(std::size_t room = SIZE_MAX) : room_(room) {}
    bool Put(const void* put, std::size_t count) override
    {
        // Put stores no more than room_ in all, so the difference cannot wrap. A put that crosses
        // the limit keeps the part that fits and reports failure: with room 50 and 40 bytes held,
        // 16 more leave 50 and return false.
        const std::size_t n = std::min(count, room_ - bytes.size());
        bytes.append(static_cast<const char*>(put), n);
        return n == count;
    }
    std::string bytes;

private:
    std::size_t room_;
};

// The fields of every kind, with a memo that no small window holds.
bool WriteMixedFields(ByteStream& s, const double* months, const std::string& memo)
{
    const int32_t ints[3] = {7, -8, INT32_MAX};
    // The chain stops at the first field the stream refuses. The reading side has to name the same
    // fields in the same order.
    return WriteStringField(s, "工事費 ｱｲｳ") && WriteStringField(s, "") &&
           WriteCStringField(s, "JQ2.0拡張データ開始") && WriteDoubleArrayField(s, months, 60) &&
           WriteIntArrayField(s, ints, 3) && WriteBoolField(s, true) && WriteMemoField(s, memo) &&
           WriteDateField(s, 36526.75) && WriteStringField(s, "後");
}

}  // namespace

TEST(Fields, GoldenBytes)
{
    // Values whose binary form is short enough to check by hand: 1 is 3F F0 and then zeros, -2 is
    // C0 and then zeros, stored with the lowest byte first.
    double pair[2] = {1, -2};
    int32_t ints[2] = {1, -1};
    struct Case {
        const char* what;
        std::function<bool(ByteStream&)> write;
        // Text counts its closing zero, so "ABC" has count 4 and empty text count 1. A memo has no
        // closing zero, so an empty one is just a count of 0. The count is in code page 932 bytes,
        // not characters: one kanji gives 2 + 1 = 3.
        std::string bytes;
    } cases[] = {
        {"empty text", [](ByteStream& s) { return WriteStringField(s, ""); }, Bytes({1, 0, 0, 0, 0})},
        {"ABC", [](ByteStream& s) { return WriteStringField(s, "ABC"); }, Bytes({4, 0, 0, 0, 'A', 'B', 'C', 0})},
        {"kanji", [](ByteStream& s) { return WriteStringField(s, "工"); }, Bytes({3, 0, 0, 0, 0x8D, 0x48, 0})},
        {"marker", [](ByteStream& s) { return WriteCStringField(s, "JQ2.0拡張データ開始"); },
         Bytes({20, 0, 0, 0}) + std::string("JQ2.0") +
             Bytes({0x8A, 0x67, 0x92, 0xA3, 0x83, 0x66, 0x81, 0x5B, 0x83, 0x5E, 0x8A, 0x4A, 0x8E, 0x6E, 0})},
        {"double", [](ByteStream& s) { return WriteDoubleField(s, 1.5); },
         Bytes({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F})},
        {"double pair", [&](ByteStream& s) { return WriteDoubleArrayField(s, pair, 2); },
         Bytes({16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0})},
        {"int", [](ByteStream& s) { return WriteIntField(s, 0x01020304); }, Bytes({4, 0, 0, 0, 4, 3, 2, 1})},
        {"int pair", [&](ByteStream& s) { return WriteIntArrayField(s, ints, 2); },
         Bytes({8, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"bool", [](ByteStream& s) { return WriteBoolField(s, true); }, Bytes({1, 0, 0, 0, 1})},
        {"date", [](ByteStream& s) { return WriteDateField(s, 2.0); }, Bytes({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40})},
        {"memo", [](ByteStream& s) { return WriteMemoField(s, "{\\rtf1\x82\xA0}"); },
         Bytes({9, 0, 0, 0}) + "{\\rtf1\x82\xA0}"},
        {"empty memo", [](ByteStream& s) { return WriteMemoField(s, ""); }, Bytes({0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        ByteStream s;
        EXPECT_TRUE(c.write(s)) << c.what;
        EXPECT_EQ(Hex(s.View()), Hex(c.bytes)) << c.what;
    }
}

TEST(Fields, RoundTrip)
{
    ByteStream s;
    double months[60];
    // Runs from -3 to 70.75 without repeating, so a shifted or doubled entry would show.
    for (int i = 0; i < 60; ++i)
        months[i] = i * 1.25 - 3;
    int32_t ints[3] = {7, -8, INT32_MAX};
    // The length is given because the literal holds a zero byte, at which the plain constructor
    // would stop. A memo has to keep what follows that zero, unlike text.
    const std::string memo("{\\rtf1 \x82\xA0\0x}", 12);
    ASSERT_TRUE(WriteStringField(s, "工事費 ｱｲｳ"));
    ASSERT_TRUE(WriteStringField(s, ""));
    ASSERT_TRUE(WriteCStringField(s, "JQ2.0拡張データ開始"));
    ASSERT_TRUE(WriteDoubleField(s, -0.1));
    ASSERT_TRUE(WriteDoubleArrayField(s, months, 60));
    ASSERT_TRUE(WriteIntField(s, -42));
    ASSERT_TRUE(WriteIntArrayField(s, ints, 3));
    ASSERT_TRUE(WriteBoolField(s, true));
    ASSERT_TRUE(WriteBoolField(s, false));
    ASSERT_TRUE(WriteDateField(s, 36526.75));
    ASSERT_TRUE(WriteMemoField(s, memo));

    // Writing leaves the position at the end, where there would be nothing to read.
    s.Seek(0);
    // Some of the targets start with a wrong value, like "x" here and true for no below, so a
    // reader that succeeds without storing anything is noticed.
    std::string text, empty = "x", marker, memoBack;
    double value = 0, monthsBack[60] = {}, date = 0;
    int32_t intBack = 0, intsBack[3] = {};
    bool yes = false, no = true;
    ASSERT_TRUE(ReadStringField(s, text));
    ASSERT_TRUE(ReadStringField(s, empty));
    ASSERT_TRUE(ReadCStringField(s, marker, 255));
    ASSERT_TRUE(ReadDoubleField(s, value));
    ASSERT_TRUE(ReadDoubleArrayField(s, monthsBack, 60));
    ASSERT_TRUE(ReadIntField(s, intBack));
    ASSERT_TRUE(ReadIntArrayField(s, intsBack, 3));
    ASSERT_TRUE(ReadBoolField(s, yes));
    ASSERT_TRUE(ReadBoolField(s, no));
    ASSERT_TRUE(ReadDateField(s, date));
    ASSERT_TRUE(ReadMemoField(s, memoBack));
    // Zero only if the readers together took exactly the bytes written.
    EXPECT_EQ(s.Remaining(), 0u);

    EXPECT_EQ(text, "工事費 ｱｲｳ");
    EXPECT_EQ(empty, "");
    EXPECT_EQ(marker, "JQ2.0拡張データ開始");
    EXPECT_EQ(value, -0.1);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(monthsBack[i], months[i]);
    EXPECT_EQ(intBack, -42);
    EXPECT_EQ(intsBack[2], INT32_MAX);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(date, 36526);  // the time of day is dropped
    EXPECT_EQ(memoBack, memo);
}

TEST(Fields, TextReadersStopAtTheFirstZeroAndTakeCountZero)
{
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {Bytes({0, 0, 0, 0}), ""},
        {Bytes({3, 0, 0, 0, 'A', 'B', 'C'}), "ABC"},  // no closing 0
        {Bytes({4, 0, 0, 0, 'A', 0, 'C', 0}), "A"},
        {Bytes({3, 0, 0, 0, 0x8D, 0x48, 0}), "工"},
    };
    for (const auto& c : cases) {
        ByteStream s(c.bytes);
        std::string text = "old";
        EXPECT_TRUE(ReadStringField(s, text)) << Hex(c.bytes);
        EXPECT_EQ(text, c.text);
        // The whole count is consumed even when the text ends sooner: "A" comes from four counted
        // bytes, and the next field would start after all four.
        EXPECT_EQ(s.Remaining(), 0u);
    }
    // A block marker probe reads at most its maximum and leaves the rest.
    ByteStream s(Bytes({6, 0, 0, 0, 'J', 'Q', '2', '.', '0', 0}));
    std::string probe;
    ASSERT_TRUE(ReadCStringField(s, probe, 3));
    EXPECT_EQ(probe, "JQ2");
    // The four count bytes and the three characters asked for. The other three counted bytes are
    // still unread, so a caller that probes like this has to place the position itself.
    EXPECT_EQ(s.Position(), 7u);
}

TEST(Fields, HostileFieldsAreRefusedWithThePositionUnchanged)
{
    using Reader = std::function<bool(ByteStream&)>;
    std::string text;
    // The array starts with values to recognise, so the end of the test can tell whether a refused
    // read wrote into it.
    double d = 0, arr[2] = {5, 6};
    int32_t i = 0, ints[2] = {0, 0};
    bool b = false;
    Reader readText = [&](ByteStream& s) { return ReadStringField(s, text); };
    Reader readCText = [&](ByteStream& s) { return ReadCStringField(s, text, 255); };
    Reader readMemo = [&](ByteStream& s) { return ReadMemoField(s, text); };
    Reader readDouble = [&](ByteStream& s) { return ReadDoubleField(s, d); };
    Reader readPair = [&](ByteStream& s) { return ReadDoubleArrayField(s, arr, 2); };
    Reader readInt = [&](ByteStream& s) { return ReadIntField(s, i); };
    Reader readInts = [&](ByteStream& s) { return ReadIntArrayField(s, ints, 2); };
    Reader readBool = [&](ByteStream& s) { return ReadBoolField(s, b); };
    Reader readDate = [&](ByteStream& s) { return ReadDateField(s, d); };
    // The date's count of 8 is correct and all its bytes are there, so only the value itself can
    // get it refused.
    const double nan = NAN;
    std::string nanBytes = Bytes({8, 0, 0, 0}) + std::string(reinterpret_cast<const char*>(&nan), 8);
    struct Case {
        const char* what;
        Reader read;
        // The inputs cover counts that are negative, larger than the bytes left or wrong for a
        // fixed-size value, and fields whose bytes end early. The text count 0x7FFFFFFF stands
        // before a single byte, so it has to be judged against what remains.
        std::string bytes;
    } cases[] = {
        {"huge text count", readText, Bytes({0xFF, 0xFF, 0xFF, 0x7F, 'A'})},
        {"negative text count", readText, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'A'})},
        {"truncated text", readText, Bytes({5, 0, 0, 0, 'A', 'B'})},
        {"truncated count", readText, Bytes({1, 0})},
        {"nothing left", readText, ""},
        {"negative marker count", readCText, Bytes({0x00, 0x00, 0x00, 0x80, 'A'})},
        {"huge memo", readMemo, Bytes({0x00, 0x00, 0x00, 0x40, 'x', 'y'})},
        {"negative memo", readMemo, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
        {"double count 4", readDouble, Bytes({4, 0, 0, 0, 1, 2, 3, 4})},
        {"truncated double", readDouble, Bytes({8, 0, 0, 0, 1, 2, 3})},
        {"pair count 8", readPair, Bytes({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"truncated pair", readPair, Bytes({16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"int count 8", readInt, Bytes({8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
        {"int array count 4", readInts, Bytes({4, 0, 0, 0, 1, 0, 0, 0})},
        {"bool count 4", readBool, Bytes({4, 0, 0, 0, 1, 0, 0, 0})},
        {"bool without byte", readBool, Bytes({1, 0, 0, 0})},
        {"date count 4", readDate, Bytes({4, 0, 0, 0, 0, 0, 0, 0})},
        {"date NaN", readDate, nanBytes},
    };
    for (const auto& c : cases) {
        // The extra byte in front puts the field at position 1. A reader that went back to the
        // start of the stream, and not of the field, would end at 0 and fail the check.
        ByteStream s(Bytes({0x77}) + c.bytes);
        s.Seek(1);
        EXPECT_FALSE(c.read(s)) << c.what;
        EXPECT_EQ(s.Position(), 1u) << c.what;
        // The same through a window smaller than a count, and a field cut
        // where the bytes end.
        for (std::size_t window : {1, 3}) {
            // The source claims just the bytes it holds. With a window of 1 or 3 the four count
            // bytes take several reads, so giving the position back means returning to bytes that
            // have already left the window.
            StringSource file(Bytes({0x77}) + c.bytes);
            ByteStream windowed(file, window);
            windowed.Seek(1);
            EXPECT_FALSE(c.read(windowed)) << c.what << " window " << window;
            EXPECT_EQ(windowed.Position(), 1u) << c.what << " window " << window;
        }
    }
    EXPECT_EQ(arr[0], 5);  // a refused array leaves the values alone
    EXPECT_EQ(arr[1], 6);
    // A negative number of values is refused before the count is consumed.
    ByteStream s(Bytes({0, 0, 0, 0}));
    EXPECT_FALSE(ReadDoubleArrayField(s, arr, -1));
    EXPECT_EQ(s.Position(), 0u);
}

TEST(ByteStream, AnyWindowOrBufferSizeGivesTheSameFields)
{
    double months[60];
    for (int i = 0; i < 60; ++i)
        months[i] = i * 1.25 - 3;
    // Longer than every window and buffer below except the largest. The high first byte and the
    // zero at the end would expose a reader that treated the memo as text or lost its last byte.
    std::string memo(5000, 'm');
    memo[0] = '\x82';
    memo[4999] = '\0';
    // Written wholly in memory, this is the reference for each buffer size and the input for each
    // window size.
    ByteStream memory;
    ASSERT_TRUE(WriteMixedFields(memory, months, memo));
    const std::string bytes(memory.View());

    // Written through buffers smaller than a field, the bytes are the same.
    for (std::size_t buffer : {1, 3, 64, 4096, 1 << 20}) {
        StringSink sink;
        ByteStream s(sink, buffer);
        // Without the Flush the last bytes could still be waiting in the buffer; the largest one
        // has room for all the fields.
        ASSERT_TRUE(WriteMixedFields(s, months, memo) && s.Flush()) << "buffer " << buffer;
        // Size covers what has already gone to the sink, not just what the buffer holds.
        EXPECT_EQ(s.Size(), bytes.size()) << "buffer " << buffer;
        // Compared inside EXPECT_TRUE, so a failure names the buffer size without printing
        // thousands of bytes.
        EXPECT_TRUE(sink.bytes == bytes) << "buffer " << buffer;
    }

    // Read through windows smaller than a count, than the memo, and through
    // one that holds everything at once.
    for (std::size_t window : {1, 2, 3, 7, 64, 4096, 1 << 20}) {
        StringSource file(bytes);
        ByteStream s(file, window);
        std::string text, empty = "x", marker, memoBack, last;
        double monthsBack[60] = {}, date = 0;
        int32_t ints[3] = {};
        bool yes = false;
        ASSERT_TRUE(ReadStringField(s, text) && ReadStringField(s, empty) && ReadCStringField(s, marker, 255) &&
                    ReadDoubleArrayField(s, monthsBack, 60) && ReadIntArrayField(s, ints, 3) && ReadBoolField(s, yes) &&
                    ReadMemoField(s, memoBack) && ReadDateField(s, date) && ReadStringField(s, last))
            << "window " << window;
        EXPECT_EQ(s.Remaining(), 0u);
        // Reading right up to the claimed end does not count as a cut; only a source that gives
        // less than it claimed does.
        EXPECT_FALSE(s.Cut());
        EXPECT_EQ(text, "工事費 ｱｲｳ") << "window " << window;
        EXPECT_EQ(empty, "");
        EXPECT_EQ(marker, "JQ2.0拡張データ開始");
        EXPECT_TRUE(std::equal(months, months + 60, monthsBack)) << "window " << window;
        EXPECT_EQ(ints[2], INT32_MAX);
        EXPECT_TRUE(yes);
        EXPECT_TRUE(memoBack == memo) << "window " << window;
        EXPECT_EQ(date, 36526);
        EXPECT_EQ(last, "後") << "window " << window;
        // A seek back into bytes the window has left reads them again.
        s.Seek(0);
        ASSERT_TRUE(ReadStringField(s, text));
        EXPECT_EQ(text, "工事費 ｱｲｳ") << "window " << window;
    }
    // A window that holds the file reads it once.
    StringSource file(bytes);
    // The default window takes in all 5572 bytes with one call, and asking for exactly that many
    // needs no second call to find the end.
    ByteStream whole(file);
    std::vector<char> all(bytes.size());
    EXPECT_EQ(whole.Read(all.data(), all.size()), bytes.size());
    EXPECT_EQ(file.reads, 1);
}

TEST(ByteStream, ASourceThatEndsEarlyCutsTheStream)
{
    double months[60] = {};
    ByteStream memory;
    ASSERT_TRUE(WriteDoubleArrayField(memory, months, 60) && WriteDoubleArrayField(memory, months, 60));
    const std::string bytes(memory.View());
    // The file claims both arrays but holds the first and half the second;
    // whatever the window, the second is refused where it starts.
    for (std::size_t window : {1, 7, 100, 4096}) {
        // One array field is 4 + 60 * 8 = 484 bytes. The source claims two of them, 968 bytes, but
        // holds 684: the first field, then the second one's count and 196 bytes of its values.
        StringSource file(bytes.substr(0, 484 + 200), bytes.size());
        ByteStream s(file, window);
        // Until a read comes up short the stream goes by the claimed size.
        EXPECT_EQ(s.Remaining(), bytes.size());
        EXPECT_TRUE(ReadDoubleArrayField(s, months, 60)) << "window " << window;
        EXPECT_FALSE(ReadDoubleArrayField(s, months, 60)) << "window " << window;
        // Back at the start of the second field, although part of it could be read.
        EXPECT_EQ(s.Position(), 484u) << "window " << window;
        EXPECT_TRUE(s.Cut()) << "window " << window;
        EXPECT_EQ(s.Size(), 484u + 200) << "the stream ends where the bytes did";
    }
}

TEST(ByteStream, ASinkThatStopsTakingBytesStopsTheStream)
{
    const std::string memo(100, 'm');
    for (std::size_t buffer : {1, 16, 4096}) {
        StringSink sink(50);
        ByteStream s(sink, buffer);
        // The memo field takes 104 bytes and the sink has room for 50. With a buffer of 4096 the
        // field fits in the buffer, so the failure may not show before the Flush; that is why both
        // results count.
        const bool written = WriteMemoField(s, memo) && s.Flush();
        EXPECT_FALSE(written) << "buffer " << buffer;
        // Once the sink failed, nothing more is taken or claimed.
        EXPECT_FALSE(WriteIntField(s, 1)) << "buffer " << buffer;
        EXPECT_FALSE(s.Flush()) << "buffer " << buffer;
        EXPECT_LE(sink.bytes.size(), 50u);
    }
}

TEST(Fields, WritersReportAStreamThatTakesTooLittle)
{
    double pair[2] = {1, 2};
    std::function<bool(ByteStream&)> writers[] = {
        [](ByteStream& s) { return WriteStringField(s, "ABC"); },
        [](ByteStream& s) { return WriteCStringField(s, "JQ"); },
        [](ByteStream& s) { return WriteDoubleField(s, 1); },
        [&](ByteStream& s) { return WriteDoubleArrayField(s, pair, 2); },
        [](ByteStream& s) { return WriteIntField(s, 1); },
        [](ByteStream& s) { return WriteBoolField(s, true); },
        [](ByteStream& s) { return WriteDateField(s, 1); },
        [](ByteStream& s) { return WriteMemoField(s, "memo"); },
    };
    // Limit 0 refuses the count at once, 2 cuts it in half, and 4 holds the count but none of the
    // value. Each writer here has a value to write, so none of them may succeed.
    for (std::size_t limit : {0, 2, 4}) {
        for (std::size_t w = 0; w < std::size(writers); ++w) {
            ByteStream s;
            s.SetWriteLimit(limit);
            EXPECT_FALSE(writers[w](s)) << "writer " << w << " limit " << limit;
            // Only the upper bound is fixed; whether a failed writer leaves a part behind is left
            // open.
            EXPECT_LE(s.Size(), limit);
        }
    }
    ByteStream s;
    // The stream has no limit yet, so it is the negative number of values that is refused.
    EXPECT_FALSE(WriteDoubleArrayField(s, pair, -1));
    // A memo with nothing to write still needs room for its count.
    s.SetWriteLimit(4);
    EXPECT_TRUE(WriteMemoField(s, ""));
}

TEST(ByteStream, ReadsAndWritesLittleEndianAndClamps)
{
    ByteStream s;
    ASSERT_TRUE(s.WriteInt32(-2));
    ASSERT_TRUE(s.WriteByte(9));
    EXPECT_EQ(Hex(s.View()), "FE FF FF FF 09");
    s.Seek(1);
    ASSERT_TRUE(s.WriteByte(0));  // overwrites in place
    EXPECT_EQ(s.Size(), 5u);
    // A seek past the end stops at the end, here 5.
    s.Seek(100);
    EXPECT_EQ(s.Position(), 5u);
    s.Seek(2);
    int32_t v = 0;
    // Three bytes are left and an int needs four, so it fails and the position stays. The plain
    // Read that follows hands over the three it finds and moves on.
    EXPECT_FALSE(s.ReadInt32(v));
    EXPECT_EQ(s.Position(), 2u);
    char buffer[8];
    EXPECT_EQ(s.Read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(s.Remaining(), 0u);
    s.Seek(0);
    ASSERT_TRUE(s.ReadInt32(v));
    // The bytes are now FE 00 FF FF, the second one overwritten above, and the lowest comes first.
    EXPECT_EQ(v, static_cast<int32_t>(0xFFFF00FEu));

    // A write that starts inside and runs past the end, then appends up to
    // the limit only.
    const uint8_t more[] = {0xAA, 0xBB, 0xCC, 0xDD};
    // Of the four bytes, two replace those at positions 3 and 4 and two extend the stream from 5
    // bytes to 7.
    s.Seek(3);
    EXPECT_EQ(s.Write(more, 4), 4u);
    EXPECT_EQ(Hex(s.View()), "FE 00 FF AA BB CC DD");
    // The limit is on the size of the whole stream, not on one write: with 7 bytes held, one of
    // the next three fits, and after that none.
    s.SetWriteLimit(8);
    EXPECT_EQ(s.Write(more, 3), 1u);
    EXPECT_EQ(Hex(s.View()), "FE 00 FF AA BB CC DD AA");
    EXPECT_EQ(s.Write(more, 1), 0u);
}
