#include "Fields.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "Cp932.h"
#include "DateTime.h"

namespace jq {

namespace {

// ---- writing ----

// The count, then the bytes; false when the stream takes fewer.
bool WriteCounted(ByteStream& s, const void* bytes, std::size_t count)
{
    if (count > static_cast<std::size_t>(INT32_MAX))
        return false;
    return s.WriteInt32(static_cast<int32_t>(count)) && s.Write(bytes, count) == count;
}

// The text's bytes and the closing 0, counted together.
bool WriteText(ByteStream& s, std::string_view bytes)
{
    if (bytes.size() >= static_cast<std::size_t>(INT32_MAX))
        return false;
    return s.WriteInt32(static_cast<int32_t>(bytes.size() + 1)) &&
           s.Write(bytes.data(), bytes.size()) == bytes.size() && s.WriteByte(0);
}

// ---- reading ----

// Steps back to the field's start and fails, so a caller can try another
// reading of the same bytes.
bool Refuse(ByteStream& s, std::size_t start)
{
    s.Seek(start);
    return false;
}

// A count that must be exactly `expected`, checked against the bytes left
// before anything is read.
bool ReadFixedCount(ByteStream& s, int64_t expected)
{
    int32_t n = 0;
    return s.ReadInt32(n) && n == expected && static_cast<uint64_t>(n) <= s.Remaining();
}

// A field whose count must be exactly `expected`, as a view (see ReadView).
bool ReadFixed(ByteStream& s, int64_t expected, std::string_view& bytes, std::string& spill)
{
    std::size_t start = s.Position();
    if (!ReadFixedCount(s, expected) || !s.ReadView(static_cast<std::size_t>(expected), bytes, spill))
        return Refuse(s, start);
    return true;
}

// A field of any count >= 0; at most maxCount bytes of it are taken.
bool ReadVariable(ByteStream& s, int64_t maxCount, std::string_view& bytes, std::string& spill)
{
    std::size_t start = s.Position();
    int32_t n = 0;
    if (!s.ReadInt32(n) || n < 0 || !s.ReadView(static_cast<std::size_t>(std::min<int64_t>(n, maxCount)), bytes, spill))
        return Refuse(s, start);
    return true;
}

// The stored text ends at its first 0 byte.
std::string DecodeText(std::string_view bytes)
{
    return FromCp932(bytes.substr(0, bytes.find('\0')));
}

const uint8_t* Data(std::string_view bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

// No figure the program keeps is infinite or NaN: one is neither written nor
// read (an old version let them into files).
bool AllFinite(const double* values, int count)
{
    return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

}  // namespace

bool WriteStringField(ByteStream& s, std::string_view utf8)
{
    return WriteText(s, ToCp932(utf8));
}

bool WriteCStringField(ByteStream& s, std::string_view utf8)
{
    const std::string bytes = ToCp932(utf8);
    return WriteText(s, std::string_view(bytes).substr(0, bytes.find('\0')));
}

bool WriteDoubleField(ByteStream& s, double value)
{
    return WriteDoubleArrayField(s, &value, 1);
}

bool WriteDoubleArrayField(ByteStream& s, const double* values, int count)
{
    if (count < 0 || count > INT32_MAX / 8 || !AllFinite(values, count))
        return false;
    const std::size_t size = std::size_t(count) * 8;
    if constexpr (std::endian::native == std::endian::little) {
        // The stored form is the memory form: straight from the array.
        return WriteCounted(s, values, size);
    } else {
        if (!s.WriteInt32(static_cast<int32_t>(size)))
            return false;
        for (int i = 0; i < count; ++i) {
            const auto v = std::bit_cast<uint64_t>(values[i]);
            if (!s.WriteInt32(static_cast<int32_t>(v)) || !s.WriteInt32(static_cast<int32_t>(v >> 32)))
                return false;
        }
        return true;
    }
}

bool WriteIntField(ByteStream& s, int32_t value)
{
    return WriteIntArrayField(s, &value, 1);
}

bool WriteIntArrayField(ByteStream& s, const int32_t* values, int count)
{
    if (count < 0 || count > INT32_MAX / 4)
        return false;
    const std::size_t size = std::size_t(count) * 4;
    if constexpr (std::endian::native == std::endian::little) {
        return WriteCounted(s, values, size);
    } else {
        if (!s.WriteInt32(static_cast<int32_t>(size)))
            return false;
        for (int i = 0; i < count; ++i)
            if (!s.WriteInt32(values[i]))
                return false;
        return true;
    }
}

bool WriteBoolField(ByteStream& s, bool value)
{
    uint8_t byte = value ? 1 : 0;
    return WriteCounted(s, &byte, 1);
}

bool WriteDateField(ByteStream& s, double date)
{
    return WriteDoubleField(s, date);
}

bool WriteMemoField(ByteStream& s, const std::string& bytes)
{
    return WriteCounted(s, bytes.data(), bytes.size());
}

bool ReadStringField(ByteStream& s, std::string& utf8)
{
    std::string_view bytes;
    std::string spill;
    if (!ReadVariable(s, INT32_MAX, bytes, spill))
        return false;
    utf8 = DecodeText(bytes);
    return true;
}

bool ReadCStringField(ByteStream& s, std::string& utf8, int maxLength)
{
    std::string_view bytes;
    std::string spill;
    if (!ReadVariable(s, std::max(maxLength, 0), bytes, spill))
        return false;
    utf8 = DecodeText(bytes);
    return true;
}

bool ReadDoubleField(ByteStream& s, double& value)
{
    return ReadDoubleArrayField(s, &value, 1);
}

bool ReadDoubleArrayField(ByteStream& s, double* values, int count)
{
    const std::size_t start = s.Position();
    if (count < 0 || !ReadFixedCount(s, int64_t(count) * 8))
        return Refuse(s, start);
    const std::size_t size = std::size_t(count) * 8;
    if constexpr (std::endian::native == std::endian::little) {
        // One copy from the stream into the array.
        if (s.Read(values, size) != size)
            return Refuse(s, start);
    } else {
        std::string_view bytes;
        std::string spill;
        if (!s.ReadView(size, bytes, spill))
            return Refuse(s, start);
        for (int i = 0; i < count; ++i) {
            uint64_t v = 0;
            for (int b = 0; b < 8; ++b)
                v |= uint64_t(Data(bytes)[std::size_t(i) * 8 + b]) << (8 * b);
            values[i] = std::bit_cast<double>(v);
        }
    }
    if (!AllFinite(values, count))
        return Refuse(s, start);
    return true;
}

bool ReadIntField(ByteStream& s, int32_t& value)
{
    return ReadIntArrayField(s, &value, 1);
}

bool ReadIntArrayField(ByteStream& s, int32_t* values, int count)
{
    std::string_view bytes;
    std::string spill;
    if (count < 0 || !ReadFixed(s, int64_t(count) * 4, bytes, spill))
        return false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* in = Data(bytes) + std::size_t(i) * 4;
        values[i] = static_cast<int32_t>(uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 |
                                         uint32_t(in[3]) << 24);
    }
    return true;
}

bool ReadBoolField(ByteStream& s, bool& value)
{
    std::string_view bytes;
    std::string spill;
    if (!ReadFixed(s, 1, bytes, spill))
        return false;
    value = bytes[0] != 0;
    return true;
}

bool ReadDateField(ByteStream& s, double& date)
{
    std::size_t start = s.Position();
    double stored = 0;
    if (!ReadDoubleField(s, stored))
        return false;
    // NaN or infinity is no date; refuse it rather than hand it on.
    if (!std::isfinite(stored))
        return Refuse(s, start);
    date = DateOf(stored);
    return true;
}

bool ReadMemoField(ByteStream& s, std::string& bytes)
{
    std::string_view stored;
    std::string spill;
    if (!ReadVariable(s, INT32_MAX, stored, spill))
        return false;
    if (stored.data() == spill.data())
        bytes = std::move(spill);  // a memo larger than the window: no second copy
    else
        bytes.assign(stored);
    return true;
}

}  // namespace jq
