// Writes and reads a job of 20,000 billed rows through the data-file format
// and reports the time per row for each direction.

#include <benchmark/benchmark.h>

#include "ByteStream.h"
#include "TJQData.h"
#include "TNode.h"
#include "Tables.h"

namespace {

// 40 sheets of 500 rows make the 20,000 billed rows; both per_row counters use this product, so
// FillJob has to insert exactly that many.
constexpr int kSheets = 40;
constexpr int kRowsPerSheet = 500;

void FillJob(jq::TJQData& job)
{
    jq::TNode item;
    item.SetUnit("m2");
    item.SetName("鉄筋コンクリート工事");
    item.SetUnitPrice(1234.0);
    item.SetQuantity(60.5);
    for (int m = 0; m < jq::kMonthCount; ++m)
        item.SetMonthQuantity(m, 1.0);
    jq::TNodeBase* root = job.GetRoot();
    for (int s = 0; s < kSheets; ++s) {
        // Count() - 1 is the index of the last child, so each sheet goes in just before it and the
        // root's closing row stays last. Rows enter a sheet the same way.
        jq::TNodeBase* sheet = root->InsertChild(std::make_unique<jq::TUtiwakeNode>(), root->Count() - 1);
        for (int r = 0; r < kRowsPerSheet; ++r)
            sheet->InsertChild(jq::CopyOf(item), sheet->Count() - 1);
    }
    job.Recompute();
}

void BM_WriteJob(benchmark::State& state)
{
    jq::TJQData job("bench.jq6");
    FillJob(job);
    for (auto _ : state) {
        // A new stream for each pass keeps the output from piling up across iterations.
        jq::ByteStream stream;
        benchmark::DoNotOptimize(job.WriteTo(stream));
    }
    // The flags multiply the rows by the iterations, divide by the time and invert, which leaves
    // seconds per row: a pass of 20 ms shows as 1 µs.
    state.counters["per_row"] = benchmark::Counter(
        kSheets * kRowsPerSheet, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadJob(benchmark::State& state)
{
    jq::TJQData job("bench.jq6");
    FillJob(job);
    // The bytes are produced once, outside the timing, and the stream must outlive the loop
    // because each load reads through its View().
    jq::ByteStream stream;
    job.WriteTo(stream);
    for (auto _ : state) {
        jq::TJQData loaded("bench.jq6");
        benchmark::DoNotOptimize(loaded.LoadFromBytes(stream.View()));
    }
    state.counters["per_row"] = benchmark::Counter(
        kSheets * kRowsPerSheet, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_WriteJob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJob)->Unit(benchmark::kMillisecond);
