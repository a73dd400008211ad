#include "Fields.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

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

bool WriteText(ByteStream& s, std::string bytes)
{
    bytes.push_back('\0');
    return WriteCounted(s, bytes.data(), bytes.size());
}

void PutUint64(uint8_t* out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(v >> (8 * i));
}

uint64_t GetUint64(const uint8_t* in)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(in[i]) << (8 * i);
    return v;
}

void PutUint32(uint8_t* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(v >> (8 * i));
}

uint32_t GetUint32(const uint8_t* in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

// ---- reading ----

// Steps back to the field's start and fails, so a caller can try another
// reading of the same bytes.
bool Refuse(ByteStream& s, std::size_t start)
{
    s.Seek(start);
    return false;
}

// Takes n bytes as a view into the stream, checked against the bytes left
// before anything is copied.
bool Take(ByteStream& s, int64_t n, std::string_view& bytes)
{
    if (n < 0 || static_cast<uint64_t>(n) > s.Remaining())
        return false;
    bytes = s.View().substr(s.Position(), static_cast<std::size_t>(n));
    s.Seek(s.Position() + static_cast<std::size_t>(n));
    return true;
}

// A field whose count must be exactly `expected`.
bool ReadFixed(ByteStream& s, int64_t expected, std::string_view& bytes)
{
    std::size_t start = s.Position();
    int32_t n = 0;
    if (!s.ReadInt32(n) || n != expected || !Take(s, n, bytes))
        return Refuse(s, start);
    return true;
}

// A field of any count >= 0; at most maxCount bytes of it are taken.
bool ReadVariable(ByteStream& s, int64_t maxCount, std::string_view& bytes)
{
    std::size_t start = s.Position();
    int32_t n = 0;
    if (!s.ReadInt32(n) || n < 0 || !Take(s, std::min<int64_t>(n, maxCount), bytes))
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

}  // namespace

bool WriteStringField(ByteStream& s, std::string_view utf8)
{
    return WriteText(s, ToCp932(utf8));
}

bool WriteCStringField(ByteStream& s, std::string_view utf8)
{
    std::string bytes = ToCp932(utf8);
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
    return WriteText(s, std::move(bytes));
}

bool WriteDoubleField(ByteStream& s, double value)
{
    return WriteDoubleArrayField(s, &value, 1);
}

bool WriteDoubleArrayField(ByteStream& s, const double* values, int count)
{
    if (count < 0 || count > INT32_MAX / 8)
        return false;
    const std::size_t size = std::size_t(count) * 8;
    if constexpr (std::endian::native == std::endian::little) {
        // The stored form is the memory form: straight from the array.
        return s.WriteInt32(static_cast<int32_t>(size)) && s.Write(values, size) == size;
    } else {
        std::vector<uint8_t> bytes(size);
        for (int i = 0; i < count; ++i)
            PutUint64(&bytes[std::size_t(i) * 8], std::bit_cast<uint64_t>(values[i]));
        return WriteCounted(s, bytes.data(), bytes.size());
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
    std::vector<uint8_t> bytes(std::size_t(count) * 4);
    for (int i = 0; i < count; ++i)
        PutUint32(&bytes[std::size_t(i) * 4], static_cast<uint32_t>(values[i]));
    return WriteCounted(s, bytes.data(), bytes.size());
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
    if (!ReadVariable(s, INT32_MAX, bytes))
        return false;
    utf8 = DecodeText(bytes);
    return true;
}

bool ReadCStringField(ByteStream& s, std::string& utf8, int maxLength)
{
    std::string_view bytes;
    if (!ReadVariable(s, std::max(maxLength, 0), bytes))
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
    std::string_view bytes;
    if (count < 0 || !ReadFixed(s, int64_t(count) * 8, bytes))
        return false;
    if constexpr (std::endian::native == std::endian::little) {
        if (count > 0)
            std::memcpy(values, bytes.data(), bytes.size());
    } else {
        for (int i = 0; i < count; ++i)
            values[i] = std::bit_cast<double>(GetUint64(Data(bytes) + std::size_t(i) * 8));
    }
    return true;
}

bool ReadIntField(ByteStream& s, int32_t& value)
{
    return ReadIntArrayField(s, &value, 1);
}

bool ReadIntArrayField(ByteStream& s, int32_t* values, int count)
{
    std::string_view bytes;
    if (count < 0 || !ReadFixed(s, int64_t(count) * 4, bytes))
        return false;
    for (int i = 0; i < count; ++i)
        values[i] = static_cast<int32_t>(GetUint32(Data(bytes) + std::size_t(i) * 4));
    return true;
}

bool ReadBoolField(ByteStream& s, bool& value)
{
    std::string_view bytes;
    if (!ReadFixed(s, 1, bytes))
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
    if (!ReadVariable(s, INT32_MAX, stored))
        return false;
    bytes.assign(stored);
    return true;
}

}  // namespace jq
