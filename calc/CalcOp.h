#pragma once
// The operation list: what the token tree becomes once it is only sums of
// products. Terms are evaluated by CalcEvaluate and rewritten by CalcSimplify.

#include "CalcToken.h"

#include <iostream>
#include <span>
#include <vector>

namespace jq {

struct CalcFactor;

// One element of an operation list: 'e' a term (a product of factors),
// ',' a separator of values, '=' an assignment sign.
struct CalcOp {
    char kind = 'e';
    std::vector<CalcFactor> factors;
};

using CalcOpList = std::vector<CalcOp>;

// Kinds: 'r' number, 'V' built-in constant, 'v' user variable, 'l' parameter
// of the user-defined function being evaluated, 'F' built-in call,
// 'f' user-defined call.
struct CalcFactor {
    char kind = 'r';
    CalcOpList exponent;  // empty: no exponent
    int index = 0;
    double value = 0.0;    // kind 'r'
    CalcOpList arguments;  // kinds 'F' and 'f'
};

CalcOpList CalcBuildOps(const CalcTokenList& tokens);

// A term that is a single number.
CalcOp CalcNumberTerm(double value);

// Structural equality of two factor lists and of two operation lists.
bool CalcSameFactors(std::span<const CalcFactor> a, std::span<const CalcFactor> b);
bool CalcSameOps(const CalcOpList& a, const CalcOpList& b);

// A developer's view of an operation list on one line, e.g. "2*x^(3) + 1".
void CalcDumpOps(const CalcOpList& ops, std::ostream& out = std::cout);

}  // namespace jq
