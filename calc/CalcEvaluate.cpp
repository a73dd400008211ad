/*
 * Computes the values of an operation list by walking it recursively. CalcEvaluate splits the list
 * at commas, EvaluateStatement adds up the terms and carries out assignments, and CalcEvalTerm
 * multiplies the factors of a term. Exponents, call arguments and bodies of user-defined functions
 * go back through CalcEvaluate. The recursion shares three globals, namely the depth, the count of
 * user calls and the current parameter values, and scope objects restore the depth and the
 * parameters when a CalcAbort unwinds the stack.
 */
#include "CalcEvaluate.h"

#include "CalcError.h"
#include "CalcRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace jq {
namespace {

using Complex = std::complex<double>;

// Nested evaluations beyond this can only come from user-defined functions
// calling themselves, directly or through others; the token and list depth
// limits keep a plain expression far below it.
constexpr int kMaxEvaluationDepth = 500;
// User-defined calls per evaluation: functions defined on each other can
// multiply the work without any recursion.
constexpr long kMaxUserCalls = 100000;

// Counts CalcEvaluate calls in progress, including those for arguments, exponents and function
// bodies.
int evaluationDepth = 0;
long userCalls = 0;
// Points at the argument values of the innermost running user-defined function, null outside one;
// it does not own them.
const std::vector<Complex>* currentParameters = nullptr;

class DepthScope {
public:
    DepthScope()
    {
        // Only an outermost evaluation resets the count, so the limit covers everything nested in
        // it, and each iteration of CalcRepeat starts afresh.
        if (evaluationDepth == 0)
            userCalls = 0;
        if (evaluationDepth >= kMaxEvaluationDepth)
            CalcError("定義関数の呼び出しが深すぎます");
        // Raised only after the check: a constructor that throws gets no destructor call, so an
        // earlier increment would never be undone.
        ++evaluationDepth;
    }
    ~DepthScope() { --evaluationDepth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
};

// Puts one call's arguments in force and brings back the enclosing call's afterwards. Only the
// address is kept, so the vector must outlive the scope.
class ParameterScope {
public:
    explicit ParameterScope(const std::vector<Complex>& values) : saved_(currentParameters)
    {
        currentParameters = &values;
    }
    ~ParameterScope() { currentParameters = saved_; }
    ParameterScope(const ParameterScope&) = delete;
    ParameterScope& operator=(const ParameterScope&) = delete;

private:
    const std::vector<Complex>* saved_;
};

bool IsReal(Complex z)
{
    // An exact test: an imaginary part of 1e-17 left by rounding already makes the value complex.
    return z.imag() == 0.0;
}

Complex Add(Complex a, Complex b)
{
    double re = a.real() + b.real();
    double im = a.imag() + b.imag();
    CalcCheckArithmetic(re, im);
    return {re, im};
}

Complex Multiply(Complex a, Complex b)
{
    // More than a shortcut: with an infinite factor, such as log(0) times 2, the full formula
    // would form infinity times zero and fail as an invalid operation.
    if (IsReal(a) && IsReal(b)) {
        double re = a.real() * b.real();
        CalcCheckArithmetic(re);
        return {re, 0.0};
    }
    double re = a.real() * b.real() - a.imag() * b.imag();
    double im = a.real() * b.imag() + a.imag() * b.real();
    CalcCheckArithmetic(re, im);
    return {re, im};
}

Complex Reciprocal(Complex z)
{
    double a = z.real();
    double b = z.imag();
    if (a == 0.0 && b == 0.0)
        CalcError("０で除算をしようとしました");
    // Very small or large values would underflow or overflow in a² + b²;
    // they are scaled by a power of two, which changes no digit. The power
    // itself may lie beyond the doubles (2^1030 for 1e-310), so the values
    // are scaled by its exponent; a result beyond them is an overflow.
    double magnitude = std::max(std::fabs(a), std::fabs(b));
    if (std::isfinite(magnitude) && (magnitude < 0x1p-500 || magnitude > 0x1p500)) {
        // Brings the larger part into the range 1 to 2, so the inner call takes the plain path. As
        // 1/z = 2^shift / (z * 2^shift), the result is scaled by the same shift: for 2^600 the
        // shift is -600, the inner result 1 and the answer 2^-600.
        int shift = -std::ilogb(magnitude);
        Complex r = Reciprocal({std::scalbn(a, shift), std::scalbn(b, shift)});
        double re = std::scalbn(r.real(), shift);
        double im = std::scalbn(r.imag(), shift);
        CalcCheckArithmetic(re, im);
        return {re, im};
    }
    double d = a * a + b * b;
    CalcCheckArithmetic(d);
    double re = a / d;
    double im = -b / d;
    CalcCheckArithmetic(re, im);
    return {re, im};
}

Complex Factorial(Complex z)
{
    if (!IsReal(z))
        CalcError("虚数での階乗は出来ません");
    double result = 1.0;
    // Multiplies whole steps only: 5 gives 120, 4.5 gives 24, and anything below 2 skips the loop
    // and gives 1.
    for (double k = 2.0; k <= z.real(); k += 1.0) {
        result *= k;
        CalcCheckArithmetic(result);  // an overflow (from 171 on) also ends the loop
    }
    CalcCheckArithmetic(result);
    return {result, 0.0};
}

Complex Percent(Complex z)
{
    if (!IsReal(z))
        CalcError("虚数での百分率は出来ません");
    double result = z.real() * 0.01;
    CalcCheckArithmetic(result);
    return {result, 0.0};
}

Complex Power(Complex base, Complex exponent)
{
    // A real pair stays real: a negative base with a fractional exponent gives NaN and does not
    // turn into a complex root.
    if (IsReal(base) && IsReal(exponent))
        return {CalcCheckLibrary(std::pow(base.real(), exponent.real())), 0.0};
    return CalcComplexPow(base, exponent);
}

Complex CallUser(const CalcFactor& call)
{
    // The arguments are evaluated before ParameterScope takes effect, so inside another function's
    // body they still see that function's parameters. With f(x)=x^2, f(3) puts 3 in force and then
    // evaluates the body to 9.
    std::vector<Complex> values = CalcEvaluate(call.arguments);
    const CalcUserFunction& function = CalcUserFunctions()[static_cast<std::size_t>(call.index)];
    // A count of zero marks a name that is registered but has no definition yet.
    if (function.parameterCount == 0)
        CalcError("定義関数%sは未定義です", {function.name});
    if (values.size() != function.parameterCount)
        CalcError("定義関数の引数の数が間違っています（本来%u：現在%u）",
                  {std::to_string(function.parameterCount), std::to_string(values.size())});
    if (++userCalls > kMaxUserCalls)
        CalcError("定義関数の呼び出しが多すぎます");
    ParameterScope scope(values);
    std::vector<Complex> result = CalcEvaluate(function.body);
    if (result.size() > 1)
        CalcError("複数個の値を返す定義関数は現在サポートされていません");
    return result.front();
}

Complex FactorValue(const CalcFactor& factor)
{
    auto at = static_cast<std::size_t>(factor.index);
    switch (factor.kind) {
        case 'V':
            return CalcConstants()[at].value;
        case 'v':
            return CalcVariables()[at].value;
        case 'l':
            return currentParameters && at < currentParameters->size() ? (*currentParameters)[at] : Complex{};
        case 'F':
            return CalcCallBuiltin(factor);
        case 'f':
            return CallUser(factor);
        default:
            return {factor.value, 0.0};
    }
}

// The target of an "=": one factor without exponent.
const CalcFactor* AssignmentTarget(const CalcOpList& ops, std::size_t equals, std::size_t statementStart)
{
    // Also keeps equals - 1 from reaching back into the previous statement or below zero.
    if (equals == statementStart)
        return nullptr;
    const CalcOp& op = ops[equals - 1];
    if (op.kind != 'e' || op.factors.size() != 1 || !op.factors[0].exponent.empty())
        return nullptr;
    return &op.factors[0];
}

Complex EvaluateStatement(const CalcOpList& ops, std::size_t start, std::size_t end)
{
    std::size_t bodyStart = start;
    // Runs to the end on purpose, because the body starts after the last "=": in "a=b=3" it is 3,
    // and both names receive it.
    for (std::size_t q = start; q < end; ++q)
        if (ops[q].kind == '=')
            bodyStart = q + 1;
    std::span<const CalcOp> body(ops.data() + bodyStart, end - bodyStart);

    // The value first: a statement that fails changes no name, so a failed
    // redefinition keeps the function as it was.
    Complex value;
    // A definition evaluates its body as well, with the parameter names read as ordinary
    // variables: "f(x)=x^2" yields 9 while x is 3.
    for (const CalcOp& op : body)
        if (op.kind == 'e')
            value = Add(value, CalcEvalTerm(op.factors));

    // Every target is checked before the first one changes, right to left.
    struct Assignment {
        const CalcFactor* target;
        std::vector<int> parameters;
    };
    std::vector<Assignment> assignments;
    for (std::size_t q = end; q-- > start;) {
        if (ops[q].kind != '=')
            continue;
        const CalcFactor* target = AssignmentTarget(ops, q, start);
        if (!target || (target->kind != 'v' && target->kind != 'f'))
            CalcError("代入される側が異常です");
        // Reading the parameter list here lets a malformed one fail before any name has changed.
        assignments.push_back(
            {target, target->kind == 'f' ? CalcParameterVariables(target->arguments) : std::vector<int>{}});
    }
    for (const Assignment& a : assignments) {
        if (a.target->kind == 'v')
            CalcSetVariable(a.target->index, value);
        else
            CalcDefineFunction(a.target->index, a.parameters, body);
    }
    return value;
}

}  // namespace

std::vector<Complex> CalcEvaluate(const CalcOpList& ops)
{
    // Gives at least one value, even for an empty list, which is why callers may use front()
    // unchecked. Statements run left to right, so in "x=3,x+1" the second value is 4.
    DepthScope depth;
    std::vector<Complex> values;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < ops.size() && ops[end].kind != ',')
            ++end;
        values.push_back(EvaluateStatement(ops, start, end));
        if (end >= ops.size())
            break;
        start = end + 1;
    }
    return values;
}

Complex CalcEvalTerm(const std::vector<CalcFactor>& factors)
{
    // Starting from 1 lets a leading factor of -1 act as the sign: -2^2 is -1 times 2^2, which is
    // -4.
    Complex product{1.0, 0.0};
    for (const CalcFactor& factor : factors) {
        Complex value = FactorValue(factor);
        if (!factor.exponent.empty()) {
            std::vector<Complex> exponent = CalcEvaluate(factor.exponent);
            if (exponent.size() > 1)
                CalcError("指数式の中に複数の値があります");
            value = Power(value, exponent.front());
        }
        product = Multiply(product, value);
    }
    return product;
}

Complex CalcCallBuiltin(const CalcFactor& call)
{
    std::vector<Complex> values = CalcEvaluate(call.arguments);
    // These four work on complex values and must be handled before the table lookup, where
    // nothing, reverse, factorial and percent have a null function.
    switch (call.index) {
        case kCalcNothing:
            return values.front();
        case kCalcReverse:
            return Reciprocal(values.front());
        case kCalcFactorial:
            return Factorial(values.front());
        case kCalcPercent:
            return Percent(values.front());
        default:
            break;
    }
    const CalcBuiltin& builtin = CalcBuiltins()[static_cast<std::size_t>(call.index)];
    // Surplus arguments are evaluated but otherwise ignored.
    if (values.size() < builtin.argumentCount)
        CalcError("関数%sの引数の数が足りません", {builtin.name});
    for (std::size_t k = 0; k < builtin.argumentCount; ++k)
        if (!IsReal(values[k]))
            CalcError("虚数での組み込み関数は出来ません");
    double second = builtin.argumentCount > 1 ? values[1].real() : 0.0;
    return {CalcCheckLibrary(builtin.function(values[0].real(), second)), 0.0};
}

Complex CalcComplexLog(Complex z)
{
    double a = z.real();
    double b = z.imag();
    // |z| without squaring: a² + b² would underflow to 0 for 1e-200 and
    // overflow for 1e200, whose logarithms are ordinary numbers.
    double modulus = CalcCheckLibrary(std::hypot(a, b));
    // Zero has no logarithm, so a zero base in CalcComplexPow fails here too.
    if (modulus == 0.0)
        CalcMathError(1, "clog");
    return {CalcCheckLibrary(std::log(modulus)), CalcCheckLibrary(std::atan2(b, a))};
}

Complex CalcComplexExp(Complex z)
{
    double scale = CalcCheckLibrary(std::exp(z.real()));
    double cosine = CalcCheckLibrary(std::cos(z.imag()));
    double sine = CalcCheckLibrary(std::sin(z.imag()));
    double re = scale * cosine;
    double im = scale * sine;
    CalcCheckArithmetic(re, im);
    return {re, im};
}

Complex CalcComplexPow(Complex z, Complex w)
{
    Complex log = CalcComplexLog(z);
    double c = w.real();
    double d = w.imag();
    // The product w * log z, written out. For i^i, log z is (0, pi/2) and w is (0, 1), which gives
    // (-pi/2, 0) and a result of about 0.2079.
    double re = c * log.real() - d * log.imag();
    double im = c * log.imag() + d * log.real();
    CalcCheckArithmetic(re, im);
    return CalcComplexExp({re, im});
}

}  // namespace jq
