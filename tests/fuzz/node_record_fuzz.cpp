// Reads arbitrary bytes as a stored breakdown table, the way the data file
// and the clipboard do: must fail cleanly, never crash, leak or over-allocate.
// The same bytes read through a small window, as a file is read, must give
// the same answer and the same rows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "ByteStream.h"
#include "TNodeBase.h"

namespace {

// The input read as a file would be, through windows of a few bytes.
class InputSource : public jq::ByteSource {
public:
    explicit InputSource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(std::size_t offset, void* into, std::size_t count) override
    {
        const std::size_t n = offset < bytes_.size() ? std::min(count, bytes_.size() - offset) : 0;
        std::copy_n(bytes_.data() + offset, n, static_cast<char*>(into));
        return n;
    }

private:
    std::string_view bytes_;
};

// The table read from the stream, written again: empty when it was refused.
std::string ReadAndWriteBack(jq::ByteStream& stream)
{
    std::unique_ptr<jq::TNodeBase> root(jq::CreateNodeByType(jq::kUtiwakeNode));
    root->ClearChildren();
    if (!root->Read(stream))
        return {};
    root->RecalcChildren();
    jq::ByteStream again;
    root->Write(again);
    return std::string(again.View());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    jq::ByteStream inMemory = jq::ByteStream::Over(bytes);
    const std::string fromMemory = ReadAndWriteBack(inMemory);
    InputSource file(bytes);
    jq::ByteStream windowed(file, 13);
    if (ReadAndWriteBack(windowed) != fromMemory || windowed.Position() != inMemory.Position())
        std::abort();
    return 0;
}
