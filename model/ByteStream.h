#pragma once
// A seekable byte stream: node records, the data file and the clipboard
// records are written into and read from one of these. Numbers are
// little-endian.
//
// A stream holds its bytes in memory (read, write, seek anywhere), reads
// bytes it does not own in place, reads a ByteSource through a window of
// fixed size (seeking anywhere; what lies outside the window is read again),
// or writes into a ByteSink through a buffer of fixed size (appending only).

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

// Bytes a stream reads piece by piece (a file).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The bytes there were when the source was opened.
    virtual std::size_t Size() const = 0;
    // Reads up to count bytes from offset on; fewer only at the end or at a
    // failed read, which the source keeps to tell.
    virtual std::size_t ReadAt(std::size_t offset, void* into, std::size_t count) = 0;
};

// Where a stream's written bytes go once its buffer is full (a file).
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False when not all the bytes were taken; the sink keeps the reason.
    virtual bool Put(const void* bytes, std::size_t count) = 0;
};

class ByteStream {
public:
    // Room of the window a source is read through and of the buffer a sink
    // is written through: large enough that a system call moves a good
    // piece, small enough that a large file is never held whole.
    static constexpr std::size_t kWindowBytes = std::size_t(256) << 10;

    // In memory, empty or with a copy of the bytes.
    ByteStream() = default;
    explicit ByteStream(const std::vector<uint8_t>& bytes) : ByteStream(Chars(bytes)) {}
    explicit ByteStream(std::string_view bytes);
    // Reads the source from its start.
    explicit ByteStream(ByteSource& source, std::size_t windowBytes = kWindowBytes);
    // Writes into the sink; Flush hands over what the buffer still holds.
    explicit ByteStream(ByteSink& sink, std::size_t bufferBytes = kWindowBytes);
    // Reads bytes that stay where they are (and must outlive the stream);
    // refuses writes.
    static ByteStream Over(std::string_view bytes) { return ByteStream(bytes, Mode::View); }

    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    // Writes at the position, growing the stream; gives the number of bytes
    // taken (fewer only when a write limit is set or the sink failed).
    std::size_t Write(const void* bytes, std::size_t count);
    // Reads up to count bytes at the position; gives the number read.
    std::size_t Read(void* bytes, std::size_t count)
    {
        const std::size_t at = pos_ - windowStart_;  // huge when before the window
        if (at <= windowBytes_ && count <= windowBytes_ - at) {
            CopyOut(bytes, window_ + at, count);
            pos_ += count;
            return count;
        }
        return ReadOutside(bytes, count);
    }
    // The next count bytes as a view that holds until the next call on the
    // stream, taken past; spill keeps them when the window cannot. False,
    // with nothing taken, when fewer are left.
    bool ReadView(std::size_t count, std::string_view& view, std::string& spill);

    bool WriteByte(uint8_t value) { return Write(&value, 1) == 1; }
    bool WriteInt32(int32_t value);
    bool ReadByte(uint8_t& value) { return Read(&value, 1) == 1; }
    // False, with the position unchanged, when fewer than 4 bytes are left.
    bool ReadInt32(int32_t& value);

    std::size_t Position() const { return pos_; }
    // A position past the end stands at the end. A stream into a sink only
    // appends: it stays where it is.
    void Seek(std::size_t position);
    std::size_t Size() const { return size_; }
    std::size_t Remaining() const { return size_ - pos_; }
    // Whether the source gave fewer bytes than it held when the stream
    // began (a file cut or unreadable meanwhile): the stream ended early.
    bool Cut() const { return cut_; }

    // Hands what the buffer holds to the sink; false when the sink failed
    // now or before. Nothing to do for the other streams.
    bool Flush();

    // All the bytes of a stream in memory or over bytes in place; empty for
    // the others.
    std::string_view View() const;
    void Clear();
    // Room for this many bytes in memory without growing (a hint; the size
    // stays).
    void Reserve(std::size_t bytes);

    // Makes the stream refuse bytes past this size, as a full disk would.
    void SetWriteLimit(std::size_t limit) { limit_ = limit; }

private:
    enum class Mode { Memory, View, Source, Sink };
    ByteStream(std::string_view bytes, Mode mode);

    static std::string_view Chars(const std::vector<uint8_t>& bytes)
    {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    static void CopyOut(void* to, const uint8_t* from, std::size_t count);
    std::size_t ReadOutside(void* bytes, std::size_t count);
    // Fills the window from the source at the position; false when it got
    // fewer bytes than the source should still hold (the stream then ends
    // where the bytes did).
    bool FillWindow();
    void GrowMemory(std::size_t bytes);
    std::size_t Append(const uint8_t* bytes, std::size_t count);

    Mode mode_ = Mode::Memory;
    // Owned bytes: the whole stream in memory, else the window or buffer.
    std::unique_ptr<uint8_t[]> own_;
    std::size_t ownBytes_ = 0;
    // The bytes that can be read without the source: window_[0] stands at
    // windowStart_.
    const uint8_t* window_ = nullptr;
    std::size_t windowStart_ = 0;
    std::size_t windowBytes_ = 0;
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    std::size_t limit_ = SIZE_MAX;
    ByteSource* source_ = nullptr;
    ByteSink* sink_ = nullptr;
    bool sinkFailed_ = false;
    bool cut_ = false;
};

}  // namespace jq
