// Feeds the calculator arbitrary text. The input is split at ";" (a character
// the calculator refuses anyway) into texts evaluated in turn, so that
// definitions made by one text are used by the next; every input starts with
// no names.
#include "Calc.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    jq::CalcClearNames();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view last;
    while (!input.empty()) {
        std::size_t end = input.find(';');
        last = input.substr(0, end);
        jq::CalcResult result = jq::Calc(last);
        if (result.ok)
            jq::FormatCalcValue(result.value.real());
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    const jq::CalcRepeatVariable x{"x", 1.0, 0.5};
    jq::CalcRepeat(last, {&x, 1}, 3);
    return 0;
}
