/*
 * Checks the calculator mainly from the outside: a text goes into Calc, and a value or the exact
 * message comes out. ErrorOf and ValueOf wrap that call, while AbortMessage catches the CalcAbort
 * thrown when inner functions are called directly with input that no text produces. Variables and
 * functions outlive a Calc call, so the order of statements within a test matters; the fixture
 * resets them before each of its tests. The last test covers how a value is formatted and needs no
 * names.
 */
#include "Calc.h"
#include "CalcCases.h"
#include "CalcError.h"
#include "CalcEvaluate.h"
#include "CalcRegistry.h"
#include "CalcToken.h"
#include "Cp932.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace jq;
using namespace jq::test;

namespace {

class CalcTest : public CalcFixture {};

// An unexpected success is recorded as a failure but does not end the test; the caller then
// compares whatever message the result holds.
std::string ErrorOf(std::string_view text)
{
    CalcResult r = Calc(text);
    EXPECT_FALSE(r.ok) << text;
    return r.message;
}

// Gives the real part only, so an imaginary part goes unnoticed here. A failed evaluation is
// recorded, and the test goes on with the value in the result.
double ValueOf(std::string_view text)
{
    CalcResult r = Calc(text);
    EXPECT_TRUE(r.ok) << text << ": " << r.message;
    return r.value.real();
}

// Calc reports failures in its result, but the inner functions throw CalcAbort, which is turned
// into its message here. "(no error)" means that work returned normally; other exceptions pass
// through.
template <typename Work>
std::string AbortMessage(Work work)
{
    CalcFloatGuard guard;
    try {
        work();
    } catch (const CalcAbort& abort) {
        return abort.message;
    }
    return "(no error)";
}

// 「2^1^1^…」 with the given number of powers.
std::string PowerChain(int powers)
{
    // Powers bind to the right, so each "^1" nests one level deeper: PowerChain(2) is "2^1^1",
    // read as 2^(1^1).
    std::string text = "2";
    for (int k = 0; k < powers; ++k)
        text += "^1";
    return text;
}

TEST_F(CalcTest, EvaluatesTheValueTable)
{
    // The rows share their names, and "1+x=0.5" assigns to x. It gives x the value it already had,
    // so the rows after it still hold; a new row must not leave a name changed.
    for (const ValueCase& c : ValueCases()) {
        CalcResult r = Calc(c.text);
        ASSERT_TRUE(r.ok) << c.text << ": " << r.message;
        ExpectValue(r.value, c);
    }
}

TEST_F(CalcTest, ReportsEveryErrorWithItsText)
{
    // Texts are std::string because the nesting rows are built at run time. Some rows fix which
    // message wins: "0/0*1e999" reports the overflow and not the division, and "||-3||" reports an
    // empty group, as the second bar closes the first. The full-width digit is reported by its
    // first byte in code page 932, 0x82. "1/1e-310" overflows because 1e310 is beyond the largest
    // double, about 1.8e308.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "式がありません"},
        {" \t\n", "式がありません"},
        {"#", "'#'は使用不可能な文字です"},
        {"１", "アスキーコード0x82は使用不可能な文字です"},
        {"1\r", "アスキーコード0xdは使用不可能な文字です"},
        {"-", "単項演算子(+,-)の後に何もありません"},
        {"2*- ", "単項演算子(+,-)の後に何もありません"},
        {"-*2", "単項演算子(+,-)の後に*があります"},
        {"2+-!", "単項演算子(+,-)の後に!があります"},
        {"1..2", "実数部に小数点が２つ以上あります"},
        {"1e2.5", "指数部に小数点があります"},
        {"sin^", "^の次に何もありません"},
        {"sin x^", "^の次に何もありません"},
        {"sin^*2 x", "^の次に*があります"},
        {"sin x^/2", "^の次に/があります"},
        {"sin", "関数の引数がありません"},
        {"sin^2", "関数の引数がありません"},
        {"sin*2", "関数の引数の位置に*があります"},
        {"(1+2", "閉じ括弧が足りません"},
        {"|1+2", "絶対値が足りません"},
        {"|1)|", "絶対値の中の)が多すぎます"},
        {"||-3||", "括弧の中の式がありません"},
        {"()", "括弧の中の式がありません"},
        {"(x=1)", "式の中に=があります"},
        {"(*2)", "括弧の中の式の最初に*があります"},
        {"(,2)", "括弧の中の式の最初に,があります"},
        {"(2+)", "括弧の中の式の最後に+があります"},
        {"(2,)", "括弧の中の式の最後に,があります"},
        {"(2*/3)", "括弧の中の式の中で(,*/^)の内いずれかが連続しています"},
        {"(2+,3)", "括弧の中の式の中で(,*/^)の内いずれかが連続しています"},
        {"1)", "')'が対応していません"},
        {"!3", "'!'の位置が正しくありません"},
        {"2+%", "'%'の位置が正しくありません"},
        {"1,2", "括弧の外に,があります"},
        {"*2", "式の最初に*があります"},
        {"=2", "式の最初に=があります"},
        {"2+", "式の最後に+があります"},
        {"x=", "式の最後に=があります"},
        {"2**3", "式の中で(=*/^)の内いずれかが連続しています"},
        {"2+=3", "式の中で(=*/^)の内いずれかが連続しています"},
        {"2=3", "代入される側が異常です"},
        {"x+1=3", "代入される側が異常です"},
        {"pi=3", "代入される側が異常です"},
        {"-x=5", "代入される側が異常です"},
        {"x^2=5", "代入される側が異常です"},
        {"1e400-1e400", "オーバーフローです"},
        {"1e309", "オーバーフローです"},
        {"-1e309", "オーバーフローです"},
        {"2*1.8e308", "オーバーフローです"},
        {"0/0*1e999", "オーバーフローです"},
        {"1/0", "０で除算をしようとしました"},
        {"0/0", "０で除算をしようとしました"},
        {"1/(x-x)", "０で除算をしようとしました"},
        {"171!", "オーバーフローです"},
        {"1/1e-310", "オーバーフローです"},
        {"1/-5e-324", "オーバーフローです"},
        {"1/(1e-310i)", "オーバーフローです"},
        {"1/(1e-320+1e-320i)", "オーバーフローです"},
        {"1e300 1e300", "オーバーフローです"},
        {"10^400", "オーバーフローです"},
        {"exp 1000", "オーバーフローです"},
        {"0^i", "関数clog内の引数が定義外域です"},
        {"(2i)!", "虚数での階乗は出来ません"},
        {"i%", "虚数での百分率は出来ません"},
        {"|3+4i|", "虚数での組み込み関数は出来ません"},
        {"mod(7,i)", "虚数での組み込み関数は出来ません"},
        {"g(2)", "定義関数gは未定義です"},
        {"sq(1,2)", "定義関数の引数の数が間違っています（本来1：現在2）"},
        {"h(1)", "定義関数の引数の数が間違っています（本来2：現在1）"},
        {"q(2)=3", "定義関数の定義時の引数部が異常です"},
        {"mod(7)", "関数modの引数の数が足りません"},
        {"pow 2", "関数powの引数の数が足りません"},
        {"hypot(3)", "関数hypotの引数の数が足りません"},
        {std::string(150, '(') + "1" + std::string(150, ')'), "式の入れ子が深すぎます"},
        {"1" + std::string(150, '!'), "式の入れ子が深すぎます"},
        {PowerChain(300), "式の入れ子が深すぎます"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST_F(CalcTest, ReportsMessagesNoTextCanReach)
{
    // The exponent list is filled by hand, because in a text such as "2^(1,2)" the comma stays
    // inside the group, which yields a single value, and the result is 2.
    CalcOp badExponent = CalcNumberTerm(2.0);
    badExponent.factors[0].exponent = {CalcNumberTerm(1.0), CalcOp{',', {}}, CalcNumberTerm(2.0)};
    EXPECT_EQ(AbortMessage([&] { CalcEvaluate({badExponent}); }), "指数式の中に複数の値があります");

    // The name is entered first, and the number returned is what the two definitions below refer
    // to. The one with = among its parameters is refused. The one with two values in its body is
    // accepted, and fails only when the function is called.
    int f = CalcDefineFunction("twovalues");
    CalcOpList parameter = CalcBuildOps(CalcCheckAndTokenize("t"));
    CalcOpList withEquals = parameter;
    withEquals.push_back(CalcOp{'=', {}});
    EXPECT_EQ(AbortMessage([&] { CalcDefineFunction(f, withEquals, parameter); }),
              "定義関数の定義時の引数部に=があります");
    CalcOpList twoValues = {CalcNumberTerm(1.0), CalcOp{',', {}}, CalcNumberTerm(2.0)};
    CalcDefineFunction(f, parameter, twoValues);
    EXPECT_EQ(ErrorOf("twovalues(1)"), "複数個の値を返す定義関数は現在サポートされていません");

    // Kinds 1 to 6 each have a message with the function's name in it; 0 and 7, just outside that
    // range, must return without throwing.
    struct MathCase {
        int kind;
        std::string message;
    } mathCases[] = {
        {1, "関数f内の引数が定義外域です"},
        {2, "関数f内の引数が無効です"},
        {3, "関数f内でオーバーフローが発生しました"},
        {4, "関数f内でアンダーフローが発生しました"},
        {5, "関数f内で有効桁の全部が失われました"},
        {6, "関数f内で有効桁の一部が失われました"},
        {0, "(no error)"},
        {7, "(no error)"},
    };
    for (const MathCase& c : mathCases)
        EXPECT_EQ(AbortMessage([&] { CalcMathError(c.kind, "f"); }), c.message);
}

TEST_F(CalcTest, CutsLongMessagesWithoutSplittingACharacter)
{
    // "定義関数" (8 bytes) + name + "は未定義です" (12 bytes), cut to 79 bytes.
    struct Case {
        std::size_t nameLength;
        std::string tail;
    } cases[] = {{69, "は"}, {70, ""}, {71, ""}, {200, ""}};
    // With 69 letters, 8+69 = 77 bytes leave room for the two bytes of "は". With 70 only one byte
    // is left, so the character is dropped whole and the message ends at 78. With 71 the name
    // fills all 79 bytes, and a longer name is itself cut to 71.
    for (const Case& c : cases) {
        std::string name(c.nameLength, 'n');
        std::string message = ErrorOf(name + "(1)");
        std::string expected = "定義関数" + name.substr(0, 79 - 8) + c.tail;
        EXPECT_EQ(message, expected) << c.nameLength;
        EXPECT_LE(Cp932Length(message), 79u);
    }
}

TEST_F(CalcTest, VariablesPersistAndIgnoreCase)
{
    EXPECT_EQ(ValueOf("x=3"), 3);
    EXPECT_EQ(ValueOf("x^2"), 9);
    EXPECT_EQ(ValueOf("X"), 3);
    EXPECT_EQ(ValueOf("a=b=2"), 2);
    EXPECT_EQ(ValueOf("a b"), 4);
    // Only the term next to = is assigned, and the result is the assigned value, so this gives 7
    // and not 8.
    EXPECT_EQ(ValueOf("1+w=7"), 7);
    EXPECT_EQ(ValueOf("w"), 7);
    EXPECT_EQ(ValueOf("x-x"), 0);

    // A refused assignment keeps the value; a name read by a failed call stays a variable.
    EXPECT_FALSE(Calc("x+1=5").ok);
    EXPECT_EQ(ValueOf("x"), 3);
    // The comma outside parentheses fails the statement, but fresh has been entered as a variable
    // by then. That is why "fresh(2)" below is 0 times 2, whereas a call of an unknown name
    // reports an undefined function.
    EXPECT_FALSE(Calc("fresh+1,2").ok);
    EXPECT_EQ(ValueOf("fresh"), 0);
    EXPECT_EQ(ValueOf("fresh(2)"), 0);  // a variable followed by parentheses multiplies

    CalcClearNames();
    EXPECT_EQ(ValueOf("x"), 0);
}

TEST_F(CalcTest, UserFunctionsPersistAndTakeTheirArguments)
{
    EXPECT_EQ(ValueOf("x=3"), 3);
    EXPECT_EQ(ValueOf("f(x)=x^2"), 9);  // a definition gives its body with the global x
    EXPECT_EQ(ValueOf("f(3)"), 9);
    EXPECT_EQ(ValueOf("F(4)"), 16);
    EXPECT_EQ(ValueOf("f x"), 9);
    EXPECT_EQ(ValueOf("f(f(2))"), 16);
    EXPECT_EQ(ErrorOf("f(1,2)"), "定義関数の引数の数が間違っています（本来1：現在2）");

    // Names other than the parameters are read when the function is called.
    EXPECT_EQ(ValueOf("k(t)=t+y"), 3);
    EXPECT_EQ(ValueOf("k(1)"), 4);
    EXPECT_EQ(ValueOf("y=20"), 20);
    EXPECT_EQ(ValueOf("k(1)"), 21);

    EXPECT_EQ(ValueOf("f(x)=x+1"), 4);
    EXPECT_EQ(ValueOf("f(3)"), 4);
    // The definition is worked out with the global x = 3 and y = 20, hence 60; the call below uses
    // its own arguments.
    EXPECT_EQ(ValueOf("h2(x,y)=x y"), 60);
    EXPECT_EQ(ValueOf("h2(2,3)"), 6);

    // A definition gives its body's value with the global x; when that fails,
    // nothing is defined.
    EXPECT_EQ(ValueOf("x=0"), 0);
    EXPECT_EQ(ErrorOf("u(x)=1/x"), "０で除算をしようとしました");
    EXPECT_EQ(ErrorOf("u(4)"), "定義関数uは未定義です");
}

TEST_F(CalcTest, AFailedStatementChangesNoName)
{
    ASSERT_EQ(ValueOf("p(t)=t+1"), 1);
    // After each row p must still be t+1 and x still 0.5. In "2=x=p(x)=7" only the leftmost target
    // is wrong, yet neither x nor p may keep a new value.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"p(x)=undefq(x)", "定義関数undefqは未定義です"},
        {"p(x)=x/(y-y)", "０で除算をしようとしました"},
        {"p(x)=1/0", "０で除算をしようとしました"},
        {"p(x)=p(x,1)", "定義関数の引数の数が間違っています（本来1：現在2）"},
        {"q(2)=p(x)=x", "定義関数の定義時の引数部が異常です"},
        {"2=p(x)=x", "代入される側が異常です"},
        {"2=x=p(x)=7", "代入される側が異常です"},
        {"x=1e400-1e400", "オーバーフローです"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
        EXPECT_EQ(ValueOf("p(3)"), 4) << c.text;
        EXPECT_EQ(ValueOf("x"), 0.5) << c.text;
    }
    // A first definition that fails leaves the name undefined.
    EXPECT_EQ(ErrorOf("rr(x)=rr(x)+1"), "定義関数rrは未定義です");
    EXPECT_EQ(ErrorOf("rr(1)"), "定義関数rrは未定義です");
}

// n copies of piece joined by joint.
std::string Repeated(std::string_view piece, std::string_view joint, int n)
{
    // The first piece is always there, so n below 1 still gives one piece; n = 3 with "1" and "*"
    // gives "1*1*1".
    std::string text(piece);
    for (int k = 1; k < n; ++k)
        (text += joint) += piece;
    return text;
}

TEST_F(CalcTest, LongExpressionsGiveTheirValues)
{
    constexpr int n = 3000;
    std::string distinctNames = "v0";
    for (int k = 1; k < n; ++k)
        distinctNames += "+v" + std::to_string(k);
    // These texts are long but flat, so the nesting limit must not stop them. "1^2" joined by
    // minus signs is 1 - 2999, which is 2 - n. The product of x stops at 1000 factors because
    // 0.5^1000 is still a normal double, while 0.5^3000 would underflow to zero. The variables v0
    // to v2999 were never set and read as 0.
    struct Case {
        std::string text;
        double value;
    } cases[] = {
        {Repeated("1", "*", n), 1},
        {Repeated("1", "/", n), 1},
        {Repeated("(1)", "", n), 1},
        {Repeated("1", "+", n), n},
        {Repeated("x", "+", n), n * 0.5},
        {Repeated("x", " ", 1000), std::pow(0.5, 1000)},
        {Repeated("1^2", "-", n), 2 - n},
        {"(" + Repeated("y", ",", n) + ")", 3},
        {distinctNames, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ValueOf(c.text), c.value) << c.text.substr(0, 40);
}

TEST_F(CalcTest, RecursionEndsWithAMessage)
{
    // r needs a working definition first, since a definition is evaluated at once and would
    // otherwise fail on the undefined r. The second one still uses the first, giving 0+1 = 1; from
    // then on r calls itself. p and m are made to call each other in the same way.
    ASSERT_EQ(ValueOf("r(t)=t"), 0);
    ASSERT_EQ(ValueOf("r(t)=r(t)+1"), 1);
    EXPECT_EQ(ErrorOf("r(2)"), "定義関数の呼び出しが深すぎます");
    ASSERT_EQ(ValueOf("p(t)=t"), 0);
    ASSERT_EQ(ValueOf("m(t)=p(t)"), 0);
    ASSERT_EQ(ValueOf("p(t)=m(t)"), 0);
    EXPECT_EQ(ErrorOf("p(1)"), "定義関数の呼び出しが深すぎます");
    // The calculator is usable again afterwards.
    EXPECT_EQ(ValueOf("sq(3)"), 9);
}

TEST_F(CalcTest, EndlessWorkEndsWithAMessage)
{
    // Each level calls the one below twice: no recursion, but 2^17 calls in the end.
    for (int level = 1; level <= 16; ++level) {
        // Level 1 has nothing below it, so w1(t) is just (t)+(t+1). One call of w16 makes
        // 1+2+4+...+2^15 = 65535 calls in all and must fit the limit; two of them make 131070 and
        // must not.
        std::string below = level == 1 ? "" : "w" + std::to_string(level - 1);
        std::string definition = "w" + std::to_string(level) + "(t)=" + below + "(t)+" + below + "(t+1)";
        ASSERT_TRUE(Calc(definition).ok) << definition;
    }
    EXPECT_TRUE(Calc("w16(1)").ok);
    EXPECT_EQ(ErrorOf("w16(1)+w16(2)"), "定義関数の呼び出しが多すぎます");
}

TEST_F(CalcTest, MathLibraryDomainErrorsGiveTheLibraryValue)
{
    // These succeed with NaN or minus infinity as their value, unlike 1/0, which is reported as an
    // error. sqrt(-1) does not turn into i.
    EXPECT_TRUE(std::isnan(ValueOf("sqrt(-1)")));
    EXPECT_TRUE(std::isnan(ValueOf("(-8)^(1/3)")));
    EXPECT_EQ(ValueOf("log 0"), -INFINITY);
}

TEST_F(CalcTest, LeavesTheCallersFloatingPointFlagsAlone)
{
    // Exactly one flag is set beforehand, so the comparison shows both that it survives and that
    // the failed division adds none. The last line clears the flags for the tests that follow.
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_INEXACT);
    EXPECT_FALSE(Calc("1/0").ok);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
    std::feraiseexcept(FE_INVALID);  // a stale flag must not fail the next evaluation
    EXPECT_TRUE(Calc("1+1").ok);
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST_F(CalcTest, ReadsTheTextUpToAZeroByte)
{
    // The length is given explicitly; without it the view would end at the zero byte. If the "#"
    // behind it were read, it would be refused as an unusable character.
    EXPECT_EQ(ValueOf(std::string_view("1+2\0#", 5)), 3);
}

TEST(FormatCalcValue, ShowsFifteenSignificantDigits)
{
    // The exponent form starts where 15 digits no longer suffice: 123456789012345 is written out
    // and 1e15 is not. Rounding comes first, so 999999999999999.9 becomes 1E15. Among small values
    // 0.00001 is still written out, while 0.0000015 is not. Negative zero loses its sign.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {3, "3"},
        {-2.5, "-2.5"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1234567890123456789.0, "1.23456789012346E18"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {-1e-7, "-1E-7"},
        {0.000123, "0.000123"},
        {999999999999999.9, "1E15"},
        {NAN, "NAN"},
        {INFINITY, "INF"},
        {-INFINITY, "-INF"},
        {7.257415615307994e306, "7.25741561530799E306"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCalcValue(c.value), c.text) << c.value;
}

}  // namespace
