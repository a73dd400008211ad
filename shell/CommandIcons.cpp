/*
 * Draws a character on a rounded tile and serves it as an icon. GlyphIcon only stores the
 * character and colour in an engine, so making an icon paints nothing. A request arrives through
 * paint or pixmap, which chooses one of the two sides and has GlyphPicture draw it if it is still
 * missing. The picture is then scaled down and styled for the mode, and the result is kept for the
 * next request of the same size and mode.
 */
#include "CommandIcons.h"

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <map>
#include <utility>

namespace jq {

QPixmap GlyphPicture(const QString& glyph, const QColor& tile, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(tile.darker(140));
    painter.setBrush(tile);
    // The tile is laid out on a grid of 32 units: at size 20 a unit is 0.625 pixels, so the margin
    // is about 0.94 and the corner radius 3.125.
    const qreal edge = size / 32.0;
    painter.drawRoundedRect(QRectF(1.5 * edge, 1.5 * edge, size - 3 * edge, size - 3 * edge), 5 * edge, 5 * edge);
    QFont font(QStringLiteral("IPAexGothic"));
    // Multiplying first matters in integer arithmetic: size 20 gives 380 / 32 = 11 pixels, while
    // 19 / 32 on its own would be 0.
    font.setPixelSize(size * 19 / 32);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return picture;
}

namespace {

// Answers as an icon of pixmaps at the two sizes does: the smallest picture
// not smaller than asked (else the largest), scaled down to fit, and the
// other modes made by the style from the normal picture.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(QString glyph, QColor tile) : glyph_(std::move(glyph)), tile_(std::move(tile)) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Scales down, never up: 24×24 takes the 32 picture and gives 24×24, 48×48 stays at 32×32,
        // and 40×10 takes the 20 picture and gives 10×10.
        QSize actual(BestSide(size), BestSide(size));
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize actual = actualSize(size, mode, state);
        // The state is left out of the key because on and off share one picture.
        const auto key = std::make_pair(std::make_pair(actual.width(), actual.height()), static_cast<int>(mode));
        if (const auto kept = made_.find(key); kept != made_.end())
            return kept->second;
        QPixmap made = Picture(BestSide(size));
        if (made.size() != actual)
            made = made.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // A style that returns a null pixmap leaves the normal picture standing for this mode.
        if (mode != QIcon::Normal) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, made, &option);
            if (!styled.isNull())
                made = styled;
        }
        made_[key] = made;
        return made;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical units, so it is multiplied by the device's pixel ratio
        // before a picture is chosen: 20×20 at ratio 2 asks for 40×40.
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        return {QSize(kSmallIconSize, kSmallIconSize), QSize(kLargeIconSize, kLargeIconSize)};
    }

    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new GlyphIconEngine(*this); }

private:
    static int BestSide(const QSize& size)
    {
        // Compares areas, not sides, so 40×10 (400) still counts as small. The product is taken in
        // floating point, where large sizes cannot overflow an int.
        const qreal asked = qreal(size.width()) * size.height();
        return asked <= kSmallIconSize * kSmallIconSize ? kSmallIconSize : kLargeIconSize;
    }

    const QPixmap& Picture(int side)
    {
        // A reference to the member, so the picture drawn below is kept; a null pixmap means not
        // drawn yet.
        QPixmap& picture = side == kSmallIconSize ? small_ : large_;
        if (picture.isNull())
            picture = GlyphPicture(glyph_, tile_, side);
        return picture;
    }

    QString glyph_;
    QColor tile_;
    QPixmap small_, large_;
    std::map<std::pair<std::pair<int, int>, int>, QPixmap> made_;
};

}  // namespace

QIcon GlyphIcon(const QString& glyph, const QColor& tile)
{
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new GlyphIconEngine(glyph, tile));
}

}  // namespace jq
