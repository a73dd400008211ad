// The estimate window's figures panel (the current row's estimate, revised,
// difference and monthly figures) and what the window hands over: values
// between its two column groups, rows to and from the unit-price catalogue,
// and the numbers of the selected cells to the calculator.

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <array>

#include "TDataBaseDialog.h"
#include "TJQData.h"
#include "TMitsumoriForm.h"
#include "TNodeBase.h"
#include "TVRGrid.h"
#include "TWindowServices.h"
#include "Values.h"

namespace jq {

namespace {

// Which text a panel row shows; the quantity rows add the unit.
enum class InfoKind {
    PrevQuantity,
    PrevUnitPrice,
    PrevAmount,
    Quantity,
    UnitPrice,
    Amount,
    QuantityDiff,
    AmountDiff,
    // Has no text of its own: its row holds the month combo box, so InfoText returns an empty
    // string for it.
    MonthChooser,
    MonthQuantity,
    MonthAmount,
    CumulativeQuantity,
    CumulativeAmount,
    RemainingQuantity,
    RemainingAmount,
};

// The group is the index of a top-level item in the panel. Captions repeat between groups (数量
// stands in all four), so a row is identified by group and caption together, as InfoValue does.
struct InfoRow {
    int group;
    const char* caption;
    InfoKind kind;
};

// Must stay one above the largest group number in kInfoRows, as it sizes both the caption list and
// the counters in FillInfoPanel.
constexpr int kGroupCount = 4;
// SetupInfoPanel creates the items in this order and FillInfoPanel finds them again by counting
// through it. Reordering is harmless as long as both walk this same table.
constexpr std::array<InfoRow, 15> kInfoRows = {{
    {0, "数量", InfoKind::PrevQuantity},
    {0, "単価", InfoKind::PrevUnitPrice},
    {0, "金額", InfoKind::PrevAmount},
    {1, "数量", InfoKind::Quantity},
    {1, "単価", InfoKind::UnitPrice},
    {1, "金額", InfoKind::Amount},
    {2, "数量", InfoKind::QuantityDiff},
    {2, "金額", InfoKind::AmountDiff},
    {3, "月の選択", InfoKind::MonthChooser},
    {3, "数量", InfoKind::MonthQuantity},
    {3, "金額", InfoKind::MonthAmount},
    {3, "累計数量", InfoKind::CumulativeQuantity},
    {3, "累計金額", InfoKind::CumulativeAmount},
    {3, "残数量", InfoKind::RemainingQuantity},
    {3, "残金額", InfoKind::RemainingAmount},
}};

// The month index m counts from 0 and matters only to the month, cumulative and remaining kinds;
// the eight kinds before the chooser ignore it.
std::string InfoText(const TNodeBase& node, InfoKind kind, int m)
{
    // The blank is part of the suffix, so a quantity of 12 with the unit m reads "12 m".
    const std::string unit = " " + node.UnitText();
    switch (kind) {
        case InfoKind::PrevQuantity:
            return node.PrevQuantityText() + unit;
        case InfoKind::PrevUnitPrice:
            return node.PrevUnitPriceText();
        case InfoKind::PrevAmount:
            return node.PrevAmountText();
        case InfoKind::Quantity:
            return node.QuantityText() + unit;
        case InfoKind::UnitPrice:
            return node.UnitPriceText();
        case InfoKind::Amount:
            return node.AmountText();
        case InfoKind::QuantityDiff:
            return node.QuantityDiffText() + unit;
        case InfoKind::AmountDiff:
            return node.AmountDiffText();
        case InfoKind::MonthQuantity:
            return node.MonthQuantityText(m) + unit;
        case InfoKind::MonthAmount:
            return node.MonthAmountText(m);
        case InfoKind::CumulativeQuantity:
            return node.CumulativeQuantityText(m) + unit;
        case InfoKind::CumulativeAmount:
            return node.CumulativeAmountText(m);
        case InfoKind::RemainingQuantity:
            return node.RemainingQuantityText(m) + unit;
        case InfoKind::RemainingAmount:
            return node.RemainingAmountText(m);
        // Listed instead of a default label, so that a compiler can warn when a new kind is left
        // out of the switch.
        case InfoKind::MonthChooser:
            break;
    }
    return {};
}

// Every row inside a table, at any depth.
void AddDescendants(TNodeBase* node, std::vector<TNodeBase*>& rows)
{
    // Each child goes in just before its own descendants, and the starting node is not added. A
    // table holding A and C, with B inside A, gives A, B, C.
    for (int i = 0; i < node->Count(); ++i) {
        rows.push_back(node->ChildNode(i));
        AddDescendants(node->ChildNode(i), rows);
    }
}

}  // namespace

// Has to run before FillInfoPanel, which uses the items and the month combo box made here without
// checking for them. The group captions and month names are those of the moment of this call.
void TMitsumoriForm::SetupInfoPanel()
{
    // Change number 0 gives the captions for estimate and contract; any other number renames the
    // first two groups to previous contract and change.
    const bool change = FData->GetChangeNumber() != 0;
    const QString groups[kGroupCount] = {
        change ? QStringLiteral("前契約") : QStringLiteral("見積"),
        change ? QStringLiteral("変更") : QStringLiteral("改定(契約)"),
        QStringLiteral("差額"),
        QStringLiteral("各月の出来高"),
    };
    cxVerticalGrid1->clear();
    cxVerticalGrid1->header()->resizeSection(0, 100);
    QFont bold = cxVerticalGrid1->font();
    bold.setBold(true);
    // The groups are added in index order, because the next loop attaches each row through
    // topLevelItem(row.group).
    for (const QString& caption : groups) {
        auto* group = new QTreeWidgetItem(cxVerticalGrid1, {caption});
        group->setFirstColumnSpanned(true);
        group->setFont(0, bold);
        group->setFlags(Qt::ItemIsEnabled);
    }
    for (const InfoRow& row : kInfoRows) {
        auto* item = new QTreeWidgetItem(cxVerticalGrid1->topLevelItem(row.group), {QString::fromUtf8(row.caption)});
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (row.kind != InfoKind::MonthChooser)
            continue;
        cxRowSelectMonth = new QComboBox(cxVerticalGrid1);
        cxRowSelectMonth->setMaxVisibleItems(15);
        // Styles that drop a list down as a menu show every month, up to the
        // screen's height; a plain list keeps to the fifteen.
        cxRowSelectMonth->setStyleSheet(QStringLiteral("combobox-popup: 0;"));
        for (int m = 0; m < kMonthCount; ++m)
            cxRowSelectMonth->addItem(QString::fromStdString(FData->MonthCaptionShort(m)));
        cxRowSelectMonth->setCurrentIndex(1);
        cxVerticalGrid1->setItemWidget(item, 1, cxRowSelectMonth);
        // The activated signal comes only from a choice by the user, so setting the index in code
        // does not mark the panel dirty.
        connect(cxRowSelectMonth, &QComboBox::activated, this, [this] { MarkInfoDirty(); });
    }
    cxVerticalGrid1->expandAll();
}

void TMitsumoriForm::UpdateInfoPanel()
{
    FillInfoPanel();
}

void TMitsumoriForm::FillInfoPanel()
{
    // The texts are worked out only after something has marked the panel dirty; repeated calls in
    // between cost nothing.
    if (!FInfoDirty)
        return;
    // Cleared before the row is looked up, so a current row without a node is not tried again
    // until the next mark.
    FInfoDirty = false;
    const TNodeBase* node = GetRowNode(UGrid->Row() - UGrid->FixedRows());
    if (!node)
        return;  // the panel keeps what it showed
    // The month is found by its caption, not by the combo box's index. If the document's captions
    // have since changed and none matches, the last month is used.
    const QString chosen = cxRowSelectMonth->currentText();
    int month = kMonthCount - 1;
    for (int m = 0; m < std::min(cxRowSelectMonth->count(), kMonthCount); ++m) {
        if (QString::fromStdString(FData->MonthCaptionShort(m)) == chosen) {
            month = m;
            break;
        }
    }
    std::array<int, kGroupCount> next{};
    for (const InfoRow& row : kInfoRows) {
        // The counter of each group gives the child's position: the fourth table entry, 数量 of
        // group 1, is child 0 there. The chooser row advances the counter as well, so 数量 of group
        // 3 correctly lands on child 1.
        QTreeWidgetItem* item = cxVerticalGrid1->topLevelItem(row.group)->child(next[row.group]++);
        if (row.kind != InfoKind::MonthChooser)
            item->setText(1, QString::fromStdString(InfoText(*node, row.kind, month)));
    }
}

QString TMitsumoriForm::InfoGroupCaption(int group) const
{
    const QTreeWidgetItem* item = cxVerticalGrid1->topLevelItem(group);
    return item ? item->text(0) : QString();
}

// Returns the first row of that caption in the group, or an empty string when the group or the
// caption does not exist.
QString TMitsumoriForm::InfoValue(int group, const QString& caption) const
{
    const QTreeWidgetItem* parent = cxVerticalGrid1->topLevelItem(group);
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QTreeWidgetItem* item = parent->child(i);
        if (item->text(0) != caption)
            continue;
        // The chooser's value lives in the combo box placed over the cell; the item's own text is
        // never set for that row.
        if (const auto* chooser = qobject_cast<QComboBox*>(cxVerticalGrid1->itemWidget(item, 1)))
            return chooser->currentText();
        return item->text(1);
    }
    return {};
}

// ---- hand-overs ----

std::vector<TNodeBase*> TMitsumoriForm::SelectedNodes() const
{
    // Rows are collected from top to bottom, and grid rows without a node are passed over, so the
    // list can be shorter than the selection or empty.
    std::vector<TNodeBase*> nodes;
    const TGridRect selection = UGrid->Selection();
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        if (TNodeBase* node = GetRowNode(row - UGrid->FixedRows()))
            nodes.push_back(node);
    }
    return nodes;
}

// The direction picks the node's method: RestorePrevious towards the revised columns, KeepPrevious
// towards the estimate. One edit group spans the loop over the selected nodes.
void TMitsumoriForm::CopyBetweenGroups(bool toRevised)
{
    // Any open cell edit is ended first, so that the copy does not run underneath it.
    EndEdit();
    const std::vector<TNodeBase*> nodes = SelectedNodes();
    if (nodes.empty())
        return;
    // A table copies every row inside it: each of them gets its entry too,
    // or undo would put back the table's own figures only.
    TEditGroup group(*FData);
    for (TNodeBase* node : nodes) {
        std::vector<TNodeBase*> touched = {node};
        AddDescendants(node, touched);
        // The list of touched rows and the scope differ on purpose: the list names every row whose
        // figures may change, while the scope names just the selected node. The copying method is
        // called on that node alone.
        FData->EditRows(touched, TEditRecord::Change,
                        [&] {
                            if (toRevised)
                                node->RestorePrevious();
                            else
                                node->KeepPrevious();
                        },
                        {TEditScope::Rows, {node}});
    }
}

void TMitsumoriForm::CopyToRevised()
{
    CopyBetweenGroups(true);
}

void TMitsumoriForm::CopyToEstimate()
{
    CopyBetweenGroups(false);
}

void TMitsumoriForm::InsertFromDatabase()
{
    EndEdit();
    Services().catalogue(this, Context()).ExecuteInsert(FData, FSheet, UGrid->Row() - UGrid->FixedRows());
}

void TMitsumoriForm::RegisterToDatabase()
{
    EndEdit();
    // The array is local and handed over by address, so the catalogue may use it only during the
    // call.
    const TPNodeBaseArray rows = SelectedNodes();
    Services().catalogue(this, Context()).ExecuteRegister(FData, &rows);
}

}  // namespace jq
