/*
 * Picks the cover's amount texts from the job and writes them into the lines of the rich-text
 * cover. FillAmountLine finds a marker with FindMarker and lets AmountLine write the replacement,
 * so filled and newly made lines look alike.
 */
#include "EstimateCover.h"

#include "TJQData.h"

namespace jq {

namespace {

constexpr std::string_view kAmountHeads[3] = {"工事費：", "消費税：", "合　計："};
constexpr std::string_view kYen = "¥";
constexpr std::size_t kAmountWidth = 13;

// Where the marker of head starts in line, with its length; npos when absent.
std::pair<std::size_t, std::size_t> FindMarker(const std::string& line, std::string_view head)
{
    for (std::size_t from = 0;;) {
        const std::size_t at = line.find(head, from);
        if (at == std::string::npos)
            return {std::string::npos, 0};
        const std::string_view rest = std::string_view(line).substr(at + head.size());
        if (rest.starts_with(kYen))
            return {at, head.size() + kYen.size()};
        if (rest.starts_with('\\'))
            return {at, head.size() + 1};
        // This head had no yen sign behind it, so it is ordinary text; the search goes on after
        // it.
        from = at + 1;
    }
}

}  // namespace

CoverAmounts CoverAmountsOf(const TJQData& job)
{
    if (job.GetChangeNumber() != 0) {
        const CoverAmountTriple diff{job.GetAmountDiffText(), job.GetContractTaxDiffText(),
                                     job.GetTotalWithTaxDiffText()};
        return {diff, diff};
    }
    return {{job.GetPrevAmountText(), job.GetPrevContractTaxText(), job.GetPrevTotalWithTaxText()},
            {job.GetAmountText(), job.GetContractTaxText(), job.GetTotalWithTaxText()}};
}

CoverAmountTriple CoverEstimateAmounts(const TJQData& job)
{
    // The change number is not asked here: in a change contract these are still the previous
    // figures, while CoverAmountsOf gives the differences.
    return {job.GetPrevAmountText(), job.GetPrevContractTaxText(), job.GetPrevTotalWithTaxText()};
}

std::string AmountLine(int which, std::string_view amount)
{
    std::string line(kAmountHeads[which]);
    line += kYen;
    // The amounts are digits, commas and a sign: one character a byte.
    if (amount.size() < kAmountWidth)
        line.append(kAmountWidth - amount.size(), ' ');
    // "1,234,567" has 9 characters and gets 4 spaces before it; an empty amount leaves 13 spaces
    // before the closing "-".
    line += amount;
    line += '-';
    return line;
}

std::string AmountLines(const CoverAmountTriple& amounts)
{
    std::string lines;
    for (int i = 0; i < 3; ++i)
        lines += AmountLine(i, amounts[i]) + '\n';
    return lines;
}

std::string FillAmountLine(std::string line, const CoverAmountTriple& amounts)
{
    for (int i = 0; i < 3; ++i) {
        const auto [at, length] = FindMarker(line, kAmountHeads[i]);
        // Everything behind the marker goes, later markers included. If one line holds 工事費 and
        // then 消費税, the first pass removes the second marker and only 工事費 is filled.
        if (at != std::string::npos)
            line = line.substr(0, at) + AmountLine(i, amounts[i]);
    }
    return line;
}

std::string CoverRegistrationNumber(std::string_view stored)
{
    // The loop returns at the first match, so "TT12" becomes "T12"; t.size() covers the full-width
    // letters, which take several bytes.
    for (std::string_view t : {"T", "t", "Ｔ", "ｔ"})
        if (stored.starts_with(t))
            return std::string(stored.substr(t.size()));
    return std::string(stored);
}

}  // namespace jq
