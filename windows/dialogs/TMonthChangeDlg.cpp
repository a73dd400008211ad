/*
 * Lists the document's month columns with their bill figures and hands back the one the user
 * picks. Execute rebuilds the rows through Fill, runs the dialog modally and reads the choice
 * through SelectedMonth. Each row carries its month column and its icon kind as item data, which
 * the two query methods read back. The rows are a snapshot of the document taken in Fill, so they
 * must be filled again after the document changes.
 */
#include "TMonthChangeDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "TFigureDelegate.h"
#include "TJQData.h"
#include "HelpFile.h"
#include "TNodeBase.h"
#include "Values.h"

namespace jq {

namespace {

// Qt::UserRole itself holds the month column of the row, so the icon kind takes the next role.
constexpr int kIconRole = Qt::UserRole + 1;
// Both the first width of the number column and the least it may have; Fill measures the dialog's
// extra width from it.
constexpr int kNumberColumnWidth = 70;
// Wide enough for every column at their first widths.
constexpr int kDialogWidth = 699;

// A small page: white with lines for a month with a bill, grey and empty
// for a month with nothing billed.
QIcon MonthIcon(bool billed)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(80, 80, 80));
    painter.setBrush(billed ? QColor(Qt::white) : QColor(210, 210, 210));
    painter.drawRect(2, 1, 11, 13);
    if (billed) {
        painter.setPen(QColor(0, 0, 160));
        // Three lines, at y = 4, 7 and 10, inside the page outline that runs from y = 1 to 14.
        for (int y = 4; y <= 11; y += 3)
            painter.drawLine(4, y, 11, y);
    }
    return QIcon(pixmap);
}

}  // namespace

TMonthChangeDlg::TMonthChangeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MonthChangeDlg"));
    setWindowTitle(QStringLiteral("年月の変更"));
    resize(kDialogWidth, 379);
    QFont dialogFont(QStringLiteral("ＭＳ Ｐゴシック"));
    dialogFont.setPixelSize(12);
    setFont(dialogFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* Panel1 = new QLabel(QStringLiteral("請求書を入力する年月を選択して下さい。"), this);
    Panel1->setFixedHeight(25);
    Panel1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Panel1);

    auto* Panel2 = new QFrame(this);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(5, 5, 5, 5);
    ListBox = new QTreeWidget(Panel2);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setRootIsDecorated(false);
    // One row at most can be selected, which is why SelectedMonth need look only at the first
    // selected item.
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Its money columns (after the number and the month) would elide a wide
    // figure to its first digits.
    ListBox->setItemDelegate(
        new TFigureDelegate(ListBox, [](const QModelIndex& index) { return index.column() >= 2; }));
    // Styling the items drops the style's own selection colours, so the
    // selected row names its own: without them its text is drawn white on
    // white.
    ListBox->setStyleSheet(QStringLiteral(
        "QTreeView::item { border: 1px solid #d8d8d8; border-left: none; border-top: none; }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    QFont listFont(QStringLiteral("ＭＳ Ｐゴシック"));
    listFont.setPixelSize(15);
    ListBox->setFont(listFont);
    const QStringList captions = {QString(),
                                  QStringLiteral("年月"),
                                  QStringLiteral("出来高"),
                                  QStringLiteral("保留金"),
                                  QStringLiteral("消費税"),
                                  QStringLiteral("累計出来高"),
                                  QStringLiteral("累計保留金")};
    ListBox->setHeaderLabels(captions);
    // These add up to 670, which leaves 29 of the dialog's 699 pixels for the margins, the frame
    // and a scroll bar. Changing a width means checking kDialogWidth too.
    const int widths[] = {kNumberColumnWidth, 110, 110, 90, 90, 110, 90};
    for (int col = 0; col < 7; ++col) {
        ListBox->setColumnWidth(col, widths[col]);
        if (col >= 2)
            ListBox->headerItem()->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    }
    panel2Layout->addWidget(ListBox);
    layout->addWidget(Panel2, 1);

    auto* Panel3 = new QWidget(this);
    Panel3->setFixedHeight(33);
    auto* panel3Layout = new QHBoxLayout(Panel3);
    panel3Layout->setContentsMargins(2, 2, 2, 2);
    auto* HelpBtn = new QToolButton(Panel3);
    HelpBtn->setText(QStringLiteral("?"));
    HelpBtn->setToolTip(QStringLiteral("ﾍﾙﾌﾟ"));
    HelpBtn->setAutoRaise(true);
    HelpBtn->setFixedSize(25, 25);
    connect(HelpBtn, &QToolButton::clicked, this, [this] { OpenHelp(this, kHelpContext); });
    panel3Layout->addWidget(HelpBtn);
    panel3Layout->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), Panel3);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), Panel3);
    panel3Layout->addWidget(OKBtn);
    panel3Layout->addWidget(CancelBtn);
    layout->addWidget(Panel3);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The first press of a double click has already selected the row, so accepting here gives
    // Execute that row's month.
    connect(ListBox, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TMonthChangeDlg::Fill(const TJQData& data, int month)
{
    // Drawn once, at the first call, and shared by all rows and later fills. They can't be
    // namespace constants, because a QPixmap needs the running application object.
    static const QIcon billedIcon = MonthIcon(true);
    static const QIcon zeroIcon = MonthIcon(false);
    ListBox->clear();
    const std::string zeroText = FormatFloat(MoneyFormat, 0.0);
    QTreeWidgetItem* selected = nullptr;
    // Rows are added in month order and sorting is never turned on, so a row's position equals its
    // month column. RowIcon relies on this.
    for (int k = 0; k < kMonthCount; ++k) {
        const int32_t number = data.GetMonthIndex(k);
        auto* item = new QTreeWidgetItem(ListBox);
        // A month whose number is zero or less keeps an empty number cell, but its row is still
        // listed and can be chosen.
        if (number > 0)
            item->setText(0, QStringLiteral("第%1回").arg(number));
        item->setText(1, QString::fromStdString(data.MonthCaption(k)));
        item->setText(2, QString::fromStdString(data.GetMonthAmountText(k)));
        item->setText(3, QString::fromStdString(data.GetWithheldText(k)));
        item->setText(4, QString::fromStdString(data.GetMonthTaxText(k)));
        item->setText(5, QString::fromStdString(data.GetCumulativeAmountText(k)));
        item->setText(6, QString::fromStdString(data.GetRetentionBalanceText(k)));
        for (int col = 2; col < 7; ++col)
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        // Compared as shown: a bill that rounds to nothing is none. The zero
        // text follows the money format ("0.0" by default), not a bare "0".
        const int icon = data.GetBillWithTaxText(k) == zeroText ? kNothingBilled : kBilled;
        // Kept as data beside the picture, since a QIcon can't tell which of the two kinds it
        // shows.
        item->setData(0, kIconRole, icon);
        item->setIcon(0, icon == kBilled ? billedIcon : zeroIcon);
        item->setData(0, Qt::UserRole, k);
        if (k == month)
            selected = item;
    }
    // The bill numbers run to two digits and more; the column grows to
    // show them whole.
    ListBox->resizeColumnToContents(0);
    // Resizing to the contents may also shrink the column, so the first width is put back as the
    // least. If the contents need 86 pixels, the column gets 86 and the dialog's minimum width
    // becomes 699 + 86 - 70 = 715.
    const int numberWidth = std::max(ListBox->columnWidth(0), kNumberColumnWidth);
    ListBox->setColumnWidth(0, numberWidth);
    // The dialog grows by what the column grew, so the last column stays in view.
    setMinimumWidth(kDialogWidth + numberWidth - kNumberColumnWidth);
    // A month outside 0 to kMonthCount - 1 matches no row. Nothing is selected then, and
    // SelectedMonth gives -1 until the user picks a row.
    if (selected) {
        ListBox->setCurrentItem(selected);
        ListBox->scrollToItem(selected, QAbstractItemView::PositionAtCenter);
    }
}

// month is read for the first selection and written only at the very end, so each way of returning
// false leaves it as it was. A null document returns before the rows are touched or the dialog is
// shown.
bool TMonthChangeDlg::Execute(const TJQData* data, int& month)
{
    if (!data)
        return false;
    Fill(*data, month);
    if (exec() != QDialog::Accepted)
        return false;
    const int chosen = SelectedMonth();
    if (chosen < 0)
        return false;
    month = chosen;
    return true;
}

int TMonthChangeDlg::SelectedMonth() const
{
    const QList<QTreeWidgetItem*> items = ListBox->selectedItems();
    // The month comes from the item's data rather than its position. Column 0 is where Fill stored
    // it, whichever column was clicked.
    return items.isEmpty() ? -1 : items.first()->data(0, Qt::UserRole).toInt();
}

int TMonthChangeDlg::RowIcon(int month) const
{
    // topLevelItem gives null for an index outside the list, so a month without a row, or a
    // chooser not yet filled, yields -1.
    const QTreeWidgetItem* item = ListBox->topLevelItem(month);
    return item ? item->data(0, kIconRole).toInt() : -1;
}

}  // namespace jq
