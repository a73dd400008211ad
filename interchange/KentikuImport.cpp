// The import of 建築積算仕様 workbooks: pages that start with the title row
// 名称 仕様 単位 数量 単価 金額 備考 and hold 20 items of two sheet rows.

#include <algorithm>
#include <array>

#include "KentikuConvert.h"
#include "PlainNodes.h"
#include "TIssikiNode.h"
#include "TJQData.h"
#include "TNode.h"
#include "Tables.h"
#include "Values.h"
#include "XlsKit.h"

namespace jq {

namespace {

// IsTitleRow pairs each heading with one of the columns B to H by its index, so the two arrays
// must keep the same order and length. Column A takes no part in the test.
constexpr std::array<const char*, 7> kHeadings = {"名称", "仕様", "単位", "数量", "単価", "金額", "備考"};
// Item columns read: A..H and J..N.
constexpr std::array<const char*, 13> kItemCells = {"A1", "B1", "C1", "D1", "E1", "F1", "G1",
                                                    "H1", "J1", "K1", "L1", "M1", "N1"};
enum ItemColumn { A, B, C, D, E, F, G, H, J, K, L, M, N };

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string RowNumber(int32_t rowIndex)
{
    return std::to_string(rowIndex + 1) + "行目";
}

}  // namespace

std::string TrimControl(std::string_view text)
{
    // The bytes are compared as unsigned because those of Japanese characters are 0x80 and above
    // and would count as negative, and so as blanks, where char is signed. A text of blanks only
    // ends with first equal to last and gives an empty string.
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) < 0x21)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) < 0x21)
        --last;
    return std::string(text.substr(first, last - first));
}

bool SameIgnoringSpaces(std::string_view cellText, std::string_view word)
{
    std::string text;
    for (std::size_t i = 0; i < cellText.size(); ++i) {
        if (cellText.substr(i, 3) == "\u3000") {
            i += 2;
            continue;
        }
        if (cellText[i] != ' ')
            text += cellText[i];
    }
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(word[i]))
            return false;
    }
    return true;
}

TKentikuEXCEL::TKentikuEXCEL(TJQData& document, const std::string& fileName) : document_(document)
{
    ReadBook(fileName);
}

TKentikuEXCEL::~TKentikuEXCEL() = default;

bool TKentikuEXCEL::IsTitleRow(int32_t row)
{
    bool title = true;
    for (std::size_t i = 0; i < kHeadings.size(); ++i) {
        static constexpr std::array<const char*, 7> kCells = {"B1", "C1", "D1", "E1", "F1", "G1", "H1"};
        if (!SameIgnoringSpaces(GetStr(kCells[i], 0, row), kHeadings[i]))
            title = false;
    }
    return title;
}

bool TKentikuEXCEL::RowIsEmpty(int32_t row)
{
    for (const char* cell : kItemCells)
        if (!TrimControl(GetStr(cell, 0, row)).empty())
            return false;
    return GetStr("I1", 0, row).empty();
}

bool TKentikuEXCEL::IsTotalLine(int32_t page, int32_t item)
{
    // titleRows_ holds the zero-based row just below each title row. With the title in sheet row 1
    // it holds 1, and item 19 has its second row at 1 + 1 + 38 = 40, which is sheet row 41. The
    // spaces inside the total texts must match exactly, since trimming touches only the ends.
    const int32_t secondRow = titleRows_[static_cast<std::size_t>(page)] + 1 + 2 * item;
    const std::string text = TrimControl(GetStr("B1", 0, secondRow));
    return text == "総  合  計" || Contains(text, ". 合      計") || Contains(text, ".         計");
}

int32_t TKentikuEXCEL::ItemsOnPage(std::size_t page) const
{
    if (page + 1 >= titleRows_.size())
        return kPageItems;
    // The next page's title row ends this page even when it comes early.
    const int32_t rowsBetween = titleRows_[page + 1] - 1 - titleRows_[page];
    // Titles in sheet rows 1 and 13 give the entries 1 and 13, so 11 rows lie between them and 5
    // whole items are read. The clamp keeps two adjacent title rows at 0 items and a wide gap at
    // 20.
    return std::clamp(rowsBetween / 2, 0, kPageItems);
}

std::unique_ptr<TNodeBase> TKentikuEXCEL::ReadItem(int32_t page, int32_t item)
{
    if (item == kPageItems - 1 && IsTotalLine(page, item))
        return nullptr;
    const int32_t firstRow = titleRows_[static_cast<std::size_t>(page)] + 2 * item;
    std::array<std::string, kItemCells.size()> text;
    bool empty = true;
    for (std::size_t c = 0; c < kItemCells.size(); ++c) {
        const std::string first = TrimControl(GetStr(kItemCells[c], 0, firstRow));
        const std::string second = TrimControl(GetStr(kItemCells[c], 0, firstRow + 1));
        // A text standing in one row only is taken as it is: a line break
        // after it would make a number refused.
        text[c] = first.empty() ? second : second.empty() ? first : first + "\n" + second;
        empty = empty && text[c].empty();
    }
    if (empty)
        return nullptr;
    std::unique_ptr<TNodeBase> node;
    // The order of these tests decides the kind. A row without quantity, price and amount is a
    // heading even if it has a code, and a code with an amount makes a breakdown item whatever its
    // unit. The total texts come late, so they drop only rows that none of the earlier tests took.
    if (text[E].empty() && text[F].empty() && text[G].empty()) {
        node = std::make_unique<TTytleNode>();
    } else if (!text[A].empty() && !text[G].empty()) {
        node = std::make_unique<TUtiwakeNode>();
    } else if (text[D] == "式" && text[F].empty() && !text[G].empty()) {
        node = std::make_unique<TIssikiNode>();
    } else if (Contains(text[B], "総  合  計") || Contains(text[B], "改  め  計") || Contains(text[B], "合      計")) {
        return nullptr;
    } else {
        node = std::make_unique<TNode>();
    }
    node->SetCode(text[A]);
    node->SetName(text[B]);
    node->SetSpec(text[C]);
    node->SetUnit(text[D]);
    node->SetRemarks(text[H]);
    // A figure is read from what the number cleaning leaves of its cell
    // (the cell is the workbook's text, not typed here); a text that is
    // then no number is left out as the setter refuses it; a figure too
    // large for a row refuses the workbook, whose totals would not be
    // numbers.
    const auto take = [firstRow](bool stored) {
        // LastMessage is looked at only after a refusal and before the next setter runs, so a
        // message left by another figure cannot be taken for this one.
        if (!stored && LastMessage == kTooLargeMessage)
            throw EEXCELException(RowNumber(firstRow) + "の数値が大きすぎるため、読み込めません。");
    };
    const auto figure = [&text](std::size_t cell) { return NumericText(text[cell]); };
    take(node->SetQuantity(figure(E)));
    take(node->SetPrevQuantity(figure(K)));
    take(node->SetUnitPrice(figure(F)));
    take(node->SetPrevUnitPrice(figure(L)));
    take(node->SetAmount(figure(G)));
    take(node->SetPrevAmount(figure(M)));
    return node;
}

void TKentikuEXCEL::AttachItem(TNodeBase* parent, std::unique_ptr<TNodeBase> node, std::size_t group)
{
    if (!parent->CanInsertChild(*node)) {
        warnings_.push_back("「" + node->NameText() + "」は「" + parent->NameText() +
                            "」に入れられないため読み込みませんでした。");
        return;  // node frees the refused item
    }
    // The new item goes in front of the parent's last child. Under the root that is the total node
    // Import inserts first, so the items keep their sheet order and the total stays at the end.
    TNodeBase* item = parent->InsertChild(std::move(node), parent->Count() - 1);
    if (item->GetKind() != kUtiwakeNode)
        return;
    // Only sections after the item's own are searched, and the loop goes on after a match, so one
    // item can take several sections that open with its code and name.
    for (std::size_t h = group + 1; h < groups_.size(); ++h) {
        // A section belongs to one table: the first breakdown item that
        // claims it takes it.
        if (claimed_[h] || groups_[h].empty())
            continue;
        const TNodeBase& first = *groups_[h].front();
        if (first.CodeText() != item->CodeText() || first.NameText() != item->NameText())
            continue;
        // The section is marked and emptied before its members are attached, because a breakdown
        // item among them searches the same list again and must not find it.
        claimed_[h] = true;
        Group members = std::move(groups_[h]);
        groups_[h].clear();
        for (auto& member : members)
            AttachItem(item, std::move(member), h);
    }
}

void TKentikuEXCEL::ReportRowsAfterPage(std::size_t page, int32_t lastRow)
{
    const int32_t first = titleRows_[page] + 2 * kPageItems;
    for (int32_t row = first; row <= lastRow; ++row) {
        if (!RowIsEmpty(row)) {
            warnings_.push_back(RowNumber(row) + "は1ページ20項目の範囲外のため読み込みませんでした。");
            return;
        }
    }
}

bool TKentikuEXCEL::Import()
{
    warnings_.clear();
    titleRows_.clear();
    int32_t emptyRows = 0;
    int32_t lastFilledRow = -1;
    // Column B alone decides whether a row counts as empty, and the scan gives up at the 301st
    // such row in a run. Any filled row starts the count again.
    for (int32_t row = 0; emptyRows <= kEmptyRowsScanned && row < xls::kMaxRows; ++row) {
        if (GetStr("B1", 0, row).empty()) {
            ++emptyRows;
            continue;
        }
        emptyRows = 0;
        lastFilledRow = row;
        if (IsTitleRow(row))
            titleRows_.push_back(row + 1);
    }
    if (titleRows_.empty())
        throw EEXCELException(kNoTitleRowMessage);

    groups_.clear();
    for (std::size_t page = 0; page < titleRows_.size(); ++page) {
        // A page continues the current section unless the page before it closed with a total line
        // in its last item, so a long section may run over several pages.
        if (page == 0 || IsTotalLine(static_cast<int32_t>(page - 1), kPageItems - 1))
            groups_.emplace_back();
        const int32_t items = ItemsOnPage(page);
        for (int32_t item = 0; item < items; ++item) {
            if (auto node = ReadItem(static_cast<int32_t>(page), item))
                groups_.back().push_back(std::move(node));
        }
        const int32_t pageEnd = page + 1 < titleRows_.size() ? titleRows_[page + 1] - 2 : lastFilledRow;
        ReportRowsAfterPage(page, pageEnd);
    }
    claimed_.assign(groups_.size(), false);

    TNodeBase* root = document_.GetRoot();
    // The old tree is cleared only now, after the title rows were found and every item was read,
    // so a workbook refused by an exception up to here does not cost the user the present tree.
    root->ClearChildren();
    root->InsertChild(std::make_unique<TGokeiNode>(), 0);
    Group first = std::move(groups_[0]);
    groups_[0].clear();
    for (auto& item : first)
        AttachItem(root, std::move(item), 0);
    // AttachItem empties each section it hands over, so what still holds items here was claimed by
    // no breakdown item. Its nodes are freed with groups_.
    for (std::size_t h = 1; h < groups_.size(); ++h) {
        if (groups_[h].empty())
            continue;
        const TNodeBase& head = *groups_[h].front();
        warnings_.push_back("「" + head.CodeText() + " " + head.NameText() +
                            "」で始まる内訳はどの内訳表にも当てはまらないため読み込みませんでした。");
    }
    groups_.clear();
    return true;
}

}  // namespace jq
