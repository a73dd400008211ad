#pragma once
// The expression calculator behind the calculator bar: evaluates one typed
// expression over complex numbers. Variables ("x=3") and user-defined
// functions ("f(x)=x^2") persist between calls for the whole run. Nothing is
// ever thrown: a failure comes back as a Japanese message. Texts are UTF-8.
// One thread only; the calls are not re-entrant.

#include <complex>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jq {

struct CalcResult {
    bool ok = false;
    std::complex<double> value;  // the value of the expression when ok
    std::string message;         // the reason when not ok, at most 79 bytes in code page 932
};

CalcResult Calc(std::string_view text);

// One variable of CalcRepeat: its name and the values it runs through.
struct CalcRepeatVariable {
    std::string name;
    double start = 0.0;
    double step = 0.0;
};

struct CalcRepeatResult {
    bool ok = false;
    std::vector<double> values;  // the real part of the expression, one per iteration
    std::string message;
};

// Evaluates the expression (which may not assign) `iterations` times; after
// each iteration every variable grows by its step. The variables keep their
// last values plus one step.
CalcRepeatResult CalcRepeat(std::string_view text, std::span<const CalcRepeatVariable> variables,
                            std::size_t iterations);

// A value as the calculator bar shows it: 15 significant digits, fixed
// notation without trailing zeros, scientific ("1.5E-7", "1E15") when the
// decimal exponent is below -5 or at least 15.
std::string FormatCalcValue(double value);

// Forgets every user variable and user-defined function.
void CalcClearNames();

}  // namespace jq
