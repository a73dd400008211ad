// Reads arbitrary bytes as a stored breakdown table, the way the data file
// and the clipboard do: must fail cleanly, never crash, leak or over-allocate.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ByteStream.h"
#include "TNodeBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<jq::TNodeBase> root(jq::CreateNodeByType(jq::kUtiwakeNode));
    root->ClearChildren();
    jq::ByteStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
    if (root->Read(stream))
        root->RecalcChildren();
    return 0;
}
