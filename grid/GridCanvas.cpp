/*
 * Draws fills, frames, lines and text through a borrowed painter, using the fonts and colours held
 * here. Each call that sets a pen, font or clip on the painter does so between save and restore,
 * so nothing leaks into later drawing. DrawText translates its format flags once and uses them for
 * both measuring and painting.
 */
#include "GridCanvas.h"

#include "GridTypes.h"

#include <QFontMetrics>
#include <QPainter>

namespace jq {

namespace {

int QtTextFlags(unsigned format)
{
    int flags = Qt::AlignLeft;
    if (format & DT_CENTER)
        flags = Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags = Qt::AlignRight;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        // The vertical flags only mean something for a single line.
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    return flags;
}

}  // namespace

GridCanvas::GridCanvas(QPainter& painter)
    : painter_(painter), fontColor_(Qt::black), brushColor_(Qt::white), pen_(Qt::black, 0)
{
}

void GridCanvas::FillRect(const QRect& rect)
{
    painter_.fillRect(rect, brushColor_);
}

void GridCanvas::FrameRect(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    painter_.save();
    // A pen of width 0 is cosmetic: it stays one pixel wide under any scaling of the painter.
    painter_.setPen(QPen(brushColor_, 0));
    painter_.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so both shrink by one.
    painter_.drawRect(rect.adjusted(0, 0, -1, -1));
    painter_.restore();
}

void GridCanvas::Line(QPoint from, QPoint to)
{
    if (from == to)
        return;
    const int dx = (to.x() > from.x()) - (to.x() < from.x());
    const int dy = (to.y() > from.y()) - (to.y() < from.y());
    painter_.save();
    painter_.setPen(pen_);
    // Steps back one pixel along each axis the line moves on: from (0,5) to (10,5) it paints x 0
    // to 9.
    painter_.drawLine(from, QPoint(to.x() - dx, to.y() - dy));
    painter_.restore();
}

void GridCanvas::DrawText(const QString& text, QRect& rect, unsigned format)
{
    const int flags = QtTextFlags(format);
    // Measuring comes before the empty check below, so a caller may pass an empty rectangle to
    // learn the size.
    if (format & DT_CALCRECT) {
        const QFontMetrics metrics(font_);
        if ((format & DT_SINGLELINE) || !(format & DT_WORDBREAK)) {
            const QRect bounds = metrics.boundingRect(QRect(rect.topLeft(), QSize(1 << 20, 1 << 20)),
                                                      flags & ~Qt::AlignHorizontal_Mask, text);
            rect.setWidth(bounds.width());
            rect.setHeight(bounds.height());
        } else {
            // The width is the wrapping limit and at least 1; it grows only when something that
            // cannot be broken is wider.
            const int width = std::max(rect.width(), 1);
            const QRect bounds = metrics.boundingRect(QRect(rect.left(), rect.top(), width, 1 << 20), flags, text);
            rect.setHeight(bounds.height());
            if (bounds.width() > rect.width())
                rect.setWidth(bounds.width());
        }
        return;
    }
    if (rect.isEmpty())
        return;
    painter_.save();
    // Intersecting keeps a clip the painter already has; replacing it would let text spill outside
    // that area.
    painter_.setClipRect(rect, Qt::IntersectClip);
    painter_.setFont(font_);
    painter_.setPen(fontColor_);
    painter_.drawText(rect, flags, text);
    painter_.restore();
}

}  // namespace jq
