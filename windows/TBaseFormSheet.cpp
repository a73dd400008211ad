// The sheet every sheet window shows: the grid's columns from the sheet
// definition, its cells drawn through it, the zoom, the editor's start text
// and commit gate, and the header groups over the columns.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTreeWidget>
#include <algorithm>

#include "GridCanvas.h"
#include "SettingsStore.h"
#include "TBaseForm.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TJQData.h"
#include "TNodeBase.h"
#include "TVRGrid.h"
#include "TWindowServices.h"

namespace jq {

namespace {

// Colours are written $00BBGGRR in the forms they copy.
const QColor kShadedColumn(0xEE, 0xFF, 0xFF);  // $00FFFFEE

// Every sheet starts with the row number and the kind icon.
constexpr int kRowNumberColumn = 0;
constexpr int kKindColumn = 1;
constexpr int kNameIndent = 12;
constexpr unsigned kTotalTextFormat = DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL;  // 0x2011

// Left alignment also stands in for any value not listed.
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

// The three kinds drawn as totals: bold, with a dotted line on top and without the name indent.
bool IsTotalKind(uint8_t kind)
{
    return kind == kGokeiNode || kind == kSyokeiNode || kind == kRuikeiNode;
}

}  // namespace

QFont TBaseForm::SheetCellFont()
{
    QFont font(QStringLiteral("Yu Gothic UI Semilight"));
    font.setPixelSize(15);
    return font;
}

// Built anew on each call, so a changed month or setting counts from the next call on. The caller
// gets its own copy and may alter it, as FindDialogFind does with specInName.
sheets::SheetContext TBaseForm::SheetContext() const
{
    sheets::SheetContext ctx;
    ctx.data = FData;
    ctx.month = FMonth;
    ctx.formats = Context().Formats();
    ctx.display.colorInputCells = Settings().gridColor;
    ctx.display.specInName = Settings().seikyuDispKikaku;
    return ctx;
}

// Gives the text as painted, while EditorText gives the text an editor starts with. Both return an
// empty string for a row without a node.
QString TBaseForm::DrawnText(int col, int row) const
{
    const int index = row - SheetGrid()->FixedRows();
    const TNodeBase* node = GetRowNode(index);
    return node ? QString::fromStdString(Definition().DrawnText(col, *node, index, SheetContext())) : QString();
}

QString TBaseForm::EditorText(int col, int row) const
{
    const int index = row - SheetGrid()->FixedRows();
    const TNodeBase* node = GetRowNode(index);
    return node ? QString::fromStdString(Definition().EditText(col, *node, index, SheetContext())) : QString();
}

// Returns 0 when the definition names no widest text, so 0 means no demand, not a width. A text of
// 60 pixels needs 68; in the kind column with a 16 pixel icon it needs 86.
int TBaseForm::NeededColumnWidth(int col, const QFontMetrics& metrics) const
{
    const std::string widest = Definition().WidestText(col, SheetContext());
    if (widest.empty())
        return 0;
    int needed = metrics.horizontalAdvance(QString::fromStdString(widest)) + 8;
    // The kind column's text stands right of the icon drawn 2 pixels in.
    if (col == kKindColumn)
        needed += 2 + Services().classIcon(kNode).width();
    return needed;
}

int TBaseForm::ShownColumnCount() const
{
    // Hidden columns (texts only the forms and workbooks carry) follow the
    // shown ones and are never laid out.
    return look_.shownColumns > 0 ? look_.shownColumns : Definition().ShownColumnCount();
}

// The counts are set before the columns are touched, since the loop fetches an item for each shown
// column. The definition must have at least that many columns: At is dereferenced unchecked.
void TBaseForm::SetupSheetColumns(const ColumnTuning& tune)
{
    TVRGrid* grid = SheetGrid();
    const sheets::SheetDefinition& sheet = Definition();
    grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goDrawFocusSelected |
                     goRowSizing | goColSizing | goThumbTracking);
    grid->SetColumnCount(ShownColumnCount());
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    // The title row and one row below it.
    grid->SetRowCount(2);
    grid->SetDefaultColWidth(40);
    grid->SetDefaultRowHeight(34);
    for (int col = 0; col < ShownColumnCount(); ++col) {
        const sheets::Column& spec = *sheet.At(col);
        TColumnItem* item = grid->Columns()->GetItem(col);
        item->SetTitle(QString::fromStdString(spec.title));
        item->SetAlignH(ToAlignment(spec.align));
        item->SetWordWrap(spec.wrap);
        item->SetFigures(spec.numeric);
        if (spec.lineRight)
            item->SetLineRight(0);
        grid->SetColWidths(col, spec.width);
        // Runs last for each column, so a window's tuning can override what the definition set. It
        // may be empty.
        if (tune)
            tune(col, *item, spec);
    }
}

void TBaseForm::BindSheetGrid()
{
    TVRGrid* grid = SheetGrid();
    grid->OnDrawCellText = [this](TVRGrid*, int col, int row, QRect& rect, TGridDrawState state, QString& value,
                                  unsigned& format, bool&) { DrawSheetCell(col, row, rect, state, value, format); };
    // The start text is noted as the editor gets it, so that TakesCommit can later tell an edit
    // from an untouched cell.
    grid->OnGetEditText = [this](TVRGrid*, int col, int row, QString& value) {
        value = EditorText(col, row);
        NoteEditStart(col, row, value);
    };
    // Ends the row selection that StartRowSelection began; other buttons leave it running.
    grid->OnMouseUp = [this](TVRGrid*, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
        if (button == Qt::LeftButton)
            FRowSelecting = false;
    };
}

void TBaseForm::BindSheetEditing()
{
    TVRGrid* grid = SheetGrid();
    // The mask request serves as the gate for editing: the mask itself is left as it is, and a
    // cell that may not be edited has its editor closed again.
    grid->OnGetEditMask = [this, grid](TVRGrid*, int col, int row, QString&) {
        if (!MayOpenEditor(col, row))
            grid->SetEditorMode(false);
    };
    grid->OnSetEditText = [this](TVRGrid*, int col, int row, const QString& value) {
        CommitCell(col, row, value, true);
    };
    grid->OnDblClick = [this](TVRGrid*) { OpenRowOrEdit(); };
    grid->OnColWidthsChanged = [this](TVRGrid*) { LayoutHeaders(); };
    // Scrolling moves the columns under their header sections, so these are laid out again.
    grid->OnTopLeftChanged = [this, grid](TVRGrid*) {
        LayoutHeaders();
        grid->InvalidateCol(0);
    };
}

// Paints the cell's background and marks, then hands text, rectangle and format back through the
// references for the grid to draw. The order matters: later fills cover earlier ones. A row
// without a node leaves all three untouched.
void TBaseForm::DrawSheetCell(int col, int row, QRect& rect, TGridDrawState state, QString& value, unsigned& format)
{
    TVRGrid* grid = SheetGrid();
    TNodeBase* node = GetRowNode(row - grid->FixedRows());
    if (!node)
        return;
    GridCanvas& canvas = *grid->Canvas();
    const bool selected = state.testFlag(gdSelected);
    const QPalette& palette = grid->palette();
    const QColor buttonFace = palette.color(QPalette::Button);
    const sheets::SheetContext ctx = SheetContext();
    const sheets::Column* spec = Definition().At(col);

    if (spec && spec->shaded && !selected) {
        canvas.BrushColor() = kShadedColumn;
        canvas.FillRect(rect);
    }
    if (col < grid->FixedCols()) {
        if (col == kRowNumberColumn) {
            const TGridRect selection = grid->Selection();
            // Row numbers within the selected rows get a white frame, so the selection can be
            // followed at the left edge.
            if (row >= selection.Top && row <= selection.Bottom) {
                const int inset = look_.rowNumberFrameInset;
                canvas.BrushColor() = Qt::white;
                canvas.FrameRect(rect.adjusted(inset, inset, 0, 0));
                canvas.BrushColor() = buttonFace;
            }
        } else {
            // Fixed item columns look like data cells.
            const QRect cell = rect.adjusted(0, 0, look_.fixedCellGrowth, look_.fixedCellGrowth);
            // These cells paint their own highlight and frame, and the brush ends on the button
            // colour for the frame.
            canvas.BrushColor() = selected ? palette.color(QPalette::Highlight) : QColor(Qt::white);
            canvas.FillRect(cell);
            if (selected)
                canvas.FontColor() = palette.color(QPalette::HighlightedText);
            canvas.BrushColor() = buttonFace;
            canvas.FrameRect(cell);
        }
    } else if (ctx.display.colorInputCells && !selected && Definition().CanEdit(col, *node, ctx)) {
        // Reached only for unfixed, unselected cells that can be edited; the input colour covers
        // the column shading painted above.
        canvas.BrushColor() = Services().gridInputColor();
        canvas.FillRect(rect);
    }

    const uint8_t kind = node->GetKind();
    const bool total = IsTotalKind(kind);
    const QPoint topLeft = rect.topLeft();
    // Left plus width, because QRect::right() is one less: left 10 and width 50 give 60, not 59.
    // Both corners are taken before the name indent moves rect, so lines keep the cell's full
    // width.
    const QPoint topRight(rect.left() + rect.width(), rect.top());
    if (total || kind == kTytleNode)
        canvas.Font().setBold(true);
    if (total) {
        canvas.Pen() = QPen(Qt::black, 0, Qt::DotLine);
        canvas.Line(topLeft, topRight);
        canvas.Pen().setStyle(Qt::SolidLine);
        // Only this one column changes its text format. A running total can be kept on one line by
        // leaving out the word break.
        if (col == look_.totalTextColumn)
            format = look_.runningTotalOneLine && kind == kRuikeiNode ? DT_CENTER : kTotalTextFormat;
    }

    value = DrawnText(col, row);
    if (col == kKindColumn) {
        const QPixmap icon = Services().classIcon(kind);
        // Centres the icon: top 100, height 34 and a 16 pixel icon give (100 + 134) / 2 - 8 = 109.
        const int y = (rect.top() + rect.top() + rect.height()) / 2 - icon.height() / 2;
        canvas.Painter().drawPixmap(rect.left() + 2, y, icon);
    } else if (col == look_.nameColumn && !total && kind != kTytleNode) {
        // Moves only the left edge, so the text starts 12 pixels in and has that much less room.
        rect.setLeft(rect.left() + kNameIndent);
    }
    // Set after the highlight colour, so a colour given here also wins in selected fixed cells.
    if (const std::optional<QColor> colour = TextColour(col, *node))
        canvas.FontColor() = *colour;
    if (PageLineAbove(*node)) {
        // On the grid line above the row, through the column line at its
        // right: the raised edges the grid draws over fixed cells after this
        // would hide a line inside the cell.
        const QPoint above(0, 1);
        canvas.Pen() = QPen(Qt::black, 0);
        canvas.Line(topLeft - above, topRight - above + QPoint(1, 0));
    }
}

bool TBaseForm::PageLineAbove(const TNodeBase& node) const
{
    return node.IsPageBreak();
}

// One width per header section, 0 for a section with nothing to show. Section 0 covers the fixed
// columns, whatever its group says; the others start after them.
std::vector<int> TBaseForm::GroupWidths() const
{
    const TVRGrid* grid = SheetGrid();
    const sheets::SheetDefinition& sheet = Definition();
    const int fixed = grid->FixedCols();
    std::vector<int> widths;
    for (int section = 0; section < sheet.GroupCount(); ++section) {
        const sheets::ColumnGroup& group = *sheet.Group(section);
        int first = section == 0 ? 0 : group.first;
        int last = section == 0 ? fixed - 1 : group.last;
        if (section > 0) {
            // Columns the user fixed belong to section 0.
            first = std::max(first, fixed);
            // With 4 fixed columns, a group over 2 to 5 keeps 4 to 5. A group over 1 to 2 becomes
            // 4 to 3, an empty range that gets width 0.
            last = std::max(last, fixed - 1);
        }
        int width = first <= last ? grid->BoxRect(first, 0, last, 0).width() + 1 : 0;
        // The 1 added above is all that is left when the box itself is empty, so it counts as no
        // width.
        if (width == 1)
            width = 0;
        widths.push_back(width);
    }
    return widths;
}

// Adds the widget to the list eventFilter checks, so that resizes of other filtered objects do not
// lay out the headers.
void TBaseForm::LayoutHeadersOnResize(QWidget* watched)
{
    resizeWatched_.push_back(watched);
    watched->installEventFilter(this);
}

bool TBaseForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize &&
        std::find(resizeWatched_.begin(), resizeWatched_.end(), watched) != resizeWatched_.end())
        // The grid lays out its visible columns after this filter has run:
        // the sections follow once it has.
        QMetaObject::invokeMethod(
            this, [this] { LayoutHeaders(); }, Qt::QueuedConnection);
    // The resize is only observed, not consumed: the base class still decides what happens to the
    // event.
    return TChildForm::eventFilter(watched, event);
}

void TBaseForm::StartRowSelection(QPoint pos)
{
    TVRGrid* grid = SheetGrid();
    FRowSelecting = true;
    int col = -1;
    int row = -1;
    grid->MouseToCell(pos.x(), pos.y(), col, row);
    // Only a press on a row number below the title selects the whole row and sets the anchor. The
    // column and row start at -1, which fails this test if no cell is found.
    if (col == kRowNumberColumn && row >= grid->FixedRows()) {
        FAnchorRow = row;
        grid->SetSelection({grid->FixedCols(), row, grid->ColCount() - 1, row});
        grid->InvalidateRow(row);
        // The frames around the row numbers follow the selection, so the whole column is
        // repainted, including rows just left.
        grid->InvalidateCol(0);
    }
}

void TBaseForm::OpenRowOrEdit()
{
    TVRGrid* grid = SheetGrid();
    if (OpenChild(grid->Row() - grid->FixedRows())) {
        RefreshView();
        return;
    }
    // Without a child to open, F2 is posted to the grid and handled only after the double click
    // has finished. The event queue takes ownership, hence the new.
    QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
}

void TBaseForm::NoteEditStart(int col, int row, const QString& text)
{
    editCol_ = col;
    editRow_ = row;
    editStartText_ = text;
}

// Decides whether a text is worth committing. Started with "100" and closed with "100" gives
// false, "120" gives true. Commits that are not interactive, such as pastes and clears, pass and
// leave the noted start alone.
bool TBaseForm::TakesCommit(int col, int row, const QString& text, bool interactive)
{
    if (interactive && SheetGrid()->EditorMode())
        return false;  // only the closing call carries the final text
    const bool sameCell = col == editCol_ && row == editRow_;
    const bool unchanged = interactive && sameCell && text == editStartText_;
    // The note serves one closing call; left standing, it could make a later edit of the same cell
    // look unchanged.
    if (interactive && sameCell)
        editCol_ = editRow_ = -1;
    return !unchanged;
}

// The refusal goes back to the caller in both cases, but the message box appears only for typed
// input.
std::optional<sheets::CommitOutcome> TBaseForm::RefuseUnreadable(int col, const QString& text, bool interactive)
{
    std::optional<sheets::CommitOutcome> refused = Definition().RefuseUnreadable(col, text.toStdString());
    if (refused && interactive)
        Services().messageBox(this, QString::fromStdString(refused->message), QStringLiteral("入力エラー"),
                              QMessageBox::Critical);
    return refused;
}

void TBaseForm::ScaleColumns(int first, int end, int pointSize, double numerator, double denominator, bool titleAsCells)
{
    TVRGrid* grid = SheetGrid();
    for (int col = first; col < end; ++col) {
        TColumnItem* item = grid->Columns()->GetItem(col);
        QFont font = item->Font();
        font.setPointSize(pointSize);
        item->SetFont(font);
        QFont title = titleAsCells ? font : item->TitleFont();
        title.setPointSize(pointSize);
        item->SetTitleFont(title);
        grid->SetColWidths(col, static_cast<int>(grid->ColWidths(col) * numerator / denominator));
    }
}

// The common path of all zoom changes. FZoomSize is overwritten at once, yet callers may pass it
// as the denominator, since it arrives by value and still holds the old size. The row number
// column keeps its width, and the headers come last because they depend on the new widths.
void TBaseForm::ScaleZoom(int newSize, int rowHeight, double numerator, double denominator)
{
    FZoomSize = newSize;
    QFont panelFont = TreeView->font();
    panelFont.setPointSize(newSize + look_.panelFontStep);
    TreeView->setFont(panelFont);
    if (look_.zoomsFiguresPanel) {
        cxVerticalGrid1->setFont(panelFont);
        FitFiguresPanel();
    }
    SheetGrid()->SetDefaultRowHeight(rowHeight);
    ScaleColumns(kKindColumn, ShownColumnCount(), newSize, numerator, denominator, look_.titlesZoomLikeCells);
    LayoutHeaders();
}

void TBaseForm::SetZoom(int pointSize)
{
    // A font's point size must be above zero, and FZoomSize divides the widths at the next change.
    if (pointSize < 1)
        return;
    // Widths follow the size both ways, as the steps do.
    ScaleZoom(pointSize, pointSize * 2 + look_.zoomBoxRowExtra, pointSize, FZoomSize);
}

void TBaseForm::ZoomIn()
{
    // Going from 10 to 11 gives rows of 34 pixels and columns a tenth wider.
    if (FZoomSize < look_.largestZoom)
        ScaleZoom(FZoomSize + 1, (FZoomSize + 1) * 2 + 12, 1.1, 1);
}

void TBaseForm::ZoomOut()
{
    // The last step down is from 9 to 8; at 8 or less nothing happens.
    if (FZoomSize >= 9)
        ScaleZoom(FZoomSize - 1, (FZoomSize - 1) * 2 + 12, 1 / 1.1, 1);
}

void TBaseForm::ZoomDefault()
{
    // Widths change by default size over current size, so at the default size they stay as they
    // are.
    ScaleZoom(kDefaultZoom, kDefaultZoom * 2 + 12, kDefaultZoom, FZoomSize);
}

}  // namespace jq
