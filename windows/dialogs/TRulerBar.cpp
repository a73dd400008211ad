/*
 * Draws an indent ruler and turns mouse drags on its three markers into new indents. A press picks
 * a marker and records it in dragging_, moves change only dragX_, and the release writes the
 * dropped place into the matching indent and emits indentsChanged with all three values.
 * SetIndents takes values from outside, repaints and emits nothing, so a listener can feed indents
 * back without a loop. Painting and hit-testing share MarkerX, so a marker is grabbed where it is
 * drawn.
 */
#include "TRulerBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace jq {

namespace {

// The editor's text starts this far in from the ruler's edges (frame and
// document margin).
constexpr int kTextInset = 6;
constexpr int kHalfMarker = 5;
constexpr int kTabStop = 40;  // the editor's default tab distance in pixels

}  // namespace

TRulerBar::TRulerBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ruler"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TRulerBar::sizeHint() const
{
    return {400, 24};
}

void TRulerBar::SetIndents(double firstIndent, double leftIndent, double rightIndent)
{
    first_ = firstIndent;
    left_ = leftIndent;
    right_ = rightIndent;
    update();
}

// The first-line and left indents count from the left inset, the right indent from the right one.
// At width 400 a left indent of 40.7 stands at 46 and a right indent of 20 at 374.
int TRulerBar::MarkerX(Marker marker) const
{
    switch (marker) {
        case FirstInd:
            return kTextInset + static_cast<int>(std::trunc(first_));
        case LeftInd:
            return kTextInset + static_cast<int>(std::trunc(left_));
        case RightInd:
            return width() - kTextInset - static_cast<int>(std::trunc(right_));
        case None:
            break;
    }
    return 0;
}

void TRulerBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int mid = height() / 2;
    p.fillRect(QRect(kTextInset, 4, width() - 2 * kTextInset, height() - 8), Qt::white);
    p.setPen(Qt::darkGray);
    p.drawLine(kTextInset, height() - 4, width() - kTextInset, height() - 4);
    for (int x = kTextInset + kTabStop; x < width() - kTextInset; x += kTabStop)
        p.drawLine(x, mid - 3, x, mid + 3);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(QColor(200, 200, 200));
    const auto marker = [&](Marker m, bool down) {
        // The dragged marker follows the mouse; its indent keeps the old value until the release.
        const int x = dragging_ == m ? dragX_ : MarkerX(m);
        QPolygon shape;
        if (down)
            shape << QPoint(x - kHalfMarker, 0) << QPoint(x + kHalfMarker, 0) << QPoint(x, mid - 1);
        else
            shape << QPoint(x - kHalfMarker, height() - 1) << QPoint(x + kHalfMarker, height() - 1)
                  << QPoint(x, mid + 1);
        p.drawPolygon(shape);
    };
    marker(FirstInd, true);
    marker(LeftInd, false);
    marker(RightInd, false);
}

void TRulerBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const bool top = at.y() < height() / 2;
    // The top half holds the first-line marker, the bottom half the others.
    const Marker candidates[] = {top ? FirstInd : LeftInd, top ? FirstInd : RightInd};
    // Where both bottom markers are within reach of the press, the left one wins because it is
    // tried first.
    for (Marker m : candidates) {
        if (std::abs(at.x() - MarkerX(m)) <= kHalfMarker) {
            dragging_ = m;
            dragX_ = MarkerX(m);
            return;
        }
    }
}

void TRulerBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ == None)
        return;
    // The clamp keeps the marker between the two insets, so a drop cannot give a negative indent.
    dragX_ = std::clamp(static_cast<int>(event->position().x()), kTextInset, width() - kTextInset);
    update();
}

void TRulerBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ == None)
        return;
    // The release point counts as a last move, so a drop is right even when no move event came
    // before it.
    mouseMoveEvent(event);
    const Marker dropped = dragging_;
    dragging_ = None;
    switch (dropped) {
        case FirstInd:
            first_ = dragX_ - kTextInset;
            break;
        case LeftInd:
            left_ = dragX_ - kTextInset;
            break;
        case RightInd:
            right_ = width() - kTextInset - dragX_;
            break;
        case None:
            break;
    }
    update();
    emit indentsChanged(first_, left_, right_);
}

}  // namespace jq
