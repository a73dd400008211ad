#include "Values.h"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <optional>

#include "Cp932.h"

using namespace jq;

TEST(Values, RoundHalfAwayRoundsDecimalsAsByHand)
{
    struct Case {
        double in;
        double out;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {2.4999, 2},
        {-0.4, 0},
        {0, 0},
        {0.5, 1},
        {-0.5, -1},
        {0.15 * 10, 2},
        {-0.15 * 10, -2},
        {1.005 * 100, 101},
        {2.675 * 100, 268},
        {1234567.5, 1234568},
        {99999999999999.5, 100000000000000},
        {1e15 + 0.5, 1e15 + 1},
        {-(1e15 + 0.5), -(1e15 + 1)},
        {4503599627370497.0, 4503599627370497.0},
        {1e300, 1e300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfAway(c.in), c.out) << c.in;
        EXPECT_EQ(RoundHalfAwayDecimal(c.in), c.out) << c.in;
    }
    EXPECT_FALSE(std::signbit(RoundHalfAway(-0.4)));
    EXPECT_FALSE(std::signbit(RoundHalfAway(-0.0)));
    EXPECT_FALSE(std::signbit(RoundHalfAwayDecimal(-0.4)));
}

namespace {

// The fast path and the decimal path agree to the bit (no -0 either).
void ExpectSameRounding(double x)
{
    const double fast = RoundHalfAway(x), slow = RoundHalfAwayDecimal(x);
    EXPECT_EQ(std::memcmp(&fast, &slow, sizeof fast), 0)
        << std::setprecision(17) << x << " fast " << fast << " decimal " << slow;
}

}  // namespace

TEST(Values, RoundHalfAwayFastPathAgreesWithTheDecimalPath)
{
    // Typed decimals whose products sit on a half in decimal but not in
    // binary, halves themselves, and values a few steps either side.
    const double hard[] = {0.15 * 10,
                           1.005 * 100,
                           -2.5,
                           2.675 * 100,
                           1.15 * 100,
                           0.285 * 100,
                           4.35 * 10,
                           1234.5,
                           0.5,
                           0.49999999999999994,
                           99999999999999.5,
                           100000000000000.5,
                           -1542.5,
                           999999999999999.5,
                           1e15 + 0.5,
                           4503599627370495.5,
                           1e17,
                           1e300,
                           5e-324,
                           0.0,
                           123456.785 * 100};
    for (double h : hard) {
        for (double x : {h, -h}) {
            double up = x, down = x;
            for (int step = 0; step < 6; ++step) {
                ExpectSameRounding(up);
                ExpectSameRounding(down);
                up = std::nextafter(up, INFINITY);
                down = std::nextafter(down, -INFINITY);
            }
        }
    }
    // Unit price times quantity as typed (up to 3 decimals each), halves
    // across the magnitudes, and plain random values.
    std::mt19937_64 random(14);
    std::uniform_int_distribution<int64_t> cents(-10000000, 10000000);
    std::uniform_int_distribution<int> places(0, 3), exponent(-3, 15);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double scale[] = {1, 10, 100, 1000};
    for (int i = 0; i < 200000; ++i) {
        const double price = double(cents(random)) / scale[places(random)];
        const double quantity = double(cents(random) % 100000) / scale[places(random)];
        ExpectSameRounding(price * quantity);
        const double half = std::floor(unit(random) * std::pow(10.0, exponent(random))) + 0.5;
        ExpectSameRounding(std::nextafter(half, i % 2 ? INFINITY : -INFINITY));
        ExpectSameRounding((unit(random) - 0.5) * std::pow(10.0, exponent(random)));
        if (HasFailure())
            break;
    }
}

TEST(Values, FormatFloatAppliesThePatterns)
{
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        {"#,##0", 1234567.5, "1,234,568"},
        {"#,##0", -1234.5, "-1,235"},
        {"#,##0", -0.4, "0"},
        {"#,##0", 0, "0"},
        {"#,##0", 999, "999"},
        {"#,##0", 1e15, "1,000,000,000,000,000"},
        {"#,##0", 999999999999998.5, "999,999,999,999,999"},
        {"#,##0", 123456789012345678.0, "123,456,789,012,345,680"},
        {"#,##0.0", 1234.55, "1,234.6"},
        {"#,##0.0", 999.95, "1,000.0"},
        {"#,##0.0", -0.04, "0.0"},
        {"#,##0.0", -1234567.25, "-1,234,567.3"},
        {"0.000", 1.0005, "1.001"},
        {"0.000", 2, "2.000"},
        {"0.000", -0.0004, "0.000"},
        {"0.0", 0.25, "0.3"},
        {"0.0", -0.25, "-0.3"},
        {"0.0", 1e-20, "0.0"},
        {"0.00%", 0.12345, "12.35%"},
        {"0.00%", -0.5, "-50.00%"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"#.##", 0.5, ".5"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.256, "1.26"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(Values, FormatFloatSectionsForNegativeAndZero)
{
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        {"#,##0;△#,##0", -1234, "△1,234"},
        {"#,##0;△#,##0", 1234, "1,234"},
        {"#,##0;△#,##0", 0, "0"},
        {"#,##0;△#,##0", -0.4, "0"},  // shows as zero: no sign
        {"#,##0;▲#,##0", -1234567.5, "▲1,234,568"},
        {"#,##0;(#,##0)", -1234, "(1,234)"},
        {"#,##0.0;-#,##0.0", -12.25, "-12.3"},
        {"#,##0.0;△0", -0.6, "△1"},  // the negative section's own decimals
        {"0.0;△0", -0.04, "0.0"},
        {"#,##0;△#,##0;-", 0, "-"},
        {"#,##0;△#,##0;-", 0.4, "-"},
        {"#,##0;△#,##0;-", -0.4, "-"},
        {"#,##0;△#,##0;\"ゼロ\"", 7, "7"},
        {"#,##0;△#,##0;0.00", 0, "0.00"},
        {"#,##0;;-", -5, "-5"},     // empty negative section: the first with a minus
        {"#,##0;△#,##0;", 0, "0"},  // empty zero section: the first
        {"0%;△0%", -0.5, "△50%"},
        {"#,##0円;△#,##0円", -1500, "△1,500円"},
        {"\"収入\"#,##0;\"支出\"#,##0", -300, "支出300"},
        {"0;\"a;b\"0", -3, "a;b3"},            // a quoted ";" divides nothing
        {"0\"円;△", -3, "-3円;△"},             // nor does one in an open quote
        {"#,##0 No.;△0 No.,", -2, "△2 No.,"},  // a point or comma after the number is text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
        EXPECT_TRUE(FloatFormatReadable(c.pattern)) << c.pattern;
    }
}

TEST(Values, FormatFloatShowsAPatternItCannotReadInTheGeneralFormat)
{
    const char* patterns[] = {
        "0.0.0",  // two decimal points
        "0.0 .0",
        "0 0",               // two numbers
        "0.00E+00",          // scientific notation
        "#,##0;△#,##0;-;x",  // four sections
        "abc",               // no number
        ".",
        "#,##0;負",  // a negative section without a number
        ";△#,##0",   // an empty first section
        "\"#,##0",   // an open quote
        "0;\"#,##0",
    };
    for (const char* pattern : patterns) {
        EXPECT_FALSE(FloatFormatReadable(pattern)) << pattern;
        for (double value : {-1234.5, 0.0, 0.25, 1e20})
            EXPECT_EQ(FormatFloat(pattern, value), FormatFloat("", value)) << pattern << " " << value;
    }
    EXPECT_TRUE(FloatFormatReadable(""));
    EXPECT_TRUE(FloatFormatReadable(MoneyFormat));
}

TEST(Values, FormatFloatGeneralFormat)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.1 + 0.2, "0.3"},
        {1234567.891, "1234567.891"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {-1.5e20, "-1.5E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.00001, "0.00001"},
        {0.000001234, "1.234E-6"},
        {-1e-7, "-1E-7"},
        {NAN, "NAN"},
        {-INFINITY, "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat("", c.value), c.text) << c.value;
}

TEST(Values, ToHankakuTurnsFullWidthIntoSingleByteForms)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"１２３", "123"},
        {"ＡＢＣｘｙｚ", "ABCxyz"},
        {"　", " "},
        {"－１，２３４．５", "-1,234.5"},
        {"工事費", "工事費"},
        {"アイウン", "ｱｲｳﾝ"},
        {"あいうん", "ｱｲｳﾝ"},
        {"ァッ", "ｧｯ"},
        {"「ー」。、・゛゜", "｢ｰ｣｡､･ﾞﾟ"},
        {"￥", "¥"},
        {"ガパヴヵ", "ガパヴヵ"},  // no single-byte form: kept
        {"abc ｱ", "abc ｱ"},
        {"５\xE3\x81", "5\xE3\x81"},  // ends in a cut-off character
        {"\xE3", "\xE3"},
        {"\xE3"
         "A５",
         "\xE3"
         "A5"},
        {"\xFF", "\xFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToHankaku(c.in), c.out) << c.in;
}

TEST(Values, ToHankakuGivesOneCodePage932ByteForEveryCharacterItChanges)
{
    std::vector<char32_t> codes = {0x3000, 0xFFE5};
    for (char32_t c = 0xFF01; c <= 0xFF5E; ++c)
        codes.push_back(c);
    for (char32_t c = 0x3001; c <= 0x30FF; ++c)
        codes.push_back(c);
    for (char32_t c : codes) {
        std::string in = FromCp932(
            ToCp932(std::string{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))}));
        if (ToCp932(in).size() != 2)
            continue;  // not in code page 932
        std::string out = ToHankaku(in);
        if (out != in) {
            EXPECT_EQ(ToCp932(out).size(), 1u) << in << " -> " << out;
        }
    }
}

TEST(Values, NumericTextKeepsOnlyNumberCharacters)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},           {"１２３", "123"},        {"ＡＢＣ", ""},      {"1,234", "1234"}, {"+5", "+5"},
        {"-12.5", "-12.5"}, {"１，２３４円", "1234"}, {"abc", ""},         {"１ｅ３", "1e3"}, {"ガ1", "1"},
        {"1\xE3", "1"},     {"12m2", "122"},          {"△1,234", "-1234"}, {"▲５", "-5"},     {"1,000△", "1000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumericText(c.in), c.out) << c.in;
}

// A minus typed in any of its forms stays a minus; a mark that only stands
// where a minus was meant (Mozc's long-vowel mark, a dash) is refused,
// never read as the positive figure.
TEST(Values, TypedMinusIsReadOrTheTextRefusedNeverDropped)
{
    struct Case {
        const char* typed;
        std::optional<double> read;  // none: refused
    } cases[] = {
        {"-1000", -1000},
        {"－１０００", -1000},   // full-width hyphen-minus
        {"\u22121000", -1000},  // minus sign
        {"\u2212500", -500},
        {"−５００", -500},
        {"ー1000", std::nullopt},  // long-vowel mark
        {"ｰ1000", std::nullopt},
        {"ー１０００", std::nullopt},
        {"\u20101000", std::nullopt},  // hyphen
        {"\u20151000", std::nullopt},  // horizontal bar
        {"1000ー", 1000},              // after the digits it is no sign
        {"１，０００円", 1000},
    };
    for (const Case& c : cases) {
        const std::string cleaned = NumericText(c.typed);
        double value = 0;
        const bool read = TextToDouble(cleaned, value);
        EXPECT_EQ(read, c.read.has_value()) << c.typed << " -> " << cleaned;
        if (read && c.read)
            EXPECT_EQ(value, *c.read) << c.typed;
    }
    EXPECT_EQ(ToHankaku("\u2212"), "-");
}

// A typed number holds the number, digit-group separators, spaces and yen
// marks around it, or it is refused: a letter, a comma or a space dropped
// from it would make another figure of it. The accounts' minus marks are a
// minus.
TEST(Values, TypedNumbersAreReadOrRefusedNeverGuessed)
{
    struct Case {
        const char* typed;
        std::optional<double> read;  // none: refused
    } cases[] = {
        {"12m2", std::nullopt},
        {"abc", std::nullopt},
        {"3本", std::nullopt},
        {"△1000", -1000},
        {"▲250", -250},
        {"１，２３４円", 1234},
        {"¥5,000", 5000},
        {"", 0},
        {" 42 ", 42},
        {"￥１２，０００", 12000},  // full-width yen mark
        {"\\800", 800},             // code page 932's yen sign
        {"　７　", 7},              // full-width spaces
        {"1,234.5", 1234.5},
        {"1e3", 1000},
        {"-1,000円", -1000},
        {"\u22121000", -1000},
        {"10%", std::nullopt},
        {"約100", std::nullopt},
        {"1000ー", std::nullopt},  // the long-vowel mark stays refused after the digits
        {"ー1000", std::nullopt},
        {"1000△", std::nullopt},  // the mark stands before the figure
        {"△-1000", std::nullopt},
        {"△", std::nullopt},
        {"1\xE3", std::nullopt},  // a broken character
        // A comma only between groups of three digits of the whole part.
        {"1,234,567", 1234567},
        {"1,234,567.89", 1234567.89},
        {"12,345円", 12345},
        {"１２，３４５", 12345},
        {"12，345", 12345},
        {"-1,000", -1000},
        {"△1,000", -1000},
        {"12,5", std::nullopt},
        {"1,5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.000,50", std::nullopt},
        {"12,34,567", std::nullopt},
        {"1,0000", std::nullopt},
        {"1,234.567,8", std::nullopt},
        {",123", std::nullopt},
        {"123,", std::nullopt},
        {"1,,234", std::nullopt},
        {"0,500", std::nullopt},  // a decimal comma, not a separator
        {"1e1,000", std::nullopt},
        // Spaces and yen marks only before or after the figure.
        {"¥ 5,000", 5000},
        {"¥-5,000", -5000},
        {"-¥5,000", -5000},
        {"  ", 0},
        {"1e5", 100000},
        {"+5", 5},
        {".5", 0.5},
        {"12 34", std::nullopt},
        {"1 000", std::nullopt},
        {"1 e 5", std::nullopt},
        {"1e 5", std::nullopt},
        {"5円5", std::nullopt},
        {"1.5 .5", std::nullopt},
        // No digit: refused, unless the text is blank.
        {"¥", std::nullopt},
        {"円", std::nullopt},
        {",", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
    };
    for (const Case& c : cases) {
        double value = -99;
        const NumberReading reading = ReadTypedNumber(c.typed, value);
        EXPECT_EQ(reading == NumberReading::Read, c.read.has_value()) << c.typed;
        EXPECT_EQ(value, c.read.value_or(-99)) << c.typed;
    }
    double value = 0;
    EXPECT_EQ(ReadTypedNumber("1e999", value), NumberReading::TooLarge);
    EXPECT_EQ(ReadTypedNumber("1-2", value), NumberReading::NotNumber);
}

TEST(Values, TextToDoubleAcceptsOnlyWholeNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1e3", true, 1000}, {"+5", true, 5},     {"-12.5", true, -12.5}, {".5", true, 0.5}, {"1234", true, 1234},
        {"1-2", false, 0},   {"E", false, 0},     {"", false, 0},         {"+", false, 0},   {"+-1", false, 0},
        {" 1", false, 0},    {"1 ", false, 0},    {"1.5x", false, 0},     {"nan", false, 0}, {"inf", false, 0},
        {"1e999", false, 0}, {"1,234", false, 0},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(TextToDouble(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
    double zero = 1;
    ASSERT_TRUE(TextToDouble("-0", zero));
    EXPECT_FALSE(std::signbit(zero));
}

// A literal beyond a double is too big; one below its smallest, or a text
// that is no number, is not a number. Exponents at and past the ends of a
// long long are judged the same way, whatever zeros stand around them.
TEST(Values, ReadNumberTextTellsTooLargeFromUnreadable)
{
    const std::string nines = std::string(400, '9') + ".5";
    struct Case {
        const char* text;
        NumberReading read;
        double value = 0;
    } cases[] = {
        {"1e308", NumberReading::Read, 1e308},
        {"-0001.0e+00308", NumberReading::Read, -1e308},
        {"0e999999999999999999999", NumberReading::Read, 0},
        {"-0.000e-999999999999999999999", NumberReading::Read, 0},
        {"1e309", NumberReading::TooLarge},
        {"2e308", NumberReading::TooLarge},
        {"-1e309", NumberReading::TooLarge},
        {"-1e400", NumberReading::TooLarge},
        {"+1E+309", NumberReading::TooLarge},
        {"0.001e312", NumberReading::TooLarge},
        {"1e99999999999999999999", NumberReading::TooLarge},
        {"1e9223372036854775807", NumberReading::TooLarge},
        {"1e+9223372036854775807", NumberReading::TooLarge},
        {"1e9223372036854775808", NumberReading::TooLarge},
        {"-0.001e9223372036854775807", NumberReading::TooLarge},
        {"1e00000000000000000000000400", NumberReading::TooLarge},
        {nines.c_str(), NumberReading::TooLarge},
        {"1e-400", NumberReading::NotNumber},
        {"0.0001e-320", NumberReading::NotNumber},
        {"1e-99999999999999999999", NumberReading::NotNumber},
        {"0.001e-9223372036854775808", NumberReading::NotNumber},
        {"-1000e-9223372036854775808", NumberReading::NotNumber},
        {"1e-9223372036854775809", NumberReading::NotNumber},
        {"00012e-00000000000000000000000400", NumberReading::NotNumber},
        {"1e309x", NumberReading::NotNumber},
        {"inf", NumberReading::NotNumber},
        {"E", NumberReading::NotNumber},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(ReadNumberText(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read == NumberReading::Read ? c.value : -99) << c.text;
    }
}

TEST(Values, PathFunctionsSplitOffTheExtension)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* rest;
    } cases[] = {
        {"C:\\data\\job.Jq6", ".Jq6", "C:\\data\\job"},
        {"/home/u/job.jq6", ".jq6", "/home/u/job"},
        {"C:\\data.d\\job", "", "C:\\data.d\\job"},
        {"a/b.c/d", "", "a/b.c/d"},
        {"job.tar.gz", ".gz", "job.tar"},
        {"job.", ".", "job"},
        {"C:job.x", ".x", "C:job"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(RemoveFileExt(c.path), c.rest) << c.path;
    }
}

TEST(Values, FitNumberTextDropsTrailingZerosThenThePoint)
{
    struct Case {
        const char* text;
        int max;
        const char* out;
        bool overflow;
    } cases[] = {
        {"123.0", 4, "123", false},    {"123.00", 5, "123.0", false},
        {"1234.5", 4, "1234.5", true}, {"12345", 3, "12345", true},
        {"12", 5, "12", false},        {"12.5", 4, "12.5", false},
        {"1.000", 1, "1", false},      {"10.0", 1, "10", true},
        {"1.5E20", 4, "1.5E20", true},  // exponent zeros are no decimals
        {"あ1.00", 5, "あ1.0", false},  // code page 932 bytes: あ counts 2
    };
    for (const auto& c : cases) {
        bool overflow = !c.overflow;
        EXPECT_EQ(FitNumberText(c.text, c.max, overflow), c.out) << c.text;
        EXPECT_EQ(overflow, c.overflow) << c.text;
    }
}

TEST(Values, GlobalsStartWithTheirStartUpValues)
{
    EXPECT_EQ(SuryoFormat, "0.000");
    EXPECT_EQ(MSuryoFormat, "0.0");
    EXPECT_EQ(MoneyFormat, "#,##0.0");
    EXPECT_EQ(GetLastMessage(), "");
    LastMessage = "月の指定がおかしい";
    EXPECT_EQ(GetLastMessage(), "月の指定がおかしい");
    LastMessage.clear();
}
