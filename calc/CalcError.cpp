/*
 * Builds the calculator's messages, throws them as CalcAbort, and turns raised floating-point
 * flags into such failures. The flags are shared state: arithmetic raises them, the two check
 * functions read and clear them, and CalcFloatGuard keeps the caller's flags apart from the
 * evaluation's.
 */
#include "CalcError.h"

#include <array>

namespace jq {

std::string CalcFormat(std::string_view format, std::initializer_list<std::string_view> args)
{
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        bool marker = format[i] == '%' && i + 1 < format.size() &&
                      std::string_view("csux").find(format[i + 1]) != std::string_view::npos;
        // With no argument left, the marker is copied as it stands.
        if (marker && next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

void CalcError(std::string_view format, std::initializer_list<std::string_view> args)
{
    throw CalcAbort{CalcFormat(format, args)};
}

void CalcMathError(int kind, std::string_view functionName)
{
    static constexpr std::array<std::string_view, 6> kTexts = {
        "の引数が定義外域です",           "の引数が無効です",
        "でオーバーフローが発生しました", "でアンダーフローが発生しました",
        "で有効桁の全部が失われました",   "で有効桁の一部が失われました",
    };
    if (kind < 1 || kind > 6)
        return;
    CalcError("関数%s内%s", {functionName, kTexts[kind - 1]});
}

// Not inlined, and the values pinned: they must be computed before the flags are read.
[[gnu::noinline]] void CalcCheckArithmetic(double first, double second)
{
    asm volatile("" : : "g"(first), "g"(second) : "memory");
    int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0)
        return;
    // Flags stay raised until cleared; left alone, they would fail the next check too.
    std::feclearexcept(FE_ALL_EXCEPT);
    if (raised & FE_INVALID)
        CalcError("浮動小数点エラーです");
    if (raised & FE_DIVBYZERO)
        CalcError("０で除算をしようとしました");
    CalcError("オーバーフローです");
}

[[gnu::noinline]] double CalcCheckLibrary(double result)
{
    bool overflow = std::fetestexcept(FE_OVERFLOW) != 0;
    // log(0) keeps its -infinity but raises the divide-by-zero flag; without this clearing, the
    // next CalcCheckArithmetic would report it.
    std::feclearexcept(FE_ALL_EXCEPT);
    if (overflow)
        CalcError("オーバーフローです");
    return result;
}

CalcFloatGuard::CalcFloatGuard()
{
    std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
}

CalcFloatGuard::~CalcFloatGuard()
{
    std::fesetexceptflag(&saved_, FE_ALL_EXCEPT);
}

}  // namespace jq
