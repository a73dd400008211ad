#pragma once
// Expressions with their values, shared by the evaluation and the
// simplification tests. CalcFixture sets the names they use.

#include "Calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace jq::test {

struct ValueCase {
    const char* text;
    double re;
    double im = 0.0;
};

constexpr double kPi = std::numbers::pi;
constexpr double kE = std::numbers::e;

// With x = 0.5, y = 3, sq(t) = t^2 and h(a, b) = a b.
inline const std::vector<ValueCase>& ValueCases()
{
    static const std::vector<ValueCase> cases = {
        // precedence and unary signs
        {"2+3*4", 14},
        {"2*(3-1)", 4},
        {"6/(3-1)", 3},
        {"2^-1", 0.5},
        {"-2^2", -4},
        {"(-2)^2", 4},
        {"-x^2", -0.25},
        {"2--3", 5},
        {"-(1+2)", -3},
        {"1/2/4", 0.125},
        {"y/x^2", 12},
        {"8/-y^2", -8.0 / 9},
        // a chain of powers binds to the right
        {"2^3^2", 512},
        {"2^-1^2", 0.5},
        {"(2^3)^2", 64},
        // numbers
        {"1e5+3", 100003},
        {"1e+5", 1e5},
        {"2.5E-1", 0.25},
        {"2e", 2 * kE},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        // groups
        {"((1+2))", 3},
        {"(-(2))", -2},
        {"(1,2)", 1},
        {"2^(1,2)", 2},
        // juxtaposition and calls
        {"2x", 1},
        {"2(3)", 6},
        {"2 pi", 2 * kPi},
        {"x y", 1.5},
        {"y_x", 1.5},
        {"sin x y", std::sin(0.5) * 3},
        {"sin^2 x", std::sin(0.5) * std::sin(0.5)},
        {"-sin^2 x", -std::sin(0.5) * std::sin(0.5)},
        {"sin(x)^2", std::sin(0.25)},
        {"sin x^2", std::sin(0.25)},
        {"(sin x)^2", std::sin(0.5) * std::sin(0.5)},
        {"sin -x", -std::sin(0.5)},
        {"sin 2x", std::sin(2.0) * 0.5},
        {"sin(2x)", std::sin(1.0)},
        {"SIN X", std::sin(0.5)},
        // absolute value
        {"|-3|", 3},
        {"|(|-3|)-1|", 2},
        {"|2-y|", 1},
        {"-|x-1|", -0.5},
        // factorial and percent
        {"5!", 120},
        {"3!!", 720},
        {"-3!", 1},
        {"3.5!", 6},
        {"0!", 1},
        {"-2!", 1},
        {"(2+1)!", 6},
        {"170!", 7.257415615307994e306},
        {"50%", 0.5},
        {"x%", 0.005},
        {"200%%", 0.02},
        // complex results
        {"i", 0, 1},
        {"i^2", -1, 1.2246467991473532e-16},
        {"i i", -1},
        {"(1+i)(1-i)", 2},
        {"1/i", 0, -1},
        {"(3+4i)/(1+2i)", 2.2, -0.4},
        {"e^(i pi)", -1, 1.2246467991473532e-16},
        {"2^i", std::cos(std::log(2.0)), std::sin(std::log(2.0))},
        // reciprocals of values whose square leaves the range of doubles
        {"1/1e-200", 1e200},
        {"1/1e200", 1e-200},
        {"1/1e-308", 1e308},
        {"1/-2.5e-308", -4e307},
        {"1/1e308", 1e-308},
        {"1/(1e308+1e308i)", 5e-309, -5e-309},
        // powers of values whose square leaves the range of doubles
        {"(1e-200)^i", std::cos(std::log(1e-200)), std::sin(std::log(1e-200))},
        {"(1e200 i)^i", std::exp(-kPi / 2) * std::cos(std::log(1e200)), std::exp(-kPi / 2) * std::sin(std::log(1e200))},
        // constants
        {"pi", kPi},
        {"PI", kPi},
        {"e", kE},
        {"deg", kPi / 180},
        {"180deg", kPi},
        // built-in functions
        {"cos 0", 1},
        {"sin(pi/2)", 1},
        {"tan(pi/4)", 1},
        {"acos 1", 0},
        {"asin 1", kPi / 2},
        {"atan 1", kPi / 4},
        {"cosh 0", 1},
        {"sinh 1", std::sinh(1.0)},
        {"tanh 1", std::tanh(1.0)},
        {"sqrt 16", 4},
        {"abs(-2.5)", 2.5},
        {"exp 1", kE},
        {"log e", 1},
        {"log10 1000", 3},
        {"mod(7,3)", 1},
        {"mod(-7,3)", -1},
        {"mod(7,0)", 0},
        {"mod((7,3))", 1},
        {"pow(2,10)", 1024},
        {"hypot(3,4)", 5},
        {"nothing 4", 4},
        {"reverse 4", 0.25},
        {"factorial 5", 120},
        {"percent 50", 0.5},
        {"sin(0.5)", std::sin(0.5)},
        // assignment gives the assigned value
        {"1+x=0.5", 0.5},
        // user-defined functions
        {"sq(3)", 9},
        {"sq 3", 9},
        {"h(2,3)", 6},
        {"sq(sq(2))", 16},
        {"sq(x)+h(x,y)", 1.75},
        {"2 sq(y) - sq(y)", 9},
        // what the simplifier rewrites
        {"x x x", 0.125},
        {"x^2 x^3", 1.0 / 32},
        {"x^2 x^3 x", 1.0 / 64},
        {"2x 3", 3},
        {"x+x", 1},
        {"3x+2x", 2.5},
        {"3+4", 7},
        {"x-x", 0},
        {"pi pi", kPi * kPi},
        {"y pi x 2", 3 * kPi},
    };
    return cases;
}

inline void ExpectValue(std::complex<double> actual, const ValueCase& c)
{
    double tolerance = 1e-12 * std::max(1.0, std::fabs(c.re));
    EXPECT_NEAR(actual.real(), c.re, tolerance) << c.text;
    EXPECT_NEAR(actual.imag(), c.im, 1e-12) << c.text;
}

// Starts every test from the same names.
class CalcFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CalcClearNames();
        for (const char* setup : {"x=0.5", "y=3", "sq(t)=t^2", "h(a,b)=a b"})
            ASSERT_TRUE(Calc(setup).ok) << setup;
    }
};

}  // namespace jq::test
