#pragma once
// A seekable in-memory byte stream: node records, the data file and the
// clipboard records are written into and read from one of these. Numbers
// are little-endian.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jq {

class ByteStream {
public:
    ByteStream() = default;
    explicit ByteStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
    explicit ByteStream(std::string_view bytes) : data_(bytes.begin(), bytes.end()) {}

    // Writes at the position, growing the stream; gives the number of bytes
    // taken (fewer only when a write limit is set).
    std::size_t Write(const void* bytes, std::size_t count);
    // Reads up to count bytes at the position; gives the number read.
    std::size_t Read(void* bytes, std::size_t count);

    bool WriteByte(uint8_t value) { return Write(&value, 1) == 1; }
    bool WriteInt32(int32_t value);
    bool ReadByte(uint8_t& value) { return Read(&value, 1) == 1; }
    // False, with the position unchanged, when fewer than 4 bytes are left.
    bool ReadInt32(int32_t& value);

    std::size_t Position() const { return pos_; }
    // A position past the end stands at the end.
    void Seek(std::size_t position) { pos_ = position <= data_.size() ? position : data_.size(); }
    std::size_t Size() const { return data_.size(); }
    std::size_t Remaining() const { return data_.size() - pos_; }

    const std::vector<uint8_t>& Bytes() const { return data_; }
    std::string_view View() const { return {reinterpret_cast<const char*>(data_.data()), data_.size()}; }
    void Clear() { data_.clear(); pos_ = 0; }

    // Makes the stream refuse bytes past this size, as a full disk would.
    void SetWriteLimit(std::size_t limit) { limit_ = limit; }

private:
    std::vector<uint8_t> data_;
    std::size_t pos_ = 0;
    std::size_t limit_ = SIZE_MAX;
};

}  // namespace jq
