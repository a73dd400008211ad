#pragma once
// Two things timed in one run, alternating, so that a loaded machine slows
// both sides alike: both medians and their ratio are printed side by side.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

inline double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Times a and b alternately once per iteration; reports both medians in
// milliseconds as a_ms and b_ms, and a/b as ratio.
inline void TimeSideBySide(benchmark::State& state, const std::function<void()>& a, const std::function<void()>& b)
{
    std::vector<double> ta, tb;
    for (auto _ : state) {
        ta.push_back(Seconds(a));
        tb.push_back(Seconds(b));
    }
    const double ma = Median(ta), mb = Median(tb);
    state.counters["a_ms"] = ma * 1e3;
    state.counters["b_ms"] = mb * 1e3;
    state.counters["ratio"] = mb > 0 ? ma / mb : 0;
}

}  // namespace bench
