#include "CalcSimplify.h"

#include "CalcError.h"
#include "CalcEvaluate.h"
#include "CalcRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace jq {
namespace {

bool IsConstantFactor(const CalcFactor& f)
{
    return f.kind == 'r' && f.exponent.empty();
}

bool IsSingleFactor(const CalcOpList& ops)
{
    return ops.size() == 1 && ops[0].kind == 'e' && ops[0].factors.size() == 1 && ops[0].factors[0].exponent.empty();
}

bool IsSingleConstant(const CalcOpList& ops)
{
    return IsSingleFactor(ops) && ops[0].factors[0].kind == 'r';
}

bool HasLeadingConstant(const CalcOp& term)
{
    return !term.factors.empty() && IsConstantFactor(term.factors[0]);
}

// The term without its leading constant.
std::span<const CalcFactor> Rest(const CalcOp& term)
{
    std::span<const CalcFactor> all(term.factors);
    return HasLeadingConstant(term) ? all.subspan(1) : all;
}

double Sum(double a, double b)
{
    double sum = a + b;
    CalcCheckArithmetic(sum);
    return sum;
}

double Product(double a, double b)
{
    double product = a * b;
    CalcCheckArithmetic(product);
    return product;
}

// A built-in call of a constant becomes that constant, keeping its exponent.
bool FoldBuiltin(CalcFactor& f)
{
    if (f.kind != 'F' || !IsSingleConstant(f.arguments))
        return false;
    std::complex<double> value = CalcCallBuiltin(f);
    if (value.imag() != 0.0)
        return false;
    f.kind = 'r';
    f.index = 0;
    f.value = value.real();
    f.arguments.clear();
    return true;
}

// 「(x)^2」 becomes x^2.
bool RemoveGroup(CalcFactor& f)
{
    if (f.kind != 'F' || f.index != kCalcNothing || !IsSingleFactor(f.arguments))
        return false;
    CalcOpList exponent = std::move(f.exponent);
    CalcFactor inner = std::move(f.arguments[0].factors[0]);
    f = std::move(inner);
    f.exponent = std::move(exponent);
    return true;
}

bool UnwrapArguments(CalcFactor& f)
{
    if ((f.kind != 'F' && f.kind != 'f') || !IsSingleFactor(f.arguments))
        return false;
    CalcFactor& inner = f.arguments[0].factors[0];
    if (inner.kind != 'F' || inner.index != kCalcNothing)
        return false;
    CalcOpList arguments = std::move(inner.arguments);
    f.arguments = std::move(arguments);
    return true;
}

void Raise(CalcFactor& f)
{
    if (f.exponent.empty())
        return;
    f.value = CalcCheckLibrary(std::pow(f.value, f.exponent[0].factors[0].value));
    f.exponent.clear();
}

bool IsGatheredConstant(const CalcFactor& f)
{
    return f.kind == 'r' && (f.exponent.empty() || IsSingleConstant(f.exponent));
}

// Numbers whose exponent is a number are raised and multiplied, left to
// right, into one leading constant; the other factors keep their order.
bool GatherConstants(std::vector<CalcFactor>& factors)
{
    auto first = std::find_if(factors.begin(), factors.end(), IsGatheredConstant);
    if (first == factors.end())
        return false;
    bool changed = first != factors.begin() || !first->exponent.empty();
    std::vector<CalcFactor> gathered;
    gathered.reserve(factors.size());
    Raise(*first);
    gathered.push_back(std::move(*first));
    for (auto f = factors.begin(); f != factors.end(); ++f) {
        if (f == first)
            continue;
        if (IsGatheredConstant(*f)) {
            Raise(*f);
            gathered.front().value = Product(gathered.front().value, f->value);
            changed = true;
        } else {
            gathered.push_back(std::move(*f));
        }
    }
    factors = std::move(gathered);
    return changed;
}

// x^a·x^b becomes x^(a+b); a missing exponent counts as 1. Each factor
// joins the first one of its variable, found through an index.
bool MergeVariables(std::vector<CalcFactor>& factors)
{
    std::unordered_map<std::uint64_t, std::size_t> firstOf;  // (kind, index) -> place in merged
    std::vector<CalcFactor> merged;
    merged.reserve(factors.size());
    bool changed = false;
    for (CalcFactor& b : factors) {
        if (b.kind != 'V' && b.kind != 'v') {
            merged.push_back(std::move(b));
            continue;
        }
        std::uint64_t key = (std::uint64_t(static_cast<unsigned char>(b.kind)) << 32) | std::uint32_t(b.index);
        auto [at, isNew] = firstOf.try_emplace(key, merged.size());
        if (isNew) {
            merged.push_back(std::move(b));
            continue;
        }
        CalcFactor& a = merged[at->second];
        if (a.exponent.empty() && b.exponent.empty()) {
            a.exponent.push_back(CalcNumberTerm(2.0));
        } else if (b.exponent.empty()) {
            a.exponent.push_back(CalcNumberTerm(1.0));
        } else if (a.exponent.empty()) {
            a.exponent = std::move(b.exponent);
            a.exponent.push_back(CalcNumberTerm(1.0));
        } else {
            for (CalcOp& op : b.exponent)
                a.exponent.push_back(std::move(op));
        }
        changed = true;
    }
    factors = std::move(merged);
    return changed;
}

// Numbers, user variables, built-in constants, user-defined calls, built-in
// calls; within a kind by entry.
int KindRank(char kind)
{
    switch (kind) {
        case 'r':
            return 0;
        case 'v':
            return 1;
        case 'V':
            return 2;
        case 'l':
            return 3;
        case 'f':
            return 4;
        default:
            return 5;
    }
}

bool FactorBefore(const CalcFactor& a, const CalcFactor& b)
{
    if (a.kind != b.kind)
        return KindRank(a.kind) < KindRank(b.kind);
    return a.kind != 'r' && a.index < b.index;
}

bool SortFactors(std::vector<CalcFactor>& factors)
{
    if (std::is_sorted(factors.begin(), factors.end(), FactorBefore))
        return false;
    std::stable_sort(factors.begin(), factors.end(), FactorBefore);
    return true;
}

bool SimplifyPass(CalcOpList& ops);

bool SimplifyTerm(std::vector<CalcFactor>& factors)
{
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
void CombineTerms(CalcOp& a, CalcOp& b)
{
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

// A hash that agrees with CalcSameFactors: equal factor lists hash alike.
std::size_t HashOps(const CalcOpList& ops);

std::size_t Mix(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t HashFactors(std::span<const CalcFactor> factors)
{
    std::size_t hash = factors.size();
    for (const CalcFactor& f : factors) {
        hash = Mix(hash, static_cast<unsigned char>(f.kind));
        hash = Mix(hash, HashOps(f.exponent));
        // 0 and -0 are equal numbers and must hash alike.
        hash = Mix(hash, f.kind == 'r' ? std::hash<double>{}(f.value == 0.0 ? 0.0 : f.value)
                                       : static_cast<std::size_t>(f.index));
        if (f.kind == 'F' || f.kind == 'f')
            hash = Mix(hash, HashOps(f.arguments));
    }
    return hash;
}

std::size_t HashOps(const CalcOpList& ops)
{
    std::size_t hash = ops.size();
    for (const CalcOp& op : ops)
        hash = Mix(Mix(hash, static_cast<unsigned char>(op.kind)), HashFactors(op.factors));
    return hash;
}

// Like terms between separators are added up, each into the first term
// like it, found through a hash of its factors. The term right before an
// "=" is the target of the assignment and stays as it is.
bool CombineLikeTerms(CalcOpList& ops)
{
    CalcOpList combined;
    combined.reserve(ops.size());
    std::unordered_multimap<std::size_t, std::size_t> termsOf;  // hash of the rest -> place in combined
    bool changed = false;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        CalcOp& b = ops[i];
        bool target = i + 1 < ops.size() && ops[i + 1].kind == '=';
        if (b.kind != 'e' || target) {
            if (b.kind != 'e')
                termsOf.clear();  // a separator ends the run
            combined.push_back(std::move(b));
            continue;
        }
        std::size_t hash = HashFactors(Rest(b));
        auto [from, to] = termsOf.equal_range(hash);
        // Each kind of term is kept once, so at most one entry is like b.
        auto like = std::find_if(
            from, to, [&](const auto& entry) { return CalcSameFactors(Rest(combined[entry.second]), Rest(b)); });
        if (like == to) {
            termsOf.emplace(hash, combined.size());
            combined.push_back(std::move(b));
            continue;
        }
        CombineTerms(combined[like->second], b);
        changed = true;
    }
    ops = std::move(combined);
    return changed;
}

bool SimplifyPass(CalcOpList& ops)
{
    bool changed = false;
    for (CalcOp& op : ops)
        if (op.kind == 'e')
            changed |= SimplifyTerm(op.factors);
    changed |= CombineLikeTerms(ops);
    return changed;
}

}  // namespace

void CalcSimplify(CalcOpList& ops)
{
    while (SimplifyPass(ops)) {
    }
}

void CalcUnwrapCallArguments(CalcOpList& ops)
{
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
