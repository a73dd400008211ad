/*
 * Checks that simplifying an expression keeps its value, and pins the exact form the result takes.
 * A text goes through CalcCheckAndTokenize and CalcBuildOps to an op list, which CalcSimplify
 * rewrites in place; the tests evaluate that list next to an unsimplified one, or dump it and
 * compare the strings. Tokens are dumped and compared the same way. The last test drives
 * CalcRepeat, which steps variables through an expression.
 */
#include "Calc.h"
#include "CalcCases.h"
#include "CalcError.h"
#include "CalcEvaluate.h"
#include "CalcSimplify.h"
#include "CalcToken.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace jq;
using namespace jq::test;

namespace {

class CalcSimplifyTest : public CalcFixture {};

// Nothing is caught here, so a CalcAbort passes on to the caller.
CalcOpList OpsOf(std::string_view text)
{
    return CalcBuildOps(CalcCheckAndTokenize(text));
}

std::string Simplified(std::string_view text)
{
    // Simplifying already computes, as when sin(0.5) becomes 0.479425538604203, so the guard is in
    // place before the list is built.
    CalcFloatGuard guard;
    CalcOpList ops = OpsOf(text);
    CalcSimplify(ops);
    std::ostringstream out;
    CalcDumpOps(ops, out);
    return out.str();
}

TEST_F(CalcSimplifyTest, NeverChangesAValue)
{
    for (const ValueCase& c : ValueCases()) {
        CalcFloatGuard guard;
        CalcOpList plain = OpsOf(c.text);
        // Copied before either list is changed, since both calls below work in place. plain only
        // has its call arguments unwrapped, so it gives the value without the simplifier's other
        // rewrites.
        CalcOpList simplified = plain;
        CalcUnwrapCallArguments(plain);
        CalcSimplify(simplified);
        ExpectValue(CalcEvaluate(plain).front(), c);
        ExpectValue(CalcEvaluate(simplified).front(), c);
    }
}

TEST_F(CalcSimplifyTest, FailsAlike)
{
    for (const char* text : {"1/0", "171!", "0^i", "(2i)!", "i%", "|3+4i|", "1e400-1e400", "1e300 1e300", "10^400",
                             "exp 1000", "g(2)", "sq(1,2)", "mod(7)", "2=3"}) {
        // Builds the list afresh on each call, because both branches change it in place. Building,
        // simplifying and evaluating all stand inside the try block, so the message counts and not
        // the stage it came from.
        auto messageOf = [&](bool simplify) -> std::string {
            CalcFloatGuard guard;
            try {
                CalcOpList ops = OpsOf(text);
                simplify ? CalcSimplify(ops) : CalcUnwrapCallArguments(ops);
                CalcEvaluate(ops);
            } catch (const CalcAbort& abort) {
                return abort.message;
            }
            return "(no error)";
        };
        std::string plain = messageOf(false);
        // Without this check a text that succeeded both ways would pass, as both strings would be
        // "(no error)".
        EXPECT_NE(plain, "(no error)") << text;
        EXPECT_EQ(messageOf(true), plain) << text;
    }
}

TEST_F(CalcSimplifyTest, RewritesIntoTheSmallestList)
{
    // Spacing and the order of factors count in the comparison. In "x^2 x^3 x" the exponents add
    // up to 2+3+1 = 6. The term just before = is the target and stays apart, so "x+x+x=3" merges
    // only its first two terms.
    struct Case {
        const char* text;
        const char* simplified;
    } cases[] = {
        {"2^3^2", "512"},
        {"x x x", "x^(3)"},
        {"x^2 x^3", "x^(5)"},
        {"x^2 x^3 x", "x^(6)"},
        {"2x 3", "6*x"},
        {"x+x", "2*x"},
        {"3x+2x", "5*x"},
        {"3+4", "7"},
        {"x-x", "0*x"},
        {"(x)^2", "x^(2)"},
        {"(-2)^2", "4"},
        {"sin(2x)", "sin(2*x)"},
        {"sin(0.5)", "0.479425538604203"},
        {"mod((7,3))", "mod(7 , 3)"},
        {"mod(x,3)", "mod(x , 3)"},
        {"y pi x 2", "2*x*y*pi"},
        {"sin(x) sq(x) pi x", "x*pi*sq(x)*sin(x)"},
        {"x^y x", "x^(y + 1)"},
        {"x x^y", "x^(y + 1)"},
        {"x^y x^2", "x^(y + 2)"},
        {"1+x=3", "1 + x = 3"},
        {"x+x=3", "x + x = 3"},
        {"(1,2)", "nothing(1 , 2)"},
        // like terms apart, in another order, around separators and targets
        {"x+y+x+y", "2*x + 2*y"},
        {"y x+x y+3", "2*x*y + 3"},
        {"(x+x,x+x)", "nothing(2*x , 2*x)"},
        {"sin(x)+2sin(x)+sin(y)", "3*sin(x) + sin(y)"},
        {"x+x+x=3", "2*x + x = 3"},
        {"x+x=y+y", "x + x = 2*y"},
        {"0x+-0x", "0*x"},
        {"2^x 3 4", "12*2^(x)"},
        {"x y x y x", "x^(3)*y^(2)"},
        {"1*1*1*1", "1"},
        {"1/2/4", "0.125"},
        {"(1)(2)(3)", "6"},
        {"-2^2-2^2", "-8"},
        {"1/2^2/2^2", "0.0625"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Simplified(c.text), c.simplified) << c.text;
}

TEST_F(CalcSimplifyTest, NormalisesTheTokens)
{
    // "_" is the multiplication sign here, and a division becomes a multiplication by
    // reverse(...). In "1.5e1e3" the number ends after its first exponent, giving 15 and then the
    // name e3.
    struct Case {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"-2^2", "-1 2 ^ 2"},
        {"2-x", "2 + -x"},
        {"2*3", "2 _ 3"},
        {"a/b^2", "a _ reverse(b ^ 2)"},
        {"a/-b^2", "a _ reverse(-1 b ^ 2)"},
        {"2^-x^2", "2 ^ -x ^ 2"},
        {"sin x y", "sin(x) y"},
        {"sin^2 x", "nothing(sin(x)) ^ 2"},
        {"-sin^2 x", "-1 nothing(sin(x)) ^ 2"},
        {"sin(x)^2", "sin(nothing(x) ^ 2)"},
        {"3!!", "factorial(factorial(3))"},
        {"-3!", "factorial(-3)"},
        {"50%", "percent(50)"},
        {"|(|x|)+1|", "abs(nothing(abs(x)) + 1)"},
        {"((1+2))", "nothing(1 + 2)"},
        {"(-(2))", "-nothing(2)"},
        {"my_x", "my x"},
        {"1.5e1e3", "15 e3"},
        {"2e", "2 e"},
        {"PI", "pi"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        CalcDumpTokens(CalcCheckAndTokenize(c.text), out);
        EXPECT_EQ(out.str(), c.tokens) << c.text;
    }
}

TEST_F(CalcSimplifyTest, RepeatSteps)
{
    CalcRepeatVariable x{"x", 1, 1};
    CalcRepeatResult r = CalcRepeat("x^2", {&x, 1}, 3);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.values, (std::vector<double>{1, 4, 9}));
    EXPECT_EQ(Calc("x").value.real(), 4);  // the last value plus one step

    // x runs 1, 2, 3 while y runs 10, 9, 8, which gives 10+1, 18+1 and 24+1.
    CalcRepeatVariable two[] = {{"x", 1, 1}, {"y", 10, -1}};
    r = CalcRepeat("x y + 1", two, 3);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.values, (std::vector<double>{11, 19, 25}));

    // A name in another case steps the text's variable, as the reader would find it.
    CalcRepeatVariable upper{"X", 2, 2};
    r = CalcRepeat("x^2", {&upper, 1}, 2);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.values, (std::vector<double>{4, 16}));

    // Calc takes assignments, but a repeated expression may not contain one.
    r = CalcRepeat("x=x+1", {&x, 1}, 3);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "繰り返し計算する式の中に=があります");
    // The first step has x = 1 and so divides by zero, which fails the whole call.
    r = CalcRepeat("1/(x-1)", {&x, 1}, 3);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "０で除算をしようとしました");
    EXPECT_TRUE(CalcRepeat("x", {&x, 1}, 0).values.empty());
}

}  // namespace
