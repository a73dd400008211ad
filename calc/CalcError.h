#pragma once
// The calculator's one way out of an evaluation, and the floating-point fault
// checks that feed it. Every stage reports through CalcError; Calc and
// CalcRepeat catch CalcAbort and turn it into their failure result.

#include <cfenv>
#include <initializer_list>
#include <string>
#include <string_view>

namespace jq {

// What CalcError throws: the message in UTF-8, not yet cut to the user's limit.
struct CalcAbort {
    std::string message;
};

// Fills the printf-style markers of format (%c, %s, %u, %x) with args in order;
// the caller has already turned each argument into its text.
std::string CalcFormat(std::string_view format, std::initializer_list<std::string_view> args = {});

// Abandons the evaluation with the formatted message.
[[noreturn]] void CalcError(std::string_view format, std::initializer_list<std::string_view> args = {});

// A math-library error of kind 1..6 in the named function; other kinds are ignored.
void CalcMathError(int kind, std::string_view functionName);

// Call after the calculator's own arithmetic, with the values it produced (so
// they are computed before the flags are read): an invalid operation, a
// division by zero or an overflow abandons the evaluation with its message.
void CalcCheckArithmetic(double first, double second = 0.0);

// Call with a math-library result: domain and pole errors keep the library's
// value (NaN, infinity) and the evaluation goes on; an overflow is reported.
double CalcCheckLibrary(double result);

// Starts an evaluation with clear floating-point flags and gives the caller
// its own flags back afterwards.
class CalcFloatGuard {
public:
    CalcFloatGuard();
    ~CalcFloatGuard();
    CalcFloatGuard(const CalcFloatGuard&) = delete;
    CalcFloatGuard& operator=(const CalcFloatGuard&) = delete;

private:
    std::fexcept_t saved_{};
};

}  // namespace jq
