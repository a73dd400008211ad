#pragma once
// The drawing surface handed to the grid's draw events. It keeps the state a
// handler leaves behind (font, font colour, brush colour, pen) apart from the
// painter's own, because the grid draws the cell text afterwards with exactly
// what the handler left: a bold font or a blue text colour set in
// OnDrawCellText is how the sheets mark their rows.

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRect>
#include <QString>

class QPainter;

namespace jq {

class GridCanvas {
public:
    explicit GridCanvas(QPainter& painter);

    QPainter& Painter() { return painter_; }
    QFont& Font() { return font_; }
    QColor& FontColor() { return fontColor_; }
    QColor& BrushColor() { return brushColor_; }
    QPen& Pen() { return pen_; }

    // Fills with the brush colour.
    void FillRect(const QRect& rect);
    // One-pixel frame just inside the rectangle, in the brush colour.
    void FrameRect(const QRect& rect);
    // A line with the pen; the end point itself is left out, so lines along
    // a cell's exclusive right or bottom edge end where the next cell starts.
    void Line(QPoint from, QPoint to);
    // Text with the font and font colour, clipped to the rectangle, laid out
    // by the DT_ format flags. With DT_CALCRECT nothing is drawn: the
    // rectangle's right edge (single line) or bottom edge (wrapped) is moved
    // to bound the text.
    void DrawText(const QString& text, QRect& rect, unsigned format);

private:
    QPainter& painter_;
    QFont font_;
    QColor fontColor_;
    QColor brushColor_;
    QPen pen_;
};

}  // namespace jq
