/*
 * Holds the names the calculator knows: fixed tables of constants and built-in functions, and
 * growing registries of the user's variables and functions. Operation lists refer to all of them
 * by position, so an entry must keep its place as long as such a list is in use. Names are matched
 * without regard to ASCII case. A function is first registered by name without a definition, and
 * receives its parameter count and body when its "=" is carried out.
 */
#include "CalcRegistry.h"

#include "Calc.h"
#include "CalcError.h"

#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace jq {
namespace {

// The position in the table is the index a factor of kind 'V' carries.
constexpr std::array<CalcConstant, 4> kConstants = {{
    {"i", {0.0, 1.0}},
    {"pi", {3.141592653589793, 0.0}},
    // The full value: a shortened e would spoil every result that uses it.
    {"e", {std::numbers::e, 0.0}},
    {"deg", {0.017453292519943295, 0.0}},
}};

// The position is the index of a factor of kind 'F', so reordering changes what existing indexes
// call. The null entries are computed by CalcCallBuiltin itself. One-argument functions ignore
// their second parameter, and mod by zero gives 0, not NaN.
constexpr std::array<CalcBuiltin, 21> kBuiltins = {{
    {"nothing", 1, nullptr},
    {"reverse", 1, nullptr},
    {"factorial", 1, nullptr},
    {"percent", 1, nullptr},
    {"cos", 1, [](double x, double) { return std::cos(x); }},
    {"sin", 1, [](double x, double) { return std::sin(x); }},
    {"tan", 1, [](double x, double) { return std::tan(x); }},
    {"acos", 1, [](double x, double) { return std::acos(x); }},
    {"asin", 1, [](double x, double) { return std::asin(x); }},
    {"atan", 1, [](double x, double) { return std::atan(x); }},
    {"cosh", 1, [](double x, double) { return std::cosh(x); }},
    {"sinh", 1, [](double x, double) { return std::sinh(x); }},
    {"tanh", 1, [](double x, double) { return std::tanh(x); }},
    {"sqrt", 1, [](double x, double) { return std::sqrt(x); }},
    {"abs", 1, [](double x, double) { return std::fabs(x); }},
    {"exp", 1, [](double x, double) { return std::exp(x); }},
    {"log", 1, [](double x, double) { return std::log(x); }},
    {"log10", 1, [](double x, double) { return std::log10(x); }},
    {"mod", 2, [](double a, double b) { return b == 0.0 ? 0.0 : std::fmod(a, b); }},
    {"pow", 2, [](double a, double b) { return std::pow(a, b); }},
    {"hypot", 2, [](double a, double b) { return std::hypot(a, b); }},
}};

char Lower(char c)
{
    // Only A to Z change, whatever the locale; other bytes pass through.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerName(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        c = Lower(c);
    return lower;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

template <typename Table>
int FindByName(const Table& table, std::string_view name)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (SameName(table[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// The user's names grow with every new name typed, so they are found
// through an index rather than by walking the list: a long expression of
// distinct names must not take time in the square of its length.
template <typename Entry>
class Registry {
public:
    // Values and bodies may be changed through this, but not names, order or count, or the index
    // no longer fits.
    std::vector<Entry>& Entries() { return entries_; }

    int Find(std::string_view name) const
    {
        auto found = index_.find(LowerName(name));
        return found == index_.end() ? -1 : found->second;
    }

    int Append(Entry entry)
    {
        int at = static_cast<int>(entries_.size());
        // Must come before the move below, which takes the name out of entry. Callers look the
        // name up first, because for a duplicate the index would keep pointing at the older entry.
        index_.emplace(LowerName(entry.name), at);
        entries_.push_back(std::move(entry));
        return at;
    }

    void Clear()
    {
        entries_.clear();
        index_.clear();
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> index_;
};

Registry<CalcVariable>& Variables()
{
    // Created on first use and kept for the rest of the run, which is how names persist between
    // calculations.
    static Registry<CalcVariable> variables;
    return variables;
}

Registry<CalcUserFunction>& Functions()
{
    static Registry<CalcUserFunction> functions;
    return functions;
}

// Parameter variables in a body become parameter factors, at every depth.
void BindParameters(CalcOpList& ops, const std::vector<int>& parameterVariables)
{
    for (CalcOp& op : ops) {
        for (CalcFactor& factor : op.factors) {
            BindParameters(factor.exponent, parameterVariables);
            BindParameters(factor.arguments, parameterVariables);
            if (factor.kind != 'v')
                continue;
            // For f(x,y), x becomes parameter 0 and y parameter 1. The break is essential: the
            // index now holds a parameter position, which could match a later variable index. With
            // parameter variables 5 and 0, variable 5 becomes position 0 and would then be taken
            // for variable 0.
            for (std::size_t p = 0; p < parameterVariables.size(); ++p) {
                if (parameterVariables[p] == factor.index) {
                    factor.kind = 'l';
                    factor.index = static_cast<int>(p);
                    break;
                }
            }
        }
    }
}

}  // namespace

std::span<const CalcConstant> CalcConstants()
{
    return kConstants;
}
std::span<const CalcBuiltin> CalcBuiltins()
{
    return kBuiltins;
}

const std::vector<CalcVariable>& CalcVariables()
{
    return Variables().Entries();
}
const std::vector<CalcUserFunction>& CalcUserFunctions()
{
    return Functions().Entries();
}

int CalcFindConstant(std::string_view name)
{
    return FindByName(kConstants, name);
}
int CalcFindBuiltin(std::string_view name)
{
    return FindByName(kBuiltins, name);
}
int CalcFindVariable(std::string_view name)
{
    return Variables().Find(name);
}
int CalcFindUserFunction(std::string_view name)
{
    return Functions().Find(name);
}

int CalcSetVariable(std::string_view name)
{
    // Found without regard to case, as the reader finds names: a name given
    // in another case must not become a second, unreachable variable.
    int index = CalcFindVariable(name);
    if (index < 0)
        index = Variables().Append({std::string(name), {}});
    // An existing variable is set back to zero as well, so the caller has to assign its value
    // afterwards.
    CalcSetVariable(index, {});
    return index;
}

void CalcSetVariable(int index, std::complex<double> value)
{
    // The index must be one handed out by a lookup or an append since the names were last cleared.
    Variables().Entries()[static_cast<std::size_t>(index)].value = value;
}

int CalcDefineFunction(std::string_view name)
{
    int index = CalcFindUserFunction(name);
    // A new entry starts with zero parameters, which CallUser reports as undefined. An existing
    // function keeps its definition until a new body replaces it.
    return index >= 0 ? index : Functions().Append({std::string(name), 0, {}});
}

std::vector<int> CalcParameterVariables(const CalcOpList& parameters)
{
    std::vector<int> parameterVariables;
    for (const CalcOp& op : parameters) {
        if (op.kind == ',')
            continue;
        if (op.kind == '=')
            CalcError("定義関数の定義時の引数部に=があります");
        // Each parameter must be a single variable: "x,y" gives the indexes of x and y, while "2"
        // or "x+1" over a call's factors is refused.
        if (op.factors.size() != 1 || op.factors[0].kind != 'v')
            CalcError("定義関数の定義時の引数部が異常です");
        parameterVariables.push_back(op.factors[0].index);
    }
    return parameterVariables;
}

void CalcDefineFunction(int index, const std::vector<int>& parameterVariables, std::span<const CalcOp> body)
{
    // Binding rewrites factors, so it works on a copy; the caller's list, which body points into,
    // must stay as it was.
    CalcOpList copy(body.begin(), body.end());
    BindParameters(copy, parameterVariables);
    CalcUserFunction& function = Functions().Entries()[static_cast<std::size_t>(index)];
    function.parameterCount = parameterVariables.size();
    function.body = std::move(copy);
}

void CalcDefineFunction(int index, const CalcOpList& parameters, std::span<const CalcOp> body)
{
    CalcDefineFunction(index, CalcParameterVariables(parameters), body);
}

void CalcClearNames()
{
    // Both go together, because function bodies hold indexes into the two registries. Operation
    // lists built earlier must not be evaluated after this, since their indexes no longer refer to
    // the same names.
    Variables().Clear();
    Functions().Clear();
}

}  // namespace jq
