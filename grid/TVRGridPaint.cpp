// TVRGrid: painting the cells, the title row and the grid lines.

#include "TVRGrid.h"

#include "GridCanvas.h"
#include "GridInplaceEditor.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "FigureFit.h"
#include "ShownPart.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace jq {

namespace {

const QColor kDataLineColor(0xC0, 0xC0, 0xC0);
const QColor kFixedLineColor(0x80, 0x80, 0x80);

}  // namespace

// ---- painting -----------------------------------------------------------

bool TVRGrid::IsActiveControl() const
{
    // The window remembers its focus widget while it is not active itself, so the current cell
    // keeps its focused look when the user switches to another window. An open editor counts as
    // the grid having focus, since it stands in for the current cell.
    const QWidget* focus = window()->focusWidget();
    return focus == this || (focus != nullptr && focus == editor_);
}

// Fixed wins outright: a cell in a fixed row or column gets gdFixed alone, even where it shares a
// row with the selection. Other cells can carry both gdSelected and gdFocused, and PaintCell and
// DrawCell test the two bits together to choose colours.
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

// The canvas lives on this function's stack. canvas_ points at it so that DrawCell can reach it,
// and is cleared at the end because the canvas dies with the call.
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
    // A scrolled column lying between the fixed ones and LeftCol() is left out here, so it is
    // never asked for its data.
    for (int c = LeftCol(); c <= layout_.LastVisibleCol(); ++c)
        cols.push_back(c);
    for (int r = 0; r < FixedRows(); ++r)
        rows.push_back(r);
    for (int r = TopRow(); r <= layout_.LastVisibleRow(); ++r)
        rows.push_back(r);

    const QRect client = viewport()->rect();
    // Capping at the client size keeps the region widths and heights below from going negative.
    // With 40 pixels of fixed columns and a client 30 wide, fixedWidth is 30, the scrolled regions
    // are 0 wide and their empty clip skips them.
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
        // Each region replaces the previous clip, so the four passes do not narrow one another.
        painter.setClipRect(clip);
        for (int row : rows) {
            const int y = layout_.RowY(row);
            const int h = layout_.RowHeight(row);
            // Rows wholly outside the clip are skipped, with the line below the row counted as
            // part of it. A row at y 20, 18 high with a 1 pixel line, ends before 39, so a clip
            // starting at 39 leaves it out and one starting at 38 still paints its line.
            if (y < 0 || y > clip.bottom() || y + h + layout_.LineAfterRow(row) <= clip.top())
                continue;
            for (int col : cols) {
                const int x = layout_.ColumnX(col);
                const int w = layout_.ColWidth(col);
                if (x < 0 || x > clip.right() || x + w + layout_.LineAfterCol(col) <= clip.left())
                    continue;
                const QRect rect(x, y, w, h);
                // The lines lie outside rect, so the cell's own fill that follows does not cover
                // them.
                PaintLines(painter, col, row, rect);
                PaintCell(canvas, col, row, rect);
            }
        }
    }
    canvas_ = nullptr;
}

// The lines take the strip just right of and just below the cell, and both reach into the corner
// so that no gap shows there. For a cell at 10,20 sized 50 by 18 with 1 pixel lines, the vertical
// one is at x 60 and 19 high, the horizontal one at y 38 and 51 wide.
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

// Order matters here: background first, then DrawCell with the text and the owner's drawing, then
// the raised edges and the focus frame on top. With defaultDrawing_ off, DrawCell does its part
// alone, without this background, edges or frame.
void TVRGrid::PaintCell(GridCanvas& canvas, int col, int row, const QRect& rect)
{
    // The open editor covers its cell.
    if (editorMode_ && col == editCol_ && row == editRow_ && editor_->isVisible())
        return;
    const TGridDrawState state = DrawStateOf(col, row);
    if (defaultDrawing_) {
        // DrawCell may have left a column's own font in the canvas, so font and text colour are
        // reset for each cell.
        canvas.Font() = font();
        canvas.FontColor() = palette().color(QPalette::Text);
        // The focused cell keeps the plain background unless goDrawFocusSelected or goRowSelect is
        // set; the other selected cells are highlighted either way.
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
    // Row selection shows no frame around a single cell. The frame takes whatever text colour the
    // canvas holds after DrawCell. drawRect with a 1 pixel pen covers one pixel more than the
    // rectangle's width, hence the uneven insets: in a cell 50 wide, covering 0 to 49, the frame
    // runs from 1 to 48.
    if ((state & gdFocused) && !(options_ & goRowSelect)) {
        painter.setPen(QPen(canvas.FontColor(), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

// Placement counts for wrapped text alone; a single line is placed by the flags in format. Wrapped
// text is measured first and the top of the box is moved down by the spare height: with a box 40
// high and text 16 high, 24 is spare, so vCenter moves the top by 12 and vBottom by 24. Text
// taller than the box keeps its top, so its first lines stay visible.
void TVRGrid::DrawCellText(GridCanvas& canvas, const QString& text, const QRect& rect, unsigned format, bool wordWrap,
                           TAlignmentV placement)
{
    QRect shrunk = rect.adjusted(kTextInsetX, kTextInsetY, -kTextInsetX, -kTextInsetY);
    if (wordWrap) {
        // Measuring works on a copy, since DT_CALCRECT rewrites the rectangle it is given.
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

void TVRGrid::DrawFigure(GridCanvas& canvas, int col, const QString& text, const QRect& rect, unsigned format,
                         bool wordWrap, TAlignmentV placement)
{
    // A figure cut short would be read as another figure; so would one cut
    // at the grid's edge or by the window. The part of a cell past the edge
    // of its region (the fixed columns, or the scrolled ones up to the
    // client's edge, as far as the window shows the grid) is not seen: the
    // figure stands whole in the part that is, where it fits. Rows keep
    // their height.
    QRect client = ShownPart(*viewport());
    // This is the first x past the fixed columns, no further than the client's end. A fixed
    // column's region stops one pixel before it, a scrolled column's region starts at it.
    const int fixedEnd = std::min(layout_.FixedWidth(), client.right() + 1);
    if (col < FixedCols())
        client.setRight(fixedEnd - 1);
    else
        client.setLeft(std::max(client.left(), fixedEnd));
    const QRect shown = WithinSides(rect, client);
    if (shown.isEmpty())
        return;
    QRect room = shown.adjusted(kTextInsetX, kTextInsetY, -kTextInsetX, -kTextInsetY);
    // The last argument tells whether part of the cell's width is hidden. An empty result means
    // there is nothing to show, and the cell then stays without text.
    const QString fitted =
        FittedFigureInView(QFontMetrics(canvas.Font()), text, room.width(), shown.width() < rect.width());
    if (fitted.isEmpty())
        return;
    // An unchanged figure takes the usual path, laid out in the visible part instead of the full
    // cell. Anything else is drawn on one line, without wrapping or placement, but with the
    // horizontal alignment flags of format kept.
    if (fitted == text) {
        DrawCellText(canvas, text, shown, format, wordWrap, placement);
        return;
    }
    const unsigned oneLine = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    canvas.DrawText(fitted, room, oneLine);
}

// Must run while paintEvent is active, because it draws through canvas_.
void TVRGrid::DrawCell(int ACol, int ARow, const QRect& Rect, TGridDrawState State)
{
    GridCanvas& canvas = *canvas_;
    QString text;
    bool swDrawCell = true;
    bool wordWrap = false;
    TAlignmentV placement = vCenter;
    unsigned format = DT_SINGLELINE | DT_VCENTER;
    TColumnItem* item = columns_->Find(ACol);

    // The last fixed row holds the titles. With no fixed rows this compares against -1 and no
    // title is drawn; fixed rows above the title row get no text here and are left to OnDrawCell.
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
            // The column's own colour replaces the background in plain cells; fixed, focused and
            // selected cells keep the fill PaintCell gave them.
            if (defaultDrawing_ && !(State & (gdFixed | gdFocused | gdSelected))) {
                canvas.BrushColor() = item->Color();
                canvas.FillRect(Rect);
            }
            if (!item->ParentFont())
                canvas.Font() = item->Font();
            const bool highlighted = (State & gdSelected) && (options_ & (goDrawFocusSelected | goRowSelect));
            const QColor lineColor = highlighted ? palette().color(QPalette::HighlightedText) : QColor(Qt::black);
            // These are one past the cell, so the right and bottom lines are centred where the
            // grid lines run, while the left and top ones start on the cell's own first pixels.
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
                // A negative width means no line. Zero still draws, as Qt treats a pen of width 0
                // as a one pixel hairline.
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
        // The text is fetched before OnDrawCellText runs, and that handler gets text, box, format
        // and swDrawCell ahead of their use below. swDrawCell governs the OnDrawCell call at the
        // end; the text is drawn either way.
        GetDataByType(ACol, ARow, text, false);
        if (OnDrawCellText)
            OnDrawCellText(this, ACol, ARow, work, State, text, format, swDrawCell);
        // The column sets the default and OnFigureCell may decide otherwise for a single cell.
        bool figure = item && item->Figures();
        if (OnFigureCell)
            OnFigureCell(this, ACol, ARow, figure);
        if (figure && !text.isEmpty())
            DrawFigure(canvas, ACol, text, work, format, wordWrap, placement);
        else
            DrawCellText(canvas, text, work, format, wordWrap, placement);
    }
    // Comes last, so the owner paints over the text. It also runs for title and other fixed rows,
    // and gets the full cell, not the box OnDrawCellText worked on.
    if (OnDrawCell && swDrawCell)
        OnDrawCell(this, ACol, ARow, Rect, State);
}

}  // namespace jq
