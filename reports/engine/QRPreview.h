#pragma once
// The page view of the preview window: one page of a page store on grey,
// at a zoom in percent of its true size on screen. The page follows the
// hand when dragged; the wheel zooms.

#include <QPoint>
#include <QScrollArea>

namespace jq {

class TQRPrinter;

class TQRPreview : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 2;
    static constexpr int kMaxZoom = 2000;
    static constexpr int kZoomStep = 10;

    explicit TQRPreview(QWidget* parent = nullptr);

    // The store is not owned; null lets go of it.
    void SetQRPrinter(const TQRPrinter* store);
    const TQRPrinter* QRPrinter() const { return store_; }

    int PageNumber() const { return page_; }
    // A page the store does not have is ignored.
    void SetPageNumber(int page);

    int Zoom() const { return zoom_; }
    // A zoom outside kMinZoom..kMaxZoom is ignored.
    void SetZoom(int percent);
    // The zoom at which the page's width fills the view.
    void ZoomToWidth();

    // Shows the page's top-left corner.
    void ScrollToTop();

    // Screen pixels per millimetre of the page at the current zoom.
    double PixelsPerMm() const;

signals:
    void ZoomChanged(int percent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Relayout();

    const TQRPrinter* store_ = nullptr;
    QWidget* sheet_;
    int page_ = 1;
    int zoom_ = 100;
    // Screen position where the drag began (-1, -1: no drag) and the
    // scroll positions then.
    QPoint anchor_{-1, -1};
    QPoint startScroll_;
};

}  // namespace jq
