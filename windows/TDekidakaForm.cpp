/*
 * Shows the rows of the current table with their progress in one month and lets that month's
 * figures be typed. FMonth decides what the grid, the header captions, the bill number and the
 * figures panel display, so month changes go through SetMonth and are followed by RefreshView. The
 * constructor builds all widgets before it sets the month, and the first show sets the focus,
 * scroll position and zoom. Typed cells pass through CommitCell into the model's EditRow. The
 * figures panel is filled late: changes raise FInfoDirty, and FillInfoPanel works only while that
 * flag is up.
 */
#include "TDekidakaForm.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "BillingSheet.h"
#include "GridCanvas.h"
#include "MitsumoriCommands.h"
#include "NumberEntry.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TFindDialog.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "TVRGrid.h"
#include "TWindowServices.h"
#include "WrappingBarLayout.h"
#include "Values.h"

namespace jq {

namespace cols = sheets::billing;

namespace {

// Colours are written $00BBGGRR in the forms they copy.
const QColor kOverContract(0xFF, 0x00, 0x00);  // $000000FF

// Width of the header's last section, which LayoutHeaders sets apart from the widths of the column
// groups.
constexpr int kSpareSectionWidth = 50;
// Bill numbers are whatever the file holds; the spin shows any of them.
constexpr int kLargestBillNumber = INT32_MAX - kMonthCount;

const sheets::SheetDefinition& Sheet()
{
    return sheets::BillingSheet();
}

// Model texts are std::string in UTF-8, which is what fromStdString expects.
QString FromModel(const std::string& text)
{
    return QString::fromStdString(text);
}

// The search order of find: the row's own texts, its progress in and up to
// the month, then its progress up to the month before.
constexpr int kFindColumns[] = {cols::kName,
                                cols::kSpec,
                                cols::kUnit,
                                cols::kQuantity,
                                cols::kUnitPrice,
                                cols::kAmount,
                                cols::kMonthQuantity,
                                cols::kMonthAmount,
                                cols::kCumulativeQuantity,
                                cols::kCumulativeAmount,
                                cols::kRemainingQuantity,
                                cols::kRemainingAmount,
                                cols::kPrevCumulativeQuantity,
                                cols::kPrevCumulativeAmount};

// The figures panel: bands and rows, each figure under its own caption,
// the history in month order from the window's month back.
struct InfoRow {
    // The name becomes the key in infoRows_, so it must be unique; captions may repeat, as 数量 does
    // under several bands.
    const char* name;  // null for a band
    const char* caption;
};
// FillInfoPanel looks these names up with at(), which throws for a missing key, so a row renamed
// or removed here must be changed there too. Names of this table must not start with H, because
// that letter marks the history rows whose captions are wiped at each refill.
constexpr InfoRow kInfoRows[] = {
    {nullptr, "契約"},           {"RowKSuryo", "数量"},   {"RowKTanka", "単価"},      {"RowKMoney", "金額"},
    {nullptr, "前回までの累計"}, {"RowBSuryo", "数量"},   {"RowBMoney", "金額"},      {nullptr, "今月までの累計"},
    {"RowTSuryo", "数量"},       {"RowTMoney", "金額"},   {nullptr, "残り"},          {"RowZSuryo", "数量"},
    {"RowZMoney", "金額"},       {nullptr, "各月の内容"}, {"RowSelect", "表示内容▼"},
};
// The count includes the window's own month: H0 is that month and H9 the one nine months earlier.
constexpr int kHistoryRows = 10;

QString HistoryRowName(int i)
{
    return QStringLiteral("H%1").arg(i);
}

}  // namespace

const QStringList& TDekidakaForm::HistoryKinds()
{
    // The position in this list is the index into the histories array of FillInfoPanel, so both
    // must keep the same order. A new kind needs an entry in each.
    static const QStringList kinds = {QStringLiteral("金額"), QStringLiteral("金額Σ"), QStringLiteral("残金額"),
                                      QStringLiteral("数量"), QStringLiteral("数量Σ"), QStringLiteral("残数量")};
    return kinds;
}

// Steps today back one month at a time until it meets the start month; today is a copy, so the
// caller's value stays as it was. With a start in April and today in June, June and May do not
// match at k = 0 and 1, April matches at k = 2, and the result is column 3. If nothing matches
// within the loop, the carry-over column 0 is the answer.
int TDekidakaForm::InitialMonth(const TYearMonth& start, TYearMonth today)
{
    for (int k = 0; k < kMonthCount - 1; ++k) {
        if (today == start)
            return k + 1;
        today.PrevMonth();
    }
    return 0;
}

TDekidakaForm::TDekidakaForm(TJQData* data, const WindowContext& context, QWidget* parent)
    : TBaseForm(data, context, parent)
{
    AssignUniqueName(QStringLiteral("DekidakaForm"));
    // These look_ fields are filled in before SetupGrid runs, so the columns and the grid are set
    // up with this window's settings already in place.
    look_.nameColumn = cols::kName;
    look_.totalTextColumn = cols::kSpec;
    look_.zoomBoxRowExtra = 12;
    look_.numberTextKeepsEmptyCells = true;
    look_.findColumns.assign(std::begin(kFindColumns), std::end(kFindColumns));
    TopText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Up to their design widths, and as wide as their texts: the bar moves
    // its later controls to a next line instead. Only where the name's run
    // alone is wider than a narrow window does the name give way, shortened,
    // as the window would cut the bar's controls off.
    TopText->setMaximumWidth(341);
    TopMoneyText->setMaximumWidth(158);
    for (QLabel* label : {TopText, TopMoneyText})
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The floor is room for a shortened name of three characters and an ellipsis, the frame on
    // both sides, and one x of slack.
    TopText->setMinimumWidth(TopText->fontMetrics().horizontalAdvance(QStringLiteral("工事費…")) +
                             2 * TopText->frameWidth() + TopText->fontMetrics().horizontalAdvance(QLatin1Char('x')));
    dxfLabel2->setText(QStringLiteral("請求内訳書 "));
    dxfLabel2->setStyleSheet(QStringLiteral("color: purple;"));
    TreeView->setContextMenuPolicy(Qt::NoContextMenu);

    SetupMonthBar();

    Panel1 = new QFrame(PanelCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->setSpacing(0);
    // The model has no rows: it exists to hold the captions of the header sections, which
    // RefreshFigures writes with setHeaderData.
    headerModel_ = new QStandardItemModel(0, kHeaderSections, this);
    GridHeader = new QHeaderView(Qt::Horizontal, Panel1);
    GridHeader->setModel(headerModel_);
    GridHeader->setFixedHeight(32);
    GridHeader->setSectionResizeMode(QHeaderView::Fixed);
    GridHeader->setMinimumSectionSize(0);
    GridHeader->setSectionsClickable(false);
    GridHeader->setHighlightSections(false);
    GridHeader->setStretchLastSection(false);
    // Captions only: no clicks, no resizing, but not greyed out either.
    GridHeader->setFocusPolicy(Qt::NoFocus);
    UGrid = new TVRGrid(Panel1);
    UGrid->setObjectName(QStringLiteral("UGrid"));
    panelLayout->addWidget(GridHeader);
    panelLayout->addWidget(UGrid, 1);
    PanelCenter->layout()->addWidget(Panel1);
    // The menu starts empty and is filled anew at each click that opens it, in UGridMouseDown.
    dxBarPopup = new QMenu(UGrid);
    dxBarPopup->setObjectName(QStringLiteral("dxBarPopup"));

    SetupGrid();
    SetupInfoPanel();
    LayoutHeadersOnResize(GridHeader);
    LayoutHeadersOnResize(UGrid->viewport());

    // InitialMonth gives a valid column, so SetMonth takes it. The widgets must exist by now, but
    // they are not filled here; that waits for the first refresh.
    SetMonth(InitialMonth(FData->StartMonth, Services().today()));
    LayoutHeaders();
    FInfoDirty = true;
}

void TDekidakaForm::SetupMonthBar()
{
    auto* Label1 = new QLabel(QStringLiteral("第"), PanelCTop);
    SpinEdit = new QSpinBox(PanelCTop);
    SpinEdit->setObjectName(QStringLiteral("SpinEdit"));
    SpinEdit->setRange(0, kLargestBillNumber);
    MarkNumberEntry(SpinEdit);
    // As wide as a four-digit bill number needs, not the range's ten digits.
    const QFontMetrics digits(SpinEdit->font());
    // The size hint allows for the longest number of the range, so its ten digits are taken off
    // and four are put back. With digits 7 pixels wide, the box becomes 42 pixels narrower than
    // the hint. Longer numbers can still be entered and scroll inside the box.
    SpinEdit->setMaximumWidth(SpinEdit->sizeHint().width() -
                              digits.horizontalAdvance(QString::number(kLargestBillNumber)) +
                              digits.horizontalAdvance(QStringLiteral("9999")));
    // A number counts once typed in full (Enter, arrows, leaving the box),
    // not at each digit: every stored number raises the later ones.
    SpinEdit->setKeyboardTracking(false);
    auto* Label2 = new QLabel(QStringLiteral("回請求書"), PanelCTop);
    connect(SpinEdit, &QSpinBox::valueChanged, this, &TDekidakaForm::SpinEditChange);

    MonthToolBar = new QToolBar(PanelCTop);
    MonthToolBar->setObjectName(QStringLiteral("MonthToolBar"));
    MonthToolBar->setFixedHeight(30);
    // The toolbar shows the buttons in the order of these calls. A button made with NoArrow has no
    // picture; RefreshView gives it the month caption as its text.
    auto makeButton = [this](const QString& name, Qt::ArrowType arrow, int width) {
        auto* button = new QToolButton(MonthToolBar);
        button->setObjectName(name);
        button->setAutoRaise(true);
        if (arrow != Qt::NoArrow)
            button->setArrowType(arrow);
        button->setFixedSize(width, 26);
        MonthToolBar->addWidget(button);
        return button;
    };
    // The month button is as wide as the longest month caption of the job.
    int captionWidth = 0;
    // Measuring every month once lets the button keep a fixed width, so the arrow after it stays
    // in place while the user steps through the months.
    for (int m = 0; m < kMonthCount; ++m)
        captionWidth = std::max(captionWidth, fontMetrics().horizontalAdvance(FromModel(FData->MonthCaption(m))));
    MonthBeforBtn = makeButton(QStringLiteral("MonthBeforBtn"), Qt::LeftArrow, 16);
    MonthChangeBtn = makeButton(QStringLiteral("MonthChangeBtn"), Qt::NoArrow, captionWidth + 8);
    MonthChangeBtn->setToolTip(QStringLiteral("月の変更"));
    MonthAfterBtn = makeButton(QStringLiteral("MonthAfterBtn"), Qt::RightArrow, 16);
    // Taken after the buttons are added, since the hint depends on them. A toolbar narrower than
    // its contents would hide buttons behind Qt's extension arrow.
    MonthToolBar->setMinimumWidth(MonthToolBar->sizeHint().width());
    connect(MonthBeforBtn, &QToolButton::clicked, this, &TDekidakaForm::MonthBeforBtnClick);
    connect(MonthChangeBtn, &QToolButton::clicked, this, &TDekidakaForm::MonthChangeBtnClick);
    connect(MonthAfterBtn, &QToolButton::clicked, this, &TDekidakaForm::MonthAfterBtnClick);

    // After the table's name and its money of the month: the bill number,
    // then the month controls at the right.
    TopBar->addWidget(Label1, 0, WrappingBarLayout::NewRun);
    TopBar->addWidget(SpinEdit);
    TopBar->addWidget(Label2);
    TopBar->addWidget(MonthToolBar, 0, WrappingBarLayout::NewRunRight);
}

void TDekidakaForm::SetupGrid()
{
    QFont titleFont(QStringLiteral("ＭＳ Ｐゴシック"));
    titleFont.setPixelSize(15);
    const QFont cellFont = SheetCellFont();
    // Figures must show in full: a column is at least as wide as its widest
    // figure in the bold cell font of the total rows, plus the grid's margins.
    QFont measured = cellFont;
    // The measuring font uses the default zoom as its point size, so the widths found here are
    // those for the unzoomed grid.
    measured.setPointSize(kDefaultZoom);
    measured.setBold(true);
    const QFontMetrics metrics(measured);
    SetupSheetColumns([&](int col, TColumnItem& item, const sheets::Column& spec) {
        // Relies on the order of the column constants: every column up to and including kSpec
        // wraps, whatever its specification says.
        item.SetWordWrap(spec.wrap || col <= cols::kSpec);
        item.SetDataType(spec.numeric ? dtDouble : dtString);
        // This closes a whole column. Whether a given row of an open column takes input is decided
        // later, in MayOpenEditor.
        item.SetReadonly(!spec.canEdit);
        item.SetTitleFont(titleFont);
        item.SetFont(cellFont);
        // The specified width is a minimum: a column specified as 80 whose widest figure needs 95
        // gets 95.
        UGrid->SetColWidths(col, std::max(spec.width, NeededColumnWidth(col, metrics)));
    });
    BindSheetGrid();
    BindSheetEditing();
    UGrid->OnClick = [this](TVRGrid*) {
        UGrid->InvalidateCol(0);
        MarkInfoDirty();
    };
    // The figures follow the current row however it moves, keys included.
    UGrid->OnSelectCel = [this](TVRGrid*, int, int row, bool&) {
        if (row != UGrid->Row())
            MarkInfoDirty();
    };
    UGrid->OnKeyPress = [this](TVRGrid*, QChar& key) { UGridKeyPress(key); };
    UGrid->OnMouseDown = [this](TVRGrid*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        UGridMouseDown(button, QPoint(x, y));
    };
    UGrid->OnMouseMove = [this](TVRGrid*, Qt::KeyboardModifiers, int x, int y) { UGridMouseMove(QPoint(x, y)); };
    UGrid->OnRowHeightsChanged = [this](TVRGrid*) { FollowChangedRowHeight(); };
}

void TDekidakaForm::SetupInfoPanel()
{
    QTreeWidget* panel = cxVerticalGrid1;
    panel->clear();
    panel->setIndentation(0);
    panel->header()->resizeSection(0, 96);
    QFont bandFont = panel->font();
    bandFont.setBold(true);
    const QBrush bandBrush(QColor(0xD8, 0xE4, 0xF0));
    auto addBand = [&](const char* caption) {
        auto* item = new QTreeWidgetItem(panel, {QString::fromUtf8(caption)});
        // Spanning takes effect only on an item that is already in a tree, which is why the item
        // is created with the panel as its parent.
        item->setFirstColumnSpanned(true);
        item->setFont(0, bandFont);
        item->setBackground(0, bandBrush);
        // Enabled but not selectable, so a band cannot be picked like a figure row.
        item->setFlags(Qt::ItemIsEnabled);
        return item;
    };
    for (const InfoRow& row : kInfoRows) {
        if (!row.name) {
            // Bands are not entered in infoRows_, so refilling the panel does not touch their
            // captions.
            addBand(row.caption);
            continue;
        }
        auto* item = new QTreeWidgetItem(panel, {QString::fromUtf8(row.caption)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        infoRows_[QString::fromLatin1(row.name)] = item;
    }
    // These rows start without a caption, as the months they stand for move with the window's
    // month. The tree owns the items; infoRows_ merely points to them, so clearing the panel would
    // leave the map with dead pointers.
    for (int i = 0; i < kHistoryRows; ++i) {
        auto* item = new QTreeWidgetItem(panel);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        infoRows_[HistoryRowName(i)] = item;
    }
    RowSelect = new QComboBox(panel);
    RowSelect->setObjectName(QStringLiteral("RowSelect"));
    RowSelect->addItems(HistoryKinds());
    // From here on this row's value is the combo box and not the item's text, which is why
    // FillInfoPanel and InfoValue treat the name RowSelect apart.
    panel->setItemWidget(infoRows_.at(QStringLiteral("RowSelect")), 1, RowSelect);
    // The flag must be raised before the fill, which returns at once without it. If the idle pass
    // gets there first, it lowers the flag and the timer's call does nothing.
    connect(RowSelect, &QComboBox::activated, this, [this] {
        MarkInfoDirty();
        // The main window's idle pass refills it too; the user sees the
        // choice at once.
        QTimer::singleShot(0, this, &TDekidakaForm::FillInfoPanel);
    });
}

void TDekidakaForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    // Qt also sends a show event when a hidden or minimised window comes back. The set-up below
    // must not run again then, or it would throw away the user's scroll position and zoom.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    UGrid->setFocus();
    UGrid->SetFixedCols(cols::kFixedColumns);
    // The progress follows the three fixed columns; the contract columns
    // start scrolled out of view.
    UGrid->SetLeftCol(cols::kPrevCumulativeQuantity);
    RefreshAll();
    LayoutHeaders();
    MarkInfoDirty();
    ZoomDefault();
}

// ---- month and bill number ----

void TDekidakaForm::SetMonth(int month)
{
    // A month out of range leaves FMonth as it was, so the arrow buttons need no check of their
    // own: stepping back from 0 asks for -1 and stays at 0. Nothing is redrawn here; the caller
    // has to refresh.
    if (IsValidMonth(month))
        FMonth = month;
}

void TDekidakaForm::MonthBeforBtnClick()
{
    SetMonth(FMonth - 1);
    RefreshView();
}

void TDekidakaForm::MonthAfterBtnClick()
{
    SetMonth(FMonth + 1);
    RefreshView();
}

void TDekidakaForm::MonthChangeBtnClick()
{
    // The choice is made in a local variable, so FMonth changes only through SetMonth and only
    // after the dialog was accepted.
    int month = FMonth;
    if (!Services().chooseBillingMonth(this, FData, month))
        return;
    SetMonth(month);
    RefreshView();
}

// The number belongs to the window's month, and column 0, the carry-over, takes none. A number
// typed there is dropped, and the refresh puts back what the model holds. The refresh also runs
// after a stored number, so the spin ends up showing the model's value in both cases.
void TDekidakaForm::SpinEditChange(int value)
{
    // Only a number the user gave is stored, and only when it differs: a
    // refresh showing the stored number must never write it back.
    if (FMonth >= 1 && value != FData->GetMonthIndex(FMonth))
        FData->EditMonthIndex(FMonth, value);
    RefreshView();
}

// ---- refresh ----

QString TDekidakaForm::HeaderText(int section) const
{
    return headerModel_->headerData(section, Qt::Horizontal).toString();
}

// The full refresh, needed when the month, the table or the number of rows may have changed. The
// row count is set before the figures are redrawn, and the panel width is fitted after the widest
// figure is known.
void TDekidakaForm::RefreshView()
{
    UGrid->SetRowCount(GetRowCount() + UGrid->FixedRows());
    // No figure of the panel is wider than the job's largest amount, signed,
    // or than a quantity with its unit (as wide as a figure of six digits).
    const TNodeBase* root = FData->GetRoot();
    // Absolute values are compared and the result is formatted as negative, so there is room for
    // the sign. Amounts of 1250000 and -3400000 give the width of -3400000 in the money format; a
    // small job still gets the width of -999999.
    const double largest = std::max({999999.0, std::abs(root->Amount(0)), std::abs(root->Amount(1)),
                                     std::abs(root->CumulativeAmount(kMonthCount - 1))});
    look_.widestFigure = FromModel(FormatFloat(Settings().moneyFormat, -largest));
    FitFiguresPanel();
    const QString name = FSheet ? FromModel(FSheet->NameText()) : QString();
    setWindowTitle(QStringLiteral("請求書 ") + name);
    MonthChangeBtn->setText(FromModel(FData->MonthCaption(FMonth)));
    {
        // Without the blocker, a changed value would call SpinEditChange, and through it this
        // method again, in the middle of the refresh.
        const QSignalBlocker quiet(SpinEdit);
        SpinEdit->setValue(FData->GetMonthIndex(FMonth));
    }
    RefreshFigures();
    RefreshTreeItems();
}

// The lighter refresh: it redraws values and captions but keeps the row count, window title, bill
// number and tree.
void TDekidakaForm::RefreshFigures()
{
    UGrid->InvalidateGrid();
    const sheets::SheetContext ctx = SheetContext();
    // The captions are asked for again each time because they depend on the sheet context and not
    // on the section alone.
    for (int section = 0; section < kHeaderSections; ++section)
        headerModel_->setHeaderData(section, Qt::Horizontal, FromModel(Sheet().GroupCaption(section, ctx)));
    RefreshSheetTexts();
    MarkInfoDirty();
}

void TDekidakaForm::RefreshSheetTexts()
{
    TopText->setText(FSheet ? FromModel(FSheet->NameText()) : QString());
    TopMoneyText->setText(FSheet ? FromModel(FSheet->MonthAmountText(FMonth)) : QString());
}

void TDekidakaForm::SelectNode(TNodeBase* node)
{
    // A null node, or one that is not among the rows of the current table, leaves the current row
    // where it is.
    if (!node)
        return;
    for (int i = 0; i < GetRowCount(); ++i) {
        if (GetRowNode(i) == node) {
            // Row nodes are counted from 0 without the fixed rows, grid rows with them: with one
            // fixed row, node 4 is grid row 5. The other methods subtract FixedRows to go the
            // opposite way.
            UGrid->SetRow(UGrid->FixedRows() + i);
            return;
        }
    }
}

void TDekidakaForm::LayoutHeaders()
{
    // Layout can be asked for before the constructor has made both widgets; there is nothing to
    // align until then.
    if (!UGrid || !GridHeader)
        return;
    const std::vector<int> widths = GroupWidths();
    for (int section = 0; section < static_cast<int>(widths.size()); ++section)
        GridHeader->resizeSection(section, widths[static_cast<std::size_t>(section)]);
    // Done after the loop, so this width holds for the last section whatever the group widths
    // contain.
    GridHeader->resizeSection(kHeaderSections - 1, kSpareSectionWidth);
}

// ---- cells ----

std::optional<QColor> TDekidakaForm::TextColour(int col, const TNodeBase& node) const
{
    if (sheets::ShowsOverContract(col, node, SheetContext()))
        return kOverContract;
    return std::nullopt;
}

bool TDekidakaForm::MayOpenEditor(int col, int row)
{
    const TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    // The range test relies on the order of the column constants. Within it, the sheet definition
    // decides for the row and the current context.
    return node && col >= cols::kMonthQuantity && col <= cols::kCumulativeAmount &&
           Sheet().CanEdit(col, *node, SheetContext());
}

// Passes the text through several gates before the model is touched; a commit stopped by one of
// the first two returns a default outcome, one with unreadable text returns the refusal. The cell
// test of MayOpenEditor is repeated because paste and clear come here without opening an editor.
sheets::CommitOutcome TDekidakaForm::CommitCell(int col, int row, const QString& text, bool interactive)
{
    if (!TakesCommit(col, row, text, interactive))
        return {};
    TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    const sheets::SheetContext ctx = SheetContext();
    if (!node || col < cols::kMonthQuantity || col > cols::kCumulativeAmount || !Sheet().CanEdit(col, *node, ctx))
        return {};
    if (std::optional<sheets::CommitOutcome> refused = RefuseUnreadable(col, text, interactive))
        return *refused;
    // Declared outside the callback, which fills it by reference, so that the result can be
    // returned after EditRow has finished.
    sheets::CommitOutcome outcome;
    // Told after the box: the month's figures of the row are worked out.
    FData->EditRow(node, interactive ? TEditRecord::Edit : TEditRecord::None, [&](TNodeBase& edited) {
        // The boxes open inside the callback, so EditRow cannot go on until the user has closed
        // them. A commit that is not interactive shows none, and its caller learns of a refusal or
        // warning from the returned outcome alone.
        outcome = Sheet().Commit(col, edited, text.toStdString(), ctx);
        using Status = sheets::CommitOutcome::Status;
        if (interactive && outcome.status == Status::Refused)
            Services().messageBox(this, FromModel(outcome.message), QStringLiteral("入力エラー"),
                                  QMessageBox::Critical);
        else if (interactive && outcome.status == Status::StoredWithWarning)
            Services().messageBox(this, FromModel(outcome.message), QStringLiteral("警告"), QMessageBox::Critical);
        return TEditScope::Rows;
    });
    return outcome;
}

void TDekidakaForm::UGridKeyPress(QChar key)
{
    if (key != QLatin1Char('\r') || !Settings().enterMove)
        return;
    const int col = UGrid->Col();
    const int row = UGrid->Row();
    // The next row is limited by the row count, fixed rows included: with 12 grid rows, row 9
    // still moves to 10, while rows 10 and 11 stay where they are.
    const int fixed = UGrid->FixedCols();
    // The row above the table's total row is the last one Enter moves down from.
    const int nextRow = row < UGrid->RowCount() - 2 ? row + 1 : row;
    auto moveTo = [this](int newCol, int newRow) { UGrid->SetSelection({newCol, newRow, newCol, newRow}); };
    // Enter in the month amount returns to the month quantity one row down, so progress can be
    // typed row after row. Enter in the remaining amount starts the next row from the left. Taking
    // the larger of the target and FixedCols keeps the selection out of the fixed columns.
    if (col == cols::kMonthAmount)
        moveTo(std::max(fixed, static_cast<int>(cols::kMonthQuantity)), nextRow);
    else if (col == cols::kRemainingAmount)
        moveTo(std::max(fixed, static_cast<int>(cols::kName)), nextRow);
    else
        moveTo(col + 1, row);
}

void TDekidakaForm::UGridMouseDown(Qt::MouseButton button, QPoint pos)
{
    if (button != Qt::LeftButton) {
        // Emptied first, or the entries of the previous click would pile up. The menu opens only
        // if AddMainActions reports success, and the return below keeps such a click from starting
        // a row selection.
        dxBarPopup->clear();
        static constexpr MainMenuEntry kItems[] = {CommandId::EditCut, CommandId::EditCopy, CommandId::EditPaste,
                                                   CommandId::CalculatorTakeValue, CommandId::ExtractVrData};
        if (AddMainActions(Services(), dxBarPopup, kItems))
            dxBarPopup->popup(UGrid->mapToGlobal(pos));
        return;
    }
    StartRowSelection(pos);
}

void TDekidakaForm::UGridMouseMove(QPoint pos)
{
    if (!FRowSelecting)
        return;
    // Starting from -1 means that a position which yields no cell fails the tests below.
    int col = -1;
    int row = -1;
    UGrid->MouseToCell(pos.x(), pos.y(), col, row);
    if (col != cols::kRowNumber || row < UGrid->FixedRows() || row == FAnchorRow)
        return;
    TGridRect selection = UGrid->Selection();
    // The anchor stays one end of the selection in either direction: from anchor 5, dragging to
    // row 3 selects 3 to 5, and dragging to row 8 selects 5 to 8. The left and right columns are
    // kept.
    selection.Top = std::min(FAnchorRow, row);
    selection.Bottom = std::max(FAnchorRow, row);
    UGrid->SetSelection(selection);
    UGrid->InvalidateCol(0);
    UGrid->InvalidateRow(row);
}

// ---- figures panel ----

QString TDekidakaForm::InfoCaption(const QString& row) const
{
    // An unknown row name gives an empty text here and in InfoValue, unlike the at() lookups of
    // the filling code, which throw.
    const auto it = infoRows_.find(row);
    return it == infoRows_.end() ? QString() : it->second->text(0);
}

QString TDekidakaForm::InfoValue(const QString& row) const
{
    if (row == QLatin1String("RowSelect"))
        return RowSelect->currentText();
    const auto it = infoRows_.find(row);
    return it == infoRows_.end() ? QString() : it->second->text(1);
}

void TDekidakaForm::SetHistoryKind(const QString& kind)
{
    // setCurrentText does not emit activated, so the handler that marks the panel does not run and
    // the flag is raised here. A text that is not in the list leaves the selection unchanged.
    RowSelect->setCurrentText(kind);
    MarkInfoDirty();
}

void TDekidakaForm::FillInfoPanel()
{
    if (!FInfoDirty)
        return;
    FInfoDirty = false;
    // Everything is blanked before the checks that may return early, so a selection without a node
    // cannot go on showing the figures of the row before it.
    for (auto& [name, item] : infoRows_) {
        if (name != QLatin1String("RowSelect"))
            item->setText(1, QString());
        if (name.startsWith(QLatin1Char('H')))
            item->setText(0, QString());
    }
    const TNodeBase* node = GetRowNode(UGrid->Row() - UGrid->FixedRows());
    const int m = FMonth;
    if (!node || !IsValidMonth(m))
        return;
    // Every quantity is followed by one blank and the unit, even an empty one.
    const std::string unit = " " + node->UnitText();
    auto set = [this](const char* row, const std::string& text) {
        infoRows_.at(QString::fromLatin1(row))->setText(1, FromModel(text));
    };
    set("RowKSuryo", node->QuantityText() + unit);
    set("RowKTanka", node->UnitPriceText());
    set("RowKMoney", node->AmountText());
    // Column 0 has no month before it, so the figures up to the previous month stay blank there.
    if (m >= 1) {
        set("RowBSuryo", node->CumulativeQuantityText(m - 1) + unit);
        set("RowBMoney", node->CumulativeAmountText(m - 1));
    }
    set("RowTSuryo", node->CumulativeQuantityText(m) + unit);
    set("RowTMoney", node->CumulativeAmountText(m));
    set("RowZSuryo", node->RemainingQuantityText(m) + unit);
    set("RowZMoney", node->RemainingAmountText(m));

    using History = std::function<std::string(const TNodeBase&, int)>;
    const History histories[] = {
        [](const TNodeBase& n, int k) { return n.MonthAmountText(k); },
        [](const TNodeBase& n, int k) { return n.CumulativeAmountText(k); },
        [](const TNodeBase& n, int k) { return n.RemainingAmountText(k); },
        [unit](const TNodeBase& n, int k) { return n.MonthQuantityText(k) + unit; },
        [unit](const TNodeBase& n, int k) { return n.CumulativeQuantityText(k) + unit; },
        [unit](const TNodeBase& n, int k) { return n.RemainingQuantityText(k) + unit; },
    };
    const int kind = HistoryKinds().indexOf(RowSelect->currentText());
    // Counts back from the window's month and stops at column 0. With m = 3, H0 to H3 show months
    // 3, 2, 1 and 0 and the other rows stay blank; with m = 20, H0 to H9 show 20 down to 11.
    for (int i = 0; i < kHistoryRows && m - i >= 0; ++i) {
        QTreeWidgetItem* item = infoRows_.at(HistoryRowName(i));
        item->setText(0, FromModel(FData->MonthCaptionShort(m - i)));
        if (kind >= 0)
            item->setText(1, FromModel(histories[kind](*node, m - i)));
    }
}

// ---- commands ----

bool TDekidakaForm::Enabled(CommandId id) const
{
    // Extraction is enabled without asking the base form. Any other command must be one this
    // window answers and also be enabled by the base.
    return id == CommandId::ExtractVrData || (Answers(id) && TBaseForm::Enabled(id));
}

// The billing window extracts for VR and has no paste special and no
// two-line edit.
bool TDekidakaForm::Answers(CommandId id) const
{
    switch (id) {
        case CommandId::ExtractVrData:
            return true;
        case CommandId::EditPasteSpecial:
        case CommandId::EditTwoLines:
            return false;
        default:
            return TBaseForm::Answers(id);
    }
}

bool TDekidakaForm::Run(CommandId id)
{
    // Commands that Answers rejects are stopped here as well, so they return false and never reach
    // the base form's Run.
    if (id != CommandId::ExtractVrData)
        return Answers(id) && TBaseForm::Run(id);
    VRDataItemClick();
    return true;
}

const sheets::SheetDefinition& TDekidakaForm::Definition() const
{
    return Sheet();
}

QString TDekidakaForm::CurrentCellText() const
{
    return EditorText(UGrid->Col(), UGrid->Row());
}

QWidget* TDekidakaForm::InputControl() const
{
    return UGrid;
}

TNodeBase* TDekidakaForm::PickedRow() const
{
    // While the current row has no node, the result is null, and VRDataItemClick hands that null
    // on to the extraction service.
    return GetRowNode(UGrid->Row() - UGrid->FixedRows());
}

void TDekidakaForm::VRDataItemClick()
{
    Services().extractRow(this, FData, FMonth, PickedRow());
}

bool TDekidakaForm::CanEditSelection() const
{
    const TGridRect selection = UGrid->Selection();
    // One fitting row is enough. A row counts if the selected columns include the month quantity
    // or month amount and its node allows editing that same value; rows without a node are passed
    // over.
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        const TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
        if (!node)
            continue;
        if ((selection.Left <= cols::kMonthQuantity && selection.Right >= cols::kMonthQuantity &&
             node->CanEditMonthQuantity()) ||
            (selection.Left <= cols::kMonthAmount && selection.Right >= cols::kMonthAmount &&
             node->CanEditMonthAmount()))
            return true;
    }
    return false;
}

}  // namespace jq
