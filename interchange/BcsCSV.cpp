/*
 * Turns the document's cost tree into the text of a BCS.CSV file and writes it. Text gathers one
 * record per node in lines_, parents before children, then fills in the level codes, checks the
 * depth and formats each record between the two fixed lines before converting the whole. Write
 * calls Text first and only then touches the file. The records and lineOf_ hold plain pointers
 * into the tree, so the tree must not change while Text runs; both are emptied when it finishes or
 * finds the tree too deep.
 */
#include "BcsCSV.h"

#include <cstdio>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Cp932.h"
#include "TJQData.h"
#include "Values.h"
#include "ByteStream.h"
#include "FileIO.h"

namespace jq {

namespace {

// A quoted field; quotes inside are doubled so that a comma, a quote or a
// line break inside the text cannot break the line apart.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// First line and the rest, split at the first line feed.
std::pair<std::string, std::string> SplitFirstLine(const std::string& text)
{
    // Without a line feed the first part is empty and the whole text is the rest, so a one-line
    // name lands in the main name field that LineText writes. Two lines A and B give A as first
    // and B as rest.
    const std::size_t feed = text.find('\n');
    if (feed == std::string::npos)
        return {std::string(), text};
    return {text.substr(0, feed), text.substr(feed + 1)};
}

std::string Whole(double value)
{
    return FormatFloat("0", value);
}

}  // namespace

// The document is held by reference and must outlive this object.
TBcsCSV::TBcsCSV(TJQData& document, std::string fileName) : fileName_(std::move(fileName)), document_(document) {}

void TBcsCSV::MakeLines(const TNodeBase& item)
{
    lines_.push_back(std::make_unique<TBscCsvLine>());
    lines_.back()->Item = &item;
    lineOf_[&item] = lines_.back().get();
    for (int32_t k = 0; k < item.Count(); ++k) {
        const TNodeBase* child = item.ChildNode(k);
        MakeLines(*child);
        // The child's record is looked up through the map because after the recursion
        // lines_.back() is its last descendant. Numbers start at 1 among siblings; the root keeps
        // -1 and gets an empty field.
        lineOf_[child]->Sequence = k + 1;
    }
}

void TBcsCSV::MakeCodes(TBscCsvLine& line) const
{
    std::vector<const TNodeBase*> chain;
    for (const TNodeBase* node = line.Item; node; node = node->ParentNode())
        chain.insert(chain.begin(), node);
    // Only nodes with children leave a code, so a leaf's own level stays -1 and prints empty. The
    // code is the index plus 2: an index of 2 gives 4, and a negative index counts as 0 and gives
    // 2. The bound on Codes matters, as Text checks the depth after this runs.
    for (std::size_t j = 0; j < chain.size() && j < line.Codes.size(); ++j) {
        if (chain[j]->Count() > 0)
            line.Codes[j] = std::max(chain[j]->IndexInParent(), 0) + 2;
    }
}

std::string TBcsCSV::TypeCode(const TBscCsvLine& line)
{
    if (!line.Item)
        return {};
    switch (line.Item->GetKind()) {
        case kNodeBase:
        case kRuikeiNode:
            return "NoSupport";
        case kNode:
        case kIssikiNode:
        case kKeihiNode:
            return "D";
        case kGokeiNode:
            return "N";
        case kSyokeiNode:
            return "S";
        case kTytleNode:
        case kVoidNode:
            return "A";
        case kSyukeiNode:
        case kUtiwakeNode:
            return "B";
        default:
            return {};
    }
}

std::string TBcsCSV::LineText(const TBscCsvLine& line) const
{
    const TNodeBase& item = *line.Item;
    std::string out;
    // The loop writes a comma after each of the seven codes, empty or not, so the later fields
    // keep their position.
    for (int j = 0; j < 7; ++j) {
        if (line.Codes[static_cast<std::size_t>(j)] >= 0)
            out += std::to_string(line.Codes[static_cast<std::size_t>(j)]);
        out += ',';
    }
    out += std::to_string(item.Depth() + 1) + ",";
    if (line.Sequence >= 0)
        out += std::to_string(line.Sequence);
    out += "," + TypeCode(line) + ",";
    const auto [nameFirst, nameRest] = SplitFirstLine(item.NameText());
    const auto [specFirst, specRest] = SplitFirstLine(item.SpecText());
    const auto [remarksFirst, remarksRest] = SplitFirstLine(item.RemarksText());
    std::string quantity, unit, price;
    switch (item.GetKind()) {
        case kNode:
            quantity = FormatFloat("0.000", item.PrevQuantity());
            unit = item.UnitText().empty() ? "_" : item.UnitText();
            price = Whole(item.PrevUnitPrice());
            break;
        case kIssikiNode:
        case kSyukeiNode:
        case kUtiwakeNode:
        case kKeihiNode:
            quantity = "1";
            unit = "式";
            price = Whole(item.Amount(1));
            break;
        case kRuikeiNode:
            price = Whole(item.Amount(1));
            break;
        default:
            break;
    }
    // The rest of each text comes in the main fields and the first lines at the end. Kinds without
    // a quantity or price leave those two fields empty, while the unit is still written as an
    // empty quoted text.
    out += Quoted(nameRest) + "," + Quoted(specRest) + "," + quantity + "," + Quoted(unit) + "," + price + "," +
           Quoted(remarksRest) + "," + Quoted(nameFirst) + "," + Quoted(specFirst) + "," + Quoted(remarksFirst);
    return out;
}

std::string TBcsCSV::Text()
{
    lines_.clear();
    lineOf_.clear();
    const TNodeBase& root = *document_.GetRoot();
    MakeLines(root);
    int32_t deepest = 0;
    for (auto& line : lines_) {
        MakeCodes(*line);
        deepest = std::max(deepest, line->Item->Depth());
    }
    // Depth 6 is the seventh level and passes; depth 7 is refused.
    if (deepest > kMaxDepth) {
        lines_.clear();
        lineOf_.clear();
        throw EBcsCSVException(kBcsTooDeepMessage);
    }
    std::string text = "1,,,,,,,,,\"P\",\"工事費\",\"\",1,\"式\"," + Whole(root.Amount(1)) + ",\"\",\"\",\"\",\"\"\n";
    for (const auto& line : lines_)
        text += LineText(*line) + "\n";
    // The closing line carries no line feed, so the file ends without one.
    text += "1,,,,,,,,,\"T\",\"工事費合計\",\"\",,\"\",,\"\",\"\",\"\",\"\"";
    lines_.clear();
    lineOf_.clear();
    // Every line feed, inside a text too, goes out as CR LF.
    std::string out;
    // Converting first is fine here: in code page 932 the second byte of a character is never a
    // line feed, so each one found is a real line end.
    for (char c : ToCp932(text)) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void TBcsCSV::Write()
{
    // As every output: a link is followed, a write-protected file refused,
    // and the old file stays until the new one is whole.
    const std::string bytes = Text();
    std::string reason;
    // The message, the file name and the reason go into the exception on separate lines.
    if (!ReplaceNamedFile(
            fileName_, [&bytes](ByteSink& sink) { return sink.Put(bytes.data(), bytes.size()); }, reason))
        throw EBcsCSVException(std::string(kBcsWriteFailedMessage) + "\n" + fileName_ + "\n" + reason);
}

}  // namespace jq
