/*
 * Moves bytes for four kinds of stream through one set of positions: pos_ and size_ count from the
 * start of the stream, windowStart_ tells where the buffer or window stands in it. Reads try the
 * window first and come to ReadOutside when it falls short, which copies, refills through
 * FillWindow or goes straight to the source. Writes either grow the memory or pass through Append
 * to the sink, so a sink stream needs a last Flush. pos_ never passes size_, and Remaining relies
 * on that.
 */
#include "ByteStream.h"

#include <algorithm>
#include <cstring>

namespace jq {

namespace {

// The least a stream in memory grows to, so small records do not move often.
constexpr std::size_t kMinMemoryBytes = 256;

}  // namespace

ByteStream::ByteStream(std::string_view bytes)
{
    // size_ must still be 0 here: GrowMemory copies size_ old bytes, and there are none yet.
    GrowMemory(bytes.size());
    CopyOut(own_.get(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    size_ = windowBytes_ = bytes.size();
}

ByteStream::ByteStream(std::string_view bytes, Mode mode) : mode_(mode)
{
    if (mode == Mode::View) {
        window_ = reinterpret_cast<const uint8_t*>(bytes.data());
        windowBytes_ = size_ = bytes.size();
    }
}

ByteStream::ByteStream(ByteSource& source, std::size_t windowBytes)
    : mode_(Mode::Source), size_(source.Size()), source_(&source)
{
    // A small file needs no more room than it has bytes.
    ownBytes_ = std::max<std::size_t>(std::min(windowBytes, size_), 1);
    own_ = std::make_unique_for_overwrite<uint8_t[]>(ownBytes_);
    window_ = own_.get();
}

ByteStream::ByteStream(ByteSink& sink, std::size_t bufferBytes) : mode_(Mode::Sink), sink_(&sink)
{
    ownBytes_ = std::max<std::size_t>(bufferBytes, 1);
    own_ = std::make_unique_for_overwrite<uint8_t[]>(ownBytes_);
}

void ByteStream::CopyOut(void* to, const uint8_t* from, std::size_t count)
{
    // memcpy must not see the null pointers of an empty stream, even for 0 bytes.
    if (count > 0)
        std::memcpy(to, from, count);
}

void ByteStream::GrowMemory(std::size_t bytes)
{
    if (bytes <= ownBytes_)
        return;
    // Allocated before any member changes, so a failed allocation leaves the stream as it was.
    auto grown = std::make_unique_for_overwrite<uint8_t[]>(bytes);
    CopyOut(grown.get(), own_.get(), size_);
    own_ = std::move(grown);
    ownBytes_ = bytes;
    window_ = own_.get();
}

std::size_t ByteStream::Write(const void* bytes, std::size_t count)
{
    // With a limit of 10 and the position at 8, a write of 5 bytes takes 2.
    const std::size_t room = limit_ > pos_ ? limit_ - pos_ : 0;
    const std::size_t n = std::min(count, room);
    if (n == 0)
        return 0;
    const auto* from = static_cast<const uint8_t*>(bytes);
    switch (mode_) {
        case Mode::Memory: {
            const std::size_t end = pos_ + n;
            // Doubling keeps many small writes from copying the stream each time: with 256 bytes
            // owned, an end at 300 grows to 512.
            if (end > ownBytes_)
                GrowMemory(std::max({end, ownBytes_ * 2, kMinMemoryBytes}));
            std::memcpy(own_.get() + pos_, from, n);
            pos_ = end;
            // Overwriting in the middle keeps the size. windowBytes_ follows size_, or Read would
            // not find the new bytes in the window.
            size_ = windowBytes_ = std::max(size_, end);
            return n;
        }
        case Mode::Sink:
            return Append(from, n);
        case Mode::View:
        case Mode::Source:
            break;
    }
    return 0;
}

std::size_t ByteStream::Append(const uint8_t* bytes, std::size_t count)
{
    if (sinkFailed_)
        return 0;
    // windowStart_ is where the buffer stands in the stream: the bytes
    // before it went to the sink.
    const std::size_t buffered = pos_ - windowStart_;
    // buffered never exceeds ownBytes_, so the subtraction cannot wrap. With 5 of 8 bytes filled,
    // 3 more fit; 4 more flush the 5 first and then start the buffer anew.
    if (count <= ownBytes_ - buffered) {
        std::memcpy(own_.get() + buffered, bytes, count);
    } else {
        if (!Flush())
            return 0;
        if (count >= ownBytes_) {
            // More than the buffer holds goes to the sink as it is.
            if (!sink_->Put(bytes, count)) {
                sinkFailed_ = true;
                return 0;
            }
            // Moves along with pos_ below, so the buffer still counts as empty.
            windowStart_ += count;
        } else {
            std::memcpy(own_.get(), bytes, count);
        }
    }
    size_ = pos_ += count;
    return count;
}

bool ByteStream::Flush()
{
    if (mode_ != Mode::Sink)
        return true;
    const std::size_t buffered = pos_ - windowStart_;
    if (!sinkFailed_ && buffered > 0 && !sink_->Put(own_.get(), buffered))
        sinkFailed_ = true;
    // Moves on even after a failure: the buffered bytes are dropped, not offered again, and
    // sinkFailed_ refuses all later writes.
    windowStart_ = pos_;
    return !sinkFailed_;
}

bool ByteStream::FillWindow()
{
    windowStart_ = pos_;
    const std::size_t want = std::min(ownBytes_, size_ - pos_);
    windowBytes_ = source_->ReadAt(pos_, own_.get(), want);
    if (windowBytes_ >= want)
        return true;
    // The file shrank or could not be read: the stream ends here.
    size_ = pos_ + windowBytes_;
    cut_ = true;
    return false;
}

std::size_t ByteStream::ReadOutside(void* bytes, std::size_t count)
{
    if (mode_ == Mode::Memory || mode_ == Mode::View) {
        // The window holds the whole stream: only the end cuts the read.
        const std::size_t n = std::min(count, Remaining());
        CopyOut(bytes, window_ + pos_, n);
        pos_ += n;
        return n;
    }
    if (mode_ != Mode::Source)
        return 0;
    auto* to = static_cast<uint8_t*>(bytes);
    std::size_t done = 0;
    // Each turn takes bytes, fills the window or pulls size_ back to what the source gave, so the
    // loop ends. With 10 bytes in the source and a fresh window of 4, a read of 6 goes direct; a
    // read of 3 then fills the window at 6 and leaves 1 byte in it, and another read of 3 gets
    // just that one.
    while (done < count && pos_ < size_) {
        const std::size_t at = pos_ - windowStart_;
        if (at < windowBytes_) {
            const std::size_t n = std::min(count - done, windowBytes_ - at);
            std::memcpy(to + done, window_ + at, n);
            pos_ += n;
            done += n;
        } else if (count - done >= ownBytes_) {
            // A piece larger than the window goes straight where it belongs.
            const std::size_t want = std::min(count - done, size_ - pos_);
            const std::size_t got = source_->ReadAt(pos_, to + done, want);
            pos_ += got;
            done += got;
            if (got < want) {
                size_ = pos_;
                cut_ = true;
            }
        } else {
            FillWindow();
        }
    }
    return done;
}

bool ByteStream::ReadView(std::size_t count, std::string_view& view, std::string& spill)
{
    if (count > Remaining())
        return false;
    std::size_t at = pos_ - windowStart_;
    // A position before the window wraps at to a huge number, which the first test catches before
    // the subtraction.
    if (at > windowBytes_ || count > windowBytes_ - at) {
        if (mode_ == Mode::Source && count <= ownBytes_) {
            // A short fill still serves the view if it brought count bytes. FillWindow leaves pos_
            // alone, so nothing is taken on failure.
            if (!FillWindow() && count > windowBytes_)
                return false;
            at = 0;
        } else {
            // Larger than the window: the bytes are gathered in spill, and a source that ends
            // midway puts the position back.
            const std::size_t start = pos_;
            spill.resize(count);
            if (Read(spill.data(), count) != count) {
                pos_ = start;
                return false;
            }
            view = spill;
            return true;
        }
    }
    view = {reinterpret_cast<const char*>(window_) + at, count};
    pos_ += count;
    return true;
}

bool ByteStream::WriteInt32(int32_t value)
{
    // Unsigned, so the shifts are plain for negative numbers too: -2 is written as FE FF FF FF.
    auto u = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    return Write(bytes, 4) == 4;
}

bool ByteStream::ReadInt32(int32_t& value)
{
    // A short read takes nothing, so the caller still stands at the number.
    const std::size_t start = pos_;
    uint8_t b[4];
    // Remaining catches the known end; the count from Read catches a source that turns out
    // shorter.
    if (Remaining() < 4 || Read(b, 4) != 4) {
        pos_ = start;
        return false;
    }
    value = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

void ByteStream::Seek(std::size_t position)
{
    // The window stays as it is; the next read finds out whether the position lies in it. A sink
    // stream cannot move, since Append takes pos_ - windowStart_ as the fill of its buffer.
    if (mode_ != Mode::Sink)
        pos_ = std::min(position, size_);
}

std::string_view ByteStream::View() const
{
    if (mode_ != Mode::Memory && mode_ != Mode::View)
        return {};
    // Points into the stream's own buffer in memory mode, so a write or Reserve that grows it ends
    // the view.
    return {reinterpret_cast<const char*>(window_), size_};
}

void ByteStream::Clear()
{
    // The buffer and the write limit stay, so the stream can be filled again without allocating.
    if (mode_ == Mode::Memory)
        pos_ = size_ = windowBytes_ = 0;
}

void ByteStream::Reserve(std::size_t bytes)
{
    // Memory only: GrowMemory copies size_ bytes, which may be more than a window or sink buffer
    // holds.
    if (mode_ == Mode::Memory)
        GrowMemory(bytes);
}

}  // namespace jq
