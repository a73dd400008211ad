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
#include "ProcessMemory.h"
#include "TJQData.h"

namespace {

using bench::kMiB;
using bench::Median;
using bench::StatusBytes;

constexpr int kRows = 100000;

struct LoadFigures {
    double aboveEmpty;
    double held;
};

// In the child: the empty program is this process with an empty document
// open; its peak is reset, so the fork's own pages set no peak.
bool MeasureLoad(const std::string& path, LoadFigures& figures)
{
    bench::ResetPeak();
    jq::TJQData doc(path);
    const double emptyPeak = StatusBytes("VmHWM"), emptyHeld = StatusBytes("VmRSS");
    if (!doc.Load() || doc.GetRoot()->Count() < 2)
        return false;
    figures.aboveEmpty = StatusBytes("VmHWM") - emptyPeak;
    figures.held = StatusBytes("VmRSS") - emptyHeld;
    return emptyPeak > 0 && emptyHeld > 0;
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
    if (!bench::InChild(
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
        if (!bench::InChild([&](LoadFigures& f) { return MeasureLoad(path, f); }, figures))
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
