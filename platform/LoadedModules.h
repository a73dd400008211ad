#pragma once
// The files loaded into this process (the program and its libraries), where
// each lies in memory and what version its file name carries: the module
// list a user reports when the program misbehaves.

#include <cstdint>
#include <string>
#include <vector>

namespace jq {

struct LoadedModule {
    std::string path;      // full path of the file
    uintptr_t base = 0;    // start of its image in memory
    uint64_t size = 0;     // bytes from the start of the image to its end
    bool program = false;  // the program's own executable
};

// Every module with a file, in load order.
std::vector<LoadedModule> LoadedModules();

// The version a library's file name carries after ".so." (links followed):
// "6.4.2" for libQt6Core.so.6 naming libQt6Core.so.6.4.2; empty when none.
std::string FileNameVersion(const std::string& path);

}  // namespace jq
