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
#include "TColumnItem.h"
#include "TColumns.h"
#include "TFindDialog.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "SettingsStore.h"
#include "TVRGrid.h"
#include "TWindowServices.h"
#include "Values.h"

namespace jq {

namespace cols = sheets::billing;

namespace {

// Colours are written $00BBGGRR in the forms they copy.
const QColor kShadedColumn(0xEE, 0xFF, 0xFF);  // $00FFFFEE
const QColor kOverContract(0xFF, 0x00, 0x00);  // $000000FF

constexpr int kFixedRows = 1;
constexpr int kNameIndent = 12;
constexpr unsigned kTotalSpecFormat = DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL;  // 0x2011
constexpr int kSpareSectionWidth = 50;
// Bill numbers are whatever the file holds; the spin shows any of them.
constexpr int kLargestBillNumber = INT32_MAX - kMonthCount;

const sheets::SheetDefinition& Sheet()
{
    return sheets::BillingSheet();
}

bool IsTotalKind(uint8_t kind)
{
    return kind == kGokeiNode || kind == kSyokeiNode || kind == kRuikeiNode;
}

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
    const char* name;  // null for a band
    const char* caption;
};
constexpr InfoRow kInfoRows[] = {
    {nullptr, "契約"},           {"RowKSuryo", "数量"},   {"RowKTanka", "単価"},      {"RowKMoney", "金額"},
    {nullptr, "前回までの累計"}, {"RowBSuryo", "数量"},   {"RowBMoney", "金額"},      {nullptr, "今月までの累計"},
    {"RowTSuryo", "数量"},       {"RowTMoney", "金額"},   {nullptr, "残り"},          {"RowZSuryo", "数量"},
    {"RowZMoney", "金額"},       {nullptr, "各月の内容"}, {"RowSelect", "表示内容▼"},
};
constexpr int kHistoryRows = 10;

QString HistoryRowName(int i)
{
    return QStringLiteral("H%1").arg(i);
}

}  // namespace

const QStringList& TDekidakaForm::HistoryKinds()
{
    static const QStringList kinds = {QStringLiteral("金額"), QStringLiteral("金額Σ"), QStringLiteral("残金額"),
                                      QStringLiteral("数量"), QStringLiteral("数量Σ"), QStringLiteral("残数量")};
    return kinds;
}

int TDekidakaForm::InitialMonth(const TYearMonth& start, TYearMonth today)
{
    for (int k = 0; k < kMonthCount - 1; ++k) {
        if (today == start)
            return k + 1;
        today.PrevMonth();
    }
    return 0;
}

TDekidakaForm::TDekidakaForm(TJQData* data, QWidget* parent) : TBaseForm(data, parent)
{
    AssignUniqueName(QStringLiteral("DekidakaForm"));
    TopText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Their design widths, narrower only when the window is.
    TopText->setMinimumWidth(60);
    TopText->setMaximumWidth(341);
    TopMoneyText->setMinimumWidth(80);
    TopMoneyText->setMaximumWidth(158);
    dxfLabel2->setText(QStringLiteral("請求内訳書 "));
    dxfLabel2->setStyleSheet(QStringLiteral("color: purple;"));
    TreeView->setContextMenuPolicy(Qt::NoContextMenu);

    SetupMonthBar();

    Panel1 = new QFrame(PanelCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->setSpacing(0);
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
    dxBarPopup = new QMenu(UGrid);
    dxBarPopup->setObjectName(QStringLiteral("dxBarPopup"));

    SetupGrid();
    SetupInfoPanel();
    GridHeader->installEventFilter(this);
    UGrid->viewport()->installEventFilter(this);

    SetMonth(InitialMonth(FData->StartMonth, WindowServices().today()));
    LayoutHeaders();
    FInfoDirty = true;
}

void TDekidakaForm::SetupMonthBar()
{
    auto* bar = static_cast<QHBoxLayout*>(PanelCTop->layout());
    auto* Label1 = new QLabel(QStringLiteral("第"), PanelCTop);
    SpinEdit = new QSpinBox(PanelCTop);
    SpinEdit->setObjectName(QStringLiteral("SpinEdit"));
    SpinEdit->setFixedWidth(65);
    SpinEdit->setRange(0, kLargestBillNumber);
    // A number counts once typed in full (Enter, arrows, leaving the box),
    // not at each digit: every stored number raises the later ones.
    SpinEdit->setKeyboardTracking(false);
    auto* Label2 = new QLabel(QStringLiteral("回請求書"), PanelCTop);
    connect(SpinEdit, &QSpinBox::valueChanged, this, &TDekidakaForm::SpinEditChange);

    MonthToolBar = new QToolBar(PanelCTop);
    MonthToolBar->setObjectName(QStringLiteral("MonthToolBar"));
    MonthToolBar->setFixedHeight(30);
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
    MonthBeforBtn = makeButton(QStringLiteral("MonthBeforBtn"), Qt::LeftArrow, 16);
    MonthChangeBtn = makeButton(QStringLiteral("MonthChangeBtn"), Qt::NoArrow, 146);
    MonthChangeBtn->setToolTip(QStringLiteral("月の変更"));
    MonthAfterBtn = makeButton(QStringLiteral("MonthAfterBtn"), Qt::RightArrow, 16);
    MonthToolBar->setMinimumWidth(MonthToolBar->sizeHint().width());
    connect(MonthBeforBtn, &QToolButton::clicked, this, &TDekidakaForm::MonthBeforBtnClick);
    connect(MonthChangeBtn, &QToolButton::clicked, this, &TDekidakaForm::MonthChangeBtnClick);
    connect(MonthAfterBtn, &QToolButton::clicked, this, &TDekidakaForm::MonthAfterBtnClick);

    // After the table's name and its money of the month: the bill number,
    // then the month controls at the right.
    bar->addSpacing(8);
    bar->addWidget(Label1);
    bar->addWidget(SpinEdit);
    bar->addWidget(Label2);
    bar->addStretch(1);
    bar->addWidget(MonthToolBar);
}

void TDekidakaForm::SetupGrid()
{
    FGrid = UGrid;
    UGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                      goDrawFocusSelected | goRowSizing | goColSizing | goThumbTracking);
    UGrid->SetColumnCount(cols::kColumnCount);
    UGrid->SetFixedCols(1);
    UGrid->SetFixedRows(kFixedRows);
    UGrid->SetRowCount(kFixedRows + 1);
    UGrid->SetDefaultColWidth(40);
    UGrid->SetDefaultRowHeight(34);
    QFont titleFont(QStringLiteral("ＭＳ Ｐゴシック"));
    titleFont.setPixelSize(15);
    QFont cellFont(QStringLiteral("Yu Gothic UI Semilight"));
    cellFont.setPixelSize(15);
    // Figures must show in full: a column is at least as wide as its widest
    // figure in the bold cell font of the total rows, plus the grid's margins.
    QFont measured = cellFont;
    measured.setPointSize(kDefaultZoom);
    measured.setBold(true);
    const QFontMetrics metrics(measured);
    const sheets::SheetContext ctx = SheetContext();
    for (int col = 0; col < cols::kColumnCount; ++col) {
        const sheets::Column& spec = *Sheet().At(col);
        TColumnItem* item = UGrid->Columns()->GetItem(col);
        item->SetTitle(QString::fromStdString(spec.title));
        item->SetAlignH(spec.align == sheets::Align::Right    ? taRightJustify
                        : spec.align == sheets::Align::Center ? taCenter
                                                              : taLeftJustify);
        item->SetWordWrap(spec.wrap || col <= cols::kSpec);
        item->SetDataType(spec.numeric ? dtDouble : dtString);
        item->SetReadonly(!spec.canEdit);
        item->SetTitleFont(titleFont);
        item->SetFont(cellFont);
        if (spec.lineRight)
            item->SetLineRight(0);
        const std::string widest = Sheet().WidestText(col, ctx);
        int needed = widest.empty() ? 0 : metrics.horizontalAdvance(FromModel(widest)) + 8;
        // The kind column's text stands right of the icon drawn 2 pixels in.
        if (col == cols::kKind && needed > 0)
            needed += 2 + WindowServices().classIcon(kNode).width();
        UGrid->SetColWidths(col, std::max(spec.width, needed));
    }

    UGrid->OnDrawCellText = [this](TVRGrid*, int col, int row, QRect& rect, TGridDrawState state, QString& value,
                                   unsigned& format,
                                   bool&) { UGridDrawCellText(col, row, rect, state, value, format); };
    UGrid->OnGetEditText = [this](TVRGrid*, int col, int row, QString& value) {
        value = EditText(col, row);
        editCol_ = col;
        editRow_ = row;
        editStartText_ = value;
    };
    UGrid->OnGetEditMask = [this](TVRGrid*, int col, int row, QString&) {
        if (!UGridGetEditMask(col, row))
            UGrid->SetEditorMode(false);
    };
    UGrid->OnSetEditText = [this](TVRGrid*, int col, int row, const QString& value) {
        CommitCell(col, row, value, true);
    };
    UGrid->OnClick = [this](TVRGrid*) {
        UGrid->InvalidateCol(0);
        MarkInfoDirty();
    };
    // The figures follow the current row however it moves, keys included.
    UGrid->OnSelectCel = [this](TVRGrid*, int, int row, bool&) {
        if (row != UGrid->Row())
            MarkInfoDirty();
    };
    UGrid->OnDblClick = [this](TVRGrid*) { UGridDblClick(); };
    UGrid->OnKeyPress = [this](TVRGrid*, QChar& key) { UGridKeyPress(key); };
    UGrid->OnMouseDown = [this](TVRGrid*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        UGridMouseDown(button, QPoint(x, y));
    };
    UGrid->OnMouseMove = [this](TVRGrid*, Qt::KeyboardModifiers, int x, int y) { UGridMouseMove(QPoint(x, y)); };
    UGrid->OnMouseUp = [this](TVRGrid*, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
        if (button == Qt::LeftButton)
            FRowSelecting = false;
    };
    UGrid->OnRowHeightsChanged = [this](TVRGrid*) { FollowChangedRowHeight(); };
    UGrid->OnColWidthsChanged = [this](TVRGrid*) { LayoutHeaders(); };
    UGrid->OnTopLeftChanged = [this](TVRGrid*) {
        LayoutHeaders();
        UGrid->InvalidateCol(0);
    };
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
        item->setFirstColumnSpanned(true);
        item->setFont(0, bandFont);
        item->setBackground(0, bandBrush);
        item->setFlags(Qt::ItemIsEnabled);
        return item;
    };
    for (const InfoRow& row : kInfoRows) {
        if (!row.name) {
            addBand(row.caption);
            continue;
        }
        auto* item = new QTreeWidgetItem(panel, {QString::fromUtf8(row.caption)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        infoRows_[QString::fromLatin1(row.name)] = item;
    }
    for (int i = 0; i < kHistoryRows; ++i) {
        auto* item = new QTreeWidgetItem(panel);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        infoRows_[HistoryRowName(i)] = item;
    }
    RowSelect = new QComboBox(panel);
    RowSelect->setObjectName(QStringLiteral("RowSelect"));
    RowSelect->addItems(HistoryKinds());
    panel->setItemWidget(infoRows_.at(QStringLiteral("RowSelect")), 1, RowSelect);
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

bool TDekidakaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == GridHeader || watched == UGrid->viewport()))
        // The grid lays out its visible columns after this filter has run:
        // the sections follow once it has.
        QMetaObject::invokeMethod(
            this, [this] { LayoutHeaders(); }, Qt::QueuedConnection);
    return TBaseForm::eventFilter(watched, event);
}

sheets::SheetContext TDekidakaForm::SheetContext() const
{
    sheets::SheetContext ctx;
    ctx.data = FData;
    ctx.month = FMonth;
    ctx.formats = sheets::NumberFormats::FromModel();
    ctx.display.colorInputCells = WindowServices().gridColorEnabled();
    return ctx;
}

// ---- month and bill number ----

void TDekidakaForm::SetMonth(int month)
{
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
    int month = FMonth;
    if (!WindowServices().chooseBillingMonth(this, FData, month))
        return;
    SetMonth(month);
    RefreshView();
}

void TDekidakaForm::SpinEditChange(int value)
{
    // Only a number the user gave is stored, and only when it differs: a
    // refresh showing the stored number must never write it back.
    if (FMonth >= 1 && value != FData->GetMonthIndex(FMonth) && FData->SetMonthIndex(FMonth, value))
        WindowServices().postModified();  // bill numbers are saved with the job
    RefreshView();
}

// ---- refresh ----

QString TDekidakaForm::HeaderText(int section) const
{
    return headerModel_->headerData(section, Qt::Horizontal).toString();
}

void TDekidakaForm::RefreshView()
{
    UGrid->SetRowCount(GetRowCount() + UGrid->FixedRows());
    const QString name = FSheet ? FromModel(FSheet->NameText()) : QString();
    setWindowTitle(QStringLiteral("請求書 ") + name);
    MonthChangeBtn->setText(FromModel(FData->MonthCaption(FMonth)));
    {
        const QSignalBlocker quiet(SpinEdit);
        SpinEdit->setValue(FData->GetMonthIndex(FMonth));
    }
    RefreshFigures();
    RefreshTreeItems();
}

void TDekidakaForm::RefreshFigures()
{
    UGrid->InvalidateGrid();
    const sheets::SheetContext ctx = SheetContext();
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
    if (!node)
        return;
    for (int i = 0; i < GetRowCount(); ++i) {
        if (GetRowNode(i) == node) {
            UGrid->SetRow(UGrid->FixedRows() + i);
            return;
        }
    }
}

void TDekidakaForm::LayoutHeaders()
{
    if (!UGrid || !GridHeader)
        return;
    const int fixed = UGrid->FixedCols();
    for (int section = 0; section < cols::kGroupCount; ++section) {
        const sheets::ColumnGroup& group = *Sheet().Group(section);
        int first = section == 0 ? 0 : group.first;
        int last = section == 0 ? fixed - 1 : group.last;
        if (section > 0) {
            // Columns the user fixed belong to section 0.
            first = std::max(first, fixed);
            last = std::max(last, fixed - 1);
        }
        int width = first <= last ? UGrid->BoxRect(first, 0, last, 0).width() + 1 : 0;
        if (width == 1)
            width = 0;
        GridHeader->resizeSection(section, width);
    }
    GridHeader->resizeSection(kHeaderSections - 1, kSpareSectionWidth);
}

// ---- cells ----

QString TDekidakaForm::EditText(int col, int row) const
{
    const int index = row - UGrid->FixedRows();
    const TNodeBase* node = GetRowNode(index);
    if (!node || col <= cols::kKind)
        return {};
    const sheets::SheetContext ctx = SheetContext();
    if (col == cols::kMonthQuantity)
        return FromModel(node->MonthQuantityEditText(ctx.month));
    if (col == cols::kCumulativeQuantity)
        return FromModel(node->CumulativeQuantityEditText(ctx.month));
    return FromModel(Sheet().Text(col, *node, index, ctx));
}

QString TDekidakaForm::DisplayText(int col, int row) const
{
    const int index = row - UGrid->FixedRows();
    const TNodeBase* node = GetRowNode(index);
    if (!node)
        return {};
    if (col == cols::kKind) {
        QString text = node->Count() > 0 ? QString::number(node->Count()) : QString();
        if (node->IsPageBreak())
            text += QString::fromUtf8(cols::kPageBreakMark);
        return text;
    }
    if (col == cols::kName)
        return FromModel(sheets::BillingNameDisplay(*node, CurrentSettings().seikyuDispKikaku));
    return FromModel(Sheet().Text(col, *node, index, SheetContext()));
}

void TDekidakaForm::UGridDrawCellText(int col, int row, QRect& rect, TGridDrawState state, QString& value,
                                      unsigned& format)
{
    TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    if (!node)
        return;
    GridCanvas& canvas = *UGrid->Canvas();
    const bool selected = state.testFlag(gdSelected);
    const QPalette& palette = UGrid->palette();
    const QColor buttonFace = palette.color(QPalette::Button);
    const sheets::SheetContext ctx = SheetContext();

    if (Sheet().At(col)->shaded && !selected) {
        canvas.BrushColor() = kShadedColumn;
        canvas.FillRect(rect);
    }
    if (col < UGrid->FixedCols()) {
        if (col == cols::kRowNumber) {
            const TGridRect selection = UGrid->Selection();
            if (row >= selection.Top && row <= selection.Bottom) {
                canvas.BrushColor() = Qt::white;
                canvas.FrameRect(rect.adjusted(1, 1, 0, 0));
                canvas.BrushColor() = buttonFace;
            }
        } else if (!selected) {
            canvas.BrushColor() = Qt::white;
            canvas.FillRect(rect);
            canvas.BrushColor() = buttonFace;
            canvas.FrameRect(rect);
            canvas.BrushColor() = Qt::white;
        } else {
            canvas.BrushColor() = palette.color(QPalette::Highlight);
            canvas.FillRect(rect);
            canvas.FontColor() = palette.color(QPalette::HighlightedText);
            canvas.BrushColor() = buttonFace;
            canvas.FrameRect(rect);
        }
    } else if (ctx.display.colorInputCells && !selected && Sheet().CanEdit(col, *node, ctx)) {
        canvas.BrushColor() = WindowServices().gridInputColor();
        canvas.FillRect(rect);
    }

    const uint8_t kind = node->GetKind();
    const QPoint topLeft = rect.topLeft();
    const QPoint topRight(rect.left() + rect.width(), rect.top());
    if (IsTotalKind(kind) || kind == kTytleNode)
        canvas.Font().setBold(true);
    if (IsTotalKind(kind)) {
        canvas.Pen() = QPen(Qt::black, 0, Qt::DotLine);
        canvas.Line(topLeft, topRight);
        canvas.Pen().setStyle(Qt::SolidLine);
        if (col == cols::kSpec)
            format = kTotalSpecFormat;
    }

    value = DisplayText(col, row);
    if (col == cols::kKind) {
        const QPixmap icon = WindowServices().classIcon(kind);
        const int y = (rect.top() + rect.top() + rect.height()) / 2 - icon.height() / 2;
        canvas.Painter().drawPixmap(rect.left() + 2, y, icon);
    } else if (col == cols::kName && !IsTotalKind(kind) && kind != kTytleNode) {
        rect.setLeft(rect.left() + kNameIndent);
    }
    if (sheets::ShowsOverContract(col, *node, ctx))
        canvas.FontColor() = kOverContract;
    if (node->IsPageBreak()) {
        canvas.Pen() = QPen(Qt::black, 0);
        canvas.Line(QPoint(rect.left(), rect.top()), topRight);
    }
}

bool TDekidakaForm::UGridGetEditMask(int col, int row)
{
    const TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    return node && col >= cols::kMonthQuantity && col <= cols::kCumulativeAmount &&
           Sheet().CanEdit(col, *node, SheetContext());
}

void TDekidakaForm::CommitCell(int col, int row, const QString& text, bool interactive)
{
    if (interactive && UGrid->EditorMode())
        return;  // only the closing call carries the final text
    const bool sameCell = col == editCol_ && row == editRow_;
    const bool unchanged = interactive && sameCell && text == editStartText_;
    if (interactive && sameCell)
        editCol_ = editRow_ = -1;
    TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    const sheets::SheetContext ctx = SheetContext();
    if (!node || col < cols::kMonthQuantity || col > cols::kCumulativeAmount || !Sheet().CanEdit(col, *node, ctx) ||
        unchanged)
        return;
    if (interactive)
        FData->RecordEdit(node);
    const sheets::CommitOutcome outcome = Sheet().Commit(col, *node, text.toStdString(), ctx);
    using Status = sheets::CommitOutcome::Status;
    if (interactive && outcome.status == Status::Refused)
        WindowServices().messageBox(this, FromModel(outcome.message), QStringLiteral("入力エラー"),
                                    QMessageBox::Critical);
    else if (interactive && outcome.status == Status::StoredWithWarning)
        WindowServices().messageBox(this, FromModel(outcome.message), QStringLiteral("警告"), QMessageBox::Critical);
    WindowServices().postRecalcRows({node});
}

void TDekidakaForm::UGridDblClick()
{
    if (OpenChild(UGrid->Row() - UGrid->FixedRows())) {
        RefreshView();
        return;
    }
    QCoreApplication::postEvent(UGrid, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
}

void TDekidakaForm::UGridKeyPress(QChar key)
{
    if (key != QLatin1Char('\r') || !WindowServices().enterMove())
        return;
    const int col = UGrid->Col();
    const int row = UGrid->Row();
    const int fixed = UGrid->FixedCols();
    // The row above the table's total row is the last one Enter moves down from.
    const int nextRow = row < UGrid->RowCount() - 2 ? row + 1 : row;
    auto moveTo = [this](int newCol, int newRow) { UGrid->SetSelection({newCol, newRow, newCol, newRow}); };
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
        dxBarPopup->clear();
        static constexpr MainMenuEntry kItems[] = {CommandId::EditCut, CommandId::EditCopy, CommandId::EditPaste,
                                                   CommandId::CalculatorTakeValue, CommandId::ExtractVrData};
        if (AddMainActions(dxBarPopup, kItems))
            dxBarPopup->popup(UGrid->mapToGlobal(pos));
        return;
    }
    FRowSelecting = true;
    int col = -1;
    int row = -1;
    UGrid->MouseToCell(pos.x(), pos.y(), col, row);
    if (col == cols::kRowNumber && row >= UGrid->FixedRows()) {
        FAnchorRow = row;
        UGrid->SetSelection({UGrid->FixedCols(), row, UGrid->ColCount() - 1, row});
        UGrid->InvalidateRow(row);
        UGrid->InvalidateCol(0);
    }
}

void TDekidakaForm::UGridMouseMove(QPoint pos)
{
    if (!FRowSelecting)
        return;
    int col = -1;
    int row = -1;
    UGrid->MouseToCell(pos.x(), pos.y(), col, row);
    if (col != cols::kRowNumber || row < UGrid->FixedRows() || row == FAnchorRow)
        return;
    TGridRect selection = UGrid->Selection();
    selection.Top = std::min(FAnchorRow, row);
    selection.Bottom = std::max(FAnchorRow, row);
    UGrid->SetSelection(selection);
    UGrid->InvalidateCol(0);
    UGrid->InvalidateRow(row);
}

// ---- figures panel ----

QString TDekidakaForm::InfoCaption(const QString& row) const
{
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
    RowSelect->setCurrentText(kind);
    MarkInfoDirty();
}

void TDekidakaForm::FillInfoPanel()
{
    if (!FInfoDirty)
        return;
    FInfoDirty = false;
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
    switch (id) {
        case CommandId::ExtractVrData:
            return true;
        case CommandId::EditPasteSpecial:
        case CommandId::EditTwoLines:
            return false;
        default:
            return TBaseForm::Enabled(id);
    }
}

bool TDekidakaForm::Run(CommandId id)
{
    switch (id) {
        case CommandId::ExtractVrData:
            VRDataItemClick();
            return true;
        case CommandId::EditPasteSpecial:
        case CommandId::EditTwoLines:
            return false;
        default:
            return TBaseForm::Run(id);
    }
}

QString TDekidakaForm::CurrentCellText() const
{
    return EditText(UGrid->Col(), UGrid->Row());
}

QWidget* TDekidakaForm::InputControl() const
{
    return UGrid;
}

TNodeBase* TDekidakaForm::PickedRow() const
{
    return GetRowNode(UGrid->Row() - UGrid->FixedRows());
}

void TDekidakaForm::VRDataItemClick()
{
    WindowServices().extractRow(this, FData, FMonth, PickedRow());
}

void TDekidakaForm::EndEdit()
{
    if (FGrid && FGrid->EditorMode())
        FGrid->SetEditorMode(false);
}

void TDekidakaForm::Undo()
{
    if (UGrid->EditorMode()) {
        UGrid->InplaceEditor()->undo();
        return;
    }
    if (mitsumori::Undo(*FData))
        WindowServices().postRecalcTree();
}

QString TDekidakaForm::GetUndoCaption() const
{
    return FromModel(FData->UndoCaption());
}

void TDekidakaForm::Copy()
{
    if (UGrid->EditorMode()) {
        UGrid->InplaceEditor()->copy();
        return;
    }
    const TGridRect selection = UGrid->Selection();
    const QString text = mitsumori::CellBlockText(selection, [this](int col, int row) { return EditText(col, row); });
    const bool wholeRows = selection.Left == UGrid->FixedCols() && selection.Right == UGrid->ColCount() - 1;
    std::optional<std::string> rows;
    if (FSheet && (wholeRows || !CurrentSettings().noTreeCopy))
        rows = mitsumori::EncodeRows(*FSheet, selection.Top - UGrid->FixedRows(), selection.Bottom - selection.Top + 1);
    QGuiApplication::clipboard()->setMimeData(mitsumori::MakeClipboardData(text, rows));
}

void TDekidakaForm::Paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    if (UGrid->EditorMode()) {
        UGrid->InplaceEditor()->paste();
        return;
    }
    const int fixed = UGrid->FixedRows();
    mitsumori::PasteCellText(*FData, data->text(), UGrid->Selection(), UGrid->Col(), UGrid->Row(),
                             {[this, fixed](int row) { return GetRowNode(row - fixed); },
                              [this](int col, int row, const QString& text) { CommitCell(col, row, text, false); }});
}

void TDekidakaForm::SelectAll()
{
    UGrid->SetSelection({UGrid->FixedCols(), UGrid->FixedRows(), UGrid->ColCount() - 1, UGrid->RowCount() - 1});
    UGrid->InvalidateGrid();
}

void TDekidakaForm::Find()
{
    if (!FindDialog) {
        FindDialog = new TFindDialog(this);
        connect(FindDialog, &TFindDialog::find, this, &TDekidakaForm::FindDialogFind);
    }
    FindDialog->show();
    FindDialog->raise();
    FindDialog->activateWindow();
}

void TDekidakaForm::FindDialogFind(const QString& text, bool down)
{
    const TNodeBase* current = GetRowNode(UGrid->Row() - UGrid->FixedRows());
    if (!current || text.isEmpty())
        return;
    TPNodeBaseArray rows;
    FData->GetRoot()->NumberSheets(rows);
    const auto at = std::find(rows.begin(), rows.end(), current);
    if (at == rows.end())
        return;
    const sheets::SheetContext ctx = SheetContext();
    const int step = down ? 1 : -1;
    for (auto i = (at - rows.begin()) + step; i >= 0 && i < static_cast<std::ptrdiff_t>(rows.size()); i += step) {
        TNodeBase* node = rows[static_cast<std::size_t>(i)];
        for (int col : kFindColumns) {
            if (!FromModel(Sheet().Text(col, *node, 0, ctx)).contains(text))
                continue;
            if (!OpenTable(node->ParentNode()))
                return;
            RefreshView();
            UGrid->SetCol(col);
            UGrid->SetRow(node->IndexInParent() + UGrid->FixedRows());
            return;
        }
    }
}

bool TDekidakaForm::CanEditSelection() const
{
    const TGridRect selection = UGrid->Selection();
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

QString TDekidakaForm::GetCellNumberText() const
{
    const TGridRect selection = UGrid->Selection();
    QStringList parts;
    for (int row = selection.Top; row <= selection.Bottom; ++row)
        for (int col = selection.Left; col <= selection.Right; ++col)
            parts << FromModel(NumericText(EditText(col, row).toStdString()));
    return parts.join(QLatin1Char('+'));
}

void TDekidakaForm::ScaleZoom(int newSize, int rowHeight, double numerator, double denominator)
{
    FZoomSize = newSize;
    QFont panelFont = TreeView->font();
    panelFont.setPointSize(newSize - 1);
    TreeView->setFont(panelFont);
    cxVerticalGrid1->setFont(panelFont);
    UGrid->SetDefaultRowHeight(rowHeight);
    ScaleColumns(cols::kKind, cols::kColumnCount, newSize, numerator, denominator, false);
    LayoutHeaders();
}

void TDekidakaForm::SetZoom(int pointSize)
{
    if (pointSize < 1)
        return;
    ScaleZoom(pointSize, pointSize * 2 + 12, pointSize, FZoomSize);
}

void TDekidakaForm::ZoomIn()
{
    if (FZoomSize <= 27)
        ScaleZoom(FZoomSize + 1, (FZoomSize + 1) * 2 + 12, 1.1, 1);
}

void TDekidakaForm::ZoomOut()
{
    if (FZoomSize >= 9)
        ScaleZoom(FZoomSize - 1, (FZoomSize - 1) * 2 + 12, 0.9090909090909091, 1);
}

void TDekidakaForm::ZoomDefault()
{
    ScaleZoom(kDefaultZoom, kDefaultZoom * 2 + 12, kDefaultZoom, FZoomSize);
}

}  // namespace jq
