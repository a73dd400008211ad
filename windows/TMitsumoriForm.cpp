/*
 * Builds the estimate window around one grid, with a bar of group captions above it and a bar of
 * totals below it. The constructor creates the widgets and their callbacks, and the first show
 * fills them. After that the refresh methods copy the current table, FSheet, into the grid, the
 * totals bar and the tree. Typed text goes through CommitCell to the sheet definition, which
 * decides what may be edited and what follows from it, while FData->EditRow applies the change.
 * Grid rows count the fixed rows and table rows do not, so code crossing between the two adds or
 * subtracts FixedRows().
 */
#include "TMitsumoriForm.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "EstimateSheet.h"
#include "GridCanvas.h"
#include "MitsumoriCommands.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TFigureHeader.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "Values.h"
#include "TVRGrid.h"
#include "TWindowServices.h"

namespace jq {

namespace {

namespace cols = sheets::estimate;

const sheets::SheetDefinition& Sheet()
{
    return sheets::EstimateSheet();
}

// Colours noted as $00BBGGRR (blue byte first), as the forms give them.
const QColor kShadedColumn(0xEE, 0xFF, 0xFF);  // $00FFFFEE
const QColor kBilledName(0x00, 0x00, 0xFF);    // $00FF0000

// Model strings are taken as UTF-8, which is what fromStdString decodes; CommitCell and
// TreeViewEdited go back through toStdString.
QString FromModel(const std::string& text)
{
    return QString::fromStdString(text);
}

// The totals bar under the sheet, a section a header group: what each
// shows of the table, whether that is a figure, and how it stands.
struct TotalsSection {
    // A pointer to member, so a section names the figure it wants and RefreshFigures calls it on
    // whichever table is open.
    std::string (TNodeBase::*text)() const;  // null: nothing
    bool figure;
    Qt::Alignment align;  // none: the bar's own
};
// The position in this array is the group's number: entry 2 fills the footer section that stands
// under header group 2. A group added to the sheet needs an entry at the same place; the assertion
// below catches a wrong count but not a wrong order.
const TotalsSection kTotalsSections[] = {
    {nullptr, false, {}},
    {&TNodeBase::NameText, false, Qt::AlignRight | Qt::AlignVCenter},
    {&TNodeBase::PrevAmountText, true, Qt::AlignRight | Qt::AlignVCenter},
    {&TNodeBase::AmountText, true, Qt::AlignRight | Qt::AlignVCenter},
    {&TNodeBase::AmountDiffText, true, Qt::AlignRight | Qt::AlignVCenter},
    {nullptr, false, {}},
};
static_assert(std::size(kTotalsSections) == sheets::estimate::kGroupCount);

// The main window's items of the sheet's right-click popups, a group a line.
using C = CommandId;
// clang-format off
constexpr MainMenuEntry kChangeNodePopupItems[] = {
    C::ChangeToItem, C::ChangeToLumpSum, C::ChangeToExpense, kMenuSeparator,
    C::ChangeToTitle, C::ChangeToBlank, kMenuSeparator,
    C::ChangeToSubtotal, C::ChangeToRunningTotal, kMenuSeparator,
    C::TogglePageBreak,
};
constexpr MainMenuEntry kEditPopupItems[] = {
    C::EditCut, C::EditCopy, C::EditPaste, C::EditTwoLines, kMenuSeparator,
    C::InsertRow, C::DeleteRows, kMenuSeparator,
    C::ChangeKindByDialog, kMenuSeparator,
    C::InsertTitleAndSubtotal, C::InsertMenu, kMenuSeparator,
    C::Units, C::CalculatorTakeValue,
};
// clang-format on

}  // namespace

// The order matters: the bars and the grid are created first, because SetupGrid and SetupPopups
// use UGrid at once and the resize hooks need finished widgets. Captions and rows wait for the
// first showEvent.
TMitsumoriForm::TMitsumoriForm(TJQData* data, const WindowContext& context, QWidget* parent)
    : TBaseForm(data, context, parent)
{
    AssignUniqueName(QStringLiteral("MitsumoriForm"));
    look_.rowNumberFrameInset = 0;
    look_.nameColumn = cols::kName;
    look_.totalTextColumn = cols::kName;
    look_.runningTotalOneLine = true;
    look_.titlesZoomLikeCells = true;
    look_.shownColumns = kColumnCount;
    // Both ends of the range are included.
    for (int col = mitsumori::kFindFirstCol; col <= mitsumori::kFindLastCol; ++col)
        look_.findColumns.push_back(col);
    TopText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TopMoneyText->hide();
    dxfLabel2->setText(QStringLiteral("見積書 "));
    TreeView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Qt sends itemChanged for changes made by code as well as by the user, so TreeViewEdited has
    // to tell the two apart.
    connect(TreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { TreeViewEdited(item); });

    RGridPanel = new QFrame(PanelCenter);
    RGridPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(RGridPanel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->setSpacing(0);

    auto makeBar = [this](QStandardItemModel*& model, std::function<bool(int)> figureSections) {
        // The model has no rows; it exists to hold the section texts and alignments that the
        // header view draws. The window owns it as its parent.
        model = new QStandardItemModel(0, kGroupCount, this);
        auto* header = new TFigureHeader(Qt::Horizontal, RGridPanel);
        header->SetFigureSections(std::move(figureSections));
        header->setModel(model);
        header->setFixedHeight(25);
        // Fixed stops the user from dragging a section, while resizeSection still works for
        // LayoutHeaders.
        header->setSectionResizeMode(QHeaderView::Fixed);
        // A minimum of 0 lets a section become as narrow as the columns shown in its group, down
        // to nothing.
        header->setMinimumSectionSize(0);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        // A stretched last section would run past the right edge of the last group's columns.
        header->setStretchLastSection(false);
        return header;
    };
    GridHeader = makeBar(headerModel_, nullptr);
    UGrid = new TVRGrid(RGridPanel);
    GridFutter = makeBar(footerModel_, [](int section) {
        return section >= 0 && section < kGroupCount && kTotalsSections[section].figure;
    });
    for (int section = 0; section < kGroupCount; ++section) {
        // An empty alignment converts to false, so the first and last sections get no alignment
        // role and keep the bar's own.
        if (const Qt::Alignment align = kTotalsSections[section].align)
            footerModel_->setHeaderData(section, Qt::Horizontal, QVariant::fromValue(align), Qt::TextAlignmentRole);
    }
    panelLayout->addWidget(GridHeader);
    panelLayout->addWidget(UGrid, 1);
    panelLayout->addWidget(GridFutter);
    PanelCenter->layout()->addWidget(RGridPanel);

    SetupGrid();
    SetupPopups();
    // The sections follow the columns shown, which change with the width.
    LayoutHeadersOnResize(GridHeader);
    LayoutHeadersOnResize(GridFutter);
    LayoutHeadersOnResize(UGrid->viewport());
    helpContext_ = FData->GetChangeNumber() != 0 ? 1010 : 1000;
    SetupInfoPanel();
    FInfoDirty = true;
}

// Works in two passes. The first measures what each column needs and finds the largest ratio of
// need to design width among the numeric columns; the second applies that ratio to the whole
// sheet. For example, a numeric column designed 80 wide whose widest text takes 94 pixels needs
// 100, giving a factor of 1.25. A text column designed 50 wide then becomes 63, or 70 if its own
// text needs 70.
std::vector<int> TMitsumoriForm::DefaultColumnWidths(const QFont& cellFont, int iconWidth,
                                                     const sheets::NumberFormats& formats)
{
    // The font of the default zoom, as the zoom sets it, and the design
    // pixel size, whichever is larger; bold, as the total rows draw.
    QFont zoomed = cellFont;
    zoomed.setPointSize(kDefaultZoom);
    zoomed.setBold(true);
    QFont designed = cellFont;
    designed.setBold(true);
    // The larger width of the two fonts counts, so the text fits whichever of them the grid draws
    // with.
    auto textWidth = [&](const std::string& text) {
        const QString shown = QString::fromStdString(text);
        int width = 0;
        for (const QFont& font : {zoomed, designed})
            width = std::max(width, QFontMetrics(font).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, shown).width());
        return width;
    };
    // The grid keeps 3 pixels free on either side of a cell's text; the
    // kind column's text stands right of the icon drawn 2 pixels in.
    constexpr int kCellMargins = 6;
    // Of this context only the number formats come from the caller, so the widths do not depend on
    // the rows of an open table.
    const sheets::SheetContext ctx{nullptr, 0, formats, {}};
    const sheets::SheetDefinition& sheet = Sheet();
    std::vector<int> needed(static_cast<std::size_t>(kColumnCount), 0);
    // Starting at 1 means the sheet is widened where needed but never made narrower than its
    // design.
    double factor = 1;
    for (int c = 0; c < kColumnCount; ++c) {
        // A column without a widest text keeps a need of 0: it has no say in the factor and takes
        // its scaled design width.
        const std::string widest = sheet.WidestText(c, ctx);
        if (widest.empty())
            continue;
        int need = textWidth(widest) + kCellMargins;
        // The icon and its 2-pixel offset come on top of the margins: a text of 40 pixels beside a
        // 16-pixel icon needs 40 + 6 + 2 + 16 = 64.
        if (c == cols::kKind)
            need += 2 + iconWidth;
        needed[static_cast<std::size_t>(c)] = need;
        // Text columns stay out of the factor, so one long text widens its own column and not the
        // whole sheet. The division needs a design width above zero for every numeric column.
        if (sheet.At(c)->numeric)
            factor = std::max(factor, static_cast<double>(need) / sheet.At(c)->width);
    }
    std::vector<int> widths;
    // A second loop is needed because the factor is final only after the last column has been
    // measured.
    for (int c = 0; c < kColumnCount; ++c) {
        // Rounded up, so that a fraction of a pixel is not cut from the widest figures.
        const int scaled = static_cast<int>(std::ceil(sheet.At(c)->width * factor));
        widths.push_back(std::max(scaled, needed[static_cast<std::size_t>(c)]));
    }
    return widths;
}

// Sets up the columns first and then connects the grid. The callbacks hold a plain pointer to the
// window, so they must not be called once the window is gone.
void TMitsumoriForm::SetupGrid()
{
    const QFont cellFont = SheetCellFont();
    const std::vector<int> widths =
        DefaultColumnWidths(cellFont, Services().classIcon(kNode).width(), Context().Formats());
    SetupSheetColumns([&](int c, TColumnItem& item, const sheets::Column& spec) {
        item.SetDataType(spec.numeric ? dtDouble : dtString);
        // The comparison relies on the column order: the kind column and those to its left are
        // read-only, those to its right are opened for editing cell by cell through MayOpenEditor.
        item.SetReadonly(c <= cols::kKind);
        item.SetTitleFont(cellFont);
        item.SetFont(cellFont);
        if (c == cols::kQuantity)
            item.SetColor(kShadedColumn);
        UGrid->SetColWidths(c, widths[static_cast<std::size_t>(c)]);
    });
    BindSheetGrid();
    BindSheetEditing();
    UGrid->OnClick = [this](TVRGrid*) { UGridClick(); };
    UGrid->OnKeyPress = [this](TVRGrid*, QChar& key) { UGridKeyPress(key); };
    UGrid->OnMouseDown = [this](TVRGrid*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        UGridMouseDown(button, QPoint(x, y));
    };
    UGrid->OnMouseMove = [this](TVRGrid*, Qt::KeyboardModifiers, int x, int y) { UGridMouseMove(QPoint(x, y)); };
    UGrid->OnRowHeightsChanged = [this](TVRGrid*) { UGridRowHeightsChanged(); };
}

// Creates the menus once. The grid's own menu and the tree's menu get their items here; the two
// bar popups stay empty until ShowBarPopup fills them.
void TMitsumoriForm::SetupPopups()
{
    // The grid's own menu: its keys work while the sheet has the focus;
    // each item runs the main window's command when that is enabled.
    // Ctrl+Delete, which this menu lists for cut, stays with the main
    // window's delete-line command: one key cannot serve both here.
    UGridPopupMenu = new QMenu(UGrid);
    UGridPopupMenu->setObjectName(QStringLiteral("UGridPopupMenu"));
    struct GridItem {
        const char* objectName;
        const char* text;
        CommandId command;
        QKeySequence keys;
    };
    const GridItem gridItems[] = {
        {"UGridEditUndo", "元に戻す", CommandId::EditUndo, QKeySequence(Qt::ALT | Qt::Key_Backspace)},
        {"UGridEditCut", "切り取り", CommandId::EditCut, QKeySequence()},
        {"UGridEditCopy", "コピー", CommandId::EditCopy, QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {"UGridEditPaste", "貼り付け", CommandId::EditPaste, QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
    };
    for (const GridItem& item : gridItems) {
        QAction* action = UGridPopupMenu->addAction(QString::fromUtf8(item.text));
        action->setObjectName(QString::fromLatin1(item.objectName));
        // Cut has an empty key sequence and so gets no shortcut from this menu.
        action->setShortcut(item.keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The command is captured by value because the item lives in an array that ends with this
        // function.
        connect(action, &QAction::triggered, this,
                [this, command = item.command] { RunMainCommand(Services(), command); });
        // With this shortcut context, the keys work for the widgets the action was added to. Left
        // in the menu alone, they would not fire from the sheet while the menu is closed.
        UGrid->addAction(action);
    }

    dxBarChangeNodePopup = new QMenu(UGrid);
    dxBarChangeNodePopup->setObjectName(QStringLiteral("dxBarChangeNodePopup"));
    dxBarPopup = new QMenu(UGrid);
    dxBarPopup->setObjectName(QStringLiteral("dxBarPopup"));

    PopupMenu2 = new QMenu(TreeView);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2Item1 = PopupMenu2->addAction(QStringLiteral("内訳書(&U)"));
    PopupMenu2Item2 = PopupMenu2->addAction(QStringLiteral("タイトルと小計(&G)"));
    PopupMenu2Item3 = PopupMenu2->addAction(QStringLiteral("名前の変更(&N)"));
    connect(PopupMenu2Item1, &QAction::triggered, this, [this] { PopupMenu2InsertClick(CommandId::InsertBreakdown); });
    connect(PopupMenu2Item2, &QAction::triggered, this,
            [this] { PopupMenu2InsertClick(CommandId::InsertTitleAndSubtotal); });
    connect(PopupMenu2Item3, &QAction::triggered, this, &TMitsumoriForm::PopupMenu2Item3Click);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the tree's viewport, which is why the viewport
    // does the mapping. The items are enabled or greyed before the menu opens.
    connect(TreeView, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        PopupMenu2Popup(pos);
        PopupMenu2->popup(TreeView->viewport()->mapToGlobal(pos));
    });
}

// The cursor's column, not the position passed in, picks the menu; the position only places it.
void TMitsumoriForm::ShowBarPopup(QPoint globalPos)
{
    const bool changeNode = UGrid->Col() == cols::kKind;
    QMenu* menu = barPopup(changeNode);
    // The same menu object is used for every click, so the old items go before the new ones are
    // added; otherwise the list would grow each time.
    menu->clear();
    const bool filled = changeNode ? AddMainActions(Services(), menu, kChangeNodePopupItems)
                                   : AddMainActions(Services(), menu, kEditPopupItems);
    // Without the main window's items the grid's own menu stands in.
    (filled ? menu : UGridPopupMenu)->popup(globalPos);
}

// Keeps the point for the rename item, which runs later, when the mouse has already moved onto the
// menu. The two insert items follow the state of the main window's commands at this moment.
void TMitsumoriForm::PopupMenu2Popup(QPoint pos)
{
    treePopupPoint_ = pos;
    PopupMenu2Item1->setEnabled(EnabledMainAction(Services(), CommandId::InsertBreakdown) != nullptr);
    PopupMenu2Item2->setEnabled(EnabledMainAction(Services(), CommandId::InsertTitleAndSubtotal) != nullptr);
}

void TMitsumoriForm::PopupMenu2InsertClick(CommandId command)
{
    // If the command did not run there is no new row, and going on would open the name of whatever
    // row the cursor is on.
    if (!RunMainCommand(Services(), command))
        return;
    // The new row stands where the cursor is: let the tree and sheet
    // refresh, then open its name for typing.
    QCoreApplication::processEvents();
    UGrid->setFocus();
    UGrid->SetCol(cols::kName);
    // Adds the editing flag and leaves the grid's other options as they are.
    UGrid->SetOptions(UGrid->Options() | goEditing);
    UGrid->SetEditorMode(true);
}

// Finds the item again from the stored point; a click on empty space finds none and does nothing.
// Finishing the edit raises itemChanged, through which TreeViewEdited writes the name to the node.
void TMitsumoriForm::PopupMenu2Item3Click()
{
    if (QTreeWidgetItem* item = TreeView->itemAt(treePopupPoint_))
        TreeView->editItem(item);
}

// Qt sends a show event each time the window is shown again, so the first filling is guarded by a
// flag. The flag is set before the work starts, so a show event raised during it returns early
// too.
void TMitsumoriForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    SetHeaderCaptions();
    RefreshAll();
    LayoutHeaders();
    ZoomDefault();
}

void TMitsumoriForm::SetHeaderCaptions()
{
    const sheets::SheetContext ctx = SheetContext();
    for (int section = 0; section < kGroupCount; ++section)
        headerModel_->setHeaderData(section, Qt::Horizontal, FromModel(Sheet().GroupCaption(section, ctx)));
}

QString TMitsumoriForm::HeaderText(int section) const
{
    return headerModel_->headerData(section, Qt::Horizontal).toString();
}

QString TMitsumoriForm::FooterText(int section) const
{
    return footerModel_->headerData(section, Qt::Horizontal).toString();
}

// Gives the caption and totals bars the same widths, so both line up with the column groups of the
// grid. The pointers start as null, and a call before the widgets exist returns without touching
// them.
void TMitsumoriForm::LayoutHeaders()
{
    if (!UGrid || !GridHeader)
        return;
    const std::vector<int> widths = GroupWidths();
    for (int section = 0; section < static_cast<int>(widths.size()); ++section) {
        GridHeader->resizeSection(section, widths[static_cast<std::size_t>(section)]);
        GridFutter->resizeSection(section, widths[static_cast<std::size_t>(section)]);
    }
}

// Brings the whole window in line with FSheet: row count, title, figures and tree. With no table
// open the name is empty and the totals are blank.
void TMitsumoriForm::RefreshView()
{
    // The grid counts its fixed rows too: 20 rows under 2 fixed ones need a count of 22.
    UGrid->SetRowCount(GetRowCount() + UGrid->FixedRows());
    const QString name = FSheet ? FromModel(FSheet->NameText()) : QString();
    setWindowTitle(QStringLiteral("見積り ") + name);
    TopText->setText(name);
    RefreshFigures();
    RefreshTreeItems();
}

// The lighter refresh, for when values changed but the set of rows did not: it repaints the grid,
// rewrites the totals bar and marks the figures panel for refilling.
void TMitsumoriForm::RefreshFigures()
{
    UGrid->InvalidateGrid();
    for (int section = 0; section < kGroupCount; ++section) {
        const auto text = kTotalsSections[section].text;
        // The text is written even when it is empty, so a section does not keep the total of a
        // table shown before.
        footerModel_->setHeaderData(section, Qt::Horizontal, FSheet && text ? FromModel((FSheet->*text)()) : QString());
    }
    FInfoDirty = true;
}

// Opens the table that holds the node, if another one is shown, and moves the cursor to its row.
// When the table cannot be opened, the window stays as it was.
void TMitsumoriForm::SelectNode(TNodeBase* node)
{
    if (!node)
        return;
    // A node without a parent falls back to the root's table.
    TNodeBase* parent = node->ParentNode() ? node->ParentNode() : FData->GetRoot();
    if (parent != FSheet) {
        if (!OpenTable(parent))
            return;
        RefreshView();
    }
    const int index = node->IndexInParent();
    // Checked against the node's real parent, not the fallback: a node without a parent has no row
    // in the table, so the cursor stays where it is.
    if (node->ParentNode() != FSheet || index < 0)
        return;
    UGrid->SetRow(UGrid->FixedRows() + index);
}

bool TMitsumoriForm::CanEditColumn(int col, const TNodeBase& node) const
{
    return Sheet().CanEdit(col, node, SheetContext());
}

const sheets::SheetDefinition& TMitsumoriForm::Definition() const
{
    return Sheet();
}

// The amount accumulated to the last month covers every month, so billing in any of them colours
// the name, unless the amounts cancel out to zero. An empty result means the cell has no colour of
// its own.
std::optional<QColor> TMitsumoriForm::TextColour(int col, const TNodeBase& node) const
{
    // A billed row's name is blue.
    if (col == cols::kName && node.CumulativeAmount(kMonthCount - 1) != 0)
        return kBilledName;
    return std::nullopt;
}

// Asked before a cell goes into editing, and not free of side effects: on the kind column it may
// open the row's table. That column answers false in either case, so no editor appears there.
bool TMitsumoriForm::MayOpenEditor(int col, int row)
{
    TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    if (!node)
        return false;
    if (col == cols::kKind) {
        // A key on a table's kind cell opens the table instead of editing.
        if (OpenChild(row - UGrid->FixedRows()))
            RefreshView();
        return false;
    }
    return Sheet().CanOpenEditor(col, *node, SheetContext());
}

// The text passes several gates before the document is touched: whether the commit is taken at
// all, whether the row has a node and the column may be edited, and whether the text can be read.
// A failed gate returns an empty outcome or the refusal, and EditRow is not reached.
sheets::CommitOutcome TMitsumoriForm::CommitCell(int col, int row, const QString& text, bool interactive)
{
    if (!TakesCommit(col, row, text, interactive))
        return {};
    TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    const sheets::SheetContext ctx = SheetContext();
    if (!node || !Sheet().CanEdit(col, *node, ctx))
        return {};
    if (std::optional<sheets::CommitOutcome> refused = RefuseUnreadable(col, text, interactive))
        return *refused;

    sheets::CommitOutcome outcome;
    QString message;
    using Status = sheets::CommitOutcome::Status;
    // The change fills outcome and message by reference and they are read after the call, so it
    // has to run before EditRow returns. Its return value tells the document how far the edit
    // reaches.
    FData->EditRow(node, interactive ? TEditRecord::Edit : TEditRecord::None, [&](TNodeBase& edited) {
        outcome = Sheet().Commit(col, edited, text.toStdString(), ctx);
        message = FromModel(outcome.message);
        // The warning comes before the document tells of the value.
        if (interactive && outcome.status == Status::StoredWithWarning) {
            if (outcome.notice == sheets::WarningNotice::Exclamation)
                Services().messageBox(this, message, QStringLiteral("JQ"), QMessageBox::Warning);
            else if (outcome.notice == sheets::WarningNotice::Plain)
                Services().messageBox(this, message, QStringLiteral("JQ"), QMessageBox::NoIcon);
        }
        // A commit asking for a recalculation reports Rows, a plain change reports Text, and
        // anything else reports None.
        switch (outcome.after) {
            case sheets::AfterCommit::Modified:
                return TEditScope::Text;
            case sheets::AfterCommit::Recalc:
                return TEditScope::Rows;
            default:
                return TEditScope::None;
        }
    });
    // A refusal is shown after EditRow has finished. A caller that is not interactive gets no box
    // and has to look at the returned outcome.
    if (interactive && outcome.status == Status::Refused)
        Services().messageBox(this, message, QStringLiteral("入力エラー"), QMessageBox::Critical);
    return outcome;
}

// Switches the input method on for text columns and off for the others. The figures panel is only
// marked here; FillInfoPanel does the refilling.
void TMitsumoriForm::UGridClick()
{
    UGrid->InvalidateCol(0);
    UGrid->SetInputMethodOpen(IsTextColumn());
    MarkInfoDirty();
}

// Moves the cursor on Enter when the setting asks for it; other keys pass through untouched.
void TMitsumoriForm::UGridKeyPress(QChar key)
{
    if (key != QLatin1Char('\r') || !Settings().enterMove)
        return;
    const int col = UGrid->Col();
    const int row = UGrid->Row();
    // A line starts at its usual column or at the first column that is not fixed, whichever is
    // further right. At the bottom, with a row count of 12, Enter moves from row 9 to row 10, but
    // from row 10 it returns to the start of that same row.
    const int fixed = UGrid->FixedCols();
    // The row above the table's total row is the last one Enter moves down from.
    auto nextRow = [&] { return row < UGrid->RowCount() - 2 ? row + 1 : row; };
    // The move a click makes: the input method follows the new column, the
    // figures panel is refilled and the cell comes into view.
    auto moveTo = [this](int newCol, int newRow) { UGrid->MoveToCell(newCol, newRow); };
    // The last column of the first-contract values and the remarks end a
    // line; the revised amount leads back to the revised quantity.
    if (col == cols::kPrevAmount || col == cols::kRemarks)
        moveTo(fixed > cols::kName ? fixed : cols::kName, nextRow());
    else if (col == cols::kAmount)
        moveTo(fixed >= cols::kQuantity ? fixed : cols::kQuantity, nextRow());
    else
        moveTo(col + 1, row);
}

// Any button other than the left one opens a popup, and the left one starts a possible drag over
// the row numbers.
void TMitsumoriForm::UGridMouseDown(Qt::MouseButton button, QPoint pos)
{
    if (button != Qt::LeftButton) {
        ShowBarPopup(UGrid->mapToGlobal(pos));
        return;
    }
    StartRowSelection(pos);
}

void TMitsumoriForm::UGridMouseMove(QPoint pos)
{
    if (!FRowSelecting)
        return;
    // The values of -1 fail the test below if no cell is found under the pointer.
    int col = -1;
    int row = -1;
    UGrid->MouseToCell(pos.x(), pos.y(), col, row);
    if (col != cols::kRowNumber || row < UGrid->FixedRows())
        return;
    // Only the top and bottom are changed, so the selection keeps its columns. Taking the smaller
    // and larger row lets the drag go either way: from anchor 8 up to row 5 selects rows 5 to 8.
    TGridRect selection = UGrid->Selection();
    selection.Top = std::min(FAnchorRow, row);
    selection.Bottom = std::max(FAnchorRow, row);
    UGrid->SetSelection(selection);
    UGrid->InvalidateGrid();
}

// Spreads a changed row height over the sheet by making it the default. With a default of 20 and
// row 4 dragged to 28, while the rows scanned before it are still at 20, the default becomes 28
// and the fixed rows get their saved heights back.
void TMitsumoriForm::UGridRowHeightsChanged()
{
    // One guard for all estimate windows: setting the heights raises the
    // event again.
    static bool running = false;
    if (running)
        return;
    running = true;
    const int fixed = UGrid->FixedRows();
    std::vector<int> fixedHeights;
    for (int row = 0; row < fixed; ++row)
        fixedHeights.push_back(UGrid->RowHeights(row));
    // The scan starts at the last fixed row, so its height counts as well, and the lower bound of
    // 0 covers a grid without fixed rows. The first row that differs from the default decides.
    for (int row = std::max(0, fixed - 1); row < UGrid->RowCount(); ++row) {
        if (UGrid->RowHeights(row) != UGrid->DefaultRowHeight()) {
            UGrid->SetDefaultRowHeight(UGrid->RowHeights(row));
            break;
        }
    }
    for (int row = 0; row < fixed; ++row)
        UGrid->SetRowHeights(row, fixedHeights[row]);
    running = false;
}

// Writes a name typed in the tree back to its node. While FRefreshing is set the item texts come
// from the document itself, and storing them would be a needless edit.
void TMitsumoriForm::TreeViewEdited(QTreeWidgetItem* item)
{
    if (FRefreshing || !item)
        return;
    // The item carries the node as an untyped pointer, so whoever fills the tree must store
    // exactly a TNodeBase pointer under this role.
    auto* node = static_cast<TNodeBase*>(item->data(0, Qt::UserRole).value<void*>());
    if (!node)
        return;
    const std::string name = item->text(0).toStdString();
    FData->EditRow(node, TEditRecord::None, [&name](TNodeBase& renamed) {
        renamed.SetName(name);
        return TEditScope::Text;
    });
}

}  // namespace jq
