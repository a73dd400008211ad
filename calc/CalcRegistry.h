#pragma once
// The calculator's names: the built-in constants and functions, and the user
// variables and user-defined functions, which live for the whole run and are
// shared by every evaluation. Names compare without regard to case.

#include "CalcOp.h"

#include <complex>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jq {

struct CalcConstant {
    std::string_view name;
    std::complex<double> value;
};

// Built-in entries the grammar itself creates.
enum CalcBuiltinIndex : int {
    kCalcNothing = 0,    // a group in parentheses
    kCalcReverse = 1,    // the divisor of "/"
    kCalcFactorial = 2,  // postfix "!"
    kCalcPercent = 3,    // postfix "%"
    kCalcAbs = 14,       // a group in bars
};

struct CalcBuiltin {
    std::string_view name;
    std::size_t argumentCount;
    double (*function)(double, double);  // the real functions; null for the first four
};

struct CalcVariable {
    std::string name;  // as first written
    std::complex<double> value;
};

struct CalcUserFunction {
    std::string name;
    std::size_t parameterCount = 0;  // 0: named but not yet defined
    CalcOpList body;
};

std::span<const CalcConstant> CalcConstants();
std::span<const CalcBuiltin> CalcBuiltins();
const std::vector<CalcVariable>& CalcVariables();
const std::vector<CalcUserFunction>& CalcUserFunctions();

// Entry of the name in each table, or -1.
int CalcFindConstant(std::string_view name);
int CalcFindBuiltin(std::string_view name);
int CalcFindVariable(std::string_view name);
int CalcFindUserFunction(std::string_view name);

// Finds the variable or appends it, and sets it to 0; gives its entry.
int CalcSetVariable(std::string_view name);
void CalcSetVariable(int index, std::complex<double> value);

// Finds the function or appends it undefined; gives its entry.
int CalcDefineFunction(std::string_view name);
// The variables the argument list of a definition's call ("f(x, y)") names,
// in order; any other argument refuses the definition.
std::vector<int> CalcParameterVariables(const CalcOpList& parameters);
// Defines the function with those parameters and a body; the body's uses of
// the parameters become parameter factors.
void CalcDefineFunction(int index, const std::vector<int>& parameterVariables, std::span<const CalcOp> body);
// Both steps; a refused definition leaves the function as it was.
void CalcDefineFunction(int index, const CalcOpList& parameters, std::span<const CalcOp> body);

}  // namespace jq
