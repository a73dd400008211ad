#include "CalcSimplify.h"

#include "CalcError.h"
#include "CalcEvaluate.h"
#include "CalcRegistry.h"

#include <algorithm>
#include <cmath>

namespace jq {
namespace {

bool IsConstantFactor(const CalcFactor& f) { return f.kind == 'r' && f.exponent.empty(); }

bool IsSingleFactor(const CalcOpList& ops) {
    return ops.size() == 1 && ops[0].kind == 'e' && ops[0].factors.size() == 1 &&
           ops[0].factors[0].exponent.empty();
}

bool IsSingleConstant(const CalcOpList& ops) {
    return IsSingleFactor(ops) && ops[0].factors[0].kind == 'r';
}

bool HasLeadingConstant(const CalcOp& term) {
    return !term.factors.empty() && IsConstantFactor(term.factors[0]);
}

// The term without its leading constant.
std::span<const CalcFactor> Rest(const CalcOp& term) {
    std::span<const CalcFactor> all(term.factors);
    return HasLeadingConstant(term) ? all.subspan(1) : all;
}

double Sum(double a, double b) {
    double sum = a + b;
    CalcCheckArithmetic(sum);
    return sum;
}

double Product(double a, double b) {
    double product = a * b;
    CalcCheckArithmetic(product);
    return product;
}

// A built-in call of a constant becomes that constant, keeping its exponent.
bool FoldBuiltin(CalcFactor& f) {
    if (f.kind != 'F' || !IsSingleConstant(f.arguments)) return false;
    std::complex<double> value = CalcCallBuiltin(f);
    if (value.imag() != 0.0) return false;
    f.kind = 'r';
    f.index = 0;
    f.value = value.real();
    f.arguments.clear();
    return true;
}

// 「(x)^2」 becomes x^2.
bool RemoveGroup(CalcFactor& f) {
    if (f.kind != 'F' || f.index != kCalcNothing || !IsSingleFactor(f.arguments)) return false;
    CalcOpList exponent = std::move(f.exponent);
    CalcFactor inner = std::move(f.arguments[0].factors[0]);
    f = std::move(inner);
    f.exponent = std::move(exponent);
    return true;
}

bool UnwrapArguments(CalcFactor& f) {
    if ((f.kind != 'F' && f.kind != 'f') || !IsSingleFactor(f.arguments)) return false;
    CalcFactor& inner = f.arguments[0].factors[0];
    if (inner.kind != 'F' || inner.index != kCalcNothing) return false;
    CalcOpList arguments = std::move(inner.arguments);
    f.arguments = std::move(arguments);
    return true;
}

void Raise(CalcFactor& f) {
    if (f.exponent.empty()) return;
    f.value = CalcCheckLibrary(std::pow(f.value, f.exponent[0].factors[0].value));
    f.exponent.clear();
}

// Numbers whose exponent is a number are raised and multiplied into one
// leading constant.
bool GatherConstants(std::vector<CalcFactor>& factors) {
    bool changed = false;
    for (std::size_t j = 0; j < factors.size();) {
        CalcFactor& f = factors[j];
        if (f.kind != 'r' || !(f.exponent.empty() || IsSingleConstant(f.exponent))) {
            ++j;
            continue;
        }
        if (j == 0) {
            changed |= !f.exponent.empty();
            Raise(f);
            ++j;
        } else if (IsConstantFactor(factors[0])) {
            Raise(f);
            factors[0].value = Product(factors[0].value, f.value);
            factors.erase(factors.begin() + static_cast<std::ptrdiff_t>(j));
            changed = true;
        } else {
            std::rotate(factors.begin(), factors.begin() + static_cast<std::ptrdiff_t>(j),
                        factors.begin() + static_cast<std::ptrdiff_t>(j) + 1);
            Raise(factors[0]);
            changed = true;
            ++j;
        }
    }
    return changed;
}

// x^a·x^b becomes x^(a+b); a missing exponent counts as 1.
bool MergeVariables(std::vector<CalcFactor>& factors) {
    bool changed = false;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        CalcFactor& a = factors[i];
        if (a.kind != 'V' && a.kind != 'v') continue;
        for (std::size_t j = i + 1; j < factors.size();) {
            CalcFactor& b = factors[j];
            if (b.kind != a.kind || b.index != a.index) {
                ++j;
                continue;
            }
            if (a.exponent.empty() && b.exponent.empty()) {
                a.exponent.push_back(CalcNumberTerm(2.0));
            } else if (b.exponent.empty()) {
                a.exponent.push_back(CalcNumberTerm(1.0));
            } else if (a.exponent.empty()) {
                a.exponent = std::move(b.exponent);
                a.exponent.push_back(CalcNumberTerm(1.0));
            } else {
                for (CalcOp& op : b.exponent) a.exponent.push_back(std::move(op));
            }
            factors.erase(factors.begin() + static_cast<std::ptrdiff_t>(j));
            changed = true;
        }
    }
    return changed;
}

// Numbers, user variables, built-in constants, user-defined calls, built-in
// calls; within a kind by entry.
int KindRank(char kind) {
    switch (kind) {
    case 'r': return 0;
    case 'v': return 1;
    case 'V': return 2;
    case 'l': return 3;
    case 'f': return 4;
    default: return 5;
    }
}

bool FactorBefore(const CalcFactor& a, const CalcFactor& b) {
    if (a.kind != b.kind) return KindRank(a.kind) < KindRank(b.kind);
    return a.kind != 'r' && a.index < b.index;
}

bool SortFactors(std::vector<CalcFactor>& factors) {
    if (std::is_sorted(factors.begin(), factors.end(), FactorBefore)) return false;
    std::stable_sort(factors.begin(), factors.end(), FactorBefore);
    return true;
}

bool SimplifyPass(CalcOpList& ops);

bool SimplifyTerm(std::vector<CalcFactor>& factors) {
    bool changed = false;
    for (CalcFactor& f : factors) {
        changed |= SimplifyPass(f.exponent);
        changed |= SimplifyPass(f.arguments);
        changed |= FoldBuiltin(f);
        changed |= RemoveGroup(f);
        changed |= UnwrapArguments(f);
    }
    changed |= GatherConstants(factors);
    changed |= MergeVariables(factors);
    changed |= SortFactors(factors);
    return changed;
}

// b is added into a, which has the same factors apart from its constant.
void CombineTerms(CalcOp& a, CalcOp& b) {
    bool aConstant = HasLeadingConstant(a);
    bool bConstant = HasLeadingConstant(b);
    if (aConstant && bConstant) {
        a.factors[0].value = Sum(a.factors[0].value, b.factors[0].value);
    } else if (aConstant) {
        a.factors[0].value = Sum(a.factors[0].value, 1.0);
    } else if (bConstant) {
        a.factors = std::move(b.factors);
        a.factors[0].value = Sum(a.factors[0].value, 1.0);
    } else {
        a.factors.insert(a.factors.begin(), CalcNumberTerm(2.0).factors[0]);
    }
}

// Like terms between separators are added up. The term right before an "="
// is the target of the assignment and stays as it is.
bool CombineLikeTerms(CalcOpList& ops) {
    bool changed = false;
    for (std::size_t start = 0; start < ops.size();) {
        std::size_t end = start;
        while (end < ops.size() && ops[end].kind == 'e') ++end;
        std::size_t runEnd = (end < ops.size() && ops[end].kind == '=' && end > start) ? end - 1 : end;
        for (std::size_t a = start; a < runEnd; ++a) {
            for (std::size_t b = a + 1; b < runEnd;) {
                if (!CalcSameFactors(Rest(ops[a]), Rest(ops[b]))) {
                    ++b;
                    continue;
                }
                CombineTerms(ops[a], ops[b]);
                ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(b));
                --runEnd;
                --end;
                changed = true;
            }
        }
        start = end + 1;
    }
    return changed;
}

bool SimplifyPass(CalcOpList& ops) {
    bool changed = false;
    for (CalcOp& op : ops)
        if (op.kind == 'e') changed |= SimplifyTerm(op.factors);
    changed |= CombineLikeTerms(ops);
    return changed;
}

}  // namespace

void CalcSimplify(CalcOpList& ops) {
    while (SimplifyPass(ops)) {
    }
}

void CalcUnwrapCallArguments(CalcOpList& ops) {
    for (CalcOp& op : ops) {
        for (CalcFactor& f : op.factors) {
            while (UnwrapArguments(f)) {
            }
            CalcUnwrapCallArguments(f.exponent);
            CalcUnwrapCallArguments(f.arguments);
        }
    }
}

}  // namespace jq
