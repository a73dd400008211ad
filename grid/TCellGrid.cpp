/*
 * Puts a store of typed cells, cells_, behind the drawing and editing of TVRGrid. GetCell hands
 * out the cells and first brings the store to the grid's counts, so a change of counts made
 * elsewhere is caught up with on the next access. DrawCell paints background, content, frame and
 * lines from the store, then calls the owner's OnDrawCell. Editing starts in GetEditText, which
 * returns the text for the in-place editor or opens the one shared combo; the combo's edit ends
 * when the focus leaves it, and its text is stored by SetEditText. Check box clicks and pastes
 * write to the cells directly.
 */
#include "TCellGrid.h"

#include <utility>

#include "GridCanvas.h"
#include "TCellText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace jq {

namespace {

constexpr int kBoxSize = 13;
// The classic inactive-caption grey: the shadow side of the raised frame.
const QColor kFrameShadow(0x80, 0x80, 0x80);

// Draws the box once for each state, so that DrawBool only has to copy a pixmap. Grey and black on
// the top and left against light grey on the bottom and right make it look sunken.
QPixmap CheckBoxPicture(bool ticked)
{
    QPixmap picture(kBoxSize, kBoxSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(0, 0, kBoxSize - 1, 0);
    painter.drawLine(0, 0, 0, kBoxSize - 1);
    painter.setPen(Qt::black);
    painter.drawLine(1, 1, kBoxSize - 2, 1);
    painter.drawLine(1, 1, 1, kBoxSize - 2);
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawLine(kBoxSize - 1, 0, kBoxSize - 1, kBoxSize - 1);
    painter.drawLine(0, kBoxSize - 1, kBoxSize - 1, kBoxSize - 1);
    if (ticked) {
        // A tick of three-pixel strokes, as the desktop's own check boxes.
        painter.setPen(Qt::black);
        // Each pass draws the same bent line one pixel lower: the first runs from (3,5) through
        // (5,7) to (9,3), the last from (3,7) through (5,9) to (9,5).
        for (int dy = 0; dy < 3; ++dy) {
            painter.drawLine(3, 5 + dy, 5, 7 + dy);
            painter.drawLine(5, 7 + dy, 9, 3 + dy);
        }
    }
    return picture;
}

}  // namespace

TCellGrid::TCellGrid(QWidget* owner)
    : TVRGrid(owner),
      cells_(std::make_unique<TCells>(this, RowCount(), ColCount())),
      tickedBox_(CheckBoxPicture(true)),
      emptyBox_(CheckBoxPicture(false))
{
    combo_ = new QComboBox(viewport());
    combo_->hide();
    combo_->setMaxVisibleItems(8);
    // Hidden and parked above the viewport until ComboEditerShow places it over a cell.
    combo_->move(0, -50);
    combo_->installEventFilter(this);
    comboFocus_ = connect(qApp, &QApplication::focusChanged, combo_, [this](QWidget*, QWidget* now) {
        // The list that drops down takes the focus for a while; leaving the
        // combo for anything else ends its edit.
        if (combo_->isVisible() && now && now != combo_ && !combo_->isAncestorOf(now) &&
            now->window() != combo_->view()->window())
            ComboEditerExit();
    });
}

TCellGrid::~TCellGrid()
{
    // The combo goes while the cells are still there, and without
    // committing: nothing is stored into a grid that is going away.
    disconnect(comboFocus_);
    // Taken out of reach first: while it is destroyed, it still sends
    // events this grid filters.
    QComboBox* combo = std::exchange(combo_, nullptr);
    combo->removeEventFilter(this);
    if (combo->lineEdit())
        combo->lineEdit()->removeEventFilter(this);
    delete combo;
}

// ---- cells --------------------------------------------------------------

void TCellGrid::SetColCount(int count)
{
    // The store is resized first and the grid then takes its count from it, so both agree. A count
    // below 1 becomes 1.
    cells_->Resize(std::max(count, 1), cells_->GetRowCount());
    SetColumnCount(cells_->GetColCount());
    InvalidateGrid();
}

void TCellGrid::SetRowCount(int count)
{
    cells_->Resize(cells_->GetColCount(), std::max(count, 1));
    TVRGrid::SetRowCount(cells_->GetRowCount());
    InvalidateGrid();
}

void TCellGrid::SetCells(const TCells& source)
{
    // Whatever size the store has after this, the next GetCell brings it back to the grid's own
    // counts.
    cells_->Assign(source);
    InvalidateGrid();
}

TCellItem* TCellGrid::GetCell(int ACol, int ARow)
{
    // Counts can also change through the base class, which knows nothing of cells_. Callers must
    // still test the result for null.
    if (cells_->GetColCount() != ColCount() || cells_->GetRowCount() != RowCount())
        cells_->Resize(ColCount(), RowCount());
    return cells_->GetCell(ACol, ARow);
}

void TCellGrid::RepaintCell(int ACol, int ARow, const TCellItem& cell)
{
    // Each cell of a merged block draws the whole block, so repainting one cell alone would not
    // do.
    if (cell.Grouped)
        InvalidateGrid();
    else
        InvalidateCell(ACol, ARow);
}

void TCellGrid::InsertOrDelete(int index, bool rows, bool insert)
{
    const int count = rows ? RowCount() : ColCount();
    // An index past the end means the last column or row: with 5 rows, 9 becomes 4, and an insert
    // then lands before the last row.
    index = std::min(index, count - 1);
    if (index < 0)
        return;
    // Called only for its side effect: the store must match the grid's counts before a column or
    // row is put in or taken out.
    GetCell(0, 0);
    auto size = [&](int i) { return rows ? RowHeights(i) : ColWidths(i); };
    auto setSize = [&](int i, int v) { rows ? SetRowHeights(i, v) : SetColWidths(i, v); };
    // Widths (heights) move with their columns (rows); a new one gets the
    // default.
    if (insert) {
        rows ? cells_->InsertRow(index) : cells_->InsertCol(index);
        rows ? TVRGrid::SetRowCount(cells_->GetRowCount()) : SetColumnCount(cells_->GetColCount());
        // Runs from the end down so that no size is overwritten before it has moved. Widths 10,
        // 20, 30 with an insert at 1 become 10, default, 20, 30.
        for (int i = count; i > index; --i)
            setSize(i, size(i - 1));
        setSize(index, rows ? DefaultRowHeight() : DefaultColWidth());
    } else {
        // The sizes move up before the count shrinks, while the last one can still be read. Widths
        // 10, 20, 30 with 1 deleted become 10, 30.
        for (int i = index; i + 1 < count; ++i)
            setSize(i, size(i + 1));
        rows ? cells_->DeleteRow(index) : cells_->DeleteCol(index);
        rows ? TVRGrid::SetRowCount(cells_->GetRowCount()) : SetColumnCount(cells_->GetColCount());
    }
    InvalidateGrid();
}

QPoint TCellGrid::MouseCoord(int X, int Y) const
{
    int col = -1;
    int row = -1;
    MouseToCell(X, Y, col, row);
    return {col, row};
}

// ---- drawing ------------------------------------------------------------

void TCellGrid::paintEvent(QPaintEvent* event)
{
    TVRGrid::paintEvent(event);
    if (OnAfterPaint)
        OnAfterPaint(this);
}

void TCellGrid::DrawCell(int ACol, int ARow, const QRect& Rect, TGridDrawState State)
{
    const TCellItem* cell = GetCell(ACol, ARow);
    if (!cell)
        return;
    QRect rect = Rect;
    int col = ACol;
    int row = ARow;
    // A selected cell of a merged block is left out of this and draws its own content in its own
    // rectangle.
    if (cell->Grouped && !(State & gdSelected)) {
        // Every cell of a merged block draws the whole block from its
        // top-left cell, so the block looks the same whichever part is
        // repainted.
        const TCellItem* topLeft = GetCell(cell->GroupLeft, cell->GroupTop);
        if (!topLeft)
            return;
        rect = BoxRect(cell->GroupLeft, cell->GroupTop, cell->GroupRight, cell->GroupBottom);
        col = cell->GroupLeft;
        row = cell->GroupTop;
        cell = topLeft;
    }
    GridCanvas& canvas = *Canvas();
    // DrawLine3D and DrawLine replace the pen, so its style is kept here and put back at the end.
    const Qt::PenStyle penStyle = canvas.Pen().style();
    DrawBack(canvas, *cell, rect, State);
    if (cell->DatType == TDatType::dtBool)
        DrawBool(canvas, *cell, rect);
    else
        DrawTextA(canvas, *cell, col, row, rect, State);
    if (cell->Line3D)
        DrawLine3D(canvas, rect);
    // Comes after the 3D frame, so the cell's own lines lie on top where the two cross.
    DrawLine(canvas, *cell, rect);
    // The owner gets the cell and rectangle the grid asked for, not those of the merged block.
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, Rect, State);
    canvas.Pen().setStyle(penStyle);
}

void TCellGrid::DrawBack(GridCanvas& canvas, const TCellItem& cell, const QRect& rect, TGridDrawState state) const
{
    // With default drawing, a fixed cell keeps the background it already has, and cell.Color is
    // not used, even when the cell is selected.
    if (DefaultDrawing() && (state & gdFixed))
        return;
    canvas.BrushColor() = (state & gdSelected) ? palette().color(QPalette::Highlight) : cell.Color;
    canvas.FillRect(rect);
}

QRect TCellGrid::PictureRect(const QRect& rect) const
{
    // The sums give the edge one past the last pixel, unlike QRect::right(). For x 10 and width 64
    // the middle is 42, and a box 13 wide starts at 36. Both pictures have the same size, so
    // either could be measured.
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    return {(rect.x() + right) / 2 - emptyBox_.width() / 2, (rect.y() + bottom) / 2 - emptyBox_.height() / 2,
            emptyBox_.width(), emptyBox_.height()};
}

void TCellGrid::DrawBool(GridCanvas& canvas, const TCellItem& cell, const QRect& rect) const
{
    canvas.Painter().drawPixmap(PictureRect(rect).topLeft(), cell.DatBool ? tickedBox_ : emptyBox_);
}

void TCellGrid::DrawTextA(GridCanvas& canvas, const TCellItem& cell, int ACol, int ARow, const QRect& rect,
                          TGridDrawState state)
{
    QString text = cell.GetDataAsString();
    // Only numeric cells count as zero; a string cell holding "0" is drawn whatever DrawZero says.
    const bool zero = (cell.DatType == TDatType::dtDouble && cell.DatDouble == 0) ||
                      (cell.DatType == TDatType::dtInt && cell.DatInt == 0);
    if (text.isEmpty() || (zero && !cell.DrawZero))
        return;
    canvas.Font() = cell.Font;
    canvas.FontColor() = (state & gdSelected) ? palette().color(QPalette::HighlightedText) : cell.FontColor;
    unsigned format = cell.GetDrawTextFormat();
    // The handler runs after the empty and zero tests, so it is not called for a cell that shows
    // nothing. Note that it takes the row before the column.
    if (OnDrawCellText)
        OnDrawCellText(ARow, ACol, text, rect, state, format);
    QRect shrunk = rect.adjusted(3, 2, -3, -2);
    canvas.DrawText(text, shrunk, format);
}

void TCellGrid::DrawLine3D(GridCanvas& canvas, const QRect& rect) const
{
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    canvas.Pen() = QPen(Qt::white, 0, Qt::SolidLine);
    canvas.Line(QPoint(rect.x(), rect.y()), QPoint(right, rect.y()));
    canvas.Line(QPoint(rect.x(), rect.y()), QPoint(rect.x(), bottom));
    // The shadow lies two pixels inside the far edges, which leaves the last pixel row and column
    // to DrawLine. With y 0 and height 24 the shadow is at 22 and the cell's line at 23.
    canvas.Pen().setColor(kFrameShadow);
    canvas.Line(QPoint(rect.x(), bottom - 2), QPoint(right, bottom - 2));
    canvas.Line(QPoint(right - 2, rect.y()), QPoint(right - 2, bottom));
}

void TCellGrid::DrawLine(GridCanvas& canvas, const TCellItem& cell, const QRect& rect) const
{
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    // A negative width means no line. A width between 0 and 1 is cut to 0, which Qt takes as a
    // cosmetic pen, one pixel wide at any scale.
    if (cell.LineH >= 0) {
        canvas.Pen() = QPen(cell.LineHColor, std::trunc(cell.LineH), cell.LineHStyle);
        canvas.Line(QPoint(rect.x(), bottom - 1), QPoint(right, bottom - 1));
    }
    if (cell.LineV >= 0) {
        canvas.Pen() = QPen(cell.LineVColor, std::trunc(cell.LineV), cell.LineVStyle);
        canvas.Line(QPoint(right - 1, rect.y()), QPoint(right - 1, bottom));
    }
}

// ---- selecting and editing ----------------------------------------------

bool TCellGrid::SelectCell(int ACol, int ARow)
{
    // A merged block shows another cell's text when not selected: the
    // whole of it changes look.
    const TCellItem* cell = GetCell(ACol, ARow);
    if (cell && cell->Grouped && cell->GroupContains(ACol, ARow))
        InvalidateGrid();
    // No cell is refused here; the override is there for the repaint.
    return true;
}

QString TCellGrid::GetEditText(int ACol, int ARow)
{
    const TCellItem* cell = GetCell(ACol, ARow);
    if (!cell)
        return {};
    QString text = cell->GetDataAsString();
    // A read-only cell still lets the owner change the text that is returned, but editor mode is
    // switched off and neither editor is set up.
    if (cell->ReadOnly) {
        if (OnGetEditText)
            OnGetEditText(this, ACol, ARow, text);
        SetEditorMode(false);
        return text;
    }
    // The combo is filled before OnGetEditText runs, so what the handler changes reaches the
    // returned text and not the combo.
    if (cell->DropDownList != TDropStyle::csNone)
        ComboEditerShow(ACol, ARow, text);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, text);
    // The editor takes the cell's font only once it is shown.
    QMetaObject::invokeMethod(
        this,
        [this] {
            InplaceEditorSetup();
            InplaceEditorAdjustSize();
        },
        Qt::QueuedConnection);
    return text;
}

void TCellGrid::InplaceEditorSetup()
{
    if (const TCellItem* cell = GetCell(Col(), Row()))
        InplaceEditor()->setFont(cell->Font);
}

// Lets the editor outgrow its cell while text is typed. It only grows; a shorter text does not
// make it narrower again.
void TCellGrid::InplaceEditorAdjustSize()
{
    const TCellItem* cell = GetCell(Col(), Row());
    QLineEdit* editor = InplaceEditor();
    if (!cell || !EditorMode() || !editor->isVisible())
        return;
    const QFontMetrics metrics(cell->Font);
    // The added letters keep room for the next few characters.
    const QString text = editor->text() + QStringLiteral("WWW");
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    QRect bounds = editor->geometry();
    // The slack of 15 avoids a resize at each key. An editor 64 wide stays so up to a measured 79;
    // at 80 the right edge moves to left + 95, well ahead of the text.
    if (bounds.width() + 15 < width)
        bounds.setRight(bounds.left() + width + 15);
    // Grows upwards, with the bottom edge kept in place.
    if (bounds.height() + 15 < height)
        bounds.setTop(bounds.bottom() - (height + 15));
    if (bounds != editor->geometry())
        editor->setGeometry(bounds);
}

bool TCellGrid::CanEditAcceptKey(QChar Key)
{
    if (EditorMode())
        InplaceEditorAdjustSize();
    // A handler replaces the rules by data type below; it does not add to them.
    if (OnCanEditAcceptKey) {
        bool canEdit = true;
        OnCanEditAcceptKey(this, Key, canEdit);
        return canEdit;
    }
    const TCellItem* cell = EditorMode() ? GetCell(Col(), Row()) : nullptr;
    if (!cell)
        return true;
    const char16_t c = Key.unicode();
    if (cell->DatType == TDatType::dtInt)
        return c != u'.';
    if (cell->DatType == TDatType::dtDouble) {
        // The signs and the letters E and D allow exponents such as 1.5E-3. Only single characters
        // are judged, so "1-2" passes here.
        if ((c >= u'0' && c <= u'9') || QStringView(u".+-EeDd").contains(Key))
            return true;
        // Lets control characters such as backspace (8) through, along with the space (32) and
        // characters outside ASCII; other ASCII letters and signs are refused.
        return c < 33 || c > 127;
    }
    return true;
}

bool TCellGrid::CanEditModify()
{
    // The owner's answer takes the place of the ReadOnly test, but SetEditText and MouseDown test
    // ReadOnly themselves and still leave such a cell unchanged.
    if (OnCanEditModify) {
        bool canEdit = true;
        OnCanEditModify(this, canEdit);
        return canEdit;
    }
    const TCellItem* cell = GetCell(Col(), Row());
    return !(cell && cell->ReadOnly);
}

bool TCellGrid::CellTakesInputMethod(int ACol, int ARow) const
{
    // CellAt is used as the method is const, whereas GetCell may resize the store. A place without
    // a cell allows the input method.
    const TCellItem* cell = CellAt(ACol, ARow);
    return !(cell && (cell->ReadOnly || cell->DatType == TDatType::dtInt || cell->DatType == TDatType::dtDouble));
}

bool TCellGrid::CellTakesLineBreak(int ACol, int ARow) const
{
    const TCellItem* cell = CellAt(ACol, ARow);
    return !cell || cell->DatType == TDatType::dtString;
}

void TCellGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    // Nothing is stored while editor mode is on, so whoever commits a text must switch it off
    // first, as ComboEditerShow does before the combo opens.
    if (EditorMode())
        return;
    TCellItem* cell = GetCell(ACol, ARow);
    if (!cell || cell->ReadOnly)
        return;
    InplaceEditorSetup();
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
    // For a check box cell a leading space means toggle; other text is converted like that of any
    // cell.
    if (cell->DatType == TDatType::dtBool && Value.startsWith(u' '))
        cell->DatBool = !cell->DatBool;
    else
        cell->SetDataAsString(Value);
    RepaintCell(ACol, ARow, *cell);
}

void TCellGrid::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // The base class handles the press first, as CanEditModify below asks about the current cell
    // and not about the one under the mouse.
    TVRGrid::MouseDown(Button, Shift, X, Y);
    const QPoint at = MouseCoord(X, Y);
    TCellItem* cell = GetCell(at.x(), at.y());
    if (!cell || cell->DatType != TDatType::dtBool || cell->ReadOnly)
        return;
    if (!CanEditModify() || !SelectCell(at.x(), at.y()))
        return;
    // Only a click on the box itself toggles; the rest of the cell just takes the base class's
    // handling. OnSetEditText is not called for a toggle.
    if (!PictureRect(CellRect(at.x(), at.y())).contains(X, Y))
        return;
    cell->DatBool = !cell->DatBool;
    RepaintCell(at.x(), at.y(), *cell);
}

// ---- the combo editor -----------------------------------------------------

void TCellGrid::ComboEditerShow(int ACol, int ARow, const QString& text)
{
    const TCellItem* cell = GetCell(ACol, ARow);
    comboCol_ = ACol;
    comboRow_ = ARow;
    combo_->clear();
    combo_->addItems(cell->DropDownStr);
    combo_->setEditable(cell->DropDownList == TDropStyle::csDropDown || cell->DropDownList == TDropStyle::csSimple);
    // A text missing from the list selects the first item: for A and B with text C, indexOf gives
    // -1 and the larger of -1 and 0 is 0. An empty list selects nothing.
    combo_->setCurrentIndex(std::max<int>(cell->DropDownStr.indexOf(text), combo_->count() > 0 ? 0 : -1));
    const QRect rect = CellRect(ACol, ARow);
    combo_->setGeometry(rect.x(), rect.y(), rect.width() + 2, combo_->sizeHint().height());
    combo_->setFont(cell->Font);
    SetEditorMode(false);
    if (combo_->isEditable()) {
        // Making the combo editable creates a new line edit, so the filter is installed on each
        // showing.
        combo_->lineEdit()->installEventFilter(this);
        // Set after the index, which would otherwise put the chosen item's text over a cell text
        // that is not in the list.
        combo_->setEditText(text);
    }
    combo_->show();
    combo_->setFocus(Qt::OtherFocusReason);
    combo_->showPopup();
}

bool TCellGrid::eventFilter(QObject* watched, QEvent* event)
{
    // combo_ is null while the destructor deletes the combo, and the line edit exists only for an
    // editable one.
    const bool inCombo = combo_ && (watched == combo_ || (combo_->lineEdit() && watched == combo_->lineEdit()));
    if (inCombo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter does not store the text itself: moving the focus to the grid sets off the
            // focusChanged handler, which calls ComboEditerExit. The key is used up here so that
            // nothing else acts on it.
            setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return TVRGrid::eventFilter(watched, event);
}

void TCellGrid::ComboEditerExit()
{
    if (!combo_)
        return;
    combo_->hidePopup();
    combo_->hide();
    // The position is taken out before the text is stored, so a further call finds -1 in both and
    // not the old cell.
    const int col = std::exchange(comboCol_, -1);
    const int row = std::exchange(comboRow_, -1);
    if (GetCell(col, row))
        SetEditText(col, row, combo_->currentText());
}

// ---- clipboard ------------------------------------------------------------

void TCellGrid::CopyToClipboard()
{
    // Copies the stored value as text, so a zero that DrawTextA leaves blank is still copied.
    QGuiApplication::clipboard()->setText(SelectionText([this](int c, int r) {
        const TCellItem* cell = GetCell(c, r);
        return cell ? cell->GetDataAsString() : QString();
    }));
}

bool TCellGrid::PastFromClipboard()
{
    const QString plain = QGuiApplication::clipboard()->text();
    // An empty clipboard, or one without text, counts as success since no cell refused anything.
    if (plain.isEmpty())
        return true;
    // What is still in the editor is stored before the paste lands on it.
    SetEditorMode(false);
    const TCellText cells(plain);
    bool stored = true;
    // Rows below the grid have no cells to land in.
    const int rows = std::min(cells.GetRowCount(), RowCount() - Row());
    for (int r = 0; r < rows && stored; ++r) {
        for (int c = 0; c < cells.GetColCount(r) && stored; ++c) {
            TCellItem* cell = GetCell(Col() + c, Row() + r);
            // Read-only cells and places right of the last column are skipped without counting as
            // failure. A value the cell refuses ends the paste, and cells filled before it keep
            // their new values.
            if (cell && !cell->ReadOnly)
                stored = cell->SetDataAsString(cells.GetText(c, r));
        }
    }
    // Needed after a failed paste too, as some cells may have changed by then.
    InvalidateGrid();
    return stored;
}

}  // namespace jq
