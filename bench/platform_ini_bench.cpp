// The units list's INI file: the register step on a large file (load, look
// up and write the hundred keys, save), per line of the file; and reading a
// file of junk at the 16 MB bound in a fresh process, which should take
// time in proportion to its size (a_ms against b_ms for a file a tenth as
// large: ratio about 10, more where the large file's index outgrows the
// processor's caches) and memory a small multiple of it (peak_MiB against
// file_MiB).

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "BenchRatios.h"
#include "IniFile.h"
#include "ProcessMemory.h"

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void UnitsRegister(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("units.INI"));
    QByteArray bytes = "[other]\r\n";
    for (int i = 0; i < lines; ++i)
        bytes += "key" + QByteArray::number(i) + "=value\r\n";
    bytes += "[units]\r\n";
    if (!WriteFile(path, bytes)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    const QString section = QStringLiteral("units");
    for (auto _ : state) {
        jq::IniFile ini(path);
        ini.Load();
        for (int k = 1; k <= 100; ++k) {
            const QString key = QString::number(k);
            ini.WriteString(section, key, ini.ReadString(section, key) + QStringLiteral("m"));
        }
        ini.Save();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(UnitsRegister)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Lines of junk after the units section's header, numbered k.
QByteArray DistinctKeys(int k)
{
    return QByteArray::number(k, 36) + "=\n";
}
QByteArray OneKey(int)
{
    return "a=\n";
}
QByteArray Headers(int k)
{
    return "[" + QByteArray::number(k % 2 ? k : 0, 36) + "]\n";
}
QByteArray JapaneseKeys(int k)
{
    return "\x83\x4c\x81\x5b" + QByteArray::number(k, 36) + "\x81\x40=\x92\x50\n";  // "キー…　=単"
}

QByteArray JunkFile(qsizetype bytes, QByteArray (*line)(int))
{
    QByteArray file = "[units]\r\n";
    file.reserve(bytes);
    for (int k = 0;; ++k) {
        const QByteArray next = line(k);
        if (file.size() + next.size() > bytes)
            return file;
        file += next;
    }
}

// Reading the file in a child forked for it, as the program reads it once
// when its dialog opens: the time the reading takes and the peak memory it
// adds, all of it memory the child touches first.
struct Reading {
    double seconds;
    double peakBytes;
};

bool ReadInChild(const QString& path, Reading& reading)
{
    return bench::InChild(
        [&path](Reading& out) {
            ::malloc_trim(0);
            bench::ResetPeak();
            const double before = bench::StatusBytes("VmHWM");
            bool read = false;
            out.seconds = bench::Seconds([&] {
                jq::IniFile ini(path);
                read = ini.Load();
                benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("units"), QStringLiteral("1")));
            });
            out.peakBytes = bench::StatusBytes("VmHWM") - before;
            return read && before > 0;
        },
        reading);
}

void BM_JunkFile(benchmark::State& state, QByteArray (*line)(int))
{
    QTemporaryDir folder;
    const QString large = folder.filePath(QStringLiteral("large.INI"));
    const QString small = folder.filePath(QStringLiteral("small.INI"));
    const qsizetype bytes = jq::IniFile::kMaxFileBytes;
    if (!WriteFile(large, JunkFile(bytes, line)) || !WriteFile(small, JunkFile(bytes / 10, line))) {
        state.SkipWithError("cannot write the files");
        return;
    }
    std::vector<double> a, b, peaks;
    for (auto _ : state) {
        Reading first{}, second{};
        if (!ReadInChild(large, first) || !ReadInChild(small, second)) {
            state.SkipWithError("a file was not read");
            return;
        }
        a.push_back(first.seconds);
        b.push_back(second.seconds);
        peaks.push_back(first.peakBytes);
    }
    state.counters["a_ms"] = bench::Median(a) * 1e3;
    state.counters["b_ms"] = bench::Median(b) * 1e3;
    state.counters["ratio"] = bench::Median(a) / bench::Median(b);
    state.counters["peak_MiB"] = bench::Median(peaks) / bench::kMiB;
    state.counters["file_MiB"] = static_cast<double>(bytes) / bench::kMiB;
}
BENCHMARK_CAPTURE(BM_JunkFile, DistinctKeys, DistinctKeys)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JunkFile, OneKey, OneKey)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JunkFile, Headers, Headers)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JunkFile, JapaneseKeys, JapaneseKeys)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
