#include "TTukibetsuForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "GridCanvas.h"
#include "MitsumoriCommands.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "SettingsStore.h"
#include "TVRGrid.h"
#include "TWindowServices.h"
#include "UserSettings.h"
#include "Values.h"

namespace jq {

namespace {

namespace cols = sheets::monthly;

const QColor kShadedColumn(0xEE, 0xFF, 0xFF);  // $00FFFFEE
constexpr int kFixedRows = 1;
constexpr int kNameIndent = 12;
constexpr unsigned kTotalSpecFormat = DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL;  // 0x2011

TAlignment ToAlignment(sheets::Align align)
{
    switch (align) {
        case sheets::Align::Center:
            return taCenter;
        case sheets::Align::Right:
            return taRightJustify;
        default:
            return taLeftJustify;
    }
}

bool IsTotalKind(uint8_t kind)
{
    return kind == kGokeiNode || kind == kSyokeiNode || kind == kRuikeiNode;
}

QString FromModel(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

TTukibetsuForm* CreateMonthlyWindow(TJQData* data)
{
    return data ? new TTukibetsuForm(data) : nullptr;
}

TTukibetsuForm::TTukibetsuForm(TJQData* data, QWidget* parent) : TBaseForm(data, parent)
{
    AssignUniqueName(QStringLiteral("TukibetsuForm"));
    dxfLabel2->setText(QStringLiteral("月別表 "));
    cxVerticalGrid1->hide();
    TopMoneyText->hide();
    TopText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    TypeCombo = new QComboBox(PanelCTop);
    TypeCombo->setObjectName(QStringLiteral("TypeCombo"));
    TypeCombo->setEditable(false);
    QFont comboFont(QStringLiteral("ＭＳ Ｐゴシック"));
    comboFont.setPixelSize(20);
    TypeCombo->setFont(comboFont);
    TypeCombo->setFixedWidth(189);
    for (int kind = 0; kind < cols::kValueKindCount; ++kind)
        TypeCombo->addItem(QString::fromUtf8(cols::ValueKindName(kind)));
    if (auto* topLayout = PanelCTop->layout())
        topLayout->addWidget(TypeCombo);
    connect(TypeCombo, &QComboBox::currentIndexChanged, this, [this] { RefreshView(); });

    Panel1 = new QFrame(PanelCenter);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    UGrid = new TVRGrid(Panel1);
    UGrid->setObjectName(QStringLiteral("UGrid"));
    panelLayout->addWidget(UGrid);
    PanelCenter->layout()->addWidget(Panel1);
    SetupGrid();
    SetupPopup();
}

void TTukibetsuForm::SetupGrid()
{
    UGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                      goDrawFocusSelected | goRowSizing | goColSizing | goThumbTracking);
    UGrid->SetColumnCount(kColumnCount);
    UGrid->SetFixedRows(kFixedRows);
    UGrid->SetFixedCols(1);
    UGrid->SetRowCount(kFixedRows + 1);
    UGrid->SetDefaultColWidth(40);
    UGrid->SetDefaultRowHeight(34);
    QFont cellFont(QStringLiteral("Yu Gothic UI Semilight"));
    cellFont.setPixelSize(15);
    QFont titleFont(QStringLiteral("ＭＳ Ｐゴシック"));
    titleFont.setPixelSize(13);
    QFont monthTitleFont = cellFont;
    monthTitleFont.setPointSize(10);
    QFont monthFont = cellFont;
    monthFont.setPointSize(kDefaultZoom);
    const sheets::SheetDefinition& sheet = sheets::MonthlySheet(0);
    for (int c = 0; c < kColumnCount; ++c) {
        const sheets::Column& spec = *sheet.At(c);
        TColumnItem* item = UGrid->Columns()->GetItem(c);
        const bool month = c >= kFirstMonthColumn;
        // The month titles are the document's captions when the window
        // opens; a later change of the start month shows in new windows.
        item->SetTitle(month ? FromModel(FData->MonthCaption(c - kFirstMonthColumn))
                             : QString::fromStdString(spec.title));
        item->SetTitleWordWrap(!month && c != cols::kUnit && c != cols::kAmount);
        item->SetAlignH(ToAlignment(spec.align));
        item->SetWordWrap(spec.wrap);
        item->SetReadonly(true);
        item->SetTitleFont(month ? monthTitleFont : titleFont);
        item->SetFont(month ? monthFont : cellFont);
        if (spec.lineRight)
            item->SetLineRight(0);
        UGrid->SetColWidths(c, spec.width);
    }
    UGrid->OnDrawCellText = [this](TVRGrid* sender, int col, int row, QRect& rect, TGridDrawState state, QString& value,
                                   unsigned& format,
                                   bool&) { UGridDrawCellText(sender, col, row, rect, state, value, format); };
    UGrid->OnGetEditText = [this](TVRGrid*, int col, int row, QString& value) { value = CellText(col, row); };
    UGrid->OnClick = [this](TVRGrid*) { UGrid->InvalidateCol(0); };
    UGrid->OnDblClick = [this](TVRGrid*) { UGridDblClick(); };
    UGrid->OnRowHeightsChanged = [this](TVRGrid*) { FollowChangedRowHeight(); };
    UGrid->OnTopLeftChanged = [this](TVRGrid*) { UGrid->InvalidateCol(0); };
    UGrid->OnMouseDown = [this](TVRGrid*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        if (button == Qt::RightButton)
            PopupMenu->popup(UGrid->mapToGlobal(QPoint(x, y)));
    };
}

void TTukibetsuForm::SetupPopup()
{
    PopupMenu = new QMenu(UGrid);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    P1 = PopupMenu->addAction(QStringLiteral("切り取り(&T)"));
    P1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    P1->setEnabled(false);
    P2 = PopupMenu->addAction(QStringLiteral("ｺﾋﾟｰ(&C)"));
    P2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    P3 = PopupMenu->addAction(QStringLiteral("貼り付け(&P)"));
    P3->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    P3->setEnabled(false);
    PopupMenu->addSeparator();
    ToDentaku = PopupMenu->addAction(QStringLiteral("電卓に数値を送る(&D)"));
    for (QAction* action : {P1, P2, P3, ToDentaku}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        UGrid->addAction(action);
    }
    connect(P2, &QAction::triggered, this, &TTukibetsuForm::Copy);
    // The main window's command takes the selection's figures through
    // GetCellNumberText into the calculator.
    connect(ToDentaku, &QAction::triggered, this, [] { RunMainCommand(CommandId::CalculatorTakeValue); });
}

void TTukibetsuForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    {
        const QSignalBlocker quiet(TypeCombo);
        TypeCombo->setCurrentIndex(0);
    }
    FGrid = UGrid;
    UGrid->setFocus();
    UGrid->SetFixedCols(3);
    UGrid->SetLeftCol(kFirstMonthColumn);
    RefreshAll();
}

QWidget* TTukibetsuForm::InputControl() const
{
    return UGrid;
}

bool TTukibetsuForm::Enabled(CommandId id) const
{
    switch (id) {
        case CommandId::EditCopy:
        case CommandId::EditSelectAll:
            return true;
        case CommandId::FixColumns:
            return CanFixCols();
        default:
            // Nothing typed, pasted, undone or found here.
            return false;
    }
}

int TTukibetsuForm::ValueKind() const
{
    return std::max(0, TypeCombo->currentIndex());
}

void TTukibetsuForm::SetValueKind(int kind)
{
    TypeCombo->setCurrentIndex(kind);
}

void TTukibetsuForm::RefreshView()
{
    UGrid->SetRowCount(GetRowCount() + UGrid->FixedRows());
    UGrid->InvalidateGrid();
    const QString name = FSheet ? FromModel(FSheet->NameText()) : QString();
    setWindowTitle(QStringLiteral("月別表 ") + name + QStringLiteral(" (入力不可)"));
    TopText->setText(name);
    RefreshTreeItems();
}

void TTukibetsuForm::RefreshFigures()
{
    UGrid->InvalidateGrid();
}

void TTukibetsuForm::SelectNode(TNodeBase* node)
{
    if (!node || !FSheet)
        return;
    for (int i = 0; i < GetRowCount(); ++i) {
        if (GetRowNode(i) == node) {
            UGrid->SetRow(UGrid->FixedRows() + i);
            return;
        }
    }
}

QString TTukibetsuForm::CellText(int col, int row) const
{
    const int index = row - UGrid->FixedRows();
    const TNodeBase* node = GetRowNode(index);
    if (!node || col < 0 || col >= kColumnCount)
        return {};
    switch (col) {
        case cols::kRowNumber:
            return QString::number(index + 1);
        case cols::kKind:
            return {};  // the icon and counts are drawn only
        case cols::kName:
            return FromModel(sheets::MonthlyNameText(*node, CurrentSettings().seikyuDispKikaku));
        default:
            return FromModel(sheets::MonthlySheet(ValueKind()).Text(col, *node, index, {}));
    }
}

bool TTukibetsuForm::IsOverContract(int col, int row) const
{
    const TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    return node && col >= kFirstMonthColumn && col < kColumnCount &&
           sheets::MonthlyOverContract(*node, col - kFirstMonthColumn);
}

bool TTukibetsuForm::HasPageLine(int row) const
{
    const TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    return node && sheets::MonthlyPageLine(*node);
}

void TTukibetsuForm::UGridDrawCellText(TVRGrid* sender, int col, int row, QRect& rect, TGridDrawState state,
                                       QString& value, unsigned& format)
{
    TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    if (!node)
        return;
    value = CellText(col, row);
    if (!sender)
        return;
    GridCanvas& canvas = *UGrid->Canvas();
    const bool selected = state.testFlag(gdSelected);
    const QPalette& palette = UGrid->palette();
    const QColor buttonFace = palette.color(QPalette::Button);
    const sheets::Column* spec = sheets::MonthlySheet(0).At(col);
    if (spec && spec->shaded && !selected) {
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
        } else {
            // Fixed item columns look like data cells.
            const QRect cell = rect.adjusted(0, 0, 1, 1);
            canvas.BrushColor() = selected ? palette.color(QPalette::Highlight) : QColor(Qt::white);
            if (selected)
                canvas.FontColor() = palette.color(QPalette::HighlightedText);
            canvas.FillRect(cell);
            canvas.BrushColor() = buttonFace;
            canvas.FrameRect(cell);
            canvas.BrushColor() = selected ? palette.color(QPalette::Highlight) : QColor(Qt::white);
        }
    }

    const uint8_t kind = node->GetKind();
    const QPoint topLeft = rect.topLeft();
    const QPoint topRight(rect.left() + rect.width(), rect.top());
    if (IsTotalKind(kind) || kind == kTytleNode)
        canvas.Font().setBold(true);
    if (IsTotalKind(kind)) {
        if (col == cols::kSpec)
            format = kTotalSpecFormat;
        canvas.Pen() = QPen(Qt::black, 0, Qt::DotLine);
        canvas.Line(topLeft, topRight);
        canvas.Pen().setStyle(Qt::SolidLine);
    }
    if (col == cols::kKind) {
        const QPixmap icon = WindowServices().classIcon(kind);
        const int y = (rect.top() + rect.top() + rect.height()) / 2 - icon.height() / 2;
        canvas.Painter().drawPixmap(rect.left() + 2, y, icon);
        value = node->Count() > 0 ? QString::number(node->Count()) : QString();
        if (node->IsPageBreak())
            value += QStringLiteral("改");
    } else if (col == cols::kName && !IsTotalKind(kind) && kind != kTytleNode) {
        rect.setLeft(rect.left() + kNameIndent);
    }
    if (IsOverContract(col, row))
        canvas.FontColor() = Qt::red;
    if (HasPageLine(row)) {
        canvas.Pen() = QPen(Qt::black, 0, Qt::SolidLine);
        canvas.Line(topLeft, topRight);
    }
}

QString TTukibetsuForm::SelectionText() const
{
    return mitsumori::CellBlockText(UGrid->Selection(), [this](int col, int row) { return CellText(col, row); });
}

void TTukibetsuForm::Copy()
{
    QGuiApplication::clipboard()->setText(SelectionText());
}

QString TTukibetsuForm::GetCellNumberText() const
{
    QStringList numbers;
    const TGridRect selection = UGrid->Selection();
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        for (int col = selection.Left; col <= selection.Right; ++col) {
            // Empty cells add no empty term the calculator would refuse.
            const std::string number = NumericText(CellText(col, row).toStdString());
            if (!number.empty())
                numbers << QString::fromStdString(number);
        }
    }
    return numbers.join(QLatin1Char('+'));
}

void TTukibetsuForm::SelectAll()
{
    UGrid->SetSelection({UGrid->FixedCols(), UGrid->FixedRows(), UGrid->ColCount() - 1, UGrid->RowCount() - 1});
    UGrid->InvalidateGrid();
}

bool TTukibetsuForm::CanFixCols() const
{
    return UGrid->Col() != cols::kKind;
}

void TTukibetsuForm::ToggleFixedCols()
{
    UGrid->SetFixedCols(UGrid->FixedCols() == 1 ? UGrid->Col() : 1);
}

void TTukibetsuForm::EndEdit()
{
    if (FGrid && FGrid->EditorMode())
        FGrid->SetEditorMode(false);
}

void TTukibetsuForm::UGridDblClick()
{
    if (OpenChild(UGrid->Row() - UGrid->FixedRows()))
        RefreshView();
}

void TTukibetsuForm::ScaleZoom(int newSize, int rowHeight, double numerator, double denominator)
{
    FZoomSize = newSize;
    QFont treeFont = TreeView->font();
    treeFont.setPointSize(newSize);
    TreeView->setFont(treeFont);
    UGrid->SetDefaultRowHeight(rowHeight);
    ScaleColumns(1, kColumnCount, newSize, numerator, denominator, false);
}

void TTukibetsuForm::SetZoom(int pointSize)
{
    if (pointSize < 1)
        return;
    // Widths follow the size both ways, as the steps do.
    ScaleZoom(pointSize, pointSize * 2 + 2, pointSize, FZoomSize);
}

void TTukibetsuForm::ZoomIn()
{
    if (FZoomSize < 14)
        ScaleZoom(FZoomSize + 1, (FZoomSize + 1) * 2 + 12, 1.1, 1);
}

void TTukibetsuForm::ZoomOut()
{
    if (FZoomSize >= 9)
        ScaleZoom(FZoomSize - 1, (FZoomSize - 1) * 2 + 12, 1 / 1.1, 1);
}

void TTukibetsuForm::ZoomDefault()
{
    ScaleZoom(kDefaultZoom, kDefaultZoom * 2 + 12, kDefaultZoom, FZoomSize);
}

int TTukibetsuForm::FirstPrintedMonth() const
{
    return std::max(0, UGrid->LeftCol() - kFirstMonthColumn);
}

PrintRequest TTukibetsuForm::RequestedPrint() const
{
    return {PrintForm::Monthly, FirstPrintedMonth(), ValueKind()};
}

}  // namespace jq
