// Memory of a held job: the peak resident memory a process takes to load a
// 100,000-row billed job from its file, above the same process before the
// load, against the file's size. Side by side:
//   above_empty_MiB  peak while loading and holding, above the empty program
//   held_MiB         what stays resident once loaded, above the empty program
//   file_MiB         the file's size
//   ratio            above_empty_MiB / file_MiB
// Each load runs in a child process forked for it, so nothing else in the
// benchmark process (Google Benchmark's own memory, the job made to write
// the file, freed pages its heap keeps) is counted or lent to the load.

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BilledJob.h"
#include "TJQData.h"

namespace {

constexpr int kRows = 100000;
constexpr double kMiB = 1024.0 * 1024.0;

// A field of /proc/self/status ("VmHWM", "VmRSS") in bytes; -1 when missing.
double StatusBytes(const char* field)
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

struct LoadFigures {
    double aboveEmpty;
    double held;
};

// In the child: the empty program is this process with an empty document
// open; its peak is reset, so the fork's own pages set no peak.
bool MeasureLoad(const std::string& path, LoadFigures& figures)
{
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);  // resets VmHWM to the present VmRSS
        std::fclose(clear);
    }
    jq::TJQData doc(path);
    const double emptyPeak = StatusBytes("VmHWM"), emptyHeld = StatusBytes("VmRSS");
    if (!doc.Load() || doc.GetRoot()->Count() < 2)
        return false;
    figures.aboveEmpty = StatusBytes("VmHWM") - emptyPeak;
    figures.held = StatusBytes("VmRSS") - emptyHeld;
    return emptyPeak > 0 && emptyHeld > 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_HeldJobMemory(benchmark::State& state)
{
    char folder[] = "/tmp/jqmemoryXXXXXX";
    if (!::mkdtemp(folder))
        std::abort();
    const std::string path = std::string(folder) + "/job.jq6";
    // The job is made and saved in a child too: its memory never reaches
    // this process.
    bool made = false;
    if (!InChild(
            [&](bool& saved) {
                jq::TJQData job(path);
                bench::FillJob(job, kRows, 500);
                return saved = job.Save();
            },
            made) ||
        !made)
        std::abort();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        std::abort();

    std::vector<double> peaks, helds;
    for (auto _ : state) {
        LoadFigures figures{};
        if (!InChild([&](LoadFigures& f) { return MeasureLoad(path, f); }, figures))
            std::abort();
        peaks.push_back(figures.aboveEmpty);
        helds.push_back(figures.held);
    }
    const double file = double(info.st_size);
    state.counters["above_empty_MiB"] = Median(peaks) / kMiB;
    state.counters["held_MiB"] = Median(helds) / kMiB;
    state.counters["file_MiB"] = file / kMiB;
    state.counters["ratio"] = Median(peaks) / file;
    std::remove(path.c_str());
    ::rmdir(folder);
}

}  // namespace

BENCHMARK(BM_HeldJobMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
