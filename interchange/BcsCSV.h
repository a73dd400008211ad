#pragma once
// The BCS.CSV exchange file: one line of 19 comma-separated fields per item
// of the cost tree in pre-order, with the item's level codes, its type and
// the estimate's quantity, unit and price, between a fixed first and last
// line. Code page 932, CR LF line ends, at most 7 levels.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "TNodeBase.h"

namespace jq {

class TJQData;

class EBcsCSVException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kBcsTooDeepMessage = "階層が深すぎます。BCS.CSVの階層は7層までです。浅くしてください。";
inline constexpr const char* kBcsWriteFailedMessage = "ファイルを書き込めません。";

struct TBscCsvLine {
    std::array<int32_t, 20> Codes;
    int32_t Sequence = -1;
    const TNodeBase* Item = nullptr;
    TBscCsvLine() { Codes.fill(-1); }
};

class TBcsCSV {
public:
    TBcsCSV(TJQData& document, std::string fileName);

    // Writes the whole file, through a temporary file that replaces the
    // target only when complete; raises EBcsCSVException for too deep a
    // tree (no file touched) and for a file that cannot be written.
    void Write();

    // The file's text (code page 932, CR LF) without writing it.
    std::string Text();

    static constexpr int32_t kMaxDepth = 6;

private:
    void MakeLines(const TNodeBase& item);
    void MakeCodes(TBscCsvLine& line) const;
    static std::string TypeCode(const TBscCsvLine& line);
    std::string LineText(const TBscCsvLine& line) const;

    std::string fileName_;
    TJQData& document_;
    std::vector<std::unique_ptr<TBscCsvLine>> lines_;
    // The line record of each item while the file is made.
    std::unordered_map<const TNodeBase*, TBscCsvLine*> lineOf_;
};

}  // namespace jq
