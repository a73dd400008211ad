#include "Values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>
#include <unordered_map>

#include "Cp932.h"

namespace jq {

std::string SuryoFormat = "0.000";
std::string MSuryoFormat = "0.0";
std::string MoneyFormat = "#,##0.0";
std::string LastMessage;

std::string GetLastMessage()
{
    return LastMessage;
}

namespace {

// The decimal digits of a non-negative value: 0.d0d1d2... x 10^point.
struct Decimal {
    std::string digits;  // no leading zero unless the value is 0
    int point = 0;       // digits before the decimal point (may be <= 0)
};

// A double holds 15 significant decimal digits faithfully; a value computed
// from typed decimals (0.15 * 10 = 1.4999999999999998) is read back at that
// precision so it rounds the way a person rounds it by hand. When the digit
// that decides the rounding lies beyond the 15th, the binary value itself
// is used (17 digits identify it).
Decimal DecimalOf(double ax, int significant)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, ax);
    Decimal d;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    d.point = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    if (d.digits.find_first_not_of('0') == std::string::npos) {
        d.digits = "0";
        d.point = 1;
    }
    return d;
}

// Rounds half away from zero so that `decimals` digits stay after the point.
Decimal RoundDecimal(double ax, int decimals)
{
    Decimal probe = DecimalOf(ax, 17);
    int deciding = probe.point + decimals + 1;  // 1-based position of the deciding digit
    Decimal d = deciding <= 15 ? DecimalOf(ax, 15) : probe;
    int keep = d.point + decimals;
    if (keep >= static_cast<int>(d.digits.size()))
        return d;
    if (keep < 0)
        return {"0", 1};
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0 && d.digits[i] == '9'; --i)
            d.digits[i] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    if (d.digits.empty() || d.digits.find_first_not_of('0') == std::string::npos)
        return {"0", 1};
    return d;
}

// Digit i of the integer part (0 = leftmost of `point` digits) or of the
// fraction (i >= point); '0' outside the held digits.
char DigitAt(const Decimal& d, int i)
{
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
}

std::string GroupThousands(const std::string& digits)
{
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// General format: up to 15 significant digits, trailing zeros dropped;
// scientific ("1.5E20", "1E-7") for more than 15 integer digits or below
// 0.00001.
std::string FormatGeneral(double value)
{
    double ax = std::fabs(value);
    Decimal d = DecimalOf(ax, 17);
    // Round the 17-digit text to 15 significant digits, half away from zero.
    d = RoundDecimal(ax, 15 - d.point);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits == "0")
        return "0";
    std::string sign = value < 0 ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    if (d.point > 15 || ax < 0.00001) {
        std::string text = sign + d.digits.substr(0, 1);
        if (n > 1)
            text += "." + d.digits.substr(1);
        return text + "E" + std::to_string(d.point - 1);
    }
    std::string text = sign;
    if (d.point <= 0) {
        text += "0." + std::string(-d.point, '0') + d.digits;
    } else {
        for (int i = 0; i < d.point; ++i)
            text.push_back(DigitAt(d, i));
        if (n > d.point)
            text += "." + d.digits.substr(d.point);
    }
    return text;
}

// One section of a float-format pattern: literal text, one number, literal text.
struct Pattern {
    std::string prefix, suffix;  // literal text before and after the number
    bool number = false;         // false: the section is literal text only
    int minInteger = 0;          // integer digits always shown ("0" placeholders)
    int minFraction = 0;         // fraction digits always shown
    int maxFraction = 0;         // fraction digits at most
    bool grouping = false;
    bool percent = false;
};

// Reads one section; nothing when a digit placeholder follows the text
// after the number, which would put figures into the literal text.
std::optional<Pattern> ParseSection(std::string_view text)
{
    Pattern p;
    enum { kBefore, kInNumber, kAfter } place = kBefore;
    bool afterPoint = false;
    int integerPlaceholders = 0, firstZero = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '0' || c == '#') {
            if (place == kAfter)
                return std::nullopt;
            place = kInNumber;
            p.number = true;
            if (afterPoint) {
                ++p.maxFraction;
                if (c == '0')
                    p.minFraction = p.maxFraction;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = integerPlaceholders;
                ++integerPlaceholders;
            }
            continue;
        }
        // The first point and the commas belong to the number; after it
        // (「0.0 No.」) they are text.
        if ((c == '.' && !afterPoint) || c == ',') {
            if (place != kAfter) {
                place = kInNumber;
                afterPoint |= c == '.';
                p.grouping |= c == ',' && !afterPoint;
                continue;
            }
        }
        if (place == kInNumber)
            place = kAfter;
        std::string& literal = place == kBefore ? p.prefix : p.suffix;
        if (c == '"' || c == '\'') {
            std::size_t end = std::min(text.find(c, i + 1), text.size());
            literal += text.substr(i + 1, end - i - 1);
            i = end;
        } else {
            p.percent |= c == '%';
            literal += c;
        }
    }
    if (firstZero >= 0)
        p.minInteger = integerPlaceholders - firstZero;
    // "." alone holds no digit: a number section needs a placeholder.
    if (place != kBefore && !p.number)
        return std::nullopt;
    return p;
}

// A whole pattern: the sections for positive, negative and zero values.
struct Format {
    Pattern positive;
    std::optional<Pattern> negative;  // none: the positive section with a minus
    std::optional<Pattern> zero;      // none: the positive section
};

std::optional<Format> ParseFormat(std::string_view text)
{
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : ';';
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (quote)
        sections.push_back(text.substr(start));  // an open quote runs to the end
    if (sections.size() > 3)
        return std::nullopt;
    Format format;
    std::optional<Pattern> positive = ParseSection(sections[0]);
    if (!positive || !positive->number)
        return std::nullopt;
    format.positive = *positive;
    if (sections.size() > 1 && !sections[1].empty()) {
        format.negative = ParseSection(sections[1]);
        if (!format.negative || !format.negative->number)
            return std::nullopt;
    }
    if (sections.size() > 2 && !sections[2].empty()) {
        format.zero = ParseSection(sections[2]);
        if (!format.zero)
            return std::nullopt;  // literal text alone is fine for zero ("-")
    }
    return format;
}

// The digits of |value| as the section shows them; `zero` tells whether
// they show a zero. Empty for a section without a number.
std::string NumberText(const Pattern& p, double value, bool& zero)
{
    zero = true;
    if (!p.number)
        return {};
    Decimal d = RoundDecimal(std::fabs(value), p.maxFraction);
    zero = d.digits == "0";

    std::string integer;
    for (int i = 0; i < d.point; ++i)
        integer.push_back(DigitAt(d, i));
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (static_cast<int>(integer.size()) < p.minInteger)
        integer.insert(0, p.minInteger - integer.size(), '0');
    if (p.grouping)
        integer = GroupThousands(integer);

    std::string fraction;
    for (int i = 0; i < p.maxFraction; ++i)
        fraction.push_back(DigitAt(d, d.point + i));
    while (static_cast<int>(fraction.size()) > p.minFraction && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? integer : integer + "." + fraction;
}

// The section applied to 0, for values that show as zero.
std::string ZeroText(const Pattern& p)
{
    bool zero = true;
    return p.prefix + NumberText(p, 0.0, zero) + p.suffix;
}

// Number of bytes of the UTF-8 sequence that starts with `lead`, or 0 when
// it is no lead byte.
int Utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Decodes the character at text[i]; gives its length, or 0 for a broken or
// cut-off sequence.
int DecodeUtf8(std::string_view text, std::size_t i, char32_t& code)
{
    auto lead = static_cast<unsigned char>(text[i]);
    int n = Utf8Length(lead);
    if (n == 0 || i + n > text.size())
        return 0;
    code = n == 1 ? lead : lead & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    return n;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Double-byte characters of code page 932 that have a single-byte form
// there, as pairs (full-width, half-width). Voiced kana (ガ, パ) and the
// small or old kana without a half-width letter (ヮ, ヰ, ヵ) have none: a
// single byte would drop the voicing mark or change the letter.
const std::unordered_map<char32_t, char32_t>& HalfWidthTable()
{
    static const std::unordered_map<char32_t, char32_t> table = [] {
        std::unordered_map<char32_t, char32_t> t;
        const std::u32string_view kana =
            U"ァｧアｱィｨイｲゥｩウｳェｪエｴォｫオｵカｶキｷクｸケｹコｺサｻシｼスｽセｾソｿタﾀチﾁッｯツﾂテﾃトﾄ"
            U"ナﾅニﾆヌﾇネﾈノﾉハﾊヒﾋフﾌヘﾍホﾎマﾏミﾐムﾑメﾒモﾓャｬヤﾔュｭユﾕョｮヨﾖラﾗリﾘルﾙレﾚロﾛ"
            U"ワﾜヲｦンﾝ";
        for (std::size_t i = 0; i + 1 < kana.size(); i += 2) {
            t[kana[i]] = kana[i + 1];
            t[kana[i] - 0x60] = kana[i + 1];  // the hiragana of the same sound
        }
        const std::u32string_view marks = U"　 。｡「｢」｣、､・･ーｰ゛ﾞ゜ﾟ￥¥";
        for (std::size_t i = 0; i + 1 < marks.size(); i += 2)
            t[marks[i]] = marks[i + 1];
        // Full-width ASCII signs, digits and letters.
        for (char32_t c = 0xFF01; c <= 0xFF5E; ++c)
            t[c] = c - 0xFF01 + 0x21;
        // The minus sign: code page 932's full-width minus as some
        // converters and input methods give it.
        t[U'\u2212'] = U'-';
        return t;
    }();
    return table;
}

}  // namespace

double RoundHalfAwayDecimal(double x)
{
    if (!std::isfinite(x))
        return x;
    const Decimal d = RoundDecimal(std::fabs(x), 0);
    // The digits are the whole part; a large value holds fewer digits than
    // its point says, the rest being zeros.
    const int zeros = d.point - static_cast<int>(d.digits.size());
    const std::string text = zeros > 0 ? d.digits + "e" + std::to_string(zeros) : d.digits;
    double result = std::strtod(text.c_str(), nullptr);
    if (x < 0)
        result = -result;
    return result == 0 ? 0.0 : result;  // never -0
}

double RoundHalfAway(double x)
{
    const double ax = std::fabs(x);
    // Below 2^52 the whole part fits an integer and the fraction is exact;
    // from there on every double is whole (NaN and infinities fail the test).
    if (!(ax < 4503599627370496.0))
        return x;
    const double whole = static_cast<double>(static_cast<int64_t>(ax));
    const double fraction = ax - whole;
    // Reading the value at 15 significant digits moves it by less than
    // ax * 5e-15, so a fraction farther than ax * 1e-14 from a half rounds
    // the same either way; an exact half below 1e14 keeps its 5 among the 15
    // digits, so it rounds away either way too (bills hit these often:
    // prices times 0.5). At 1e15 and above the digits read are the value.
    if (ax >= 1e15 || (fraction == 0.5 && ax < 1e14) || std::fabs(fraction - 0.5) > ax * 1e-14 + 1e-300) {
        const double result = fraction >= 0.5 ? whole + 1 : whole;
        return result == 0 ? 0.0 : std::copysign(result, x);  // never -0
    }
    return RoundHalfAwayDecimal(x);
}

std::string FormatFloat(std::string_view pattern, double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (pattern.empty())
        return FormatGeneral(value);
    std::optional<Format> format = ParseFormat(pattern);
    if (!format)
        return FormatGeneral(value);

    bool negative = value < 0;
    bool ownNegative = negative && format->negative;
    const Pattern& p = ownNegative ? *format->negative : format->positive;
    double v = p.percent ? value * 100 : value;
    if (!std::isfinite(v))
        return NonFiniteText(v);
    bool zero = true;
    std::string number = NumberText(p, v, zero);
    if (zero)
        return ZeroText(format->zero ? *format->zero : format->positive);
    return (negative && !ownNegative ? "-" : "") + p.prefix + number + p.suffix;
}

bool FloatFormatReadable(std::string_view pattern)
{
    return pattern.empty() || ParseFormat(pattern).has_value();
}

std::string ToHankaku(std::string_view text)
{
    const auto& table = HalfWidthTable();
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        int n = DecodeUtf8(text, i, code);
        if (n == 0) {
            // A broken or cut-off sequence is kept as it is, byte by byte.
            out.push_back(text[i++]);
            continue;
        }
        auto found = n > 1 ? table.find(code) : table.end();
        if (found != table.end())
            AppendUtf8(out, found->second);
        else
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

namespace {

// A mark that stands where a minus is typed but is none: the long-vowel
// mark Mozc writes for "-" (half-width after ToHankaku) and the dashes.
bool LooksLikeMinus(char32_t c)
{
    return c == U'\uFF70' || c == U'\u30FC' || (c >= U'\u2010' && c <= U'\u2015') || c == U'\uFE63';
}

// The minus marks of Japanese accounts, "△1,000" and "▲1,000".
bool IsAccountMinus(char32_t c)
{
    return c == U'\u25B3' || c == U'\u25B2';
}

// What may stand around a typed figure: spaces and yen marks (the
// backslash is code page 932's yen sign). Full-width forms arrive here
// made half-width.
bool IsTypedLayout(char32_t c)
{
    return c == U' ' || c == U'\u00A0' || c == U'\u00A5' || c == U'\\' || c == U'\u5186';
}

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Whether the whole part of a typed figure, commas and all, groups its
// digits in threes: "1,234,567" does, "12,5", "1,0000", "12,34,567",
// ",123", "123," and "1,,234" do not. A first group that starts with 0
// ("0,500") is a decimal comma, not a separator, and does not either.
bool GroupedInThrees(std::string_view whole)
{
    const std::size_t first = whole.find(',');
    if (first == std::string_view::npos)
        return true;
    if (first == 0 || first > 3 || whole.front() == '0')
        return false;
    std::size_t group = 0;
    for (std::size_t i = first + 1; i < whole.size(); ++i) {
        if (whole[i] != ',') {
            ++group;
            continue;
        }
        if (group != 3)
            return false;
        group = 0;
    }
    return group == 3;
}

}  // namespace

std::string NumericText(std::string_view text)
{
    const std::string hankaku = ToHankaku(text);
    std::string cleaned;
    cleaned.reserve(hankaku.size());
    bool digits = false;
    std::size_t i = 0;
    while (i < hankaku.size()) {
        char32_t code = 0;
        const int n = DecodeUtf8(hankaku, i, code);
        if (n == 0) {
            ++i;  // a broken byte is dropped
            continue;
        }
        const char c = static_cast<char>(code);
        if (n == 1 && ((c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-')) {
            digits = digits || (c >= '0' && c <= '9');
            cleaned.push_back(c);
        } else if (!digits && IsAccountMinus(code)) {
            cleaned.push_back('-');
        } else if (!digits && LooksLikeMinus(code)) {
            // Dropped, it would turn a negative figure positive: kept, the
            // text is no number and is refused.
            cleaned.append(hankaku.substr(i, n));
        }
        i += n;
    }
    return cleaned;
}

// A typed text reads as: spaces, yen marks and signs before the figure,
// the figure without a space inside (commas only between groups of three
// digits of its whole part), spaces and yen marks after it. Anything else
// would be dropped into another figure ("12,5" as 125, "5円5" as 55), so
// it refuses the text. One pass over the text.
std::optional<std::string> TypedNumericText(std::string_view text)
{
    const std::string hankaku = ToHankaku(text);
    std::string cleaned;
    cleaned.reserve(hankaku.size());
    enum class Stage { Before, Whole, Rest, After } stage = Stage::Before;
    std::size_t wholeStart = 0;  // where the figure starts in hankaku
    bool digits = false;
    bool blank = true;
    std::size_t i = 0;
    while (i < hankaku.size()) {
        char32_t code = 0;
        const int n = DecodeUtf8(hankaku, i, code);
        if (n == 0)
            return std::nullopt;  // a broken character
        const bool numberChar =
            n == 1 && (IsDigit(code) || code == U'.' || code == U'e' || code == U'E' || code == U'+' || code == U'-');
        if (stage == Stage::Before) {
            if (IsDigit(code) || code == U'.') {
                stage = Stage::Whole;
                wholeStart = i;
            } else if (code == U'+' || code == U'-') {
                cleaned.push_back(static_cast<char>(code));
            } else if (IsAccountMinus(code)) {
                cleaned.push_back('-');
            } else if (!IsTypedLayout(code)) {
                return std::nullopt;
            }
        }
        if (stage == Stage::Whole && !IsDigit(code) && code != U',') {
            if (!GroupedInThrees(std::string_view(hankaku).substr(wholeStart, i - wholeStart)))
                return std::nullopt;
            stage = Stage::Rest;
        }
        if (stage == Stage::Rest && !numberChar) {
            if (!IsTypedLayout(code))
                return std::nullopt;
            stage = Stage::After;
        }
        if (stage == Stage::After && !IsTypedLayout(code))
            return std::nullopt;
        if (stage == Stage::Whole || stage == Stage::Rest) {
            if (IsDigit(code))
                digits = true;
            if (code != U',')
                cleaned.push_back(static_cast<char>(code));
        }
        blank = blank && (code == U' ' || code == U'\u00A0');
        i += n;
    }
    if (stage == Stage::Whole && !GroupedInThrees(std::string_view(hankaku).substr(wholeStart)))
        return std::nullopt;
    if (blank)
        return std::string();
    if (!digits)
        return std::nullopt;  // "¥", "," or a lone sign
    return cleaned;
}

NumberReading ReadTypedNumber(std::string_view text, double& value)
{
    const std::optional<std::string> cleaned = TypedNumericText(text);
    if (!cleaned)
        return NumberReading::NotNumber;
    if (cleaned->empty()) {
        value = 0;
        return NumberReading::Read;
    }
    return ReadNumberText(*cleaned, value);
}

namespace {

// Whether a well-formed number a double cannot hold lies beyond its largest
// value rather than below its smallest: its decimal magnitude decides.
bool BeyondLargest(std::string_view body)
{
    // Far beyond any exponent a double can use, and far below the range of
    // a long long, so adding the leading digits (no more than the text is
    // long) stays in range.
    constexpr long long kExponentBound = 1LL << 60;
    const std::size_t e = body.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = body.substr(e + 1);
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (error == std::errc::result_out_of_range)
            exponent = digits.front() == '-' ? -kExponentBound : kExponentBound;
        exponent = std::clamp(exponent, -kExponentBound, kExponentBound);
    }
    std::string_view mantissa = body.substr(0, e);
    if (!mantissa.empty() && mantissa.front() == '-')
        mantissa.remove_prefix(1);
    const auto point = static_cast<long long>(std::min(mantissa.find('.'), mantissa.size()));
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return false;
    // Digits before the point from the first significant one (negative:
    // zeros after the point before it).
    const long long leading = static_cast<long long>(first) < point ? point - static_cast<long long>(first)
                                                                    : point + 1 - static_cast<long long>(first);
    return exponent + leading > 0;
}

}  // namespace

NumberReading ReadNumberText(std::string_view text, double& value)
{
    std::string_view body = text;
    if (!body.empty() && body.front() == '+') {
        body.remove_prefix(1);
        if (!body.empty() && body.front() == '-')
            return NumberReading::NotNumber;
    }
    if (body.empty())
        return NumberReading::NotNumber;
    double parsed = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), parsed, std::chars_format::general);
    if (end != body.data() + body.size())
        return NumberReading::NotNumber;
    if (error == std::errc::result_out_of_range)
        return BeyondLargest(body) ? NumberReading::TooLarge : NumberReading::NotNumber;
    if (error != std::errc() || !std::isfinite(parsed))
        return NumberReading::NotNumber;
    value = parsed == 0 ? 0.0 : parsed;
    return NumberReading::Read;
}

bool TextToDouble(std::string_view text, double& value)
{
    return ReadNumberText(text, value) == NumberReading::Read;
}

namespace {

// Start of the last path component: after the last separator or drive colon.
std::size_t FileNameStart(std::string_view path)
{
    std::size_t separator = path.find_last_of("/\\:");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

std::size_t ExtensionStart(std::string_view path)
{
    std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot < FileNameStart(path) ? path.size() : dot;
}

}  // namespace

std::string GetFileExt(std::string_view path)
{
    return std::string(path.substr(ExtensionStart(path)));
}

std::string RemoveFileExt(std::string_view path)
{
    return std::string(path.substr(0, ExtensionStart(path)));
}

std::string FitNumberText(std::string_view text, int maxLength, bool& overflow)
{
    std::string result(text);
    auto length = [&] { return static_cast<long long>(Cp932Length(result)); };
    long long excess = length() - maxLength;
    // Only decimals may go: zeros of an exponent ("1.5E20") are significant.
    bool hasDecimals = result.find('.') != std::string::npos && result.find_first_of("Ee") == std::string::npos;
    if (excess <= 0 || !hasDecimals) {
        overflow = excess > 0;
        return result;
    }
    for (; excess > 0 && !result.empty() && result.back() == '0'; --excess)
        result.pop_back();
    if (!result.empty() && result.back() == '.')
        result.pop_back();
    overflow = length() > maxLength;
    return result;
}

}  // namespace jq
