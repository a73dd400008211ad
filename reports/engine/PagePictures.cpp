/*
 * Turns pages of a prepared report into SVG text, bitmaps, clipboard data or numbered files. Both
 * kinds of picture are drawn by RenderPage and differ in the pixels per millimetre handed to it
 * through a PageMapping. A bitmap passes PageBitmapRefusal before its memory is taken, so an
 * unusable resolution ends as a message or a null image. SavePagePictures checks resolution and
 * folder first, then sends the pages one by one through WritePageFile.
 */
#include "PagePictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <cmath>

#include "FileIO.h"
#include "SinkDevice.h"
#include "TQRPrinter.h"

namespace jq {

namespace {

constexpr double kMmPerInch = 25.4;
// The drawing's own unit: a tenth of a millimetre, fine enough for the
// thinnest rule and for text placed to the pixel of a printer.
constexpr double kSvgUnitsPerMm = 10;
// 254 dots an inch are 10 dots a millimetre, the same as kSvgUnitsPerMm. The two must change
// together, or the size in millimetres written into the SVG would no longer be the paper's.
constexpr int kSvgDpi = 254;
// The raster painter's coordinates are 16-bit in places.
constexpr int kMaxBitmapSide = 32767;

QByteArray SvgBytes(const TQRPrinter& store, int page)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter and then the generator go at the end of this block, which completes the
        // document in the buffer; read earlier, bytes would lack its end.
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setTitle(store.Title);
        svg.setResolution(kSvgDpi);
        // A sheet of 210 × 297 mm becomes 2100 × 2970 units; rounding, not cutting, keeps an
        // inexact product from losing a unit.
        const QSize size(static_cast<int>(std::lround(store.PaperSize.width() * kSvgUnitsPerMm)),
                         static_cast<int>(std::lround(store.PaperSize.height() * kSvgUnitsPerMm)));
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        QPainter painter(&svg);
        PageMapping map;
        map.pxPerMmX = map.pxPerMmY = kSvgUnitsPerMm;
        RenderPage(painter, store.Page(page), map);
    }
    // The forms name Windows fonts; the drawing names the fonts it was
    // drawn with, so that whatever shows it here finds them.
    static const QRegularExpression named(QStringLiteral("font-family=\"([^\"]*)\""));
    QString text = QString::fromUtf8(bytes);
    QString drawn;
    qsizetype from = 0;
    // Copies the text up to each font name, then the replacement. Group 1 holds the name without
    // its quotes, so the closing quote arrives with the next piece, or with the tail after the
    // last match.
    for (auto it = named.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        drawn += QStringView(text).mid(from, m.capturedStart(1) - from);
        drawn += QFontInfo(QFont(m.captured(1))).family();
        from = m.capturedEnd(1);
    }
    drawn += QStringView(text).mid(from);
    bytes = drawn.toUtf8();
    return bytes;
}

QString FileFailureText(const QString& path, const QString& reason)
{
    return QStringLiteral("書き込むことができませんでした。\n%1\n%2").arg(QDir::toNativeSeparators(path), reason);
}

// One page into its file through a temporary file beside it.
bool WritePageFile(const TQRPrinter& store, int page, const QString& path, PagePictureFormat format, double dpi,
                   QString* error)
{
    std::string reason;
    const bool written = ReplaceNamedFile(
        QFile::encodeName(path).toStdString(),
        [&](ByteSink& sink) {
            SinkDevice device(sink);
            if (format == PagePictureFormat::Svg) {
                const QByteArray svg = SvgBytes(store, page);
                return device.write(svg) == svg.size() && !device.Failed();
            }
            const QImage bitmap = PageBitmap(store, page, dpi, format == PagePictureFormat::MonoBitmap);
            if (bitmap.isNull()) {
                reason = PageBitmapRefusal(store.PaperSize, dpi).toStdString();
                return false;
            }
            QImageWriter writer(&device, "bmp");
            return writer.write(bitmap) && !device.Failed();
        },
        reason);
    if (!written && error)
        *error = FileFailureText(path, QString::fromStdString(reason));
    return written;
}

}  // namespace

QSize PageBitmapSize(QSizeF paperMm, double dpi)
{
    // A whole number of pixels that the figures only miss by rounding
    // (254 mm at 100 dpi) is that number.
    const auto pixels = [dpi](double mm) { return std::floor(mm / kMmPerInch * dpi + 1e-9); };
    const double w = pixels(paperMm.width()), h = pixels(paperMm.height());
    // The test is negated so that NaN, which fails each comparison, is refused too, and the
    // conversion to int below stays in range. The extra 1.0 lets 32768 through as a size;
    // PageBitmapRefusal then turns it down.
    if (!(w >= 0 && h >= 0 && w <= kMaxBitmapSide + 1.0 && h <= kMaxBitmapSide + 1.0))
        return QSize(-1, -1);
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

QString PageBitmapRefusal(QSizeF paperMm, double dpi)
{
    if (!(dpi > 0))
        return QStringLiteral("ビットマップの解像度(DPI)には1以上の値を指定してください。");
    const QSize size = PageBitmapSize(paperMm, dpi);
    // Tested before the empty case, since the -1 × -1 answer for an impossible size also counts as
    // empty and would be reported as too low. The product is taken in 64 bits: 210 × 297 mm at
    // 1200 dpi is 9921 × 14031 pixels, 556,806,204 bytes, above the limit of 536,870,912.
    const bool tooLarge = size.width() > kMaxBitmapSide || size.height() > kMaxBitmapSide || size.width() < 0 ||
                          qint64(size.width()) * size.height() * 4 > kMaxPageBitmapBytes;
    if (tooLarge)
        return QStringLiteral("ビットマップの解像度(DPI)が高すぎます。%1 DPIのページはメモリーに収まりません。")
            .arg(dpi);
    if (size.isEmpty())
        return QStringLiteral("ビットマップの解像度(DPI)が低すぎます。%1 DPIではページが1ピクセルに満たなくなります。")
            .arg(dpi);
    return {};
}

QImage PageBitmap(const TQRPrinter& store, int page, double dpi, bool monochrome)
{
    if (!PageBitmapRefusal(store.PaperSize, dpi).isEmpty())
        return {};
    QImage image(PageBitmapSize(store.PaperSize, dpi), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The picture is stretched over the whole bitmap.
        PageMapping map;
        // Taken from the whole pixels rather than from dpi: 2480 pixels over 210 mm give 11.8095 a
        // millimetre, where 300 dpi would give 11.8110 and push the right edge past the bitmap.
        map.pxPerMmX = image.width() / store.PaperSize.width();
        map.pxPerMmY = image.height() / store.PaperSize.height();
        RenderPage(painter, store.Page(page), map);
    }
    // Black where anything is drawn: thin rules and small text stay whole.
    return monochrome ? image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither) : image;
}

QByteArray PageSvg(const TQRPrinter& store, int page)
{
    return SvgBytes(store, page);
}

QMimeData* PageClipboardData(const TQRPrinter& store, int page)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"), PageSvg(store, page));
    data->setImageData(PageBitmap(store, page, kClipboardBitmapDpi, true));
    return data;
}

QString PagePictureName(int page, PagePictureFormat format)
{
    const char* extension = format == PagePictureFormat::Svg ? ".SVG" : ".BMP";
    return QStringLiteral("%1%2").arg(page, 3, 10, QLatin1Char('0')).arg(QLatin1String(extension));
}

bool SavePagePictures(const TQRPrinter& store, const QString& folder, PagePictureFormat format, double dpi,
                      QString* error)
{
    // SVG has no pixels, so dpi is not looked at for it. The store has one paper size, so one
    // check before the first file is enough.
    if (format != PagePictureFormat::Svg) {
        if (QString refusal = PageBitmapRefusal(store.PaperSize, dpi); !refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return false;
        }
    }
    // No folder is no folder: the pages never land wherever the program runs.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
        if (error)
            *error = FileFailureText(folder, QStringLiteral("フォルダーがありません。"));
        return false;
    }
    for (int page = 1; page <= store.PageCount(); ++page) {
        if (!WritePageFile(store, page, QDir(folder).filePath(PagePictureName(page, format)), format, dpi, error))
            return false;
    }
    // Also reached with a store of no pages, when nothing was written.
    return true;
}

}  // namespace jq
