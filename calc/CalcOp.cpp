/*
 * Turns the token tree into a list of terms, each a product of factors, and offers comparison and
 * a text dump of such lists. Build opens and closes the terms while AppendOperand reads one
 * operand with its exponents; the two call each other for the arguments of calls. Names are held
 * as indexes into the registry, so a list can be dumped only while its names are still registered.
 */
#include "CalcOp.h"

#include "CalcError.h"
#include "CalcRegistry.h"

#include <string>

namespace jq {
namespace {

// Exponent chains nest the list deeper than the tokens do; the walks over
// the list are recursive, so the depth is bounded here too.
constexpr int kMaxDepth = 250;

CalcFactor Number(double value)
{
    CalcFactor factor;
    factor.value = value;
    return factor;
}

CalcOpList Build(const CalcTokenList& tokens, int depth);

// Appends the operand at tokens[i] and its exponent chain; gives the index
// after them. 「2^3^2」 is 2^(3^2).
std::size_t AppendOperand(std::vector<CalcFactor>& factors, const CalcTokenList& tokens, std::size_t i, int depth)
{
    if (depth > kMaxDepth)
        CalcError("式の入れ子が深すぎます");
    const CalcToken& token = tokens[i++];
    CalcFactor factor;
    factor.kind = token.kind == 'n' ? 'r' : token.kind;
    factor.index = token.index;
    factor.value = token.value;
    if (token.kind == 'F' || token.kind == 'f')
        factor.arguments = Build(token.sub, depth + 1);
    // The recursion takes the rest of the chain into the exponent, which makes powers group from
    // the right.
    if (i + 1 < tokens.size() && tokens[i].kind == '^') {
        CalcOp exponent;
        i = AppendOperand(exponent.factors, tokens, i + 1, depth + 1);
        factor.exponent.push_back(std::move(exponent));
    }
    // The sign applies after the power. A plain -2 becomes the number -2, but -2^2 becomes the
    // factors -1 and 2^2, and -x becomes -1 and x; negating the 2 itself would give 4.
    if (token.sign < 0) {
        if (token.kind == 'n' && factor.exponent.empty())
            factor.value = -factor.value;
        else
            factors.push_back(Number(-1.0));
    }
    factors.push_back(std::move(factor));
    return i;
}

CalcOpList Build(const CalcTokenList& tokens, int depth)
{
    CalcOpList ops;
    bool inTerm = false;
    for (std::size_t i = 0; i < tokens.size();) {
        char kind = tokens[i].kind;
        // A ' ' keeps the term open, so the next operand multiplies; the others close it. "+"
        // leaves no entry, because neighbouring terms are added anyway: x=2 3+1 becomes the term
        // x, "=", the term 2*3 and the term 1.
        if (kind == ' ' || kind == '+' || kind == ',' || kind == '=') {
            if (kind == ',' || kind == '=')
                ops.push_back({kind, {}});
            if (kind != ' ')
                inTerm = false;
            ++i;
            continue;
        }
        if (!inTerm) {
            ops.push_back({'e', {}});
            inTerm = true;
        }
        // Moves i past the operand and its exponents, hence no increment in the loop header.
        // Nested Build calls fill lists of their own, so the reference into ops stays valid.
        i = AppendOperand(ops.back().factors, tokens, i, depth);
    }
    return ops;
}

void DumpFactor(const CalcFactor& f, std::ostream& out)
{
    switch (f.kind) {
        case 'r':
            out << CalcNumberText(f.value);
            break;
        case 'V':
            out << CalcConstants()[static_cast<std::size_t>(f.index)].name;
            break;
        case 'v':
            out << CalcVariables()[static_cast<std::size_t>(f.index)].name;
            break;
        case 'l':
            out << '#' << f.index;
            break;
        default:
            out << (f.kind == 'F' ? CalcBuiltins()[static_cast<std::size_t>(f.index)].name
                                  : std::string_view(CalcUserFunctions()[static_cast<std::size_t>(f.index)].name))
                << '(';
            CalcDumpOps(f.arguments, out);
            out << ')';
            break;
    }
    if (!f.exponent.empty()) {
        out << "^(";
        CalcDumpOps(f.exponent, out);
        out << ')';
    }
}

}  // namespace

CalcOpList CalcBuildOps(const CalcTokenList& tokens)
{
    return Build(tokens, 0);
}

CalcOp CalcNumberTerm(double value)
{
    return {'e', {Number(value)}};
}

bool CalcSameFactors(std::span<const CalcFactor> a, std::span<const CalcFactor> b)
{
    // Order counts: x*y and y*x are different here.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const CalcFactor& x = a[i];
        const CalcFactor& y = b[i];
        if (x.kind != y.kind || !CalcSameOps(x.exponent, y.exponent))
            return false;
        // Numbers compare by value, so a NaN never matches; the other kinds compare by their
        // registry index.
        if (x.kind == 'r' ? x.value != y.value : x.index != y.index)
            return false;
        if ((x.kind == 'F' || x.kind == 'f') && !CalcSameOps(x.arguments, y.arguments))
            return false;
    }
    return true;
}

bool CalcSameOps(const CalcOpList& a, const CalcOpList& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || !CalcSameFactors(a[i].factors, b[i].factors))
            return false;
    return true;
}

void CalcDumpOps(const CalcOpList& ops, std::ostream& out)
{
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (i > 0)
            out << ' ';
        if (ops[i].kind != 'e') {
            out << ops[i].kind;
            continue;
        }
        // The plus is written only between two adjacent terms, not after a comma or an equals
        // sign.
        if (i > 0 && ops[i - 1].kind == 'e')
            out << "+ ";
        for (std::size_t k = 0; k < ops[i].factors.size(); ++k) {
            if (k > 0)
                out << '*';
            DumpFactor(ops[i].factors[k], out);
        }
    }
}

}  // namespace jq
