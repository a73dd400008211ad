#pragma once
// The printable parts placed on a report form: labels, drawn text cells,
// ruled meshes, shapes, pictures, rich text, memos and the page number.
// Positions and sizes are millimetres from the band's top-left corner (or
// the paper's, for parts placed on the page itself).

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>

#include "TQRPrinter.h"

namespace jq {

class TQuickRep;

// The forms name the Windows fonts; the platform layer maps them to the
// IPA fonts.
QFont FormFont(double pointSize, bool bold = false, bool underline = false, const char* face = "ＭＳ Ｐゴシック");

class TQRPrintable {
public:
    explicit TQRPrintable(QString name) : Name(std::move(name)) {}
    virtual ~TQRPrintable() = default;

    // Adds this part's output to the page; ofsX/ofsY place its band.
    virtual void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) = 0;

    void SetBounds(double left, double top, double width, double height)
    {
        Left = left;
        Top = top;
        Width = width;
        Height = height;
    }
    // Width in the pixels of the form as designed on a 96-dpi screen.
    int FormWidth() const;

    QString Name;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Enabled = true;  // a disabled part does not print
};

class TQRLabel : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) override;

    // How the caption prints: its box (with AutoSize the width of the
    // widest line, kept at the left edge, the right edge or the centre by
    // the alignment) and its font; a figure too wide for its column may
    // wrap in its row, in the column's whole width, or print smaller on
    // its line.
    struct Layout {
        QRectF box;
        QFont font;
        bool wrapsInRow = false;
    };
    Layout LayOut(double ofsX, double ofsY) const;

    QString Caption;
    QFont Font = FormFont(9);
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool AutoSize = false;
    bool WordWrap = false;
    bool ClipToBox = false;  // a caption longer than the box is cut at its edges
    QColor Color = Qt::black;
    // A figure wider than its column never grows over the column's rule
    // nor breaks inside its digits: it shrinks onto its line, or its lines,
    // broken after its group separators, wrap within the column from
    // RowTop (millimetres into the band) and fit in RowHeight, smaller
    // when the row needs it, so that they stay in the row. Negative: the
    // caption is no such figure.
    double RowTop = -1;
    double RowHeight = 0;
    // A figure with no row to wrap in (a cover's boxes): wider than its
    // box (Left to Left + Width) it shrinks as far as it must, keeping its
    // baseline and its right edge, never over what stands beside it.
    bool StaysOnLine = false;

protected:
    PageItem TextItem(double ofsX, double ofsY, bool* wrapsInRow = nullptr) const;
    // Whether the caption's line hangs from the top of its box (a figure
    // shrunk on its line is then lowered to keep its baseline) or is
    // centred in it.
    virtual bool LineFromTop() const { return true; }
    bool IsFigure() const { return RowTop >= 0 || StaysOnLine; }
};

// A text cell with its own vertical placement, insets and spacing between
// characters, all applied in device pixels when printed.
class TQRDrawText : public TQRLabel {
public:
    enum TAlignmentV : uint8_t { avAuto = 0, avMultiline = 1, avCenter = 2, avTop = 3, avBottom = 4 };

    using TQRLabel::TQRLabel;
    void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) override;

    void SetAlignmentV(TAlignmentV value) { AlignmentV = value; }
    // At most the width of the cell.
    void SetMargin(int value);
    // At most half the width of the cell.
    void SetSpace(int value);
    int GetMargin() const { return margin_; }
    int GetSpace() const { return space_; }

    TAlignmentV AlignmentV = avAuto;
    int PitchSpace = 0;

protected:
    bool LineFromTop() const override { return AlignmentV == avTop || AlignmentV == avMultiline; }

private:
    int margin_ = 0;
    int space_ = 0;
};

// Rectangle, filled box or straight rule.
class TQRShape : public TQRPrintable {
public:
    enum TShapeType : uint8_t { qrsRectangle, qrsHorLine, qrsVertLine };
    using TQRPrintable::TQRPrintable;
    void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) override;

    TShapeType Shape = qrsRectangle;
    QColor Fill;          // invalid: not filled
    bool Outline = true;  // rectangle drawn with its pen
    double PenWidth = 0;  // mm; 0 the thin rule
};

enum TMeshType : uint8_t { mtHor = 0, mtVert = 1, mtBoth = 2 };

// A box divided into equal bands by straight lines; only the inner lines
// print, never an outline.
class TQRMesh : public TQRShape {
public:
    explicit TQRMesh(QString name);
    void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) override;

    void SetMeshType(TMeshType value) { MeshType = value; }
    void SetHdev(int value) { hdev_ = value >= 1 ? value : 1; }
    void SetVdev(int value) { vdev_ = value >= 1 ? value : 1; }
    int Hdev() const { return hdev_; }
    int Vdev() const { return vdev_; }

    TMeshType MeshType = mtBoth;
    bool ShapeDraw = false;
    bool FrameDraw = false;

private:
    int hdev_ = 2;
    int vdev_ = 2;
};

// A vector drawing (SVG) printed into its box.
class TQRImage : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) override;
    void SetPicture(QByteArray svg) { Picture = std::make_shared<const QByteArray>(std::move(svg)); }

    std::shared_ptr<const QByteArray> Picture;
};

class TQRRichText : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) override;
    // The box's text from RTF; parts without a font of their own take Font.
    // A refused RTF prints nothing.
    void SetRtf(std::string_view rtf);

    QString Html;
    QFont Font = FormFont(10);
};

// Several lines of text, wrapped within the box.
class TQRMemo : public TQRLabel {
public:
    explicit TQRMemo(QString name) : TQRLabel(std::move(name)) { WordWrap = true; }
    void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) override;

    QStringList Lines;
};

// The number of the page, after a fixed text.
class TQRSysData : public TQRLabel {
public:
    using TQRLabel::TQRLabel;
    void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) override;

    QString Text;
};

}  // namespace jq
