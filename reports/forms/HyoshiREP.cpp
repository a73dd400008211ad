/*
 * Prints the estimate cover as one page: a vector drawing of the empty form with the job's values
 * laid over it. DrawForm draws the form once into an SVG, which the constructor places as a
 * picture before adding the labels at matching positions. SetPrintData only notes the job and the
 * options; the values are read in NeedData, which resets every field to its empty state and then
 * fills it from the job unless a blank form is wanted. Drawing and fields share no layout beyond a
 * few constants, so a box and its field have to be moved together.
 */
#include "HyoshiREP.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

#include "DateTime.h"
#include "EstimateCover.h"
#include "RichTextDefaults.h"
#include "TJQData.h"

namespace jq {

namespace {

// The band's parts stand at paper x; the band starts at the left margin.
constexpr double kLeftMargin = 15;
// Size of the drawing in millimetres. With the left margin it reaches 15 + 271.2 = 286.2, just
// inside the 287 left by the 10 mm right margin of a 297 mm page.
constexpr double kFormWidth = 271.2, kFormHeight = 188.6;
// The rules right of the amounts' captions (見積金額 … and 改定金額 …); an
// amount prints between its rule and its right edge, this far from the
// rule.
constexpr double kEstimateCaptionsRight = 28.4, kRevisedCaptionsRight = 205;
// Keeps an amount off the rule: the estimate amounts begin at 28.4 + 0.5 = 28.9.
constexpr double kFigureGap = 0.5;

const QString kEmptyEstimateDate = QStringLiteral("　　　　　　年　　　月　　　日");
const QString kEmptyWorksDate = QStringLiteral("　　　年　　　月　　　日");
const QString kPermitFromTail = QStringLiteral("から");
const QString kPermitToTail = QStringLiteral("まで");

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// ---- the form picture, drawn in tenths of a millimetre ----

class FormPainter {
public:
    // Callers pass millimetres and each method multiplies by ten to get drawing units. Only a
    // reference is held, so the painter must outlive this object.
    explicit FormPainter(QPainter& painter) : p_(painter) {}

    void Line(double x1, double y1, double x2, double y2, double widthMm = 0.2)
    {
        // A flat cap ends the line exactly at its coordinates, so it does not poke past a rule it
        // meets.
        p_.setPen(QPen(Qt::black, widthMm * 10, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(QLineF(x1 * 10, y1 * 10, x2 * 10, y2 * 10));
    }
    void Box(double left, double top, double right, double bottom, double widthMm = 0.35)
    {
        // Square caps and mitred joins keep the corners of the box sharp.
        p_.setPen(QPen(Qt::black, widthMm * 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(left * 10, top * 10, (right - left) * 10, (bottom - top) * 10));
    }
    // A caption centred in its box (or from its left edge).
    void Text(double left, double top, double right, double bottom, const QString& text, double points,
              Qt::Alignment align = Qt::AlignCenter, const char* face = "ＭＳ Ｐ明朝", bool bold = false)
    {
        QFont font(QString::fromUtf8(face));
        // One pixel is a tenth of a millimetre here, so points are converted by way of inches:
        // 10.5 pt is 10.5 × 25.4 / 72 × 10 = 37.04, rounded to 37. A point size would instead
        // depend on the resolution of the device.
        font.setPixelSize(static_cast<int>(std::lround(points * 25.4 / 72 * 10)));
        font.setBold(bold);
        p_.setFont(font);
        p_.setPen(Qt::black);
        p_.drawText(QRectF(left * 10, top * 10, (right - left) * 10, (bottom - top) * 10), align, text);
    }
    void Circle(double cx, double cy, double r)
    {
        p_.setPen(QPen(Qt::black, 2));
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(QPointF(cx * 10, cy * 10), r * 10, r * 10);
    }

private:
    QPainter& p_;
};

// A box of rows: captions in the first column, ruled between rows.
void CaptionRows(FormPainter& f, double left, double split, double right, std::initializer_list<double> rows,
                 std::initializer_list<const char*> captions)
{
    // The list holds row edges from top to bottom, one more than there are captions: 46, 56.5, 72,
    // 83.5 bound three rows. It must not be empty, as its first and last entries are read here.
    const double top = *rows.begin(), bottom = *(rows.end() - 1);
    f.Box(left, top, right, bottom);
    f.Line(split, top, split, bottom);
    auto caption = captions.begin();
    // Only the edges end the loop; the caption list is stepped along unchecked and so needs an
    // entry for each row.
    for (auto y = rows.begin(); y + 1 != rows.end(); ++y, ++caption) {
        // The first edge is already the top of the box.
        if (y != rows.begin())
            f.Line(left, *y, right, *y);
        f.Text(left, *y, split, *(y + 1), QString::fromUtf8(*caption), 10);
    }
}

// Rows that stay open to the right, so a long date pattern runs on freely.
void OpenRow(FormPainter& f, double left, double right, double bottom, double top, const char* caption)
{
    // Note the parameter order, bottom before top, unlike Text and Box. Only the bottom rule is
    // drawn, so the top one has to come from the row above or from the caller.
    f.Line(left, bottom, right, bottom);
    f.Text(left + 1, top, left + 40, bottom, QString::fromUtf8(caption), 9, Qt::AlignLeft | Qt::AlignVCenter);
}

// Positions are measured from the form's own top left corner, not from the paper. The constructor
// uses the same measure for its fields and adds the left margin: the row from 127 to 138.5 here
// takes LbTyakko at 130.2.
void DrawForm(QPainter& painter)
{
    FormPainter f(painter);
    // Title and addressee.
    f.Text(92, 3, 158, 15, QStringLiteral("御　見　積　書"), 22, Qt::AlignCenter, "ＭＳ Ｐ明朝", true);
    f.Line(92, 16, 158, 16, 0.3);
    f.Line(92, 17, 158, 17, 0.3);
    f.Text(4, 21, 78, 31, QStringLiteral("(株)ケルドラン組　殿"), 16, Qt::AlignLeft | Qt::AlignBottom);
    f.Line(3, 32, 78, 32, 0.35);
    f.Text(4, 35, 120, 41, QStringLiteral("下記の通り御見積申し上げます。"), 10.5, Qt::AlignLeft | Qt::AlignVCenter);

    // The job.
    CaptionRows(f, 3, 28.4, 164.5, {46, 56.5, 72, 83.5}, {"取引先コード", "工　事　名", "作　業　所"});
    // The estimate amounts, then what is left of that band for remarks.
    CaptionRows(f, 3, kEstimateCaptionsRight, 80, {85, 98, 111.3, 124.5}, {"見積金額", "消　費　税", "合　　計"});
    // The unit starts at 73, just right of the amounts, which end at 72.2; the three heights equal
    // the tops of the EstimateAmounts labels.
    for (double y : {88.4, 101.3, 114.6})
        f.Text(73, y, 79, y + 6, QStringLiteral("円"), 11, Qt::AlignLeft | Qt::AlignVCenter);
    f.Box(84, 85, 164.5, 150.5);
    f.Text(85.5, 86, 110, 91, QStringLiteral("備　考"), 8, Qt::AlignLeft | Qt::AlignVCenter);
    // The works.
    CaptionRows(f, 3, 28.4, 80, {127, 138.5, 150.5}, {"着工年月日", "竣工年月日"});
    // Terms and contents.
    CaptionRows(f, 3, 28.4, 164.5, {152, 168.5, 185.5}, {"支払条件", "見積条件"});

    // The claimant: address and company, seal.
    f.Text(177, 14.5, 230, 19, QStringLiteral("住所・会社名"), 8, Qt::AlignLeft | Qt::AlignVCenter);
    f.Box(176, 19, 262, 52);
    f.Circle(266, 46, 4);
    f.Text(262, 42, 270, 50, QStringLiteral("印"), 10);
    f.Text(177, 61, 185, 68.5, QStringLiteral("TEL"), 9, Qt::AlignLeft | Qt::AlignVCenter);
    f.Text(233, 61, 242, 68.5, QStringLiteral("担当"), 9, Qt::AlignLeft | Qt::AlignVCenter);
    f.Line(176, 68.5, 268, 68.5);
    // The building permit.
    f.Line(176, 72, 268, 72, 0.35);
    OpenRow(f, 176, 268, 83, 72, "建設業許可");
    OpenRow(f, 176, 268, 95.5, 83, "有効期間");
    f.Text(177, 96, 208, 102, QStringLiteral("許可業種"), 9, Qt::AlignLeft | Qt::AlignVCenter);
    f.Line(208, 83, 208, 120);
    f.Line(176, 120, 268, 120, 0.35);
    OpenRow(f, 176, 268, 131.5, 120, "登録番号");
    f.Text(212.5, 123.3, 216, 128.5, QStringLiteral("T"), 11, Qt::AlignLeft | Qt::AlignVCenter, "ＭＳ Ｐゴシック");
    OpenRow(f, 176, 268, 143, 131.5, "労働保険・社会保険加入");
    // The revised amounts.
    CaptionRows(f, 176, kRevisedCaptionsRight, 258, {148.5, 161.7, 175, 188.3}, {"改定金額", "消　費　税", "合　　計"});
    for (double y : {152.4, 165.4, 178.9})
        f.Text(251.5, y, 257.5, y + 6, QStringLiteral("円"), 11, Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

QByteArray EstimateCoverFormPicture()
{
    // Drawn on the first call and kept for the life of the program; later calls return the same
    // shared bytes. The first call needs a running QGuiApplication, because the drawing sets text
    // in fonts.
    static const QByteArray picture = [] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        // 2712 by 1886 units. The view box has the same size, so one drawing unit is one SVG unit.
        const QSize size(static_cast<int>(kFormWidth * 10), static_cast<int>(kFormHeight * 10));
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(254);  // ten units a millimetre
        generator.setTitle(QStringLiteral("見積書表紙"));
        QPainter painter(&generator);
        DrawForm(painter);
        // The generator writes out the finished SVG when painting ends, so this has to come before
        // the buffer is read.
        painter.end();
        return buffer.data();
    }();
    return picture;
}

QString CoverWesternDate(double date)
{
    if (date == 0)
        return kEmptyWorksDate;
    const auto day = ToYearMonthDay(date);
    // The year is filled with zeros to four digits, while month and day keep their natural width.
    return QStringLiteral("%1年%2月%3日")
        .arg(static_cast<int>(day.year()), 4, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(day.month()))
        .arg(static_cast<unsigned>(day.day()));
}

QString CoverSpacedDate(double date, const QString& tail)
{
    // The tail follows the empty pattern as well, so a permit period without dates still reads から
    // and まで.
    if (date == 0)
        return kEmptyEstimateDate + tail;
    const auto day = ToYearMonthDay(date);
    return QStringLiteral("%1　年　%2　月　%3　日")
               .arg(static_cast<int>(day.year()), 4, 10, QLatin1Char('0'))
               .arg(static_cast<unsigned>(day.month()))
               .arg(static_cast<unsigned>(day.day())) +
           tail;
}

THyoshiReport::THyoshiReport() : TQuickRep(QStringLiteral("見積書表紙"))
{
    // The margins are top 10, bottom 6, left 15 and right 10. That leaves 210 - 10 - 6 = 194 mm of
    // height, enough for the 191.3 mm band to stay on one page.
    Page = {297, 210, 10, 6, kLeftMargin, 10, false};
    PageHeader.Enabled = false;
    Detail.Height = 191.3;
    Detail.Fill = Qt::white;

    auto* picture = Detail.Add<TQRImage>(QStringLiteral("QRImage1"));
    picture->SetBounds(kLeftMargin, 0, kFormWidth, kFormHeight);
    picture->SetPicture(EstimateCoverFormPicture());

    const auto label = [this](const char* name, double left, double top, QFont font,
                              Qt::Alignment align = Qt::AlignLeft) {
        auto* part = Detail.Add<TQRLabel>(QString::fromUtf8(name));
        part->AutoSize = true;
        part->Alignment = align;
        part->Font = font;
        // One line high, as wide as its text from its left edge.
        part->SetBounds(kLeftMargin + left, top, 0, font.pointSizeF() * 25.4 / 72 * 1.25);
        return part;
    };
    const auto rich = [this](const char* name, double left, double top, double width, double height) {
        auto* part = Detail.Add<TQRRichText>(QString::fromUtf8(name));
        part->SetBounds(kLeftMargin + left, top, width, height);
        part->Font = FormFont(11, false, false, "ＭＳ Ｐ明朝");
        return part;
    };
    // An amount wider than its box prints smaller on its line, clear of
    // its caption.
    const QFont amountFont = FormFont(14, true);
    // Starts from an ordinary label, then fixes its width and aligns it right. For the estimate
    // the width is 72.2 - 28.4 - 0.5 = 43.3 mm, so the figures end at 72.2 however many digits
    // they have.
    const auto amount = [&label, &amountFont](const char* name, double captionsRight, double right, double top) {
        TQRLabel* part = label(name, captionsRight + kFigureGap, top, amountFont);
        part->Alignment = Qt::AlignRight;
        part->Width = right - captionsRight - kFigureGap;
        part->StaysOnLine = true;
        return part;
    };
    LbCode = label("LbCode", 31.2, 49.2, FormFont(12));
    LbSagyosyo = label("LbSagyosyo", 31.2, 76.2, FormFont(12));
    // Fill pairs these labels by index with the strings of CoverAmounts, so the order without tax,
    // tax, total matters here and for RevisedAmounts.
    EstimateAmounts[0] = amount("LbMoneyNoTax2", kEstimateCaptionsRight, 72.2, 88.4);
    EstimateAmounts[1] = amount("LbTax2", kEstimateCaptionsRight, 72.2, 101.3);
    EstimateAmounts[2] = amount("LbMoney2", kEstimateCaptionsRight, 72.2, 114.6);
    RtAddress = rich("RtAddress", 180.4, 21.7, 77.0, 28.3);
    LbTel = label("LbTel", 185.7, 63.2, FormFont(11));
    LbTanto = label("LbTanto", 242.9, 63.2, FormFont(11));
    RevisedAmounts[0] = amount("LbMoneyNoTax", kRevisedCaptionsRight, 250.5, 152.4);
    RevisedAmounts[1] = amount("LbTax", kRevisedCaptionsRight, 250.5, 165.4);
    RevisedAmounts[2] = amount("LbMoney", kRevisedCaptionsRight, 250.5, 178.9);
    LbTyakko = label("LbTyakko", 29.6, 130.2, FormFont(11));
    LbSyunko = label("LbSyunko", 29.6, 141.8, FormFont(11));
    rtNaiyo = rich("rtNaiyo", 29.6, 173.0, 133.6, 9.8);
    rtShiharai = rich("rtShiharai", 29.6, 155.0, 134.7, 10.3);
    auto* blankPart = Detail.Add<TQRShape>(QStringLiteral("QRShape1"));
    blankPart->SetBounds(kLeftMargin + 80.4, 19.1, 88.1, 13.0);
    blankPart->Fill = Qt::white;
    blankPart->Outline = false;
    const QFont mincho = FormFont(11, false, false, "ＭＳ Ｐ明朝");
    LbMitsumoriDate = label("LbMitsumoriDate", 217.0, 5.3, FormFont(10, false, false, "ＭＳ Ｐ明朝"));
    LbKyokaNo = label("LbKyokaNo", 209.6, 76.2, mincho);
    LbKyoyaStart = label("LbKyoyaStart", 209.6, 85.7, mincho);
    LbKyokaEnd = label("LbKyokaEnd", 209.6, 91.0, mincho);
    LbKyokaSyurui = Detail.Add<TQRMemo>(QStringLiteral("LbKyokaSyurui"));
    LbKyokaSyurui->SetBounds(kLeftMargin + 209.6, 98.4, 57.4, 20.4);
    LbKyokaSyurui->Font = FormFont(9, false, false, "ＭＳ Ｐ明朝");
    LbKyokaSyurui->ClipToBox = true;
    LbKouji = Detail.Add<TQRDrawText>(QStringLiteral("LbKouji"));
    LbKouji->SetBounds(kLeftMargin + 31.2, 59.3, 124.1, 11.9);
    LbKouji->Font = FormFont(12);
    LbKouji->SetAlignmentV(TQRDrawText::avAuto);
    LbTorokuNo = label("LbTorokuNo", 215.6, 123.8, FormFont(11));
    LbSyakaiHoken = label("LbSyakaiHoken", 222.2, 135.5, mincho);
}

void THyoshiReport::SetPrintData(const TJQData& job, const CoverPrintOptions& options)
{
    // The job is kept by address and the options are copied, so a change made to the job before
    // the report is prepared still prints, but a later change to the options does not.
    job_ = &job;
    noMoney_ = options.figures.noMoney;
    printEstimate_ = options.figures.printEstimate;
    printRevised_ = options.figures.printRevision;
    blankForm_ = options.blankForm;
}

void THyoshiReport::NeedData(bool& moreData)
{
    // One page: the fields are filled before it and the band prints once.
    if (PageNumber() >= 1) {
        moreData = false;
        return;
    }
    // Resetting first matters because Fill skips the amounts and the permit in some cases; those
    // fields must then show their empty state and not values from an earlier run. With no job set,
    // the page comes out as the blank form.
    Reset();
    if (job_ && !blankForm_)
        Fill(*job_);
    moreData = true;
}

void THyoshiReport::Reset()
{
    for (TQRLabel* part : {LbCode, LbSagyosyo, LbTel, LbTanto, LbTyakko, LbSyunko, LbKyokaNo, LbTorokuNo})
        part->Caption.clear();
    for (int i = 0; i < 3; ++i) {
        EstimateAmounts[i]->Caption.clear();
        RevisedAmounts[i]->Caption.clear();
    }
    LbKouji->Caption.clear();
    // The blank form keeps these default texts; Fill replaces both with the job's own.
    rtShiharai->SetRtf(DefaultConditionsRtf());
    rtNaiyo->SetRtf(DefaultContentsRtf());
    RtAddress->Html.clear();
    LbMitsumoriDate->Caption = kEmptyEstimateDate;
    LbKyoyaStart->Caption = kEmptyEstimateDate + kPermitFromTail;
    LbKyokaEnd->Caption = kEmptyEstimateDate + kPermitToTail;
    LbKyokaSyurui->Lines.clear();
    LbSyakaiHoken->Caption = QStringLiteral("-");
}

void THyoshiReport::Fill(const TJQData& job)
{
    LbCode->Caption = FromUtf8(job.TradeCode);
    LbKouji->Caption = FromUtf8(job.ConstructionName);
    LbSagyosyo->Caption = FromUtf8(job.WorkSite);
    // noMoney overrides the two switches below, which otherwise work independently: either set of
    // amounts can print without the other.
    if (!noMoney_) {
        const CoverAmounts amounts = CoverAmountsOf(job);
        for (int i = 0; i < 3; ++i) {
            if (printEstimate_)
                EstimateAmounts[i]->Caption = FromUtf8(amounts.estimate[i]);
            if (printRevised_)
                RevisedAmounts[i]->Caption = FromUtf8(amounts.revised[i]);
        }
    }
    LbTel->Caption = FromUtf8(job.Telephone);
    LbTanto->Caption = FromUtf8(job.PersonInCharge);
    LbTyakko->Caption = CoverWesternDate(job.StartDate);
    LbSyunko->Caption = CoverWesternDate(job.CompletionDate);
    rtShiharai->SetRtf(job.EstimateConditions);
    rtNaiyo->SetRtf(job.EstimateContents);
    RtAddress->SetRtf(job.Address);
    // When the permit is marked blank, the empty number, the empty date patterns and the empty
    // list of types left by Reset stay in place.
    if (!job.PermitBlank) {
        LbKyokaNo->Caption = FromUtf8(job.PermitIssuer) + QStringLiteral("許可 ") + FromUtf8(job.PermitClass) +
                             FromUtf8(job.PermitClassNumber) + QStringLiteral(" 第") + FromUtf8(job.PermitNumber) +
                             QStringLiteral("号");
        // A permit date not given keeps its empty pattern rather than
        // printing the calendar's day zero.
        LbKyoyaStart->Caption = CoverSpacedDate(job.PermitValidFrom, kPermitFromTail);
        LbKyokaEnd->Caption = CoverSpacedDate(job.PermitValidTo, kPermitToTail);
        // One memo line for each line of text; empty lines are kept, so the spacing in the job's
        // text survives.
        LbKyokaSyurui->Lines = FromUtf8(job.PermitTypes).split(u'\n');
    }
    LbSyakaiHoken->Caption = FromUtf8(job.SocialInsurance);
    // Stands outside the permit test, so it prints even when the permit block is left blank.
    LbTorokuNo->Caption = FromUtf8(CoverRegistrationNumber(job.RegistrationNumber));
    LbMitsumoriDate->Caption = CoverSpacedDate(job.EstimateDate, QString());
}

}  // namespace jq
