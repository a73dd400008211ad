#pragma once
// Shared value and text helpers of the cost model: rounding of money,
// cleaning of typed numbers, path helpers, number formatting and the shared
// message through which row setters report warnings and refusals.
// All texts are UTF-8; byte counts are code page 932 bytes.

#include <optional>
#include <string>
#include <string_view>

namespace jq {

// Whole number nearest to x, halves away from zero, as a person rounds the
// decimal number typed or shown (0.15 * 10 -> 2, 1.005 * 100 -> 101):
// the value is read at 15 significant digits before the half is decided.
// Never gives -0.
// Values far from a half take a fast path with the same result as
// RoundHalfAwayDecimal, which reads every value through its decimal digits.
double RoundHalfAway(double x);
double RoundHalfAwayDecimal(double x);

// Full-width characters turned into their single-byte forms of code page
// 932 (space, ASCII signs, digits, Latin letters, katakana and hiragana,
// 。「」、・ー゛゜, ￥). A character without one (kanji, voiced kana such
// as ガ) and a broken UTF-8 sequence are kept as they are.
std::string ToHankaku(std::string_view text);

// The largest magnitude a figure of the job may have: far beyond any money,
// and small enough that no product of two figures (a quantity by its unit
// price, an amount by a rate) nor any sum of rows leaves the range of a
// double, so no total becomes infinite.
inline constexpr double kMaxFigure = 1e100;
inline bool FigureInRange(double value)
{
    return value >= -kMaxFigure && value <= kMaxFigure;  // false for NaN
}
template <class Figures>
bool AllFiguresInRange(const Figures& figures)
{
    for (const double value : figures)
        if (!FigureInRange(value))
            return false;
    return true;
}

// Number text cleaned to digits and . E e + - (after ToHankaku; the minus
// sign U+2212 reads as "-", and so do the accounts' minus marks △ and ▲
// before the digits). A long-vowel mark or a dash before the digits stands
// where a minus was meant and is kept, so the text is no number and is
// refused rather than read as a positive figure. For texts the program
// formats itself; typed texts go through TypedNumericText.
std::string NumericText(std::string_view text);

// A typed number's text cleaned to digits and . E e + - (after ToHankaku;
// the accounts' minus marks read as "-"), or none when the text is more
// than a figure with spaces and yen marks (¥, 円, full-width forms too)
// around it: "12m2", "3本", "5円5" and "12 34" are refused, never read as
// 122, 3, 55 or 1234. A comma separates digit groups only between groups of
// three digits of the whole part ("1,234.5"; "12,5" and "1,0000" are
// refused). A text without a digit is refused unless it is blank, which
// cleans to nothing.
std::optional<std::string> TypedNumericText(std::string_view text);

// What a number text reads as: a value, no number, or a well-formed number
// too large for a double ("1e309"), which is too big, not unreadable.
enum class NumberReading { Read, NotNumber, TooLarge };
// Strict text-to-double: the whole text must be a number. An empty text is
// not a number here; setters treat an empty cleaned text as 0 themselves.
NumberReading ReadNumberText(std::string_view text, double& value);
bool TextToDouble(std::string_view text, double& value);
// A typed number read strictly: TypedNumericText, then ReadNumberText; a
// blank text (empty, or spaces only) reads as 0.
NumberReading ReadTypedNumber(std::string_view text, double& value);

// Extension of the last path component from its last "." on, with the dot.
std::string GetFileExt(std::string_view path);
// The path without that extension.
std::string RemoveFileExt(std::string_view path);

// Shortens a number text to maxLength bytes by dropping trailing zeros and
// then the decimal point; overflow tells whether it still does not fit.
std::string FitNumberText(std::string_view text, int maxLength, bool& overflow);

// Formats a value with a float-format pattern: "0" digit always shown, "#"
// digit shown when significant, "," thousands grouping, "." decimal point,
// "%" percent (value times 100). An empty pattern gives the general format:
// shortest text with up to 15 significant digits, scientific only for more
// than 15 integer digits or magnitudes below 0.00001.
//
// Up to three sections divided by ";" (outside quotes): positive and zero
// values; negative values, shown without a minus ("#,##0;△#,##0" gives
// "△1,234"); values that show as zero ("#,##0;△#,##0;-"). An empty second
// or third section leaves those values to the first. Text before and after
// the number, quoted or not, is shown as it is. A pattern the formatter
// cannot read (two numbers in a section, a section without a number,
// scientific notation, more than three sections) gives the general format,
// so the figures are never garbled.
std::string FormatFloat(std::string_view pattern, double value);

// Whether FormatFloat reads the pattern as written (the empty pattern too).
bool FloatFormatReadable(std::string_view pattern);

// The three shared number formats; the settings store overwrites them.
extern std::string SuryoFormat;   // billing quantities, "0.000"
extern std::string MSuryoFormat;  // estimate quantities and expense rates, "0.0"
extern std::string MoneyFormat;   // unit prices, amounts, taxes, "#,##0.0"

// The last warning or refusal reason left by a row setter or table insert.
extern std::string LastMessage;
std::string GetLastMessage();

}  // namespace jq
