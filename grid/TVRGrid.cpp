#include "TVRGrid.h"

#include "GridCanvas.h"
#include "GridInplaceEditor.h"
#include "TCellText.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TFigureLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFocusEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace jq {

namespace {

constexpr int kDefaultColCount = 5;
const QColor kDataLineColor(0xC0, 0xC0, 0xC0);
const QColor kFixedLineColor(0x80, 0x80, 0x80);

// Days since 1899-12-30 and back; the fraction is the time of day.
QDateTime FromDateTime(TDateTime value)
{
    const double days = std::floor(value);
    const qint64 msecs = std::llround((value - days) * 86400000.0);
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(msecs);
}

TDateTime ToDateTime(QDate date)
{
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
        for (qsizetype i = point + 1; i < pattern.size(); ++i) {
            if (pattern[i] == u'0')
                ++required;
            else if (pattern[i] == u'#')
                ++optional;
        }
    }
    QLocale locale(QLocale::C);
    locale.setNumberOptions(pattern.contains(u',') ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', required + optional);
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
    if (when.time() == QTime(0, 0))
        return when.toString(QStringLiteral("yyyy/MM/dd"));
    return when.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

bool ReadDate(const QString& text, const QString& pattern, QDate& date)
{
    const QString trimmed = text.trimmed();
    QStringList patterns{QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy.M.d")};
    if (!pattern.isEmpty())
        patterns.prepend(pattern);
    for (const QString& p : patterns) {
        date = QDate::fromString(trimmed, p);
        if (date.isValid())
            return true;
    }
    return false;
}

}  // namespace

TVRGrid::TVRGrid(QWidget* owner) : QAbstractScrollArea(owner), columns_(std::make_unique<TColumns>(this))
{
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
    DropEditorOutside(count, RowCount());
    if (columns_->Count() < count) {
        columnsSizing_ = true;
        while (columns_->Count() < count)
            columns_->Add();
        columnsSizing_ = false;
    } else if (columns_->Count() > count) {
        columnsSizing_ = true;
        auto fresh = std::make_unique<TColumns>(this);
        for (int i = 0; i < count; ++i)
            fresh->Add()->Assign(*columns_->GetItem(i));
        columns_ = std::move(fresh);
        columnsSizing_ = false;
    }
    layout_.SetColCount(count);
    ClampCurrent();
    LayoutChanged();
}

// The cell being edited is gone; nothing is left to store its text in.
void TVRGrid::DropEditorOutside(int colCount, int rowCount)
{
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
    if (col < 0 || col >= ColCount() || layout_.ColWidth(col) == std::max(width, 0))
        return;
    layout_.SetColWidth(col, width);
    LayoutChanged();
    ColWidthsChanged();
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
    layout_.SetLines(layout_.LineWidth(), options_ & goFixedVertLine, options_ & goFixedHorzLine, options_ & goVertLine,
                     options_ & goHorzLine);
}

void TVRGrid::SetOptions(TGridOptions options)
{
    if (options_ == options)
        return;
    const bool editingOff = (options_ & goEditing) && !(options & goEditing);
    options_ = options;
    if (editingOff || (options_ & goRowSelect))
        HideEditor();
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
    layout_.SetLeftCol(layout_.LeftCol());
    layout_.SetTopRow(layout_.TopRow());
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
    updatingScrollBars_ = true;
    const int vMax = layout_.MaxTopRow() - FixedRows();
    const int hMax = layout_.MaxLeftCol() - FixedCols();
    verticalScrollBar()->setRange(0, std::max(vMax, 0));
    verticalScrollBar()->setPageStep(std::max(layout_.VisibleRowCount(), 1));
    verticalScrollBar()->setValue(TopRow() - FixedRows());
    horizontalScrollBar()->setRange(0, std::max(hMax, 0));
    horizontalScrollBar()->setPageStep(std::max(layout_.VisibleColCount(), 1));
    horizontalScrollBar()->setValue(LeftCol() - FixedCols());
    const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const bool horizontal = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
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
    reportedLeftCol_ = LeftCol();
    reportedTopRow_ = TopRow();
    UpdateScrollBars();
    PlaceEditor();
    InvalidateGrid();
    TellInputMethod();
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
    if (!updatingScrollBars_)
        SetTopLeft(horizontalScrollBar()->value() + FixedCols(), verticalScrollBar()->value() + FixedRows());
}

void TVRGrid::wheelEvent(QWheelEvent* event)
{
    const QPoint steps = event->angleDelta() / 120;
    const int lines = QApplication::wheelScrollLines();
    if (steps.y() != 0)
        SetTopRow(TopRow() - steps.y() * lines);
    if (steps.x() != 0)
        SetLeftCol(LeftCol() - steps.x());
    event->accept();
}

// ---- current cell and selection -----------------------------------------

TGridRect TVRGrid::Selection() const
{
    TGridRect rect{std::min(anchorCol_, col_), std::min(anchorRow_, row_), std::max(anchorCol_, col_),
                   std::max(anchorRow_, row_)};
    if (options_ & goRowSelect) {
        rect.Left = FixedCols();
        rect.Right = ColCount() - 1;
    }
    return rect;
}

void TVRGrid::SetSelection(const TGridRect& rect)
{
    anchorCol_ = rect.Left;
    anchorRow_ = rect.Top;
    col_ = rect.Right;
    row_ = rect.Bottom;
    ClampCurrent();
    ApplyInputMethod();
    InvalidateGrid();
}

void TVRGrid::SetCol(int col)
{
    if (col != col_)
        FocusCell(col, row_, true);
}

void TVRGrid::SetRow(int row)
{
    if (row != row_)
        FocusCell(col_, row, true);
}

bool TVRGrid::SelectCell(int ACol, int ARow)
{
    bool canSelect = true;
    if (OnSelectCel)
        OnSelectCel(this, ACol, ARow, canSelect);
    return canSelect;
}

bool TVRGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show)
{
    if (col < FixedCols() || col >= ColCount() || row < FixedRows() || row >= RowCount())
        return false;
    if (!SelectCell(col, row))
        return false;
    HideEditor();
    col_ = col;
    row_ = row;
    if (moveAnchor || !(options_ & goRangeSelect)) {
        anchorCol_ = col_;
        anchorRow_ = row_;
    }
    if (show) {
        const int oldLeft = LeftCol();
        const int oldTop = TopRow();
        layout_.ScrollInView(col_, row_);
        if (LeftCol() != oldLeft || TopRow() != oldTop)
            TopLeftChanged();
    }
    ApplyInputMethod();
    InvalidateGrid();
    return true;
}

// A drag or a shift-click stretches the block from the current cell, which
// stays where the press began: a paste of several rows starts there.
void TVRGrid::MoveAnchor(int col, int row)
{
    if ((options_ & (goRangeSelect | goEditing)) != goRangeSelect) {
        MoveCurrent(col, row, true, true);
        return;
    }
    anchorCol_ = col;
    anchorRow_ = row;
    const int oldLeft = LeftCol();
    const int oldTop = TopRow();
    layout_.ScrollInView(col, row);
    if (LeftCol() != oldLeft || TopRow() != oldTop)
        TopLeftChanged();
    InvalidateGrid();
}

void TVRGrid::MoveToCell(int ACol, int ARow)
{
    FocusCell(ACol, ARow, true);
}

void TVRGrid::FocusCell(int col, int row, bool moveAnchor)
{
    MoveCurrent(col, row, moveAnchor, true);
    Click();
}

void TVRGrid::Click()
{
    if (OnClick)
        OnClick(this);
}

// ---- invalidation and geometry ------------------------------------------

void TVRGrid::InvalidateCol(int ACol)
{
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

// ---- painting -----------------------------------------------------------

bool TVRGrid::IsActiveControl() const
{
    const QWidget* focus = window()->focusWidget();
    return focus == this || (focus != nullptr && focus == editor_);
}

TGridDrawState TVRGrid::DrawStateOf(int col, int row) const
{
    TGridDrawState state;
    if (col < FixedCols() || row < FixedRows()) {
        state |= gdFixed;
        return state;
    }
    if (Selection().Contains(col, row))
        state |= gdSelected;
    if (col == col_ && row == row_ && IsActiveControl())
        state |= gdFocused;
    return state;
}

void TVRGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    GridCanvas canvas(painter);
    canvas.Font() = font();
    canvas_ = &canvas;
    painter.fillRect(event->rect(), color_);

    // Only the cells in view are visited: fixed ones, then from the scroll
    // position to the client's edge.
    std::vector<int> cols;
    std::vector<int> rows;
    for (int c = 0; c < FixedCols(); ++c)
        cols.push_back(c);
    for (int c = LeftCol(); c <= layout_.LastVisibleCol(); ++c)
        cols.push_back(c);
    for (int r = 0; r < FixedRows(); ++r)
        rows.push_back(r);
    for (int r = TopRow(); r <= layout_.LastVisibleRow(); ++r)
        rows.push_back(r);

    const QRect client = viewport()->rect();
    const int fixedWidth = std::min(layout_.FixedWidth(), client.width());
    const int fixedHeight = std::min(layout_.FixedHeight(), client.height());
    // Scrolled cells must not paint into the fixed rows or columns.
    const QRect regions[4] = {
        QRect(fixedWidth, fixedHeight, client.width() - fixedWidth, client.height() - fixedHeight),
        QRect(0, fixedHeight, fixedWidth, client.height() - fixedHeight),
        QRect(fixedWidth, 0, client.width() - fixedWidth, fixedHeight),
        QRect(0, 0, fixedWidth, fixedHeight),
    };
    for (const QRect& region : regions) {
        const QRect clip = region & event->rect();
        if (clip.isEmpty())
            continue;
        painter.setClipRect(clip);
        for (int row : rows) {
            const int y = layout_.RowY(row);
            const int h = layout_.RowHeight(row);
            if (y < 0 || y > clip.bottom() || y + h + layout_.LineAfterRow(row) <= clip.top())
                continue;
            for (int col : cols) {
                const int x = layout_.ColumnX(col);
                const int w = layout_.ColWidth(col);
                if (x < 0 || x > clip.right() || x + w + layout_.LineAfterCol(col) <= clip.left())
                    continue;
                const QRect rect(x, y, w, h);
                PaintLines(painter, col, row, rect);
                PaintCell(canvas, col, row, rect);
            }
        }
    }
    canvas_ = nullptr;
}

void TVRGrid::PaintLines(QPainter& painter, int col, int row, const QRect& rect) const
{
    const bool fixed = col < FixedCols() || row < FixedRows();
    const QColor color = fixed ? kFixedLineColor : kDataLineColor;
    const int vertical = layout_.LineAfterCol(col);
    const int horizontal = layout_.LineAfterRow(row);
    if (vertical > 0)
        painter.fillRect(QRect(rect.x() + rect.width(), rect.y(), vertical, rect.height() + horizontal), color);
    if (horizontal > 0)
        painter.fillRect(QRect(rect.x(), rect.y() + rect.height(), rect.width() + vertical, horizontal), color);
}

void TVRGrid::PaintCell(GridCanvas& canvas, int col, int row, const QRect& rect)
{
    // The open editor covers its cell.
    if (editorMode_ && col == editCol_ && row == editRow_ && editor_->isVisible())
        return;
    const TGridDrawState state = DrawStateOf(col, row);
    if (defaultDrawing_) {
        canvas.Font() = font();
        canvas.FontColor() = palette().color(QPalette::Text);
        if (state & gdFixed) {
            canvas.BrushColor() = fixedColor_;
        } else if ((state & gdSelected) && (!(state & gdFocused) || (options_ & (goDrawFocusSelected | goRowSelect)))) {
            canvas.BrushColor() = palette().color(QPalette::Highlight);
            canvas.FontColor() = palette().color(QPalette::HighlightedText);
        } else {
            canvas.BrushColor() = color_;
        }
        canvas.FillRect(rect);
    }
    DrawCell(col, row, rect, state);
    if (!defaultDrawing_)
        return;
    QPainter& painter = canvas.Painter();
    if ((state & gdFixed) && (options_ & (goFixedVertLine | goFixedHorzLine))) {
        // Raised edges mark the fixed cells as headings.
        const QRect edge = rect.adjusted(0, 0, -1, -1);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
    }
    if ((state & gdFocused) && !(options_ & goRowSelect)) {
        painter.setPen(QPen(canvas.FontColor(), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

void TVRGrid::DrawCellText(GridCanvas& canvas, const QString& text, const QRect& rect, unsigned format, bool wordWrap,
                           TAlignmentV placement)
{
    QRect shrunk = rect.adjusted(3, 2, -3, -2);
    if (wordWrap) {
        QRect measured = shrunk;
        canvas.DrawText(text, measured, format | DT_CALCRECT);
        const int room = shrunk.bottom() - measured.bottom();
        if (room > 0) {
            if (placement == vBottom)
                shrunk.setTop(shrunk.top() + room);
            else if (placement == vCenter)
                shrunk.setTop(shrunk.top() + room / 2);
        }
    }
    canvas.DrawText(text, shrunk, format);
}

void TVRGrid::DrawCell(int ACol, int ARow, const QRect& Rect, TGridDrawState State)
{
    GridCanvas& canvas = *canvas_;
    QString text;
    bool swDrawCell = true;
    bool wordWrap = false;
    TAlignmentV placement = vCenter;
    unsigned format = DT_SINGLELINE | DT_VCENTER;
    TColumnItem* item = columns_->Find(ACol);

    if (ARow == FixedRows() - 1) {
        // The title row: the column's title, nothing from the owner.
        if (item) {
            text = item->Title();
            format = item->TitleTextFormat();
            if (!item->ParentFont())
                canvas.Font() = item->TitleFont();
            if (item->TitleWordWrap()) {
                wordWrap = true;
                placement = item->TitleAlignV();
            }
        }
        DrawCellText(canvas, text, Rect, format, wordWrap, placement);
    } else if (ARow >= FixedRows()) {
        if (item) {
            format = item->DataTextFormat();
            if (defaultDrawing_ && !(State & (gdFixed | gdFocused | gdSelected))) {
                canvas.BrushColor() = item->Color();
                canvas.FillRect(Rect);
            }
            if (!item->ParentFont())
                canvas.Font() = item->Font();
            const bool highlighted = (State & gdSelected) && (options_ & (goDrawFocusSelected | goRowSelect));
            const QColor lineColor = highlighted ? palette().color(QPalette::HighlightedText) : QColor(Qt::black);
            const int right = Rect.x() + Rect.width();
            const int bottom = Rect.y() + Rect.height();
            const struct {
                int width;
                QPoint from;
                QPoint to;
            } sides[] = {
                {item->LineLeft(), QPoint(Rect.x(), Rect.y()), QPoint(Rect.x(), bottom)},
                {item->LineRight(), QPoint(right, Rect.y()), QPoint(right, bottom)},
                {item->LineTop(), QPoint(Rect.x(), Rect.y()), QPoint(right, Rect.y())},
                {item->LineBottom(), QPoint(Rect.x(), bottom), QPoint(right, bottom)},
            };
            for (const auto& side : sides) {
                if (side.width < 0)
                    continue;
                canvas.Pen() = QPen(lineColor, side.width);
                canvas.Line(side.from, side.to);
            }
            if (item->WordWrap()) {
                wordWrap = true;
                placement = item->AlignV();
            }
        }
        QRect work = Rect;
        if (defaultDrawing_ && (State & gdSelected) && (!(State & gdFocused) || (options_ & goRowSelect))) {
            canvas.BrushColor() = palette().color(QPalette::Highlight);
            canvas.FontColor() = palette().color(QPalette::HighlightedText);
        }
        GetDataByType(ACol, ARow, text, false);
        if (OnDrawCellText)
            OnDrawCellText(this, ACol, ARow, work, State, text, format, swDrawCell);
        bool drawn = false;
        if (!wordWrap && item && (item->DataType() == dtInt || item->DataType() == dtDouble)) {
            // A number cut short would be read as another number.
            QRect shrunk = work.adjusted(3, 2, -3, -2);
            QRect measured = shrunk;
            canvas.DrawText(text, measured, format | DT_CALCRECT);
            if (measured.right() > shrunk.right()) {
                canvas.DrawText(FigureOverflowText(), shrunk, format);
                drawn = true;
            }
        }
        if (!drawn)
            DrawCellText(canvas, text, work, format, wordWrap, placement);
    }
    if (OnDrawCell && swDrawCell)
        OnDrawCell(this, ACol, ARow, Rect, State);
}

// ---- cell data ----------------------------------------------------------

bool TVRGrid::GetDataByType(int ACol, int ARow, QString& Value, bool Editing)
{
    const int index = ARow - FixedRows();
    if (index < 0)
        return true;
    TColumnItem* item = columns_->Find(ACol);
    if (!item)
        return false;
    if (item->AutoNumber())
        Value = QString::number(index + 1);
    switch (item->DataType()) {
        case dtString:
            if (item->OnGetDataString)
                item->OnGetDataString(this, ACol, ARow, index, Value, Editing);
            break;
        case dtInt:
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
    GetDataByType(ACol, ARow, text, true);
    return text;
}

void TVRGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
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
                if (ReadDate(value, item->DataFormat(), date))
                    item->OnSetDataDate(this, col, row, index, ToDateTime(date));
            }
            break;
    }
}

bool TVRGrid::CanEditAcceptKey(QChar Key)
{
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
    if (OnCanEditModify) {
        bool canEdit = true;
        OnCanEditModify(this, canEdit);
        return canEdit;
    }
    const TColumnItem* item = columns_->Find(col_);
    return !(item && item->Readonly());
}

// ---- clipboard ----------------------------------------------------------

QString TVRGrid::SelectionText(const std::function<QString(int, int)>& cellText) const
{
    const TGridRect sel = Selection();
    QString text;
    for (int r = sel.Top; r <= sel.Bottom; ++r) {
        for (int c = sel.Left; c <= sel.Right; ++c) {
            text += cellText(c, r);
            if (c < sel.Right)
                text += u'\t';
        }
        if (r < sel.Bottom)
            text += u'\n';
    }
    return text;
}

void TVRGrid::CopyToClipBoard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(SelectionText([this](int c, int r) { return GetEditText(c, r); }));
}

void TVRGrid::PasteFromClipBoard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    // What is still in the editor is stored before the paste lands on it.
    HideEditor();
    const TCellText cells(data->text());
    const int lastCol = ColCount() - 1;
    const int lastRow = RowCount() - 1;
    if (cells.GetRowCount() == 1) {
        const TGridRect sel = Selection();
        for (int r = sel.Top; r <= sel.Bottom; ++r)
            for (int c = 0; c < cells.GetColCount(0) && sel.Left + c <= lastCol; ++c)
                SetEditText(sel.Left + c, r, cells.GetText(c, 0));
    } else {
        const int left = col_;
        const int top = row_;
        for (int r = 0; r < cells.GetRowCount() && top + r <= lastRow; ++r)
            for (int c = 0; c < cells.GetColCount(r) && left + c <= lastCol; ++c)
                SetEditText(left + c, top + r, cells.GetText(c, r));
    }
    InvalidateGrid();
}

// ---- the in-place editor ------------------------------------------------

QLineEdit* TVRGrid::InplaceEditor() const
{
    return editor_;
}

void TVRGrid::SetInputMethodOpen(bool open)
{
    inputMethodWanted_ = open;
    ApplyInputMethod();
}

bool TVRGrid::CellTakesInputMethod(int ACol, int) const
{
    const TColumnItem* item = columns_->Find(ACol);
    const bool number = item && (item->DataType() == dtInt || item->DataType() == dtDouble);
    // Nothing can be typed into a read-only column: a composition there
    // would have nowhere to go.
    return !number && !(item && item->Readonly());
}

void TVRGrid::ApplyInputMethod()
{
    const bool open = inputMethodWanted_ && CellTakesInputMethod(col_, row_);
    setAttribute(Qt::WA_InputMethodEnabled, open);
    editor_->setAttribute(Qt::WA_InputMethodEnabled, open);
    TellInputMethod();
}

void TVRGrid::TellInputMethod()
{
    if (IsActiveControl())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImHints);
}

bool TVRGrid::CellTakesLineBreak(int ACol, int) const
{
    const TColumnItem* item = columns_->Find(ACol);
    return !item || item->DataType() == dtString;
}

bool TVRGrid::AcceptsLineBreak() const
{
    return CellTakesLineBreak(editCol_, editRow_);
}

void TVRGrid::SetEditorMode(bool value)
{
    if (!value) {
        HideEditor();
        return;
    }
    ShowEditor(false);
}

void TVRGrid::ShowEditor(bool selectAll, bool focusEditor)
{
    if (editorMode_ && editCol_ == col_ && editRow_ == row_)
        return;
    if ((options_ & (goEditing | goRowSelect)) != goEditing || !IsActiveControl() || col_ < FixedCols() ||
        row_ < FixedRows())
        return;
    HideEditor();
    const int col = col_;
    const int row = row_;
    // The owner refuses a cell by turning editing off while it is asked for
    // the mask; then the editor never opens and nothing is reported (the
    // editor has no cell yet, so closing it commits nothing).
    editorMode_ = true;
    GetEditMask(col, row);
    const QString text = editorMode_ && (options_ & goEditing) ? GetEditText(col, row) : QString();
    if (!editorMode_ || !(options_ & goEditing)) {
        editorMode_ = false;
        return;
    }
    editCol_ = col;
    editRow_ = row;

    const TColumnItem* item = columns_->Find(editCol_);
    editor_->setFont(item && !item->ParentFont() ? item->Font() : font());
    Qt::Alignment align = Qt::AlignLeft;
    if (item && item->AlignH() == taRightJustify)
        align = Qt::AlignRight;
    else if (item && item->AlignH() == taCenter)
        align = Qt::AlignHCenter;
    editor_->setAlignment(align | Qt::AlignVCenter);
    fillingEditor_ = true;
    editor_->Fill(text);
    fillingEditor_ = false;
    SetEditText(editCol_, editRow_, text);
    if (!editorMode_)
        return;

    // An owner may have moved the current cell with SetSelection, which does
    // not scroll: the user must see what is typed.
    const int oldLeft = LeftCol();
    const int oldTop = TopRow();
    layout_.ScrollInView(editCol_, editRow_);
    if (LeftCol() != oldLeft || TopRow() != oldTop)
        TopLeftChanged();
    PlaceEditor();
    editor_->show();
    // Owners switch the input method per column on the way in; number
    // columns keep it off in the editor as well.
    ApplyInputMethod();
    if (selectAll)
        editor_->selectAll();
    else
        editor_->end(false);
    if (focusEditor) {
        editor_->setFocus(Qt::OtherFocusReason);
    } else {
        editor_->BeginHosted();
    }
    InvalidateCell(editCol_, editRow_);
}

void TVRGrid::ShowEditorChar(QKeyEvent* event)
{
    ShowEditor(true);
    if (editorMode_)
        editor_->TypeKey(event);
}

// Closing commits: EditorMode turns false first, then the editor's text is
// handed over once more, so the owner's OnSetEditText stores it.
void TVRGrid::HideEditor()
{
    // A composition still open belongs to the cell it began in.
    if (editorMode_ && editCol_ >= 0)
        editor_->FinishComposition();
    if (!editorMode_)
        return;
    editorMode_ = false;
    if (editCol_ < 0)
        return;
    const int col = editCol_;
    const int row = editRow_;
    const QString text = editor_->text();
    SetEditText(col, row, text);
    CloseEditorWidget();
}

void TVRGrid::CloseEditorWidget()
{
    const int col = editCol_;
    const int row = editRow_;
    editCol_ = editRow_ = -1;
    if (closingEditor_)
        return;
    const bool hosted = std::exchange(imHosted_, false);
    closingEditor_ = true;
    if (window()->focusWidget() == editor_)
        setFocus(Qt::OtherFocusReason);
    else if (hosted)
        editor_->EndHosted();
    editor_->hide();
    closingEditor_ = false;
    InvalidateCell(col, row);
}

void TVRGrid::PlaceEditor()
{
    if (!editorMode_ || editCol_ < 0)
        return;
    const QRect rect = CellRect(editCol_, editRow_);
    // A cell scrolled out of view keeps its editor, out of sight.
    editor_->setGeometry(rect.isEmpty() ? QRect(-10000, -10000, 10, 10) : rect);
}

void TVRGrid::EditorTextChanged(const QString& text)
{
    if (!fillingEditor_ && editorMode_ && editCol_ >= 0)
        SetEditText(editCol_, editRow_, text);
}

// ---- keyboard -----------------------------------------------------------

// Straight to the editor's handler: a key it leaves would otherwise travel
// up to the grid again, its parent.
bool TVRGrid::ForwardToEditor(QEvent* event)
{
    return static_cast<QObject*>(editor_)->event(event);
}

bool TVRGrid::event(QEvent* event)
{
    if (editorMode_ && editCol_ >= 0) {
        // The editor's own shortcuts (select all, undo, copy) win over the
        // window's while the grid holds the focus for it.
        if (imHosted_ && event->type() == QEvent::ShortcutOverride)
            return ForwardToEditor(event);
        editor_->FinishCompositionBeforeFocusMoves(event);
    }
    // With goTabs the tab keys move between cells instead of leaving the grid.
    if (event->type() == QEvent::KeyPress && (options_ & goTabs)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TVRGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Any key on the grid switches editing on (a mouse press switches it off).
    options_ |= goEditing;
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    if (!CanGridAcceptKey(Key, Shift))
        Key = 0;
    if (Key == 0)
        return;
    const bool ctrl = Shift & Qt::ControlModifier;
    const bool rowSelect = options_ & goRowSelect;
    const bool extend = (Shift & Qt::ShiftModifier) && (options_ & goRangeSelect);
    // A page leaves the last row (column) in view on screen.
    const int pageHeight = std::max(layout_.VisibleRowCount() - 1, 1);
    const int pageWidth = std::max(layout_.VisibleColCount() - 1, 1);
    int col = col_;
    int row = row_;
    switch (Key) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int step = Key == Qt::Key_Up ? -1 : 1;
            if (ctrl)  // scrolls, the current cell stays
                SetTopRow(TopRow() + step);
            else
                row += step;
            break;
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int step = Key == Qt::Key_Left ? -1 : 1;
            if (ctrl) {
                if (rowSelect)
                    return;
                col += step * pageWidth;
                SetLeftCol(LeftCol() + step * pageWidth);
            } else if (rowSelect) {
                SetLeftCol(LeftCol() + step);
                return;
            } else {
                col += step;
            }
            break;
        }
        case Qt::Key_PageUp:
            if (ctrl) {
                row = TopRow();
            } else {
                row -= pageHeight;
                SetTopRow(TopRow() - pageHeight);
            }
            break;
        case Qt::Key_PageDown:
            if (ctrl) {
                row = TopRow() + std::max(layout_.VisibleRowCount() - 1, 0);
            } else {
                row += pageHeight;
                SetTopRow(TopRow() + pageHeight);
            }
            break;
        case Qt::Key_Home:
            if (ctrl) {
                col = FixedCols();
                row = FixedRows();
            } else if (rowSelect) {
                row = FixedRows();
            } else {
                col = FixedCols();
            }
            break;
        case Qt::Key_End:
            if (ctrl) {
                col = ColCount() - 1;
                row = RowCount() - 1;
            } else if (rowSelect) {
                row = RowCount() - 1;
            } else {
                col = ColCount() - 1;
            }
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!(options_ & goTabs))
                return;
            // Tab runs along the row and on into the next one.
            if (Key == Qt::Key_Backtab || (Shift & Qt::ShiftModifier)) {
                --col;
                if (col < FixedCols() && row > FixedRows()) {
                    col = ColCount() - 1;
                    --row;
                }
            } else {
                ++col;
                if (col >= ColCount() && row < RowCount() - 1) {
                    col = FixedCols();
                    ++row;
                }
            }
            FocusCell(std::clamp(col, FixedCols(), ColCount() - 1), std::clamp(row, FixedRows(), RowCount() - 1), true);
            return;
        case Qt::Key_F2:
            SetEditorMode(true);
            return;
        default:
            return;
    }
    col = std::clamp(col, FixedCols(), ColCount() - 1);
    row = std::clamp(row, FixedRows(), RowCount() - 1);
    if (col != col_ || row != row_)
        FocusCell(col, row, !extend);
}

void TVRGrid::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
    if (Key == u'\r') {
        if (editorMode_)
            HideEditor();
        else
            ShowEditor(true);
        Key = QChar();
    }
}

QChar TVRGrid::TypedCharacter(const QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return (event->modifiers() & Qt::ControlModifier) ? QChar(u'\n') : QChar(u'\r');
    const QString text = event->text();
    if (text.isEmpty() || text[0] == QChar(0x7F))
        return {};
    return text[0];
}

void TVRGrid::keyPressEvent(QKeyEvent* event)
{
    if (imHosted_ && editorMode_) {
        ForwardToEditor(event);
        return;
    }
    int key = event->key();
    KeyDown(key, event->modifiers());
    QChar typed = TypedCharacter(event);
    if (typed.isNull())
        return;
    if ((options_ & goEditing) && (typed == u'\b' || typed.unicode() >= 32))
        ShowEditorChar(event);
    else
        KeyPress(typed);
}

void TVRGrid::keyReleaseEvent(QKeyEvent* event)
{
    if (imHosted_ && editorMode_) {
        ForwardToEditor(event);
        return;
    }
    int key = event->key();
    if (OnKeyUp)
        OnKeyUp(this, key, event->modifiers());
}

// ---- input method -------------------------------------------------------

void TVRGrid::inputMethodEvent(QInputMethodEvent* event)
{
    const bool commit = !event->commitString().isEmpty();
    const bool preedit = !event->preeditString().isEmpty();
    if (editorMode_ && editCol_ >= 0) {
        QCoreApplication::sendEvent(editor_, event);
        TellInputMethod();
        return;
    }
    if (!commit && !preedit) {
        event->ignore();
        return;
    }
    // Composition typed on the grid opens the editor as a typed key does.
    options_ |= goEditing;
    ShowEditor(true, !preedit);
    if (!editorMode_) {
        event->ignore();
        return;
    }
    imHosted_ = preedit;
    QCoreApplication::sendEvent(editor_, event);
    // The composition now sits in the editor over the cell.
    TellInputMethod();
}

QVariant TVRGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (imHosted_ && editorMode_)
        return editor_->HostedQuery(query);
    switch (query) {
        case Qt::ImEnabled:
            return testAttribute(Qt::WA_InputMethodEnabled);
        case Qt::ImCursorRectangle:
            return QRectF(CellRect(col_, row_).translated(viewport()->mapTo(this, QPoint(0, 0))));
        case Qt::ImHints:
            return static_cast<int>(Qt::ImhNone);
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- focus --------------------------------------------------------------

void TVRGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (!focusWithin_) {
        focusWithin_ = true;
        if (OnEnter)
            OnEnter(this);
    }
    InvalidateCell(col_, row_);
}

void TVRGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    FocusLeft(event->reason());
}

// Leaving the grid (or its editor) for another control commits the editor; a
// popup menu or another window taking over for a while does not.
void TVRGrid::FocusLeft(Qt::FocusReason reason)
{
    InvalidateCell(col_, row_);
    if (closingEditor_ || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    const QWidget* now = QApplication::focusWidget();
    if (now == this || (now != nullptr && now == editor_))
        return;
    HideEditor();
    if (focusWithin_) {
        focusWithin_ = false;
        if (OnExit)
            OnExit(this);
    }
}

// ---- mouse --------------------------------------------------------------

void TVRGrid::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // A press in the grid ends editing with the text stored, as every other
    // way of leaving the cell does; what was typed is never dropped.
    HideEditor();
    options_ &= ~TGridOptions(goEditing);
    setFocus(Qt::MouseFocusReason);
    mouseState_ = MouseState::None;
    if (Button == Qt::LeftButton) {
        int col = -1;
        int row = -1;
        layout_.CellAt(QPoint(X, Y), col, row);
        const int sizingCol = (options_ & goColSizing) && Y < layout_.FixedHeight() ? layout_.ColumnEdgeAt(X) : -1;
        const int sizingRow = (options_ & goRowSizing) && X < layout_.FixedWidth() ? layout_.RowEdgeAt(Y) : -1;
        if (sizingCol >= 0) {
            mouseState_ = MouseState::ColSizing;
            mouseIndex_ = sizingCol;
        } else if (sizingRow >= 0) {
            mouseState_ = MouseState::RowSizing;
            mouseIndex_ = sizingRow;
        } else if (col >= 0 && row >= 0) {
            if (row < FixedRows() && col >= FixedCols() && (options_ & goColMoving)) {
                mouseState_ = MouseState::ColMoving;
                mouseIndex_ = col;
            } else if (col < FixedCols() && row >= FixedRows() && (options_ & goRowMoving)) {
                mouseState_ = MouseState::RowMoving;
                mouseIndex_ = row;
            } else if (col >= FixedCols() && row >= FixedRows()) {
                mouseState_ = MouseState::Selecting;
                if (Shift & Qt::ShiftModifier)
                    MoveAnchor(col, row);
                else
                    MoveCurrent(col, row, true, true);
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TVRGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TVRGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    HideEditor();
    options_ &= ~TGridOptions(goEditing);
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
}

void TVRGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The release can be lost to a message box the owner opened while the
    // press committed the editor; the drag ends with the button.
    if (!(event->buttons() & Qt::LeftButton))
        mouseState_ = MouseState::None;
    switch (mouseState_) {
        case MouseState::ColSizing: {
            const int left = layout_.ColumnX(mouseIndex_);
            if (left >= 0)
                SetColWidths(mouseIndex_, std::max(at.x() - left, 0));
            break;
        }
        case MouseState::RowSizing: {
            const int top = layout_.RowY(mouseIndex_);
            if (top >= 0)
                SetRowHeights(mouseIndex_, std::max(at.y() - top, 0));
            break;
        }
        case MouseState::Selecting: {
            // Past an edge the grid scrolls one cell on towards the mouse.
            const QRect client = viewport()->rect();
            int col = -1;
            int row = -1;
            layout_.CellAt(
                QPoint(std::clamp(at.x(), 0, client.width() - 1), std::clamp(at.y(), 0, client.height() - 1)), col,
                row);
            if (at.x() >= client.width())
                col = layout_.LastVisibleCol() + 1;
            else if (at.x() < layout_.FixedWidth())
                col = LeftCol() - 1;
            if (at.y() >= client.height())
                row = layout_.LastVisibleRow() + 1;
            else if (at.y() < layout_.FixedHeight())
                row = TopRow() - 1;
            col = std::clamp(col, FixedCols(), ColCount() - 1);
            row = std::clamp(row, FixedRows(), RowCount() - 1);
            if (col != anchorCol_ || row != anchorRow_)
                MoveAnchor(col, row);
            break;
        }
        case MouseState::None: {
            const bool colEdge =
                (options_ & goColSizing) && at.y() < layout_.FixedHeight() && layout_.ColumnEdgeAt(at.x()) >= 0;
            const bool rowEdge =
                (options_ & goRowSizing) && at.x() < layout_.FixedWidth() && layout_.RowEdgeAt(at.y()) >= 0;
            if (colEdge)
                viewport()->setCursor(Qt::SplitHCursor);
            else if (rowEdge)
                viewport()->setCursor(Qt::SplitVCursor);
            else
                viewport()->unsetCursor();
            break;
        }
        case MouseState::ColMoving:
        case MouseState::RowMoving:
            break;
    }
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), at.x(), at.y());
}

void TVRGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const MouseState state = mouseState_;
    mouseState_ = MouseState::None;
    int col = -1;
    int row = -1;
    layout_.CellAt(at, col, row);
    if (state == MouseState::Selecting)
        Click();
    else if (state == MouseState::ColMoving && col >= FixedCols() && col != mouseIndex_)
        MoveColumn(mouseIndex_, col);
    else if (state == MouseState::RowMoving && row >= FixedRows() && row != mouseIndex_)
        MoveRow(mouseIndex_, row);
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
}

}  // namespace jq
