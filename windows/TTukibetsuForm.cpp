/*
 * Builds and drives a read-only grid in which the chosen value kind decides what the month columns
 * show. The kind is kept nowhere but in the combo box: Definition and RequestedPrint read it from
 * there through ValueKind, so the combo box must exist before either is called. Changing it runs
 * RefreshView, which sizes and repaints the grid for the current sheet. Commands pass a short list
 * of permitted ids before they reach the base class. The first showing sets the starting kind,
 * focus and scroll position.
 */
#include "TTukibetsuForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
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
#include "TVRGrid.h"
#include "TWindowServices.h"
#include "Values.h"
#include "WrappingBarLayout.h"

namespace jq {

namespace {

namespace cols = sheets::monthly;

QString FromModel(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

TTukibetsuForm::TTukibetsuForm(TJQData* data, const WindowContext& context, QWidget* parent)
    : TBaseForm(data, context, parent)
{
    AssignUniqueName(QStringLiteral("TukibetsuForm"));
    look_.fixedCellGrowth = 1;
    look_.nameColumn = cols::kName;
    look_.totalTextColumn = cols::kSpec;
    look_.panelFontStep = 0;
    look_.zoomsFiguresPanel = false;
    look_.largestZoom = 14;
    look_.copiesRows = false;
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
    // Items are added in the order of the enumeration, so an item's index is the kind's number;
    // ValueKind casts it straight back.
    for (int kind = 0; kind < cols::kValueKindCount; ++kind)
        TypeCombo->addItem(QString::fromUtf8(cols::ValueKindName(static_cast<cols::ValueKind>(kind))));
    TopBar->addWidget(TypeCombo, 0, WrappingBarLayout::NewRunRight);
    // Connected only after filling: the first item added moves the index from -1 to 0, and the
    // signal would call RefreshView while UGrid is still null.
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
    // The grid comes before the popup, since the menu is made a child of UGrid and its actions are
    // added to it.
    SetupGrid();
    SetupPopup();
}

void TTukibetsuForm::SetupGrid()
{
    QFont titleFont(QStringLiteral("ＭＳ Ｐゴシック"));
    titleFont.setPixelSize(13);
    const QFont cellFont = SheetCellFont();
    QFont monthTitleFont = cellFont;
    monthTitleFont.setPointSize(10);
    QFont monthFont = cellFont;
    monthFont.setPointSize(kDefaultZoom);
    // Widths are measured in bold, so a column sized by them has room for bold text as well as
    // normal.
    QFont measured = cellFont;
    measured.setBold(true);
    const QFontMetrics metrics(measured);
    SetupSheetColumns([&](int c, TColumnItem& item, const sheets::Column& spec) {
        // Columns from kFirstMonthColumn onwards are months; subtracting it gives the month index
        // from 0 that MonthCaption takes.
        const bool month = c >= kFirstMonthColumn;
        // The month titles are the document's captions when the window
        // opens; a later change of the start month shows in new windows.
        if (month)
            item.SetTitle(FromModel(FData->MonthCaption(c - kFirstMonthColumn)));
        item.SetTitleWordWrap(!month && c != cols::kUnit && c != cols::kAmount);
        item.SetReadonly(true);
        item.SetTitleFont(month ? monthTitleFont : titleFont);
        item.SetFont(month ? monthFont : cellFont);
        // A result of 0 leaves the width alone. Otherwise the larger one wins: a defined width of
        // 80 and a need of 95 give 95.
        if (const int needed = NeededColumnWidth(c, metrics))
            UGrid->SetColWidths(c, std::max(spec.width, needed));
    });
    BindSheetGrid();
    UGrid->OnClick = [this](TVRGrid*) { UGrid->InvalidateCol(0); };
    UGrid->OnDblClick = [this](TVRGrid*) { UGridDblClick(); };
    UGrid->OnRowHeightsChanged = [this](TVRGrid*) { FollowChangedRowHeight(); };
    UGrid->OnTopLeftChanged = [this](TVRGrid*) { UGrid->InvalidateCol(0); };
    // The coordinates arrive relative to the grid, while popup expects screen positions, hence the
    // mapping.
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
    // The actions are added to the grid as well as to the menu, so their shortcuts work while the
    // menu is closed. The context limits them to the grid and its children, which keeps the same
    // keys free for other widgets.
    for (QAction* action : {P1, P2, P3, ToDentaku}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        UGrid->addAction(action);
    }
    connect(P2, &QAction::triggered, this, &TTukibetsuForm::Copy);
    // The main window's command takes the selection's figures through
    // GetCellNumberText into the calculator.
    connect(ToDentaku, &QAction::triggered, this,
            [this] { RunMainCommand(Services(), CommandId::CalculatorTakeValue); });
}

void TTukibetsuForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    // The set-up below belongs to the first showing only; hiding and showing the window again
    // keeps the user's kind and scroll position.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    {
        // Holds back the combo box's signal, so that setting the index does not start a
        // RefreshView of its own; RefreshAll at the end does the work. The inner block ends the
        // blocking before that.
        const QSignalBlocker quiet(TypeCombo);
        TypeCombo->setCurrentIndex(0);
    }
    UGrid->setFocus();
    UGrid->SetFixedCols(3);
    UGrid->SetLeftCol(kFirstMonthColumn);
    RefreshAll();
}

QWidget* TTukibetsuForm::InputControl() const
{
    return UGrid;
}

namespace {

// Nothing is typed, pasted, undone or found here.
bool IsMonthlyCommand(CommandId id)
{
    switch (id) {
        case CommandId::EditCopy:
        case CommandId::EditSelectAll:
        case CommandId::FixColumns:
        case CommandId::ZoomIn:
        case CommandId::ZoomOut:
        case CommandId::ZoomDefault:
            return true;
        default:
            return false;
    }
}

}  // namespace

// An id must be on the list and be enabled by the base. For one not listed the base is not even
// asked, here and in Run and Answers, so a new command of TBaseForm stays off in this window until
// it is added to the list.
bool TTukibetsuForm::Enabled(CommandId id) const
{
    return IsMonthlyCommand(id) && TBaseForm::Enabled(id);
}

bool TTukibetsuForm::Run(CommandId id)
{
    return IsMonthlyCommand(id) && TBaseForm::Run(id);
}

bool TTukibetsuForm::Answers(CommandId id) const
{
    return IsMonthlyCommand(id) && TBaseForm::Answers(id);
}

// An empty choice has index -1, which is raised to 0, so callers get the first kind and not an
// invalid value.
sheets::monthly::ValueKind TTukibetsuForm::ValueKind() const
{
    // The chooser lists the kinds in their order.
    return static_cast<sheets::monthly::ValueKind>(std::max(0, TypeCombo->currentIndex()));
}

// The refresh follows from the combo box's signal, so choosing the kind already shown does
// nothing.
void TTukibetsuForm::SetValueKind(sheets::monthly::ValueKind kind)
{
    TypeCombo->setCurrentIndex(sheets::monthly::IndexOf(kind));
}

void TTukibetsuForm::RefreshView()
{
    // The grid's count includes its fixed rows: 20 sheet rows under 2 fixed ones need 22.
    UGrid->SetRowCount(GetRowCount() + UGrid->FixedRows());
    UGrid->InvalidateGrid();
    const QString name = FSheet ? FromModel(FSheet->NameText()) : QString();
    setWindowTitle(QStringLiteral("月別表 ") + name + QStringLiteral(" (入力不可)"));
    TopText->setText(name);
    RefreshTreeItems();
}

// Repaints only and keeps the row count, so it suits changed values; added or removed rows need
// RefreshView.
void TTukibetsuForm::RefreshFigures()
{
    UGrid->InvalidateGrid();
}

// Searches the rows of the current sheet only. A node that is not among them leaves the current
// row where it was.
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

bool TTukibetsuForm::IsOverContract(int col, int row) const
{
    const TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    // The column bounds are tested first, so MonthlyOverContract is not handed a negative month or
    // one past the last column.
    return node && col >= kFirstMonthColumn && col < kColumnCount &&
           sheets::MonthlyOverContract(*node, col - kFirstMonthColumn);
}

bool TTukibetsuForm::PageLineAbove(const TNodeBase& node) const
{
    return sheets::MonthlyPageLine(node);
}

const sheets::SheetDefinition& TTukibetsuForm::Definition() const
{
    return sheets::MonthlySheet(ValueKind());
}

// Applies the same test as IsOverContract, but to a node already at hand; the two must change
// together. An empty result names no colour of its own.
std::optional<QColor> TTukibetsuForm::TextColour(int col, const TNodeBase& node) const
{
    if (col >= kFirstMonthColumn && col < kColumnCount && sheets::MonthlyOverContract(node, col - kFirstMonthColumn))
        return QColor(Qt::red);
    return std::nullopt;
}

QString TTukibetsuForm::SelectionText() const
{
    return mitsumori::CellBlockText(UGrid->Selection(), [this](int col, int row) { return EditorText(col, row); });
}

void TTukibetsuForm::UGridDblClick()
{
    // The view is rebuilt only when OpenChild reports success; a double click on any other row
    // changes nothing.
    if (OpenChild(UGrid->Row() - UGrid->FixedRows()))
        RefreshView();
}

// Counts from 0. If the months began at column 8, a leftmost column of 10 would give 2, and a
// contract column at the left is raised to 0.
int TTukibetsuForm::FirstPrintedMonth() const
{
    return std::max(0, UGrid->LeftCol() - kFirstMonthColumn);
}

// The print follows the screen: both the scroll position and the chosen kind at the moment of the
// request go into it.
PrintRequest TTukibetsuForm::RequestedPrint() const
{
    return {PrintForm::Monthly, FirstPrintedMonth(), ValueKind()};
}

}  // namespace jq
