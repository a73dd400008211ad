// Reads arbitrary bytes as RTF: must refuse cleanly or read, never crash,
// hang or over-allocate. What was read, written and read again must give
// the same paragraphs, so the writer keeps everything the reader shows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "RtfReader.h"
#include "RtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    jq::RichText first;
    std::string error;
    if (!jq::ReadRtf(bytes, first, error))
        return 0;
    const std::string written = jq::WriteRtf(first);
    jq::RichText second;
    if (!jq::ReadRtf(written, second, error) || second.paragraphs != first.paragraphs)
        std::abort();
    return 0;
}
