#include "ByteStream.h"

#include <algorithm>
#include <cstring>

namespace jq {

std::size_t ByteStream::Write(const void* bytes, std::size_t count)
{
    std::size_t room = limit_ > pos_ ? limit_ - pos_ : 0;
    std::size_t n = std::min(count, room);
    if (n == 0)
        return 0;
    const auto* from = static_cast<const uint8_t*>(bytes);
    if (pos_ == data_.size()) {
        // Appending (the usual case) fills no zeros first.
        data_.insert(data_.end(), from, from + n);
    } else {
        if (pos_ + n > data_.size())
            data_.resize(pos_ + n);
        std::memcpy(data_.data() + pos_, from, n);
    }
    pos_ += n;
    return n;
}

std::size_t ByteStream::Read(void* bytes, std::size_t count)
{
    std::size_t n = std::min(count, Remaining());
    if (n == 0)
        return 0;
    std::memcpy(bytes, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

bool ByteStream::WriteInt32(int32_t value)
{
    auto u = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    return Write(bytes, 4) == 4;
}

bool ByteStream::ReadInt32(int32_t& value)
{
    // A short read takes nothing, so the caller still stands at the number.
    if (Remaining() < 4)
        return false;
    uint8_t b[4];
    Read(b, 4);
    value = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

}  // namespace jq
