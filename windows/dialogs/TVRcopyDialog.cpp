/*
 * Shows a running list of document rows in a grid, with their amounts for one chosen month and a
 * total, and copies them as tab-separated text. The list holds bare row pointers and no figures,
 * so the grid asks CellText for each text when it needs it, and a change of month or figures needs
 * only a repaint. Rows come in through AddRows or AddItem, both of which first pass through
 * Follow, so that the list belongs to one document at a time. The document's notices then keep the
 * pointers valid: rows that leave are dropped, and all go when the document goes. Hiding the
 * window empties the list but keeps the month and the observed document.
 */
#include "TVRcopyDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "TColumnItem.h"
#include "HelpFile.h"
#include "TColumns.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "TVRGrid.h"
#include "Values.h"

namespace jq {

namespace {

// Heading rows above the list. Grid row minus kFixedRows is the index into FItems, so both must
// change together.
constexpr int kFixedRows = 1;
constexpr const char* kTotalCaption = "　　＜合計＞";

QString FromModel(const std::string& text)
{
    return QString::fromStdString(text);
}

// Whether row is the leaving row itself or lies inside it.
bool Within(const TNodeBase* row, const TNodeBase* leaving)
{
    // The walk starts at row itself, so the leaving row matches as well as everything below it; it
    // ends at a root, whose parent is null.
    for (const TNodeBase* at = row; at; at = at->ParentNode())
        if (at == leaving)
            return true;
    return false;
}

}  // namespace

TVRcopyDialog::TVRcopyDialog(QWidget* parent)
    // A tool window of the main window stays above it without a stay-on-top
    // hint; with one, the window manager would keep it over the program's
    // own modal dialogs too (the save question of Open hid behind it).
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("VRcopyDialog"));
    setWindowTitle(QStringLiteral("VR用ﾃﾞｰﾀ抽出"));
    resize(454, 184);
    setMinimumSize(389, 184);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* gridPanel = new QFrame(this);
    gridPanel->setObjectName(QStringLiteral("Panel3"));
    gridPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(2, 2, 2, 2);
    // Qt's parent ownership deletes the grid and the other widgets with the dialog; the member
    // pointers own nothing.
    VRGrid = new TVRGrid(gridPanel);
    VRGrid->setObjectName(QStringLiteral("VRGrid"));
    gridLayout->addWidget(VRGrid);
    layout->addWidget(gridPanel, 1);

    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("TopPanelBox"));
    side->setFixedWidth(61);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(2, 2, 2, 2);
    sideLayout->setSpacing(2);
    TopPanel = new QLabel(side);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TopPanel->setWordWrap(true);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(1);
    HelpBtn = new QToolButton(side);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setToolTip(QStringLiteral("ﾍﾙﾌﾟ"));
    HelpBtn->setText(QStringLiteral("?"));
    connect(HelpBtn, &QToolButton::clicked, this, [this] { OpenHelp(this, kHelpContext); });
    DeleteLineBtn = new QToolButton(side);
    DeleteLineBtn->setObjectName(QStringLiteral("DeleteLineBtn"));
    DeleteLineBtn->setToolTip(QStringLiteral("行の削除"));
    DeleteLineBtn->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    tools->addWidget(HelpBtn);
    tools->addWidget(DeleteLineBtn);
    CopyBtn = new QPushButton(QStringLiteral("ｺﾋﾟｰ"), side);
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    OKBtn = new QPushButton(QStringLiteral("閉じる"), side);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    sideLayout->addWidget(TopPanel, 1);
    sideLayout->addLayout(tools);
    sideLayout->addWidget(CopyBtn);
    sideLayout->addWidget(OKBtn);
    layout->addWidget(side);

    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(13);
    VRGrid->setFont(font);
    VRGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goRowSizing |
                       goColSizing | goThumbTracking);
    VRGrid->SetDefaultColWidth(30);
    VRGrid->SetColumnCount(5);
    VRGrid->SetFixedCols(1);
    VRGrid->SetFixedRows(kFixedRows);
    // An empty list still has two rows, the heading and the total.
    VRGrid->SetRowCount(kFixedRows + 1);
    QFont cellFont(QStringLiteral("ＭＳ Ｐゴシック"));
    cellFont.setPixelSize(12);
    struct ColumnSpec {
        const char* title;
        int width;
        TAlignment align;
        bool wrap;
    };
    // The fourth column has a title but no text: CellText leaves it blank and the copied lines
    // keep an empty field in its place.
    const ColumnSpec specs[] = {
        {"", 30, taCenter, false},           {"請求項目", 112, taLeftJustify, true},
        {"金額", 84, taRightJustify, false}, {"予算負担先", 79, taLeftJustify, false},
        {"ｺｰﾄﾞ", 62, taLeftJustify, false},
    };
    for (int c = 0; c < 5; ++c) {
        TColumnItem* item = VRGrid->Columns()->GetItem(c);
        item->SetTitle(QString::fromUtf8(specs[c].title));
        item->SetTitleWordWrap(c == 1);
        item->SetAlignH(specs[c].align);
        item->SetWordWrap(specs[c].wrap);
        item->SetTitleFont(cellFont);
        item->SetFont(cellFont);
        VRGrid->SetColWidths(c, specs[c].width);
        // An amount too wide for its cell shows as asterisks, never cut.
        if (c == 2)
            item->SetDataType(dtDouble);
    }
    // Display and editor share CellText, so the two cannot show different texts for a cell.
    VRGrid->OnDrawCellText = [this](TVRGrid*, int col, int row, QRect&, TGridDrawState, QString& value, unsigned&,
                                    bool&) { value = CellText(col, row); };
    VRGrid->OnGetEditText = [this](TVRGrid*, int col, int row, QString& value) { value = CellText(col, row); };

    connect(DeleteLineBtn, &QToolButton::clicked, this, &TVRcopyDialog::DeleteLineBtnClick);
    connect(CopyBtn, &QPushButton::clicked, this, &TVRcopyDialog::CopyBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TVRcopyDialog::OKBtnClick);
    // Comes last because SetMonth writes to TopPanel and repaints VRGrid, which must both exist by
    // now.
    SetMonth(0);
}

TVRcopyDialog::~TVRcopyDialog() = default;

// Following the document already followed changes nothing, so repeated additions pile up in one
// list. It must run before a row is appended, since a change of document empties the list.
void TVRcopyDialog::Follow(TJQData* data)
{
    if (data == data_)
        return;
    // Rows of another document: the list holds one document's rows only.
    FItems.clear();
    data_ = data;
    subscription_ = data ? data->Observe(this) : TObserverSubscription();
}

// Removing a row takes its whole subtree along, so listed descendants go too, as do repeated
// entries of one row. If 2 of 5 listed rows lie inside it, 3 remain and the grid shrinks from 7
// rows to 5.
void TVRcopyDialog::RowLeaving(TNodeBase* row, const std::vector<TNodeBase*>&)
{
    const auto gone = [row](const TNodeBase* item) { return Within(item, row); };
    const auto before = FItems.size();
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(), gone), FItems.end());
    if (FItems.size() != before)
        UpdateRowCount();
}

void TVRcopyDialog::DocumentGoing()
{
    // Another job was opened or the program is closing: none of the rows
    // is left, and the month caption was the old job's.
    FItems.clear();
    subscription_.Reset();
    data_ = nullptr;
    // Runs after data_ is null, so the caption no longer asks the departing document: month 0
    // shows the carry-over caption, other months a blank one.
    SetMonth(FMonth);
    UpdateRowCount();
}

void TVRcopyDialog::FiguresChanged()
{
    // The cells read the rows at paint time: a repaint shows the new figures.
    if (!FItems.empty())
        VRGrid->InvalidateGrid();
}

void TVRcopyDialog::SetMonth(int month)
{
    // Out-of-range months are pulled to the nearest end, so -1 becomes 0; everything else here may
    // use FMonth unchecked.
    FMonth = std::clamp(month, 0, kMonthCount - 1);
    TopPanel->setText(MonthCaption());
    VRGrid->InvalidateGrid();
}

QString TVRcopyDialog::MonthCaption() const
{
    if (data_)
        return FromModel(data_->MonthCaption(FMonth));
    return FMonth == 0 ? QStringLiteral("繰り越し") : QString();
}

// Adds one row without showing the window or changing the month. Repeats are not filtered: a row
// added twice is listed twice and counts twice in the total.
void TVRcopyDialog::AddItem(TJQData* data, TNodeBase* row)
{
    Follow(data);
    if (!row)
        return;
    FItems.push_back(row);
    UpdateRowCount();
}

void TVRcopyDialog::AddRows(TJQData* data, const std::vector<TNodeBase*>& rows, int month)
{
    if (!isVisible())
        show();
    Follow(data);
    SetMonth(month);
    // Null entries are skipped, and the grid is resized once, after the last row is in.
    for (TNodeBase* row : rows)
        if (row)
            FItems.push_back(row);
    UpdateRowCount();
}

void TVRcopyDialog::UpdateRowCount()
{
    // Heading, listed rows and total: 3 items make 1 + 3 + 1 = 5 grid rows.
    VRGrid->SetRowCount(static_cast<int>(Items().size()) + kFixedRows + 1);
    VRGrid->InvalidateGrid();
}

QString TVRcopyDialog::CellText(int col, int row) const
{
    const std::vector<TNodeBase*>& items = Items();
    const int i = row - kFixedRows;
    const int count = static_cast<int>(items.size());
    // With 3 items, rows 1 to 3 give i = 0 to 2 and row 4 gives i = 3, the total. The heading row
    // (i = -1) and rows past the total get no text.
    if (i < 0 || i > count)
        return {};
    if (i == count) {
        if (col == 1)
            return QString::fromUtf8(kTotalCaption);
        if (col != 2)
            return {};
        // Sums the numeric amounts, not the formatted cell texts, and only for the month shown; an
        // empty list formats 0.
        double total = 0;
        for (const TNodeBase* item : items)
            total += item->MonthAmount(FMonth);
        return FromModel(FormatFloat(MoneyFormat, total));
    }
    const TNodeBase* item = items[static_cast<std::size_t>(i)];
    switch (col) {
        case 0:
            return QString::number(i + 1);
        case 1:
            return FromModel(item->NameText());
        case 2:
            return FromModel(item->MonthAmountText(FMonth));
        case 4:
            return FromModel(item->CodeText());
        default:
            return {};
    }
}

// Every line ends with a line feed, the last one too, and the total row is left out. An empty list
// gives an empty text, which CopyBtnClick still puts on the clipboard.
QString TVRcopyDialog::ContractorFormLines() const
{
    // The contractor's form takes the amount billed so far, so the copy carries
    // the cumulative amount up to the month, not the month amount shown.
    QString text;
    for (const TNodeBase* item : Items())
        text += FromModel(item->NameText()) + QLatin1Char('\t') + FromModel(item->CumulativeAmountText(FMonth)) +
                QStringLiteral("\t\t") + FromModel(item->CodeText()) + QLatin1Char('\n');
    return text;
}

void TVRcopyDialog::DeleteLineBtnClick()
{
    const int i = VRGrid->Row() - kFixedRows;
    // The heading gives -1 and the total row gives the item count, so neither can be deleted. Only
    // the list entry goes; the document keeps its row.
    if (i < 0 || i >= static_cast<int>(Items().size()))
        return;
    FItems.erase(FItems.begin() + i);
    UpdateRowCount();
}

void TVRcopyDialog::CopyBtnClick()
{
    QGuiApplication::clipboard()->setText(ContractorFormLines());
}

void TVRcopyDialog::OKBtnClick()
{
    // Hiding runs hideEvent, which empties the list; the dialog object stays for the next use.
    hide();
}

void TVRcopyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // AddItem may have listed rows while the window was hidden, so the grid is matched to the list
    // again.
    UpdateRowCount();
}

void TVRcopyDialog::hideEvent(QHideEvent* event)
{
    // The list starts empty each time it is shown again.
    FItems.clear();
    // The list is emptied first, so the one row left under the heading is already the total row.
    VRGrid->SetRowCount(kFixedRows + 1);
    QDialog::hideEvent(event);
}

}  // namespace jq
