#pragma once
// A seekable in-memory byte stream: node records, the data file and the
// clipboard records are written into and read from one of these. Numbers
// are little-endian.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jq {

// Leaves new elements of a resized vector as they are: a buffer about to be
// filled by a read or a copy need not be zeroed first.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

using ByteBuffer = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

class ByteStream {
public:
    ByteStream() = default;
    explicit ByteStream(const std::vector<uint8_t>& bytes) : data_(bytes.begin(), bytes.end()) {}
    explicit ByteStream(ByteBuffer bytes) : data_(std::move(bytes)) {}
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

    const ByteBuffer& Bytes() const { return data_; }
    std::string_view View() const { return {reinterpret_cast<const char*>(data_.data()), data_.size()}; }
    void Clear()
    {
        data_.clear();
        pos_ = 0;
    }
    // Room for this many bytes without growing (a hint; the size stays).
    void Reserve(std::size_t bytes) { data_.reserve(bytes); }

    // Makes the stream refuse bytes past this size, as a full disk would.
    void SetWriteLimit(std::size_t limit) { limit_ = limit; }

private:
    ByteBuffer data_;
    std::size_t pos_ = 0;
    std::size_t limit_ = SIZE_MAX;
};

}  // namespace jq
