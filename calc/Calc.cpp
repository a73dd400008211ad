/*
 * Takes one typed expression through the whole calculator and turns the outcome into a result
 * structure. The text is cut at a zero byte, converted to code page 932, tokenized, built into an
 * operation list, simplified and then evaluated. Calc and CalcRepeat do this inside Guarded, which
 * turns a thrown CalcAbort or standard exception into a message. FormatCalcValue stands apart and
 * only makes text of a double.
 */
#include "Calc.h"

#include "CalcError.h"
#include "CalcEvaluate.h"
#include "CalcRegistry.h"
#include "CalcSimplify.h"
#include "CalcToken.h"
#include "Cp932.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace jq {
namespace {

// The limit of the message the bar shows, in code page 932 bytes.
constexpr std::size_t kMessageBytes = 79;

std::string UserMessage(std::string_view message)
{
    // Cut while in code page 932, because the limit counts bytes of that encoding and not of
    // UTF-8.
    return FromCp932(CutCp932Bytes(ToCp932(message), kMessageBytes));
}

// The text as the calculator reads it: up to a zero byte, in code page 932.
std::string CalculatorText(std::string_view text)
{
    return ToCp932(text.substr(0, text.find('\0')));
}

CalcOpList Prepare(const std::string& cp932Text)
{
    CalcOpList ops = CalcBuildOps(CalcCheckAndTokenize(cp932Text));
    CalcSimplify(ops);
    return ops;
}

// Runs one evaluation; gives the message of its failure, empty on success.
template <typename Work>
std::string Guarded(Work work)
{
    // Declared outside the try, so the caller's floating-point flags come back after a failure as
    // well.
    CalcFloatGuard guard;
    try {
        work();
        return {};
    } catch (const CalcAbort& abort) {
        return UserMessage(abort.message);
    } catch (const std::exception&) {
        // Only allocation can fail outside the calculator's own checks.
        return UserMessage("mallocに失敗しました");
    }
}

}  // namespace

CalcResult Calc(std::string_view text)
{
    CalcResult result;
    result.message = Guarded([&] {
        // Every comma-separated part is evaluated, but only the first value is kept: "1,2" gives
        // 1.
        result.value = CalcEvaluate(Prepare(CalculatorText(text))).front();
        result.ok = true;
    });
    return result;
}

CalcRepeatResult CalcRepeat(std::string_view text, std::span<const CalcRepeatVariable> variables,
                            std::size_t iterations)
{
    CalcRepeatResult result;
    result.message = Guarded([&] {
        std::string cp932 = CalculatorText(text);
        // The byte search is exact, since 0x3D is never the second byte of a code page 932
        // character.
        if (cp932.find('=') != std::string::npos)
            CalcError("繰り返し計算する式の中に=があります");
        CalcOpList ops = Prepare(cp932);
        std::vector<int> indexes;
        for (const CalcRepeatVariable& v : variables)
            indexes.push_back(CalcSetVariable(v.name));
        std::vector<double> values(iterations);
        for (std::size_t k = 0; k < variables.size(); ++k)
            CalcSetVariable(indexes[k], {variables[k].start, 0.0});
        for (double& value : values) {
            // With start 1, step 2 and three iterations the expression sees 1, 3 and 5, and the
            // variable is left at 7.
            value = CalcEvaluate(ops).front().real();
            for (std::size_t k = 0; k < variables.size(); ++k) {
                std::complex<double> current = CalcVariables()[static_cast<std::size_t>(indexes[k])].value;
                double next = current.real() + variables[k].step;
                CalcCheckArithmetic(next);
                CalcSetVariable(indexes[k], {next, current.imag()});
            }
        }
        // Handed over only here: a failure in a later iteration leaves values empty, though the
        // variables stay advanced.
        result.values = std::move(values);
        result.ok = true;
    });
    return result;
}

std::string FormatCalcValue(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    // Negative zero also compares equal, so it prints without a sign.
    if (value == 0.0)
        return "0";
    // 15 significant digits, then the notation.
    char buffer[40];
    // Rounding comes before the choice of notation: 999999999999999.9 becomes 1.00000000000000e+15
    // and so prints as 1E15.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string text(buffer, written.ptr);
    std::size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    // 0.00012 has exponent -4 and digits 12, so three zeros go before the digits.
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    // 1200 has digits 12 and four whole places, so two zeros are put back.
    if (digits.size() <= whole)
        return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace jq
