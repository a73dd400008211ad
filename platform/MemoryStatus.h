#pragma once
// The machine's memory figures shown in the About box.

#include <cstdint>
#include <string_view>

namespace jq {

struct MemoryStatus {
    uint64_t availableVirtual = 0;   // available memory and free swap, bytes
    uint64_t totalPhysical = 0;      // bytes
    uint64_t availablePhysical = 0;  // bytes
    int loadPercent = 0;             // share of physical memory in use
};

// Parses the text of /proc/meminfo; missing lines count as 0.
MemoryStatus ParseMemInfo(std::string_view text);
// The figures of this machine now.
MemoryStatus ReadMemoryStatus();

}  // namespace jq
