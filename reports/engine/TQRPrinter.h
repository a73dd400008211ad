#pragma once
// The page store of a prepared report: every page as a display list in
// millimetres from the paper's top-left corner. It is drawn onto any paint
// device (printer, PDF, image, preview) and can be read back item by item,
// so the forms can be checked without pixels.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace jq {

// Vertical placement of a drawn text cell.
enum class TextPlacement : uint8_t {
    Label,      // plain label: lines from the top, wrapped only when asked
    Auto,       // one centred line, wrapped from the top when it does not fit
    Multiline,  // wrapped lines from the top
    Figure,     // a figure's lines from the top, broken only after its group separators
    Center,     // one line, vertically centred
    Top,        // one line at the top
    Bottom,     // one line at the bottom
};

struct PageItem {
    enum Kind : uint8_t { Text, Line, Rect, Picture, RichText };
    Kind kind = Text;
    QString name;  // the form component that printed it
    QRectF rect;   // mm; the box of a text, picture or rectangle
    QLineF line;   // mm; a line
    QString text;  // caption, or the HTML of rich text
    QFont font;    // point size as on the form
    Qt::Alignment align = Qt::AlignLeft;
    TextPlacement placement = TextPlacement::Label;
    bool wordWrap = false;
    int pitchSpace = 0;  // device pixels between characters
    int inset = 0;       // device pixels on every side (Space)
    int leftInset = 0;   // extra device pixels on the left (Margin)
    QColor color = Qt::black;
    QColor fill;                                // invalid: not filled
    double penWidth = 0;                        // mm; 0 draws the thin rule
    std::shared_ptr<const QByteArray> picture;  // SVG drawing
    QRectF clip;                                // mm; invalid: not clipped

    bool operator==(const PageItem& other) const;
};

struct TQRPage {
    std::vector<PageItem> items;

    // The texts printed by a component, in printing order.
    const PageItem* Find(const QString& name) const;
    std::vector<const PageItem*> FindAll(const QString& name) const;
    std::vector<const PageItem*> Lines() const;
    bool operator==(const TQRPage& other) const = default;
};

// Device pixels per millimetre and the device position of the paper's
// top-left corner.
struct PageMapping {
    double pxPerMmX = 1;
    double pxPerMmY = 1;
    QPointF origin;

    static PageMapping ForDevice(const QPaintDevice& device);
    double X(double mm) const { return origin.x() + mm * pxPerMmX; }
    double Y(double mm) const { return origin.y() + mm * pxPerMmY; }
};

class TQRPrinter {
public:
    QString Title;
    QSizeF PaperSize{297, 210};  // mm, width by length as the report lays it out

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // Pages count from 1, as they are numbered on paper.
    const TQRPage& Page(int number) const { return pages_.at(static_cast<size_t>(number - 1)); }
    TQRPage& AddPage();
    TQRPage& LastPage() { return pages_.back(); }
    void Clear() { pages_.clear(); }
    bool Landscape() const { return PaperSize.width() > PaperSize.height(); }
    bool operator==(const TQRPrinter& other) const
    {
        return Title == other.Title && PaperSize == other.PaperSize && pages_ == other.pages_;
    }

private:
    std::vector<TQRPage> pages_;
};

// Draws one page with the painter (already begun on its device).
void RenderPage(QPainter& painter, const TQRPage& page, const PageMapping& map);

// What a figure's lines break after.
inline constexpr QChar kGroupSeparator = u',';

// Width of a text in millimetres in a font, measured at print resolution.
double TextWidthMm(const QFont& font, const QString& text);

// Height in millimetres from the top of a line to its baseline in a font,
// measured at print resolution.
double FontAscentMm(const QFont& font);

// The size in millimetres (its widest line, its lines' height) of a text
// broken into lines of a width, as a text item of the placement draws it.
QSizeF WrappedTextSizeMm(const QFont& font, const QString& text, double widthMm,
                         TextPlacement placement = TextPlacement::Multiline);

// The box in millimetres that a text item's lines cover when drawn,
// measured at print resolution: wider or taller than the item's box when
// the text runs over it.
QRectF DrawnTextBox(const PageItem& item);

// The lines a text item is drawn in, measured at print resolution.
QStringList DrawnLines(const PageItem& item);

}  // namespace jq
