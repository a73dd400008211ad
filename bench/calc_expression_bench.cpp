// Evaluates long typed expressions of 10 KB and 100 KB side by side: every
// stage (reading, rewriting, evaluating) should take time in proportion to
// the text, so the larger one takes about ten times as long.

#include <benchmark/benchmark.h>

#include <string>

#include "Calc.h"

namespace {

// The first operand, then `joint + operand(k)` until the text has `bytes` bytes.
template <typename Operand>
std::string Repeat(std::size_t bytes, std::string_view joint, Operand operand)
{
    std::string text = operand(0);
    // The length is tested before each append, so the text ends at or just past `bytes`: with "1"
    // joined by "*" it grows 1, 3, 5 and so on, and a request for 10,000 gives 10,001.
    for (int k = 1; text.size() < bytes; ++k) {
        text += joint;
        text += operand(k);
    }
    return text;
}

std::string One(int)
{
    return "1";
}
// The running index makes each operand a different name (a0, a1, a2), whereas SameVariable repeats
// a single one.
std::string Numbered(int k)
{
    return "a" + std::to_string(k);
}

std::string Product(std::size_t bytes)
{
    return Repeat(bytes, "*", One);
}
std::string Quotient(std::size_t bytes)
{
    return Repeat(bytes, "/", One);
}
std::string Groups(std::size_t bytes)
{
    return Repeat(bytes, "", [](int) { return std::string("(1)"); });
}
std::string Sum(std::size_t bytes)
{
    return Repeat(bytes, "+", One);
}
std::string SameVariable(std::size_t bytes)
{
    return Repeat(bytes, " ", [](int) { return std::string("x"); });
}
std::string NamesSummed(std::size_t bytes)
{
    return Repeat(bytes, "+", Numbered);
}
std::string NamesMultiplied(std::size_t bytes)
{
    return Repeat(bytes, " ", Numbered);
}
std::string QuotientsOfPowers(std::size_t bytes)
{
    return Repeat(bytes, "/", [](int) { return std::string("1^1"); });
}
std::string NegatedPowers(std::size_t bytes)
{
    return Repeat(bytes, "", [](int) { return std::string("-1^2"); });
}
std::string Arguments(std::size_t bytes)
{
    return "(" + Repeat(bytes, ",", One) + ")";
}

void BM_Calc(benchmark::State& state, std::string (*shape)(std::size_t))
{
    const std::string text = shape(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The clearing happens inside the timed loop, so its cost is part of each measured
        // evaluation.
        jq::CalcClearNames();
        jq::CalcResult result = jq::Calc(text);
        if (!result.ok) {
            state.SkipWithError(result.message.c_str());
            // SkipWithError does not end a range-for loop by itself, so the break has to.
            break;
        }
        benchmark::DoNotOptimize(result.value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // The fit uses the real text length rather than the requested one, since Repeat can overshoot
    // and Arguments adds two brackets.
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

// The shape's name is passed twice: once as the label in the benchmark's name, once as the
// function BM_Calc calls to build its text. Complexity() fits one curve per shape over both sizes.
#define JQ_CALC_BENCH(shape) \
    BENCHMARK_CAPTURE(BM_Calc, shape, shape)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity()

JQ_CALC_BENCH(Product);
JQ_CALC_BENCH(Quotient);
JQ_CALC_BENCH(Groups);
JQ_CALC_BENCH(Sum);
JQ_CALC_BENCH(SameVariable);
JQ_CALC_BENCH(NamesSummed);
JQ_CALC_BENCH(NamesMultiplied);
JQ_CALC_BENCH(QuotientsOfPowers);
JQ_CALC_BENCH(NegatedPowers);
JQ_CALC_BENCH(Arguments);

}  // namespace
