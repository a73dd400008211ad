#pragma once
// The pages of a prepared report as pictures: a vector drawing (SVG) or a
// bitmap at a chosen resolution, one file a page in a folder, or one page
// on the clipboard.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

class QMimeData;

namespace jq {

class TQRPrinter;

// The picture formats of the page files, in the order the output dialog
// offers them.
enum class PagePictureFormat { Svg = 0, MonoBitmap = 1, ColourBitmap = 2 };

// The resolution of the bitmap put on the clipboard with a copied page.
inline constexpr int kClipboardBitmapDpi = 300;
// Above this a page bitmap (four bytes a pixel while it is drawn) is
// refused instead of attempted.
inline constexpr qint64 kMaxPageBitmapBytes = qint64(512) << 20;

// Pixels of a page bitmap: the paper's millimetres at dpi, cut to whole
// pixels (297 × 210 mm at 300 dpi: 3507 × 2480).
QSize PageBitmapSize(QSizeF paperMm, double dpi);

// Why no bitmap of the paper can be made at dpi (a resolution of 0 or
// below, or a picture too large to hold); empty when it can.
QString PageBitmapRefusal(QSizeF paperMm, double dpi);

// The page (from 1) drawn over a whole bitmap at dpi: white paper, 1 bit a
// pixel when monochrome, else 32-bit colour. Null when refused.
QImage PageBitmap(const TQRPrinter& store, int page, double dpi, bool monochrome);

// The page (from 1) as an SVG drawing of the paper's size.
QByteArray PageSvg(const TQRPrinter& store, int page);

// The page on the clipboard: the drawing as SVG and a 300-dpi monochrome
// bitmap. The caller owns the data until it hands it to the clipboard.
QMimeData* PageClipboardData(const TQRPrinter& store, int page);

// A page's file name: its number with at least three digits and the
// format's extension ("001.SVG", "012.BMP", "1000.BMP").
QString PagePictureName(int page, PagePictureFormat format);

// Writes every page into the folder, each through a temporary file renamed
// into place (a link is followed, a write-protected file refused). Stops at
// the first file that cannot be written, keeping those written before, and
// answers false with the message to show. A refused resolution writes
// nothing.
bool SavePagePictures(const TQRPrinter& store, const QString& folder, PagePictureFormat format, double dpi,
                      QString* error);

}  // namespace jq
