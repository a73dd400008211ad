#include "QRPrintables.h"

#include <algorithm>
#include <cmath>

#include <QTextDocument>

#include "RichTextDocument.h"
#include "TQuickRep.h"

namespace jq {

namespace {

constexpr double kFormDpi = 96;
constexpr double kMmPerInch = 25.4;
constexpr double kAutoSizeRoomMm = 0.3;
// A figure too wide for its column shrinks by half points: on one line
// down to this share of its size (a figure without group separators as
// far as it must), wrapped in its row as far as its lines must.
constexpr double kRowFontStepPt = 0.5;
constexpr double kOneLineShrink = 0.8;
constexpr double kSmallestFigurePt = 1;

// Report units are tenths of a millimetre; a mesh's step is rounded to one.
int Units(double mm)
{
    return static_cast<int>(std::floor(mm * 10 + 0.5));
}
double Mm(int units)
{
    return units / 10.0;
}

}  // namespace

QFont FormFont(double pointSize, bool bold, bool underline, const char* face)
{
    QFont font(QString::fromUtf8(face));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

int TQRPrintable::FormWidth() const
{
    return static_cast<int>(std::lround(Width / kMmPerInch * kFormDpi));
}

TQRLabel::Layout TQRLabel::LayOut(double ofsX, double ofsY) const
{
    Layout out;
    out.font = Font;
    double textWidth = TextWidthMm(Font, Caption);
    const bool oneLine = !Caption.contains(u'\n');
    double lowered = 0;
    if (IsFigure() && (!oneLine || textWidth > Width)) {
        // Too wide for its column: kept whole on its line when a slightly
        // smaller size holds it, or when it has no group separator to
        // break after or no row to wrap in, whatever size that takes; else
        // broken after its separators at the largest size whose lines fit
        // the column and the row.
        const double size = Font.pointSizeF();
        const bool mayWrap = RowTop >= 0 && !StaysOnLine;
        const double smallest =
            mayWrap && Caption.contains(kGroupSeparator) ? size * kOneLineShrink : kSmallestFigurePt;
        QFont smaller = Font;
        for (double s = size - kRowFontStepPt; oneLine && s >= smallest; s -= kRowFontStepPt) {
            smaller.setPointSizeF(s);
            const double width = TextWidthMm(smaller, Caption);
            if (width <= Width) {
                out.font = smaller;
                textWidth = width;
                break;
            }
        }
        if (!mayWrap && oneLine && textWidth > Width) {
            out.font = smaller;
            textWidth = TextWidthMm(smaller, Caption);
        }
        out.wrapsInRow = mayWrap && (textWidth > Width || !oneLine);
        const auto fits = [&] {
            const QSizeF lines = WrappedTextSizeMm(out.font, Caption, Width, TextPlacement::Figure);
            return lines.width() <= Width && lines.height() <= RowHeight;
        };
        while (out.wrapsInRow && out.font.pointSizeF() - kRowFontStepPt >= kSmallestFigurePt && !fits())
            out.font.setPointSizeF(out.font.pointSizeF() - kRowFontStepPt);
        // Smaller on a line of its own: the baseline stays where the form's
        // size puts it. (A breakdown row places its figures itself.)
        if (StaysOnLine && LineFromTop())
            lowered = FontAscentMm(Font) - FontAscentMm(out.font);
    }
    if (out.wrapsInRow) {
        out.box = QRectF(ofsX + Left, ofsY + RowTop, Width, RowHeight);
        return out;
    }
    double left = ofsX + Left;
    double width = Width;
    if (AutoSize) {
        // A little room over the measured width, so that a device whose
        // metrics round up does not wrap a number that fits.
        width = textWidth + kAutoSizeRoomMm;
        // A figure's box ends at its column.
        if (IsFigure())
            width = std::min(width, Width);
        if (Alignment & Qt::AlignRight)
            left += Width - width;
        else if (Alignment & Qt::AlignHCenter)
            left += (Width - width) / 2;
    }
    out.box = QRectF(left, ofsY + Top + lowered, width, Height);
    return out;
}

PageItem TQRLabel::TextItem(double ofsX, double ofsY, bool* wrapsInRow) const
{
    const Layout layout = LayOut(ofsX, ofsY);
    PageItem item;
    item.kind = PageItem::Text;
    item.name = Name;
    item.rect = layout.box;
    item.text = Caption;
    item.font = layout.font;
    item.align = Alignment;
    // A figure breaks only where its layout says, never at the box's edge.
    item.wordWrap = WordWrap && !IsFigure();
    if (layout.wrapsInRow)
        item.placement = TextPlacement::Figure;
    item.color = Color;
    if (ClipToBox)
        item.clip = QRectF(ofsX + Left, ofsY + Top, Width, Height);
    if (wrapsInRow)
        *wrapsInRow = layout.wrapsInRow;
    return item;
}

void TQRLabel::Print(TQuickRep&, TQRPage& page, double ofsX, double ofsY)
{
    if (Caption.isEmpty())
        return;
    page.items.push_back(TextItem(ofsX, ofsY));
}

void TQRDrawText::SetMargin(int value)
{
    margin_ = std::min(value, FormWidth());
}

void TQRDrawText::SetSpace(int value)
{
    space_ = 2 * value > FormWidth() ? FormWidth() / 2 : value;
}

void TQRDrawText::Print(TQuickRep&, TQRPage& page, double ofsX, double ofsY)
{
    if (Caption.isEmpty())
        return;
    bool wrapsInRow = false;
    PageItem item = TextItem(ofsX, ofsY, &wrapsInRow);
    static constexpr TextPlacement kPlacement[] = {TextPlacement::Auto, TextPlacement::Multiline, TextPlacement::Center,
                                                   TextPlacement::Top, TextPlacement::Bottom};
    if (!wrapsInRow) {
        item.placement = AlignmentV <= avBottom ? kPlacement[AlignmentV] : TextPlacement::Auto;
        // A figure on one line stays on it, on a device whose metrics
        // make it a hair wider than its box too.
        if (IsFigure() && item.placement == TextPlacement::Auto)
            item.placement = TextPlacement::Center;
    }
    item.pitchSpace = PitchSpace;
    item.inset = space_;
    item.leftInset = margin_;
    page.items.push_back(std::move(item));
}

void TQRShape::Print(TQuickRep&, TQRPage& page, double ofsX, double ofsY)
{
    PageItem item;
    item.name = Name;
    item.penWidth = PenWidth;
    const double left = ofsX + Left, top = ofsY + Top;
    switch (Shape) {
        case qrsRectangle:
            item.kind = PageItem::Rect;
            item.rect = QRectF(left, top, Width, Height);
            item.fill = Fill;
            if (!Outline)
                item.penWidth = -1;
            break;
        case qrsHorLine:
            item.kind = PageItem::Line;
            item.line = QLineF(left, top + Height / 2, left + Width, top + Height / 2);
            break;
        case qrsVertLine:
            item.kind = PageItem::Line;
            item.line = QLineF(left + Width / 2, top, left + Width / 2, top + Height);
            break;
    }
    page.items.push_back(std::move(item));
}

TQRMesh::TQRMesh(QString name) : TQRShape(std::move(name))
{
    SetHdev(2);
    SetVdev(2);
    SetMeshType(mtBoth);
}

void TQRMesh::Print(TQuickRep&, TQRPage& page, double ofsX, double ofsY)
{
    // In report units, so the lines lie at exact multiples of the rounded
    // step: 158.2 mm in 20 bands rules every 7.9 mm.
    const int left = Units(ofsX + Left), top = Units(ofsY + Top);
    const int width = Units(Width), height = Units(Height);
    auto rule = [&](double x1, double y1, double x2, double y2) {
        PageItem item;
        item.kind = PageItem::Line;
        item.name = Name;
        item.line = QLineF(x1, y1, x2, y2);
        item.penWidth = PenWidth;
        page.items.push_back(std::move(item));
    };
    if (MeshType == mtHor || MeshType == mtBoth) {
        const int step = static_cast<int>(std::floor(static_cast<double>(height) / hdev_ + 0.5));
        for (int i = 1; i < hdev_; ++i)
            rule(Mm(left), Mm(top + i * step), Mm(left + width), Mm(top + i * step));
    }
    if (MeshType == mtVert || MeshType == mtBoth) {
        const int step = static_cast<int>(std::floor(static_cast<double>(width) / vdev_ + 0.5));
        for (int i = 1; i < vdev_; ++i)
            rule(Mm(left + i * step), Mm(top), Mm(left + i * step), Mm(top + height));
    }
}

void TQRImage::Print(TQuickRep&, TQRPage& page, double ofsX, double ofsY)
{
    if (!Picture)
        return;
    PageItem item;
    item.kind = PageItem::Picture;
    item.name = Name;
    item.rect = QRectF(ofsX + Left, ofsY + Top, Width, Height);
    item.picture = Picture;
    page.items.push_back(std::move(item));
}

void TQRRichText::Print(TQuickRep&, TQRPage& page, double ofsX, double ofsY)
{
    PageItem item;
    item.kind = PageItem::RichText;
    item.name = Name;
    item.rect = QRectF(ofsX + Left, ofsY + Top, Width, Height);
    item.text = Html;
    item.font = Font;
    page.items.push_back(std::move(item));
}

void TQRRichText::SetRtf(std::string_view rtf)
{
    Html.clear();
    if (rtf.empty())
        return;
    QTextDocument doc;
    doc.setDefaultFont(Font);
    if (RtfToTextDocument(rtf, doc))
        Html = doc.toHtml();
}

void TQRMemo::Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY)
{
    Caption = Lines.join(u'\n');
    TQRLabel::Print(report, page, ofsX, ofsY);
}

void TQRSysData::Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY)
{
    Caption = Text + QString::number(report.PageNumber());
    TQRLabel::Print(report, page, ofsX, ofsY);
}

}  // namespace jq
