#pragma once
// Peak memory of a piece of work: run in a child process forked for it, so
// that nothing else in the benchmark process (Google Benchmark's own memory,
// what was made to measure, freed pages its heap keeps) is counted or lent.

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BenchRatios.h"

namespace bench {

inline constexpr double kMiB = 1024.0 * 1024.0;

// A field of /proc/self/status ("VmHWM", "VmRSS") in bytes; -1 when missing.
inline double StatusBytes(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    double bytes = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            bytes = std::strtod(line + length + 1, nullptr) * 1024.0;  // kB
            break;
        }
    }
    std::fclose(status);
    return bytes;
}

// Resets the peak (VmHWM) to the present resident memory.
inline void ResetPeak()
{
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

// Runs work in a child process and gives its answer; false when the child
// failed or died.
template <typename Answer, typename Work>
bool InChild(Work work, Answer& answer)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::close(pipeEnds[0]);
        Answer result{};
        const bool ok = work(result);
        const bool sent = ::write(pipeEnds[1], &result, sizeof result) == ssize_t(sizeof result);
        ::_exit(ok && sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    const bool got = ::read(pipeEnds[0], &answer, sizeof answer) == ssize_t(sizeof answer);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The peak memory work takes in a child, above the child before it; the
// free pages the heap keeps are given back first, so that none is lent.
template <typename Work>
bool PeakOf(Work work, double& bytes)
{
    return InChild(
        [&](double& peak) {
            ::malloc_trim(0);
            ResetPeak();
            const double before = StatusBytes("VmHWM");
            const bool ok = work();
            peak = StatusBytes("VmHWM") - before;
            return ok && before > 0;
        },
        bytes);
}

}  // namespace bench
