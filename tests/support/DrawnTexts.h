#pragma once
// The texts a drawing writes, read off a paint device that draws nothing
// and keeps each text handed to it, so a test can say what a picture shows.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextItem>

#include <functional>

namespace jq::test {

class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& Texts() const { return engine_.texts; }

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
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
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

// Whether a text a user reads names one of the program's classes
// ("TNode", "TVoidNode", "QRForcePrinter") rather than saying something.
inline bool NamesAClass(const QString& text)
{
    static const QRegularExpression className(QStringLiteral("\\b(T|Q)[A-Z][A-Za-z]*[a-z][A-Za-z]*\\b|Node\\b"));
    return className.match(text).hasMatch();
}

}  // namespace jq::test
