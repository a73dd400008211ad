#include "CalcRegistry.h"

#include "Calc.h"
#include "CalcError.h"

#include <array>
#include <cmath>
#include <numbers>

namespace jq {
namespace {

constexpr std::array<CalcConstant, 4> kConstants = {{
    {"i", {0.0, 1.0}},
    {"pi", {3.141592653589793, 0.0}},
    // The full value: a shortened e would spoil every result that uses it.
    {"e", {std::numbers::e, 0.0}},
    {"deg", {0.017453292519943295, 0.0}},
}};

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

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

template <typename Table>
int FindByName(const Table& table, std::string_view name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (SameName(table[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Parameter variables in a body become parameter factors, at every depth.
void BindParameters(CalcOpList& ops, const std::vector<int>& parameterVariables) {
    for (CalcOp& op : ops) {
        for (CalcFactor& factor : op.factors) {
            BindParameters(factor.exponent, parameterVariables);
            BindParameters(factor.arguments, parameterVariables);
            if (factor.kind != 'v') continue;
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

std::span<const CalcConstant> CalcConstants() { return kConstants; }
std::span<const CalcBuiltin> CalcBuiltins() { return kBuiltins; }

std::vector<CalcVariable>& CalcVariables() {
    static std::vector<CalcVariable> variables;
    return variables;
}

std::vector<CalcUserFunction>& CalcUserFunctions() {
    static std::vector<CalcUserFunction> functions;
    return functions;
}

int CalcFindConstant(std::string_view name) { return FindByName(kConstants, name); }
int CalcFindBuiltin(std::string_view name) { return FindByName(kBuiltins, name); }
int CalcFindVariable(std::string_view name) { return FindByName(CalcVariables(), name); }
int CalcFindUserFunction(std::string_view name) { return FindByName(CalcUserFunctions(), name); }

int CalcSetVariable(std::string_view name) {
    // Found without regard to case, as the reader finds names: a name given
    // in another case must not become a second, unreachable variable.
    int index = CalcFindVariable(name);
    if (index < 0) {
        CalcVariables().push_back({std::string(name), {}});
        index = static_cast<int>(CalcVariables().size() - 1);
    }
    CalcSetVariable(index, {});
    return index;
}

void CalcSetVariable(int index, std::complex<double> value) {
    CalcVariables()[static_cast<std::size_t>(index)].value = value;
}

int CalcDefineFunction(std::string_view name) {
    int index = CalcFindUserFunction(name);
    if (index >= 0) return index;
    CalcUserFunctions().push_back({std::string(name), 0, {}});
    return static_cast<int>(CalcUserFunctions().size() - 1);
}

std::vector<int> CalcParameterVariables(const CalcOpList& parameters) {
    std::vector<int> parameterVariables;
    for (const CalcOp& op : parameters) {
        if (op.kind == ',') continue;
        if (op.kind == '=') CalcError("定義関数の定義時の引数部に=があります");
        if (op.factors.size() != 1 || op.factors[0].kind != 'v')
            CalcError("定義関数の定義時の引数部が異常です");
        parameterVariables.push_back(op.factors[0].index);
    }
    return parameterVariables;
}

void CalcDefineFunction(int index, const std::vector<int>& parameterVariables, std::span<const CalcOp> body) {
    CalcOpList copy(body.begin(), body.end());
    BindParameters(copy, parameterVariables);
    CalcUserFunction& function = CalcUserFunctions()[static_cast<std::size_t>(index)];
    function.parameterCount = parameterVariables.size();
    function.body = std::move(copy);
}

void CalcDefineFunction(int index, const CalcOpList& parameters, std::span<const CalcOp> body) {
    CalcDefineFunction(index, CalcParameterVariables(parameters), body);
}

void CalcClearNames() {
    CalcVariables().clear();
    CalcUserFunctions().clear();
}

}  // namespace jq
