#include "TQRPrinter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace jq {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kThinRuleMm = 0.1;

// Point sizes on the form stay point sizes on paper whatever the mapping:
// the font is scaled by the ratio of the mapping to the device's own dpi.
QFont FontForDevice(const QFont& form, const QPaintDevice& device, const PageMapping& map)
{
    QFont font = form;
    const double deviceDpi = device.logicalDpiY();
    const double scale = map.pxPerMmY * kMmPerInch / deviceDpi;
    font.setPointSizeF(form.pointSizeF() * scale);
    return font;
}

QRectF DeviceRect(const QRectF& mm, const PageMapping& map)
{
    return QRectF(QPointF(map.X(mm.left()), map.Y(mm.top())), QPointF(map.X(mm.right()), map.Y(mm.bottom())));
}

// The letter spacing that puts `pixels` device pixels between characters.
// Qt's absolute spacing is in a unit of its own that grows with the
// device's resolution (twelve pixels a unit on a 1200-dpi PDF), so the
// unit is measured on the device once per font and resolution.
qreal LetterSpacingForPixels(QFont font, QPaintDevice* device, int pixels)
{
    static QHash<QString, qreal> pixelsPerUnit;
    const QString key = font.key() + u'@' + QString::number(device->logicalDpiX());
    auto found = pixelsPerUnit.constFind(key);
    if (found == pixelsPerUnit.constEnd()) {
        constexpr qreal kProbeUnits = 16;
        const QString probe = QStringLiteral("00");
        const qreal plain = QFontMetricsF(font, device).horizontalAdvance(probe);
        font.setLetterSpacing(QFont::AbsoluteSpacing, kProbeUnits);
        const qreal spaced = QFontMetricsF(font, device).horizontalAdvance(probe);
        found = pixelsPerUnit.insert(key, (spaced - plain) / (probe.size() * kProbeUnits));
    }
    return *found > 0 ? pixels / *found : pixels;
}

// Whether a line may break before position i: after a blank, or beside a
// wide character (not before closing punctuation). Figures and Latin words
// stay whole; a comma or point inside a figure is no break.
bool MayBreakBefore(const QString& text, qsizetype i)
{
    const QChar before = text[i - 1], after = text[i];
    if (before.isSpace())
        return true;
    if (after.isLowSurrogate())
        return false;
    static const QString kNoBreakBefore = QStringLiteral("、。，．）」』】〕〉》ー・：；？！ゃゅょっャュョッ");
    const auto wide = [](QChar c) { return c.unicode() >= 0x2E80; };
    return (wide(before) || wide(after)) && !kNoBreakBefore.contains(after);
}

// The lines of a text broken the way an edit control breaks them: at the
// last place that may break and fits, and a word wider than the width
// where it reaches the edge.
QStringList EditControlLines(const QString& text, const QFont& font, QPaintDevice* device, qreal width)
{
    const QFontMetricsF metrics(font, device);
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        qsizetype pos = 0;
        const qsizetype n = paragraph.size();
        if (n == 0)
            lines << QString();
        while (pos < n) {
            qsizetype end = pos + 1;
            if (end < n && paragraph[end].isLowSurrogate())
                ++end;
            while (end < n) {
                qsizetype next = end + 1;
                if (next < n && paragraph[next].isLowSurrogate())
                    ++next;
                if (metrics.horizontalAdvance(paragraph.mid(pos, next - pos)) > width)
                    break;
                end = next;
            }
            if (end < n && !paragraph[end].isSpace()) {
                for (qsizetype b = end; b > pos; --b)
                    if (MayBreakBefore(paragraph, b)) {
                        end = b;
                        break;
                    }
            }
            QString piece = paragraph.mid(pos, end - pos);
            while (piece.size() > 1 && piece.back().isSpace())
                piece.chop(1);
            lines << piece;
            pos = end;
            while (pos < n && paragraph[pos].isSpace())
                ++pos;
        }
    }
    return lines;
}

// The lines of a figure: broken only after a group separator, as many
// groups on a line as fit, so that no line reads as a figure of its own and
// the decimals stay with the last group. A group wider than the width
// stays whole.
QStringList FigureLines(const QString& text, const QFont& font, QPaintDevice* device, qreal width)
{
    const QFontMetricsF metrics(font, device);
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        qsizetype pos = 0;
        while (pos < paragraph.size()) {
            qsizetype end = paragraph.indexOf(kGroupSeparator, pos);
            end = end < 0 ? paragraph.size() : end + 1;
            const QString group = paragraph.mid(pos, end - pos);
            if (!line.isEmpty() && metrics.horizontalAdvance(line + group) > width) {
                lines << line;
                line.clear();
            }
            line += group;
            pos = end;
        }
        lines << line;
    }
    return lines;
}

// The lines a wrapped text of a placement breaks into: the one rule that
// both the drawing and the measuring of a form follow.
QStringList BrokenLines(const QString& text, TextPlacement placement, const QFont& font, QPaintDevice* device,
                        qreal width)
{
    return placement == TextPlacement::Figure ? FigureLines(text, font, device, width)
                                              : EditControlLines(text, font, device, width);
}

// A text item as drawn in its device rectangle: the vertical placement,
// and the lines it breaks into when it wraps.
struct LaidText {
    int flags;
    QString text;
};

LaidText LayOut(const PageItem& item, const QFont& font, QPaintDevice* device, const QRectF& r)
{
    const int h = static_cast<int>(item.align & Qt::AlignHorizontal_Mask);
    const auto wrapped = [&] {
        return LaidText{h | Qt::AlignTop, BrokenLines(item.text, item.placement, font, device, r.width()).join(u'\n')};
    };
    const auto line = [&](int vertical) { return LaidText{h | vertical, item.text}; };
    switch (item.placement) {
        case TextPlacement::Label:
            return item.wordWrap ? wrapped() : line(Qt::AlignTop);
        case TextPlacement::Auto: {
            const bool fits =
                !item.text.contains(u'\n') && QFontMetricsF(font, device).horizontalAdvance(item.text) <= r.width();
            return fits ? line(Qt::AlignVCenter) : wrapped();
        }
        case TextPlacement::Multiline:
        case TextPlacement::Figure:
            return wrapped();
        case TextPlacement::Center:
            return line(Qt::AlignVCenter);
        case TextPlacement::Top:
            return line(Qt::AlignTop);
        case TextPlacement::Bottom:
            return line(Qt::AlignBottom);
    }
    return wrapped();
}

// The item's font on a device drawn with a mapping, with its spacing
// between characters.
QFont DeviceFont(const PageItem& item, QPaintDevice* device, const PageMapping& map)
{
    QFont font = FontForDevice(item.font, *device, map);
    if (item.pitchSpace != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, LetterSpacingForPixels(font, device, item.pitchSpace));
    return font;
}

// The device rectangle the text is laid out in: the box less its insets.
QRectF TextRect(const PageItem& item, const PageMapping& map)
{
    QRectF r = DeviceRect(item.rect, map);
    r.adjust(item.leftInset + item.inset, item.inset, -item.inset, -item.inset);
    return r;
}

void DrawText(QPainter& painter, const PageItem& item, const PageMapping& map)
{
    painter.setFont(DeviceFont(item, painter.device(), map));
    painter.setPen(item.color);
    const QRectF r = TextRect(item, map);
    const LaidText laid = LayOut(item, painter.font(), painter.device(), r);
    // A text that does not fit runs over its box instead of being cut,
    // unless the form cuts it.
    painter.save();
    if (item.clip.isValid())
        painter.setClipRect(DeviceRect(item.clip, map));
    painter.drawText(r, laid.flags | Qt::TextDontClip, laid.text);
    painter.restore();
}

QPen RulePen(const PageItem& item, const PageMapping& map)
{
    const double mm = item.penWidth > 0 ? item.penWidth : kThinRuleMm;
    QPen pen(item.color);
    pen.setWidthF(std::max(1.0, mm * map.pxPerMmX));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

}  // namespace

bool PageItem::operator==(const PageItem& o) const
{
    const bool samePicture = picture == o.picture || (picture && o.picture && *picture == *o.picture);
    return kind == o.kind && name == o.name && rect == o.rect && line == o.line && text == o.text && font == o.font &&
           align == o.align && placement == o.placement && wordWrap == o.wordWrap && pitchSpace == o.pitchSpace &&
           inset == o.inset && leftInset == o.leftInset && color == o.color && fill == o.fill &&
           penWidth == o.penWidth && clip == o.clip && samePicture;
}

const PageItem* TQRPage::Find(const QString& name) const
{
    for (const PageItem& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

std::vector<const PageItem*> TQRPage::FindAll(const QString& name) const
{
    std::vector<const PageItem*> found;
    for (const PageItem& item : items)
        if (item.name == name)
            found.push_back(&item);
    return found;
}

std::vector<const PageItem*> TQRPage::Lines() const
{
    std::vector<const PageItem*> found;
    for (const PageItem& item : items)
        if (item.kind == PageItem::Line)
            found.push_back(&item);
    return found;
}

PageMapping PageMapping::ForDevice(const QPaintDevice& device)
{
    PageMapping map;
    map.pxPerMmX = device.logicalDpiX() / kMmPerInch;
    map.pxPerMmY = device.logicalDpiY() / kMmPerInch;
    return map;
}

TQRPage& TQRPrinter::AddPage()
{
    pages_.emplace_back();
    return pages_.back();
}

void RenderPage(QPainter& painter, const TQRPage& page, const PageMapping& map)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
            case PageItem::Text:
                DrawText(painter, item, map);
                break;
            case PageItem::Line:
                painter.setPen(RulePen(item, map));
                painter.drawLine(
                    QLineF(map.X(item.line.x1()), map.Y(item.line.y1()), map.X(item.line.x2()), map.Y(item.line.y2())));
                break;
            case PageItem::Rect:
                painter.setPen(item.penWidth >= 0 ? RulePen(item, map) : QPen(Qt::NoPen));
                painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(DeviceRect(item.rect, map));
                painter.setBrush(Qt::NoBrush);
                break;
            case PageItem::Picture:
                if (item.picture) {
                    QSvgRenderer svg(*item.picture);
                    painter.save();
                    if (item.clip.isValid())
                        painter.setClipRect(DeviceRect(item.clip, map));
                    if (svg.isValid())
                        svg.render(&painter, DeviceRect(item.rect, map));
                    painter.restore();
                }
                break;
            case PageItem::RichText: {
                // Laid out at 72 dpi, in points, then scaled to the device.
                static QImage pointDevice = [] {
                    QImage image(1, 1, QImage::Format_Mono);
                    image.setDotsPerMeterX(static_cast<int>(std::lround(72 / 0.0254)));
                    image.setDotsPerMeterY(static_cast<int>(std::lround(72 / 0.0254)));
                    return image;
                }();
                QTextDocument doc;
                doc.documentLayout()->setPaintDevice(&pointDevice);
                doc.setDefaultFont(item.font);
                doc.setHtml(item.text);
                const double scale = map.pxPerMmX * kMmPerInch / 72.0;
                doc.setTextWidth(item.rect.width() / kMmPerInch * 72.0);
                painter.save();
                painter.translate(map.X(item.rect.left()), map.Y(item.rect.top()));
                painter.scale(scale, scale);
                doc.drawContents(&painter, QRectF(0, 0, doc.textWidth(), item.rect.height() / kMmPerInch * 72.0));
                painter.restore();
                break;
            }
        }
    }
    painter.restore();
}

namespace {

// A 1200-dpi image gives printer-like metrics without a printer.
QImage& PrintReference()
{
    static QImage reference = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(static_cast<int>(std::lround(1200 / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(1200 / 0.0254)));
        return image;
    }();
    return reference;
}

}  // namespace

double TextWidthMm(const QFont& font, const QString& text)
{
    QImage& reference = PrintReference();
    QFontMetricsF metrics(font, &reference);
    double widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest / reference.logicalDpiX() * kMmPerInch;
}

double FontAscentMm(const QFont& font)
{
    QImage& reference = PrintReference();
    return QFontMetricsF(font, &reference).ascent() / reference.logicalDpiY() * kMmPerInch;
}

QSizeF WrappedTextSizeMm(const QFont& font, const QString& text, double widthMm, TextPlacement placement)
{
    QImage& reference = PrintReference();
    const double pxPerMm = reference.logicalDpiX() / kMmPerInch;
    const QStringList lines = BrokenLines(text, placement, font, &reference, widthMm * pxPerMm);
    const QFontMetricsF metrics(font, &reference);
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return QSizeF(widest, lines.size() * metrics.height()) / pxPerMm;
}

QRectF DrawnTextBox(const PageItem& item)
{
    QImage& reference = PrintReference();
    const PageMapping map = PageMapping::ForDevice(reference);
    const QFont font = DeviceFont(item, &reference, map);
    const QRectF r = TextRect(item, map);
    const LaidText laid = LayOut(item, font, &reference, r);
    const QRectF drawn = QFontMetricsF(font, &reference).boundingRect(r, laid.flags | Qt::TextDontClip, laid.text);
    return QRectF(drawn.left() / map.pxPerMmX, drawn.top() / map.pxPerMmY, drawn.width() / map.pxPerMmX,
                  drawn.height() / map.pxPerMmY);
}

QStringList DrawnLines(const PageItem& item)
{
    QImage& reference = PrintReference();
    const PageMapping map = PageMapping::ForDevice(reference);
    return LayOut(item, DeviceFont(item, &reference, map), &reference, TextRect(item, map)).text.split(u'\n');
}

}  // namespace jq
