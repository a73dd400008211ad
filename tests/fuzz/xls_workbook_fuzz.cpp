// Feeds arbitrary bytes, as a workbook file, to the import of 建築積算仕様
// workbooks. A refused workbook must raise the import's exception and nothing
// else; an accepted one must leave a tree that recalculates and saves.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExcelConv.h"
#include "KentikuConvert.h"
#include "RoundTrip.h"
#include "TJQData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static std::string path = [] {
        std::string name = "/tmp/jq-xls-fuzz-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0)
            std::abort();
        close(fd);
        return name;
    }();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    jq::TJQData::Today = [] { return 43936.0; };
    jq::TJQData doc("fuzz.jq6");
    try {
        jq::TKentikuEXCEL importer(doc, path);
        importer.Import();
    } catch (const jq::EEXCELException&) {
        return 0;
    }
    RequireSaveAndReload(doc);
    return 0;
}
