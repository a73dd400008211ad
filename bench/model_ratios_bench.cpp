// Large-job figures as ratios: each benchmark times two things in one run,
// alternating, and prints both medians and their ratio side by side, so a
// loaded machine slows both sides alike.
//   OpenOneTable         100,000 rows in one table vs in tables of 500
//   EditRecompute        one cell edit and its recomputation in a job of
//                        100,000 rows vs one of 1,000 (sheets of 500)
//   RowCommands          insert/delete/undo 1,000 rows in 100k vs 10k rows
//   RecalcVsFlatLoop     full recalculation of 100k rows x 60 months vs the
//                        same multiply, round and sum over plain arrays
//   LoadRecalcSave       load + recompute + save of 20,000 billed rows vs a
//                        raw read and write (with fsync) of the same bytes
//   LoadRecalcSaveVsStreamedCopy  the same vs a raw copy (with fsync)
//                        through a buffer of the reader's window size

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BilledJob.h"
#include "BenchRatios.h"
#include "ByteStream.h"
#include "FileIO.h"
#include "PlainNodes.h"
#include "TIssikiNode.h"
#include "TJQData.h"
#include "TKeihiNode.h"
#include "TNode.h"
#include "Tables.h"
#include "Values.h"

namespace {

using bench::TimeSideBySide;

using bench::BilledItem;
using bench::FillJob;

std::string JobBytes(int rows, int perSheet)
{
    jq::TJQData job("bench.jq6");
    FillJob(job, rows, perSheet);
    jq::ByteStream stream;
    job.WriteTo(stream);
    return std::string(stream.View());
}

void BM_OpenOneTable(benchmark::State& state)
{
    const std::string one = JobBytes(100000, 100000);
    const std::string many = JobBytes(100000, 500);
    auto load = [](const std::string& bytes) {
        jq::TJQData job("bench.jq6");
        if (!job.LoadFromBytes(bytes))
            std::abort();
        job.Recompute();
        benchmark::DoNotOptimize(job.GetRoot()->Amount(0));
    };
    TimeSideBySide(
        state, [&] { load(one); }, [&] { load(many); });
}

void BM_EditRecompute(benchmark::State& state)
{
    jq::TJQData large("large.jq6"), small("small.jq6");
    FillJob(large, 100000, 500);
    FillJob(small, 1000, 500);
    auto edit = [](jq::TJQData& job) {
        jq::TNodeBase* root = job.GetRoot();
        jq::TNodeBase* sheet = root->ChildNode(root->Count() - 2);
        jq::TNodeBase* row = sheet->ChildNode(sheet->Count() / 2);
        row->SetQuantity(row->Quantity() == 60.5 ? 61.5 : 60.5);
        job.RecomputeChanged({row});
        benchmark::DoNotOptimize(root->Amount(0));
    };
    TimeSideBySide(
        state, [&] { edit(large); }, [&] { edit(small); });
}

// Inserts 1,000 rows in the middle of a table and undoes it, then deletes
// 1,000 rows there and undoes that: the table ends as it began.
void RowCommands(jq::TJQData& job, jq::TNodeBase& table)
{
    constexpr int kRows = 1000;
    const int at = table.Count() / 2;
    job.ClearUndo();
    std::vector<std::unique_ptr<jq::TNodeBase>> rows;
    for (int i = 0; i < kRows; ++i)
        rows.emplace_back(BilledItem(10.0));
    if (job.InsertRows(&table, at, rows) != kRows)
        std::abort();
    job.Undo();
    if (job.RemoveRows(&table, at, kRows) != kRows)
        std::abort();
    job.Undo();
}

void BM_RowCommands(benchmark::State& state)
{
    jq::TJQData large("large.jq6"), small("small.jq6");
    FillJob(large, 100000, 100000);
    FillJob(small, 10000, 10000);
    // The one sheet made, just above the root's total row.
    jq::TNodeBase& largeTable = *large.GetRoot()->ChildNode(large.GetRoot()->Count() - 2);
    jq::TNodeBase& smallTable = *small.GetRoot()->ChildNode(small.GetRoot()->Count() - 2);
    TimeSideBySide(
        state, [&] { RowCommands(large, largeTable); }, [&] { RowCommands(small, smallTable); });
    if (largeTable.Count() != 100001 || smallTable.Count() != 10001)
        std::abort();
}

void BM_RecalcVsFlatLoop(benchmark::State& state)
{
    constexpr int kRows = 100000;
    jq::TJQData job("bench.jq6");
    FillJob(job, kRows, 500);
    // The same figures as plain arrays: price, quantities per month.
    std::vector<double> price(kRows, 1234.0), quantity(kRows, 60.5);
    std::vector<double> monthQuantity(std::size_t(kRows) * jq::kMonthCount);
    for (int r = 0; r < kRows; ++r)
        for (int m = 0; m < jq::kMonthCount; ++m)
            monthQuantity[std::size_t(r) * jq::kMonthCount + m] = 1.0 + 0.01 * m;
    std::vector<double> totals(jq::kMonthCount);
    auto flat = [&] {
        std::fill(totals.begin(), totals.end(), 0.0);
        double amount = 0;
        for (int r = 0; r < kRows; ++r) {
            amount += jq::RoundHalfAway(price[r] * quantity[r]);
            const double* q = &monthQuantity[std::size_t(r) * jq::kMonthCount];
            double cumulative = 0;
            for (int m = 0; m < jq::kMonthCount; ++m) {
                const double v = jq::RoundHalfAway(price[r] * q[m]);
                cumulative += v;
                totals[m] += v + cumulative;
            }
        }
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(totals.data());
    };
    TimeSideBySide(
        state,
        [&] {
            job.Recompute();
            benchmark::DoNotOptimize(job.GetRoot()->Amount(0));
        },
        flat);
}

bool RawReadWrite(const std::string& from, const std::string& to)
{
    jq::ByteBuffer bytes;
    std::string reason;
    if (jq::ReadWholeFile(from, std::size_t(1) << 30, bytes, reason) != jq::FileRead::Ok)
        return false;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The same bytes copied through a buffer of the size the document's reader
// and writer use: the raw side without the cost of holding the whole file.
bool RawStreamedCopy(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> buffer(jq::ByteStream::kWindowBytes);
    bool ok = in >= 0 && out >= 0;
    for (ssize_t n = 1; ok && n > 0;) {
        n = ::read(in, buffer.data(), buffer.size());
        ok = n >= 0 && ::write(out, buffer.data(), std::size_t(n)) == n;
    }
    ok = ok && ::fsync(out) == 0;
    if (in >= 0)
        ::close(in);
    return out >= 0 && ::close(out) == 0 && ok;
}

void LoadRecalcSaveAgainst(benchmark::State& state, bool (*raw)(const std::string&, const std::string&))
{
    char folder[] = "/tmp/jqbenchXXXXXX";
    if (!::mkdtemp(folder))
        std::abort();
    const std::string job = std::string(folder) + "/job.jq6", copy = std::string(folder) + "/raw.jq6";
    {
        jq::TJQData made(job);
        FillJob(made, 20000, 500);
        if (!made.Save())
            std::abort();
    }
    // Its parts too, so the time beyond reading and writing shows where it goes.
    std::vector<double> loads, recomputes, saves;
    auto document = [&] {
        jq::TJQData doc(job);
        bool ok = true;
        loads.push_back(bench::Seconds([&] { ok = doc.Load(); }));
        recomputes.push_back(bench::Seconds([&] { ok = ok && doc.Recompute(); }));
        saves.push_back(bench::Seconds([&] { ok = ok && doc.Save(); }));
        if (!ok)
            std::abort();
    };
    auto bytes = [&] {
        if (!raw(job, copy))
            std::abort();
    };
    TimeSideBySide(state, document, bytes);
    state.counters["load_ms"] = bench::Median(loads) * 1e3;
    state.counters["recompute_ms"] = bench::Median(recomputes) * 1e3;
    state.counters["save_ms"] = bench::Median(saves) * 1e3;
    std::remove(job.c_str());
    std::remove(copy.c_str());
    ::rmdir(folder);
}

void BM_LoadRecalcSave(benchmark::State& state)
{
    LoadRecalcSaveAgainst(state, RawReadWrite);
}

void BM_LoadRecalcSaveVsStreamedCopy(benchmark::State& state)
{
    LoadRecalcSaveAgainst(state, RawStreamedCopy);
}

}  // namespace

BENCHMARK(BM_OpenOneTable)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_EditRecompute)->Unit(benchmark::kMillisecond)->Iterations(51);
BENCHMARK(BM_RowCommands)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_RecalcVsFlatLoop)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_LoadRecalcSave)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_LoadRecalcSaveVsStreamedCopy)->Unit(benchmark::kMillisecond)->Iterations(9);
