// TVRGrid: construction, columns and layout, scrolling, invalidation and the cell data by column type.

#include "TVRGrid.h"

#include "GridInplaceEditor.h"
#include "ShownPart.h"
#include "TColumnItem.h"
#include "TColumns.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace jq {

namespace {

constexpr int kDefaultColCount = 5;

// Days since 1899-12-30 and back; the fraction is the time of day.
QDateTime FromDateTime(TDateTime value)
{
    // The whole part picks the day, the fraction the time: 1.75 gives 1 day and 64800000 ms, so
    // 1899-12-31 18:00. Rounding to whole milliseconds absorbs the inexact binary fraction, and a
    // fraction that rounds up to a full day carries into the next date.
    const double days = std::floor(value);
    const qint64 msecs = std::llround((value - days) * 86400000.0);
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(msecs);
}

TDateTime ToDateTime(QDate date)
{
    // A date alone has no time of day, so the result is a whole number: 1900-01-01 gives 2.0.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

// A float-format pattern read for what the grid needs of it: the digits
// after the point ("0" always shown, "#" when not zero) and grouping (",").
// An empty pattern gives the shortest general text.
QString FormatDouble(double value, const QString& pattern)
{
    if (pattern.isEmpty())
        return QString::number(value, 'g', 15);
    const qsizetype point = pattern.indexOf(u'.');
    int required = 0;
    int optional = 0;
    if (point >= 0) {
        // Other characters after the point are passed over; they add no digits and are not copied
        // to the text.
        for (qsizetype i = point + 1; i < pattern.size(); ++i) {
            if (pattern[i] == u'0')
                ++required;
            else if (pattern[i] == u'#')
                ++optional;
        }
    }
    QLocale locale(QLocale::C);
    // The C locale omits group separators unless told otherwise, so both cases set the option:
    // 1234.5 reads "1,234.50" with "#,##0.00" and "1234.50" with "0.00".
    locale.setNumberOptions(pattern.contains(u',') ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', required + optional);
    // The text now has all the digits, so at most the optional ones come off, and only while they
    // are zeros. With "0.0##", 1.5 goes from "1.500" to "1.5"; with "0.##", 2 goes from "2.00" to
    // "2." and then loses the bare point.
    if (optional > 0) {
        qsizetype keep = text.size() - optional;
        while (text.size() > keep && text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString FormatDate(TDateTime value, const QString& pattern)
{
    const QDateTime when = FromDateTime(value);
    if (!pattern.isEmpty())
        return when.toString(pattern);
    // Midnight counts as no time given: 2.0 shows "1900/01/01", 2.5 shows "1900/01/01 12:00:00".
    if (when.time() == QTime(0, 0))
        return when.toString(QStringLiteral("yyyy/MM/dd"));
    return when.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

bool ReadDate(const QString& text, const QString& pattern, QDate& date)
{
    const QString trimmed = text.trimmed();
    QStringList patterns{QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy.M.d")};
    // The column's own pattern is tried first, as it may read the same digits in another order
    // than the general ones.
    if (!pattern.isEmpty())
        patterns.prepend(pattern);
    for (const QString& p : patterns) {
        // The whole text has to match a pattern, so a date followed by a time fails the three
        // general ones. After a false return the date is left invalid.
        date = QDate::fromString(trimmed, p);
        if (date.isValid())
            return true;
    }
    return false;
}

}  // namespace

TVRGrid::TVRGrid(QWidget* owner) : QAbstractScrollArea(owner), columns_(std::make_unique<TColumns>(this))
{
    // The flag is up while the grid itself changes the number of items, here and in
    // SetColumnCount. The layout keeps its own column count, which has to be set to the same
    // number afterwards.
    columnsSizing_ = true;
    for (int i = 0; i < kDefaultColCount; ++i)
        columns_->Add();
    columnsSizing_ = false;
    layout_.SetColCount(kDefaultColCount);
    color_ = palette().color(QPalette::Base);
    fixedColor_ = palette().color(QPalette::Button);

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::StyledPanel);

    // Its figures follow what the window shows of the grid.
    new ShownPartWatch(viewport());
    // Created before the LayoutChanged call below, which goes on to place the editor.
    editor_ = new GridInplaceEditor(this);
    editor_->hide();
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) { EditorTextChanged(text); });
    SyncLines();
    LayoutChanged();
}

TVRGrid::~TVRGrid()
{
    // The editor goes first, while this grid can still take its last focus
    // report; nothing is committed from a grid that is going away.
    closingEditor_ = true;
    // Left to Qt's clean-up of child widgets, the editor would outlive this class's members, such
    // as columns_ and layout_.
    delete editor_;
}

// ---- columns and layout -------------------------------------------------

void TVRGrid::SetColumns(const TColumns& source)
{
    columns_->Assign(source);
    InvalidateGrid();
}

void TVRGrid::SetColumnCount(int count)
{
    count = std::max(count, 1);
    // Done while the old columns still exist, so the editor closes before its column's item is
    // destroyed.
    DropEditorOutside(count, RowCount());
    if (columns_->Count() < count) {
        columnsSizing_ = true;
        while (columns_->Count() < count)
            columns_->Add();
        columnsSizing_ = false;
    } else if (columns_->Count() > count) {
        columnsSizing_ = true;
        // TColumns cannot drop a single item, so shrinking copies the first ones into a new
        // collection. Every old item is destroyed with the old collection: a TColumnItem pointer
        // obtained earlier is dangling afterwards, even for a column that stays.
        auto fresh = std::make_unique<TColumns>(this);
        for (int i = 0; i < count; ++i)
            fresh->Add()->Assign(*columns_->GetItem(i));
        columns_ = std::move(fresh);
        columnsSizing_ = false;
    }
    // The clamp and the layout update below work from the new count, so it is set first.
    layout_.SetColCount(count);
    ClampCurrent();
    LayoutChanged();
}

// The cell being edited is gone; nothing is left to store its text in.
void TVRGrid::DropEditorOutside(int colCount, int rowCount)
{
    // The arguments are counts, not last indexes: with a colCount of 4, an editor in column 4 is
    // closed and one in column 3 stays.
    if (editorMode_ && (editCol_ >= colCount || editRow_ >= rowCount)) {
        editorMode_ = false;
        CloseEditorWidget();
    }
}

void TVRGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    DropEditorOutside(ColCount(), count);
    layout_.SetRowCount(count);
    ClampCurrent();
    LayoutChanged();
}

void TVRGrid::SetFixedCols(int count)
{
    layout_.SetFixedCols(count);
    SyncLines();
    // Moves the current cell and the anchor out of columns that have become fixed: with two fixed
    // columns out of five, a current column of 0 becomes 2.
    ClampCurrent();
    LayoutChanged();
}

void TVRGrid::SetFixedRows(int count)
{
    layout_.SetFixedRows(count);
    SyncLines();
    ClampCurrent();
    LayoutChanged();
}

void TVRGrid::SetDefaultColWidth(int width)
{
    layout_.SetDefaultColWidth(width);
    LayoutChanged();
    // The owner hears of the widths last, when the scroll bars and the editor already match them.
    ColWidthsChanged();
}

void TVRGrid::SetDefaultRowHeight(int height)
{
    layout_.SetDefaultRowHeight(height);
    LayoutChanged();
    RowHeightsChanged();
}

void TVRGrid::SetColWidths(int col, int width)
{
    // An unchanged width causes no layout pass and no event. A negative width counts as 0 here, so
    // -5 for a column already at 0 does nothing.
    if (col < 0 || col >= ColCount() || layout_.ColWidth(col) == std::max(width, 0))
        return;
    layout_.SetColWidth(col, width);
    LayoutChanged();
    ColWidthsChanged();
}

int TVRGrid::ColWidthShowing(int col, const QString& text) const
{
    const TColumnItem* item = columns_->Find(col);
    // The item's font counts only when it does not follow the grid's; a column without an item is
    // measured in the grid's font. The inset is added once for each side of the text.
    const QFont& drawn = item && !item->ParentFont() ? item->Font() : font();
    return QFontMetrics(drawn).horizontalAdvance(text) + 2 * kTextInsetX;
}

void TVRGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= RowCount() || layout_.RowHeight(row) == std::max(height, 0))
        return;
    layout_.SetRowHeight(row, height);
    LayoutChanged();
    RowHeightsChanged();
}

void TVRGrid::SetGridLineWidth(int width)
{
    layout_.SetLines(width, options_ & goFixedVertLine, options_ & goFixedHorzLine, options_ & goVertLine,
                     options_ & goHorzLine);
    LayoutChanged();
}

void TVRGrid::SyncLines()
{
    // Passes the layout its own line width back, so that the line options can change without
    // touching the width. SetGridLineWidth does the reverse.
    layout_.SetLines(layout_.LineWidth(), options_ & goFixedVertLine, options_ & goFixedHorzLine, options_ & goVertLine,
                     options_ & goHorzLine);
}

void TVRGrid::SetOptions(TGridOptions options)
{
    if (options_ == options)
        return;
    // Worked out before options_ is overwritten, as it compares the old set with the new one.
    const bool editingOff = (options_ & goEditing) && !(options & goEditing);
    options_ = options;
    if (editingOff || (options_ & goRowSelect))
        HideEditor();
    // Without tracking, a dragged scroll bar reports its value only on release, so the grid stays
    // put until then.
    verticalScrollBar()->setTracking(options_ & goThumbTracking);
    horizontalScrollBar()->setTracking(options_ & goThumbTracking);
    SyncLines();
    LayoutChanged();
}

void TVRGrid::SetDefaultDrawing(bool value)
{
    defaultDrawing_ = value;
    InvalidateGrid();
}

void TVRGrid::SetColor(QColor color)
{
    color_ = color;
    InvalidateGrid();
}

void TVRGrid::SetFixedColor(QColor color)
{
    fixedColor_ = color;
    InvalidateGrid();
}

void TVRGrid::SetScrollBars(TScrollStyle style)
{
    scrollBars_ = style;
    UpdateScrollBars();
}

void TVRGrid::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    setFrameShape(style == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TVRGrid::ClampCurrent()
{
    const int lastCol = ColCount() - 1;
    const int lastRow = RowCount() - 1;
    // The lower bound is the first scrolling column, but never past the last one, since std::clamp
    // needs its bounds in order. With 2 columns, both fixed, the bounds are min(2, 1) = 1 and 1,
    // so the current column becomes 1.
    col_ = std::clamp(col_, std::min(FixedCols(), lastCol), lastCol);
    row_ = std::clamp(row_, std::min(FixedRows(), lastRow), lastRow);
    anchorCol_ = std::clamp(anchorCol_, std::min(FixedCols(), lastCol), lastCol);
    anchorRow_ = std::clamp(anchorRow_, std::min(FixedRows(), lastRow), lastRow);
}

// After any change of sizes, counts or lines: the scroll range, the editor's
// place and the picture follow.
// A top-left pushed back into range (fewer rows, a larger client) is a
// scroll like any other for the owner.
void TVRGrid::LayoutChanged()
{
    layout_.SetClientSize(viewport()->size());
    // Setting the position to itself makes the layout check it against the new range.
    layout_.SetLeftCol(layout_.LeftCol());
    layout_.SetTopRow(layout_.TopRow());
    // Compared with what the owner was last told, not with the position on entry, so a move made
    // inside the layout before this call is noticed too. TopLeftChanged does the three steps below
    // itself, hence the return.
    if (LeftCol() != reportedLeftCol_ || TopRow() != reportedTopRow_) {
        TopLeftChanged();
        return;
    }
    UpdateScrollBars();
    PlaceEditor();
    InvalidateGrid();
}

void TVRGrid::UpdateScrollBars()
{
    // Setting a range or a value makes Qt call scrollContentsBy. The flag makes it ignore those
    // calls; otherwise it would scroll the grid to a mix of one updated bar and one stale one.
    updatingScrollBars_ = true;
    const int vMax = layout_.MaxTopRow() - FixedRows();
    const int hMax = layout_.MaxLeftCol() - FixedCols();
    // Bar values count from the first scrolling row: with 1 fixed row, a top row of 5 stands at 4.
    // The range goes in before the value, because a scroll bar limits a value to the range it has.
    verticalScrollBar()->setRange(0, std::max(vMax, 0));
    // At least 1, so that paging still moves when no full row is visible.
    verticalScrollBar()->setPageStep(std::max(layout_.VisibleRowCount(), 1));
    verticalScrollBar()->setValue(TopRow() - FixedRows());
    horizontalScrollBar()->setRange(0, std::max(hMax, 0));
    horizontalScrollBar()->setPageStep(std::max(layout_.VisibleColCount(), 1));
    horizontalScrollBar()->setValue(LeftCol() - FixedCols());
    const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const bool horizontal = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    // The policy only decides whether a bar is shown; its range and value are kept up to date
    // either way.
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updatingScrollBars_ = false;
}

void TVRGrid::SetTopLeft(int leftCol, int topRow)
{
    const int oldLeft = LeftCol();
    const int oldTop = TopRow();
    layout_.SetLeftCol(leftCol);
    layout_.SetTopRow(topRow);
    // Compares the outcome, not the request: asking for a row past the end when the grid already
    // stands there raises no event.
    if (LeftCol() != oldLeft || TopRow() != oldTop)
        TopLeftChanged();
}

void TVRGrid::SetLeftCol(int col)
{
    SetTopLeft(col, TopRow());
}
void TVRGrid::SetTopRow(int row)
{
    SetTopLeft(LeftCol(), row);
}

void TVRGrid::TopLeftChanged()
{
    // Recorded first, so that a LayoutChanged caused by the steps below or by the owner's handler
    // does not report the same move again.
    reportedLeftCol_ = LeftCol();
    reportedTopRow_ = TopRow();
    UpdateScrollBars();
    PlaceEditor();
    InvalidateGrid();
    TellInputMethod();
    // The handler runs last and finds the bars and the editor already at the new position.
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void TVRGrid::ColWidthsChanged()
{
    if (OnColWidthsChanged)
        OnColWidthsChanged(this);
}

void TVRGrid::RowHeightsChanged()
{
    if (OnRowHeightsChanged)
        OnRowHeightsChanged(this);
}

void TVRGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, FromIndex, ToIndex);
}

void TVRGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
}

// Moving a column moves its width; the column items stay where they are, the
// owner moves its own data in OnColumnMoved.
void TVRGrid::MoveColumn(int fromIndex, int toIndex)
{
    std::vector<int> widths;
    for (int c = 0; c < ColCount(); ++c)
        widths.push_back(layout_.ColWidth(c));
    // Both indexes must be existing columns, and toIndex is the place after the removal: widths
    // 10, 20, 30, 40 with column 0 moved to 2 become 20, 30, 10, 40.
    const int width = widths[fromIndex];
    widths.erase(widths.begin() + fromIndex);
    widths.insert(widths.begin() + toIndex, width);
    for (int c = 0; c < ColCount(); ++c)
        layout_.SetColWidth(c, widths[c]);
    ColumnMoved(fromIndex, toIndex);
    LayoutChanged();
}

void TVRGrid::MoveRow(int fromIndex, int toIndex)
{
    const int height = layout_.RowHeight(fromIndex);
    // Only the rows between the two places shift, each taking its neighbour's height: 10, 20, 30
    // with row 0 moved to 2 become 20, 30, 10. With equal indexes the loop does not run and the
    // row gets its own height back.
    const int step = fromIndex < toIndex ? 1 : -1;
    for (int r = fromIndex; r != toIndex; r += step)
        layout_.SetRowHeight(r, layout_.RowHeight(r + step));
    layout_.SetRowHeight(toIndex, height);
    RowMoved(fromIndex, toIndex);
    LayoutChanged();
}

void TVRGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    LayoutChanged();
}

void TVRGrid::scrollContentsBy(int, int)
{
    // Turns bar values back into a column and a row by adding the fixed ones that UpdateScrollBars
    // took off. The pixel offsets are not used, since a scroll repaints the whole viewport instead
    // of moving what was drawn.
    if (!updatingScrollBars_)
        SetTopLeft(horizontalScrollBar()->value() + FixedCols(), verticalScrollBar()->value() + FixedRows());
}

void TVRGrid::wheelEvent(QWheelEvent* event)
{
    // A wheel notch is 120 units, positive when turned away from the user, so steps are
    // subtracted. With 3 lines per notch, a delta of 240 moves the top row up by 6; sideways, a
    // step is one column.
    const QPoint steps = event->angleDelta() / 120;
    const int lines = QApplication::wheelScrollLines();
    if (steps.y() != 0)
        SetTopRow(TopRow() - steps.y() * lines);
    if (steps.x() != 0)
        SetLeftCol(LeftCol() - steps.x());
    event->accept();
}

// ---- invalidation and geometry ------------------------------------------

void TVRGrid::InvalidateCol(int ACol)
{
    // A negative position means there is nothing to repaint. The grid line after the column is
    // included, as it lies outside the column's width.
    const int x = layout_.ColumnX(ACol);
    if (x >= 0)
        viewport()->update(QRect(x, 0, layout_.ColWidth(ACol) + layout_.LineAfterCol(ACol), viewport()->height()));
}

void TVRGrid::InvalidateRow(int ARow)
{
    const int y = layout_.RowY(ARow);
    if (y >= 0)
        viewport()->update(QRect(0, y, viewport()->width(), layout_.RowHeight(ARow) + layout_.LineAfterRow(ARow)));
}

void TVRGrid::InvalidateCell(int ACol, int ARow)
{
    // An empty rectangle is skipped before it is widened by the lines, which could otherwise make
    // it non-empty.
    const QRect rect = CellRect(ACol, ARow);
    if (!rect.isEmpty())
        viewport()->update(rect.adjusted(0, 0, layout_.LineAfterCol(ACol), layout_.LineAfterRow(ARow)));
}

void TVRGrid::InvalidateGrid()
{
    viewport()->update();
}

QRect TVRGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const
{
    return layout_.BoxRect(ALeft, ATop, ARight, ABottom);
}

void TVRGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    layout_.CellAt(QPoint(X, Y), ACol, ARow);
}

// ---- cell data ----------------------------------------------------------

bool TVRGrid::GetDataByType(int ACol, int ARow, QString& Value, bool Editing)
{
    // Counts data rows from the first one below the fixed rows: with 1 fixed row, row 3 is index 2
    // and its automatic number is 3. Fixed rows return true with Value untouched; false means that
    // the column has no item.
    const int index = ARow - FixedRows();
    if (index < 0)
        return true;
    TColumnItem* item = columns_->Find(ACol);
    if (!item)
        return false;
    // Set before the handlers run, so that a string handler receives the number and may change it,
    // while the handlers of the other types replace it.
    if (item->AutoNumber())
        Value = QString::number(index + 1);
    switch (item->DataType()) {
        case dtString:
            if (item->OnGetDataString)
                item->OnGetDataString(this, ACol, ARow, index, Value, Editing);
            break;
        case dtInt:
            // Without a handler, Value keeps what it came in with. With one, the number starts at
            // 0, so a handler that sets nothing gives "0" and not an empty text; the double and
            // date cases start at 0 likewise.
            if (item->OnGetDataInt) {
                int value = 0;
                item->OnGetDataInt(this, ACol, ARow, index, value, Editing);
                Value = QString::number(value);
            }
            break;
        case dtDouble:
            if (item->OnGetDataDouble) {
                double value = 0;
                item->OnGetDataDouble(this, ACol, ARow, index, value, Editing);
                Value = FormatDouble(value, item->DataFormat());
            }
            break;
        case dtDate:
            if (item->OnGetDataDate) {
                TDateTime value = 0;
                item->OnGetDataDate(this, ACol, ARow, index, value, Editing);
                Value = FormatDate(value, item->DataFormat());
            }
            break;
    }
    return true;
}

QString TVRGrid::GetEditMask(int ACol, int ARow)
{
    QString mask;
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, mask);
    return mask;
}

QString TVRGrid::GetEditText(int ACol, int ARow)
{
    QString text;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, text);
    // Runs after OnGetEditText, so a typed column handler has the last word. Where the column has
    // no item or no handler, the owner's text stands.
    GetDataByType(ACol, ARow, text, true);
    return text;
}

void TVRGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
    // While the editor is open only OnSetEditText hears of the text. The column's typed handler
    // waits for a call made with editorMode_ off, so a half-typed number is not read.
    if (editorMode_)
        return;
    StoreColumnData(ACol, ARow, Value);
}

// A text the column's type cannot read reaches the owner's OnSetEditText only:
// no set event, and nothing thrown out of the key or mouse handling.
void TVRGrid::StoreColumnData(int col, int row, const QString& value)
{
    const int index = row - FixedRows();
    TColumnItem* item = columns_->Find(col);
    if (index < 0 || !item)
        return;
    bool ok = false;
    switch (item->DataType()) {
        case dtString:
            if (item->OnSetDataString)
                item->OnSetDataString(this, col, row, index, value);
            break;
        case dtInt:
            if (item->OnSetDataInt) {
                // Spaces around the number are dropped, but the rest must be a whole number in
                // range: " 12 " stores 12, while "12.5" and an empty text store nothing.
                const int number = value.trimmed().toInt(&ok);
                if (ok)
                    item->OnSetDataInt(this, col, row, index, number);
            }
            break;
        case dtDouble:
            if (item->OnSetDataDouble) {
                const double number = value.trimmed().toDouble(&ok);
                if (ok)
                    item->OnSetDataDouble(this, col, row, index, number);
            }
            break;
        case dtDate:
            if (item->OnSetDataDate) {
                QDate date;
                // ReadDate yields a day only, so the handler receives a whole number without a
                // time.
                if (ReadDate(value, item->DataFormat(), date))
                    item->OnSetDataDate(this, col, row, index, ToDateTime(date));
            }
            break;
    }
}

bool TVRGrid::CanEditAcceptKey(QChar Key)
{
    // Keys are accepted unless the owner's handler says otherwise; CanGridAcceptKey works the same
    // way.
    bool canEdit = true;
    if (OnCanEditAcceptKey)
        OnCanEditAcceptKey(this, Key, canEdit);
    return canEdit;
}

bool TVRGrid::CanGridAcceptKey(int Key, Qt::KeyboardModifiers Shift)
{
    bool canEdit = true;
    if (OnCanGridAcceptKey)
        OnCanGridAcceptKey(this, Key, Shift, canEdit);
    return canEdit;
}

bool TVRGrid::CanEditModify()
{
    // The owner's handler decides alone when there is one: it can open a read-only column or lock
    // a writable one, as Readonly is not looked at.
    if (OnCanEditModify) {
        bool canEdit = true;
        OnCanEditModify(this, canEdit);
        return canEdit;
    }
    // Without a handler, the current column's item decides, and a column without an item can be
    // edited.
    const TColumnItem* item = columns_->Find(col_);
    return !(item && item->Readonly());
}

}  // namespace jq
