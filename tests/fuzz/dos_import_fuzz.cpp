// Feeds arbitrary bytes to the DOS-edition reader. A refused file must leave
// the document as it was; an accepted one must recalculate and save into a
// data file that loads again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ImportDosData.h"
#include "RoundTrip.h"
#include "TJQData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    jq::TJQData::Today = [] { return 43936.0; };
    jq::TJQData doc("fuzz.JQ3");
    const int32_t defaultRows = doc.GetRoot()->Count();
    std::string error;
    if (!jq::ImportDosBytes(doc, std::string_view(reinterpret_cast<const char*>(data), size), error)) {
        if (error.empty() || doc.GetRoot()->Count() != defaultRows)
            std::abort();
        return 0;
    }
    RequireSaveAndReload(doc);
    return 0;
}
