#pragma once
// Evaluation of an operation list over complex numbers, with the calculator's
// own formulas for products, powers, the reciprocal and the complex
// logarithm and exponential.

#include "CalcOp.h"

#include <complex>
#include <vector>

namespace jq {

// One value per statement (per ","-separated part). Assignments and
// definitions ("=") are carried out.
std::vector<std::complex<double>> CalcEvaluate(const CalcOpList& ops);

std::complex<double> CalcEvalTerm(const std::vector<CalcFactor>& factors);

// The value of a call of kind 'F'.
std::complex<double> CalcCallBuiltin(const CalcFactor& call);

std::complex<double> CalcComplexLog(std::complex<double> z);
std::complex<double> CalcComplexExp(std::complex<double> z);
std::complex<double> CalcComplexPow(std::complex<double> z, std::complex<double> w);

}  // namespace jq
