#pragma once
// The texts a drawing writes, read off a paint device that draws nothing
// and keeps each text handed to it, so a test can say what a picture shows.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextItem>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace jq::test {

class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& Texts() const { return engine_.texts; }
    // Whether each text of Texts showed whole or not at all, never in
    // part: inside or wholly outside the painter's clip, the system clip and
    // the device, across (a line's height is left to the grids' rows).
    const std::vector<bool>& Whole() const { return engine_.whole; }
    // Where each text of Texts was drawn on the device: from the pen's start
    // to its advance, over the line's ascent and descent.
    const std::vector<QRectF>& Boxes() const { return engine_.boxes; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 1 << 24;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            texts << item.text();
            const QPainter* p = painter();
            const QTransform& toDevice = p->deviceTransform();
            const QRectF box = toDevice.mapRect(QRectF(at.x(), at.y() - item.ascent(), item.width(), 1));
            QRectF room(QPointF(0, 0), QSizeF(paintDevice()->width(), paintDevice()->height()));
            if (p->hasClipping())
                room &= toDevice.mapRect(p->clipBoundingRect());
            if (!systemClip().isEmpty())
                room &= QRectF(systemClip().boundingRect());
            constexpr double kSlack = 0.5;  // a glyph's advance may reach past the clip's last pixel
            const bool inside = box.left() >= room.left() - kSlack && box.right() <= room.right() + kSlack;
            const bool outside = box.right() <= room.left() || box.left() >= room.right();
            whole.push_back(inside || outside);
            boxes.push_back(
                toDevice.mapRect(QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent())));
        }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
        std::vector<bool> whole;
        std::vector<QRectF> boxes;
    };
    QSize size_;
    mutable Engine engine_;
};

// Every text paint writes onto a device of that size.
inline QStringList DrawnTexts(QSize size, const std::function<void(QPainter&)>& paint)
{
    TextRecordingDevice device(size);
    {
        QPainter painter(&device);
        paint(painter);
    }
    return device.Texts();
}

// Every text paint writes, with whether it showed whole (or not at all).
inline std::vector<std::pair<QString, bool>> DrawnPieces(QSize size, const std::function<void(QPainter&)>& paint)
{
    TextRecordingDevice device(size);
    {
        QPainter painter(&device);
        paint(painter);
    }
    std::vector<std::pair<QString, bool>> pieces;
    for (qsizetype i = 0; i < device.Texts().size(); ++i)
        pieces.emplace_back(device.Texts()[i], device.Whole()[static_cast<std::size_t>(i)]);
    return pieces;
}

// The texts a widget paints in a part of it (all of it when the part is
// empty), without the empty ones, each with whether it showed whole inside
// the widget and the part: one cell of a grid, one section of a bar.
inline std::vector<std::pair<QString, bool>> RegionPieces(QWidget& widget, const QRect& part = {})
{
    auto pieces = DrawnPieces(widget.size(), [&](QPainter& painter) {
        widget.render(&painter, QPoint(), part.isEmpty() ? QRegion() : QRegion(part), QWidget::DrawChildren);
    });
    std::erase_if(pieces, [](const auto& piece) { return piece.first.isEmpty(); });
    return pieces;
}

// A text a widget of a window paints, with whether it showed whole.
struct PaintedPiece {
    const QWidget* widget;  // the widget whose viewport or self painted it
    QString text;
    bool whole;
};

// Every text each visible widget of the window paints, each widget painted
// alone at its own size, so that a text running past a widget's edge or its
// cell's clip shows as not whole.
inline std::vector<PaintedPiece> PaintedPieces(QWidget* window)
{
    QList<QWidget*> parts = window->findChildren<QWidget*>();
    parts.prepend(window);
    std::vector<PaintedPiece> painted;
    for (QWidget* part : parts) {
        if (!part->isVisibleTo(window) || part->size().isEmpty())
            continue;
        // A viewport paints for the view it belongs to.
        const bool viewport = part->metaObject() == &QWidget::staticMetaObject && part->parentWidget();
        const QWidget* owner = viewport ? part->parentWidget() : part;
        for (auto& [text, whole] : DrawnPieces(part->size(), [part](QPainter& painter) {
                 part->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
             }))
            painted.push_back({owner, std::move(text), whole});
    }
    return painted;
}

// A text a drawing writes, where it stands on the device and whether it
// showed whole (or not at all).
struct PlacedPiece {
    QString text;
    QRectF box;
    bool whole;
};

// Every text but blanks a widget paints in a part of it (all of it when
// the part is empty), each with its place in the widget.
inline std::vector<PlacedPiece> PlacedPieces(QWidget& widget, const QRect& part = {})
{
    TextRecordingDevice device(widget.size());
    {
        QPainter painter(&device);
        // A part is drawn where it stands in the widget.
        widget.render(&painter, part.topLeft(), part.isEmpty() ? QRegion() : QRegion(part),
                      QWidget::DrawWindowBackground);
    }
    std::vector<PlacedPiece> pieces;
    for (qsizetype i = 0; i < device.Texts().size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!device.Texts()[i].trimmed().isEmpty())
            pieces.push_back({device.Texts()[i], device.Boxes()[at], device.Whole()[at]});
    }
    return pieces;
}

// Whether a text a user reads names one of the program's classes
// ("TNode", "TVoidNode", "QRForcePrinter") rather than saying something.
inline bool NamesAClass(const QString& text)
{
    static const QRegularExpression className(QStringLiteral("\\b(T|Q)[A-Z][A-Za-z]*[a-z][A-Za-z]*\\b|Node\\b"));
    return className.match(text).hasMatch();
}

}  // namespace jq::test
