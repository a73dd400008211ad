/*
 * The dynamic linker calls AddModule once for each loaded object, and each call may append a
 * record to the vector handed through as the data pointer. FileNameVersion stands apart and works
 * on a path alone.
 */
#include "LoadedModules.h"

#include <link.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

namespace jq {

namespace {

// Returning 0 keeps the iteration going, also for skipped objects; another value would end it.
int AddModule(dl_phdr_info* info, size_t, void* data)
{
    auto& modules = *static_cast<std::vector<LoadedModule>*>(data);
    std::string path = info->dlpi_name ? info->dlpi_name : "";
    // The program itself comes first, without a name.
    const bool program = path.empty() && modules.empty();
    if (program) {
        std::error_code error;
        path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    }
    if (path.empty())
        return 0;  // the kernel's vdso has no file
    uintptr_t low = std::numeric_limits<uintptr_t>::max(), high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        // Gaps between segments count: segments at 0 (0x1000 bytes) and 0x2000 (0x500 bytes) give
        // a size of 0x2500.
        low = std::min<uintptr_t>(low, segment.p_vaddr);
        high = std::max<uintptr_t>(high, segment.p_vaddr + segment.p_memsz);
    }
    // Without a loadable segment, low is still the maximum and high 0.
    if (low > high)
        return 0;
    modules.push_back({path, info->dlpi_addr + low, high - low, program});
    return 0;
}

}  // namespace

std::vector<LoadedModule> LoadedModules()
{
    std::vector<LoadedModule> modules;
    dl_iterate_phdr(AddModule, &modules);
    return modules;
}

std::string FileNameVersion(const std::string& path)
{
    std::error_code error;
    // When the path cannot be resolved, the name is taken from it as given.
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    const std::string name = (error ? std::filesystem::path(path) : real).filename().string();
    const std::size_t so = name.find(".so.");
    return so == std::string::npos ? std::string() : name.substr(so + 4);
}

}  // namespace jq
