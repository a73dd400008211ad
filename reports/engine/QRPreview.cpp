/*
 * Shows one page of a store in a scroll area, through a child widget sized to the paper at the
 * current zoom plus a grey border. A new store or zoom goes through Relayout, which resizes that
 * widget; a new page only repaints it, as the paper size belongs to the store. Painting reads
 * store, page and zoom back from the view, so the store must stay alive until SetQRPrinter
 * replaces it.
 */
#include "QRPreview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "TQRPrinter.h"

namespace jq {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kMargin = 10;  // grey around the page, screen pixels
constexpr int kScrollStep = 5;

// The page itself: paper on grey, drawn from the display list at the view's
// zoom. Only the part on screen is painted.
class PageSheet : public QWidget {
public:
    explicit PageSheet(TQRPreview& view) : QWidget(&view), view_(view) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        const TQRPrinter* store = view_.QRPrinter();
        if (!store || store->PageCount() == 0)
            return;
        const double px = view_.PixelsPerMm();
        const QRectF paper(kMargin, kMargin, store->PaperSize.width() * px, store->PaperSize.height() * px);
        // The shadow goes first, so the paper leaves only a strip of it at the right and bottom.
        painter.fillRect(paper.translated(3, 3), Qt::black);
        painter.fillRect(paper, Qt::white);
        // Keeps items that reach past the paper's edge off the grey.
        painter.setClipRect(paper);
        PageMapping map;
        map.pxPerMmX = map.pxPerMmY = px;
        map.origin = paper.topLeft();
        RenderPage(painter, store->Page(view_.PageNumber()), map);
    }

private:
    TQRPreview& view_;
};

}  // namespace

// The sheet is created before page_ and zoom_ are initialised, so its constructor may only keep
// the reference.
TQRPreview::TQRPreview(QWidget* parent) : QScrollArea(parent), sheet_(new PageSheet(*this))
{
    setWidget(sheet_);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    viewport()->setCursor(Qt::OpenHandCursor);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    Relayout();
}

void TQRPreview::SetQRPrinter(const TQRPrinter* store)
{
    store_ = store;
    // The old page number may not exist in the new store; the zoom is kept.
    page_ = 1;
    Relayout();
}

void TQRPreview::SetPageNumber(int page)
{
    if (!store_ || page < 1 || page > store_->PageCount())
        return;
    page_ = page;
    sheet_->update();
}

double TQRPreview::PixelsPerMm() const
{
    // At 96 dpi this is about 3.78 at 100 % and 1.89 at 50 %.
    return sheet_->logicalDpiX() / kMmPerInch * zoom_ / 100.0;
}

void TQRPreview::SetZoom(int percent)
{
    if (percent < kMinZoom || percent > kMaxZoom)
        return;
    // The point in the middle of the view stays there.
    const double hRatio = (horizontalScrollBar()->value() + viewport()->width() / 2.0) / std::max(1, sheet_->width());
    // Both ratios need the old sheet size, so they come before Relayout; the max avoids dividing
    // by zero while the sheet is empty.
    const double vRatio = (verticalScrollBar()->value() + viewport()->height() / 2.0) / std::max(1, sheet_->height());
    zoom_ = percent;
    Relayout();
    // With a 400 pixel view scrolled to 100 on a 1000 pixel sheet, the ratio is 0.3; a sheet grown
    // to 2000 scrolls to 600 - 200 = 400.
    horizontalScrollBar()->setValue(static_cast<int>(hRatio * sheet_->width() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(static_cast<int>(vRatio * sheet_->height() - viewport()->height() / 2.0));
    emit ZoomChanged(zoom_);
}

void TQRPreview::ZoomToWidth()
{
    if (!store_)
        return;
    // The room without scroll bars, so the result doesn't depend on whether they show now.
    const QSize room = maximumViewportSize();
    // Pixels per millimetre at 1 % zoom.
    const double mmPerPercent = sheet_->logicalDpiX() / kMmPerInch / 100.0;
    const auto fit = [&](int width) {
        // Rounded down so the page never exceeds the width: 814 pixels for 210 mm paper at 96 dpi
        // gives 794 / 7.94, so 100 %.
        return static_cast<int>(std::floor((width - 2 * kMargin) / (store_->PaperSize.width() * mmPerPercent)));
    };
    int zoom = fit(room.width());
    // A page taller than the view brings the vertical bar, which takes
    // its width from the room.
    if (store_->PaperSize.height() * mmPerPercent * zoom + 2 * kMargin > room.height())
        zoom = fit(room.width() - verticalScrollBar()->sizeHint().width());
    // SetZoom would ignore a value out of range and leave the old zoom; a very narrow view even
    // gives a negative one.
    SetZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
}

void TQRPreview::ScrollToTop()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void TQRPreview::Relayout()
{
    if (!store_) {
        sheet_->resize(0, 0);
        return;
    }
    const double px = PixelsPerMm();
    // Rounded up so that no fraction of a pixel is cut off the paper.
    sheet_->resize(static_cast<int>(std::ceil(store_->PaperSize.width() * px)) + 2 * kMargin,
                   static_cast<int>(std::ceil(store_->PaperSize.height() * px)) + 2 * kMargin);
    sheet_->update();
}

void TQRPreview::mousePressEvent(QMouseEvent* event)
{
    anchor_ = event->globalPosition().toPoint();
    startScroll_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void TQRPreview::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without a drag under way have no anchor to measure from.
    if (anchor_ == QPoint(-1, -1))
        return;
    const QPoint at = event->globalPosition().toPoint();
    // Measured from the drag's start, not the last move: from scroll 200, a pull 30 pixels to the
    // right gives 170, and the paper follows the hand.
    horizontalScrollBar()->setValue(startScroll_.x() + anchor_.x() - at.x());
    verticalScrollBar()->setValue(startScroll_.y() + anchor_.y() - at.y());
}

void TQRPreview::mouseReleaseEvent(QMouseEvent*)
{
    anchor_ = QPoint(-1, -1);
    viewport()->setCursor(Qt::OpenHandCursor);
}

void TQRPreview::wheelEvent(QWheelEvent* event)
{
    if (!store_)
        return;
    const int step = event->angleDelta().y();
    // A purely sideways wheel move has no vertical part and would otherwise count as zooming out.
    if (step == 0)
        return;
    // One step per event, however large its delta. At 10 % a step down asks for 0, which SetZoom
    // ignores, so the zoom stays at 10.
    SetZoom(zoom_ + (step > 0 ? kZoomStep : -kZoomStep));
}

}  // namespace jq
