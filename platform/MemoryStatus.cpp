/*
 * Sums and a percentage are worked out from the kernel's lines of name and kilobytes, with parsing
 * kept apart from reading so that it runs on text from anywhere.
 */
#include "MemoryStatus.h"

#include <fstream>
#include <sstream>
#include <string>

namespace jq {

MemoryStatus ParseMemInfo(std::string_view text)
{
    uint64_t totalKb = 0, availableKb = 0, swapFreeKb = 0;
    std::istringstream lines{std::string(text)};
    std::string name;
    uint64_t kb = 0;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        // Lines without a number after the name are skipped.
        if (!(fields >> name >> kb))
            continue;
        if (name == "MemTotal:")
            totalKb = kb;
        else if (name == "MemAvailable:")
            availableKb = kb;
        else if (name == "SwapFree:")
            swapFreeKb = kb;
    }
    MemoryStatus status;
    status.totalPhysical = totalKb * 1024;
    status.availablePhysical = availableKb * 1024;
    status.availableVirtual = (availableKb + swapFreeKb) * 1024;
    // The test prevents division by zero and unsigned wraparound; 16000 total with 4000 available
    // gives 75, rounded down.
    if (totalKb > 0 && availableKb <= totalKb)
        status.loadPercent = static_cast<int>((totalKb - availableKb) * 100 / totalKb);
    return status;
}

MemoryStatus ReadMemoryStatus()
{
    std::ifstream file("/proc/meminfo");
    std::ostringstream text;
    // An unopened file yields empty text, hence all zeros.
    text << file.rdbuf();
    return ParseMemInfo(text.str());
}

}  // namespace jq
