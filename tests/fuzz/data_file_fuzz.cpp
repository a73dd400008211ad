// Feeds arbitrary bytes to the data-file reader. A file that loads must
// save and load again: what the reader accepts, the writer can keep.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "RoundTrip.h"
#include "TJQData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    jq::TJQData::Today = [] { return 43936.0; };
    jq::TJQData doc("fuzz.JQ6");
    if (!doc.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    RequireSaveAndReload(doc);
    return 0;
}
