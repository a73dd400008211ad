/*
 * Prints the invoice cover of one billing month as three full-page bands: the form is drawn from
 * coded coordinates, and labels placed in the same paper millimetres print the values into it. The
 * constructor lays out the labels once; NeedData then takes the copy number from the pages opened
 * so far, empties the labels and fills them again from the job. SetPrintData has to come first,
 * since without a job no page is produced. Form and labels share some column constants, but many
 * positions are typed in both places, so moving a box means moving its label too.
 */
#include "SyogenREP.h"

#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "DateTime.h"
#include "RichTextDocument.h"
#include "TJQData.h"
#include "TKanjyos.h"
#include "Values.h"

namespace jq {

namespace {

// The band starts at the top margin; the form's places are measured from
// the paper's corner.
constexpr double kBandTop = 10.0;
constexpr double kMmPerPoint = 25.4 / 72;
// A figure's box starts this far right of the rule on its left, as its
// right edge stands before the rule on its right.
constexpr double kFigureGap = 0.5;
// The caption 今回請求額 ends here; the month's bill prints right of it.
constexpr double kBilledCaptionRight = 40.0;

// A line box is 1.35 times the type size in millimetres: 10 points give 10 * 0.353 * 1.35, about
// 4.8 mm.
double LineHeight(double pointSize)
{
    return pointSize * kMmPerPoint * 1.35;
}

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Zero prints as nothing, so unused lines of the account-item table stay blank; 1234567 prints as
// 1,234,567.
QString AmountText(double amount)
{
    return amount == 0 ? QString() : Text(FormatFloat("#,##0", amount));
}

}  // namespace

// ---- the form ----

namespace {

// Draws the form's items into a page in paper millimetres, shifted to
// where the report placed the picture.
class FormPen {
public:
    FormPen(TQRPage& page, double dx, double dy) : page_(page), dx_(dx), dy_(dy) {}

    void Line(double x1, double y1, double x2, double y2, double width = 0)
    {
        PageItem item = Item(PageItem::Line);
        item.line = QLineF(x1 + dx_, y1 + dy_, x2 + dx_, y2 + dy_);
        item.penWidth = width;
        page_.items.push_back(std::move(item));
    }
    void HLine(double x1, double x2, double y, double width = 0) { Line(x1, y, x2, y, width); }
    void VLine(double x, double y1, double y2, double width = 0) { Line(x, y1, x, y2, width); }
    void Frame(double x1, double y1, double x2, double y2, double width = 0)
    {
        PageItem item = Item(PageItem::Rect);
        item.rect = QRectF(QPointF(x1 + dx_, y1 + dy_), QPointF(x2 + dx_, y2 + dy_));
        item.penWidth = width;
        page_.items.push_back(std::move(item));
    }
    void Shade(double x1, double y1, double x2, double y2)
    {
        PageItem item = Item(PageItem::Rect);
        item.rect = QRectF(QPointF(x1 + dx_, y1 + dy_), QPointF(x2 + dx_, y2 + dy_));
        item.fill = QColor(0xE8, 0xE8, 0xE8);
        item.penWidth = -1;
        page_.items.push_back(std::move(item));
    }
    // A caption between x1 and x2 from the top y.
    void Caption(double x1, double x2, double y, const char* text, double pointSize,
                 Qt::Alignment align = Qt::AlignHCenter, const char* face = "ＭＳ Ｐゴシック", bool bold = false)
    {
        PageItem item = Item(PageItem::Text);
        item.rect = QRectF(x1 + dx_, y + dy_, x2 - x1, LineHeight(pointSize));
        item.text = QString::fromUtf8(text);
        item.font = FormFont(pointSize, bold, false, face);
        item.align = align;
        page_.items.push_back(std::move(item));
    }

private:
    PageItem Item(PageItem::Kind kind) const
    {
        PageItem item;
        item.kind = kind;
        item.name = QStringLiteral("Form");
        item.color = QColor(0x20, 0x30, 0x60);
        return item;
    }

    TQRPage& page_;
    double dx_, dy_;
};

constexpr double kThick = 0.4;

void DrawHeading(FormPen& pen)
{
    pen.Caption(105, 195, 13.5, "請　　求　　書", 20, Qt::AlignHCenter, "ＭＳ Ｐ明朝", true);
    pen.HLine(118, 182, 23.2, kThick);
    pen.HLine(118, 182, 24.0);
    pen.Caption(105, 195, 25.0, "（外注契約用）", 9);
    // The copy's caption prints into this box.
    pen.Frame(262.6, 15.6, 283.0, 20.6);
}

void DrawAddressee(FormPen& pen)
{
    pen.Caption(22, 110, 30.5, "株式会社　ケルドラン組", 12, Qt::AlignLeft, "ＭＳ Ｐ明朝");
    pen.Caption(22, 46, 44.0, "作業所", 10, Qt::AlignLeft);
    pen.Caption(118, 128, 43.8, "御中", 11, Qt::AlignLeft, "ＭＳ Ｐ明朝");
    pen.HLine(21, 128.2, 48.9);

    pen.Frame(21, 50.3, 100, 61.2, kThick);
    // The amount box is shared out from left to right: the captions end at kBilledCaptionRight,
    // the figure LbSeikyu runs from there to 91.2, and 円 starts at 92.0. Widening one part takes
    // room from the next.
    pen.Caption(22.5, kBilledCaptionRight, 51.6, "今回請求額", 9, Qt::AlignLeft);
    pen.Caption(22.5, kBilledCaptionRight, 55.7, "（税込）", 8, Qt::AlignLeft);
    pen.Caption(92.0, 99, 54.6, "円", 11, Qt::AlignLeft, "ＭＳ Ｐ明朝");

    pen.Frame(21, 63.6, 128.2, 72.4);
    pen.Caption(22.5, 32, 66.8, "回次", 8, Qt::AlignLeft);
    pen.Caption(22, 128, 77.0, "下記の通り請求いたします。", 10, Qt::AlignLeft, "ＭＳ Ｐ明朝");

    pen.Frame(21, 89.8, 128.2, 102.5);
    pen.VLine(46.5, 89.8, 102.5);
    pen.Caption(21, 46.5, 94.0, "工　事　名", 10);
}

// Drawn on all three copies; on the claimant's copy the two value cells stay empty, because
// FillFields returns before filling them.
void DrawOfficeBox(FormPen& pen)
{
    pen.Frame(225, 26.2, 283.0, 49.2, kThick);
    pen.HLine(225, 283.0, 31.6);
    pen.HLine(225, 283.0, 40.8);
    pen.VLine(248, 31.6, 49.2);
    pen.Caption(225, 283.0, 27.3, "ケルドラン組 事務部門 記入欄", 8);
    pen.Caption(225, 248, 34.8, "請求書番号", 9);
    pen.Caption(225, 248, 44.0, "工事ｺｰﾄﾞ", 9);
}

void DrawClaimantBoxes(FormPen& pen)
{
    // 取引先コード and 注文番号, captions above their boxes.
    pen.Frame(132.4, 45.6, 205.0, 57.4);
    pen.HLine(132.4, 205.0, 50.6);
    pen.VLine(171.5, 45.6, 57.4);
    pen.Caption(132.4, 171.5, 46.6, "取引先コード", 8);
    pen.Caption(171.5, 205.0, 46.6, "注文番号", 8);

    pen.Frame(209.5, 50.3, 283.0, 57.4);
    pen.VLine(235.0, 50.3, 57.4);
    pen.Caption(209.5, 235.0, 51.9, "契約年月日", 9);

    // The company block, its seal and the invoice issuer's number.
    pen.Frame(132.4, 59.2, 201.5, 90.2, kThick);
    for (int i = 0; i < 3; ++i)
        pen.Caption(128.4, 132.4, 64.0 + i * 4.6, i == 0 ? "請" : i == 1 ? "求" : "者", 8);
    pen.Frame(194.8, 83.2, 200.6, 89.2);
    pen.Caption(194.8, 200.6, 84.8, "印", 8);
    pen.Frame(132.4, 91.6, 201.5, 100.6);
    pen.VLine(155.8, 91.6, 100.6);
    pen.Caption(132.4, 155.8, 94.6, "登録番号", 9);
}

// The money block's row boundaries: the heading, the contract line, then
// progress, retention and billed, three lines each.
constexpr double kMoneyRows[] = {58.0, 62.9, 68.8, 74.9, 81.2, 87.4, 93.7, 99.8, 106.1, 112.2, 118.6, 124.8};
// Vertical edges of the money block, shared by the drawing and the figures' boxes in the
// constructor. 202.6 clears the company block, which ends at 201.5, and 209.5 clears the
// account-item table, which ends at 208.3.
constexpr double kContractLeft = 202.6, kMoneyLeft = 209.5, kGroupRight = 214.0, kAmountLeft = 232.7, kTaxLeft = 255.7,
                 kMoneyRight = 283.0;

// Twelve boundaries make eleven rows: row 0 is the heading, row 1 the contract line, rows 2 to 4
// progress, 5 to 7 retention and 8 to 10 billed.
void DrawMoneyBlock(FormPen& pen)
{
    // The heading and contract line reach left to the company block, so a
    // contract of hundreds of millions fits; below them the block stands
    // clear of the account-item table.
    const double top = kMoneyRows[0], bottom = kMoneyRows[11];
    pen.Shade(kTaxLeft, kMoneyRows[5], kMoneyRight, kMoneyRows[6]);
    pen.Shade(kTaxLeft, kMoneyRows[7], kMoneyRight, kMoneyRows[8]);
    pen.HLine(kContractLeft, kMoneyRight, top, kThick);
    pen.HLine(kMoneyLeft, kMoneyRight, bottom, kThick);
    pen.VLine(kContractLeft, top, kMoneyRows[2], kThick);
    pen.VLine(kMoneyLeft, kMoneyRows[2], bottom, kThick);
    pen.VLine(kMoneyRight, top, bottom, kThick);
    // The outer boundaries 0 and 11 are already drawn. Edges between groups are thick and run the
    // block's full width; rules inside a group start at kGroupRight, so the narrow column with the
    // group's name stays undivided. Boundary 5 runs thick from 209.5, boundary 6 thin from 214.0.
    for (int i = 1; i < 11; ++i) {
        const bool groupEdge = i == 1 || i == 2 || i == 5 || i == 8;
        const double left = i <= 2 ? kContractLeft : groupEdge ? kMoneyLeft : kGroupRight;
        pen.HLine(left, kMoneyRight, kMoneyRows[i], groupEdge ? kThick : 0);
    }
    pen.VLine(kGroupRight, kMoneyRows[2], bottom);
    pen.VLine(kAmountLeft, top, bottom);
    pen.VLine(kTaxLeft, top, bottom);
    pen.Caption(kContractLeft, kAmountLeft, 58.6, "契約金額", 9);
    pen.Caption(kAmountLeft, kTaxLeft, 58.6, "工事金額", 9);
    pen.Caption(kTaxLeft, kMoneyRight, 58.6, "消費税額", 9);
    static const char* const groups[3][3] = {{"出", "来", "高"}, {"保", "留", "金"}, {"請", "求", "額"}};
    static const char* const lines[3] = {"前回まで", "今　回", "累　計"};
    for (int g = 0; g < 3; ++g) {
        for (int l = 0; l < 3; ++l) {
            const double rowTop = kMoneyRows[2 + g * 3 + l];
            pen.Caption(kMoneyLeft, kGroupRight, rowTop + 1.5, groups[g][l], 8);
            pen.Caption(kGroupRight, kAmountLeft, rowTop + 1.5, lines[l], 8);
        }
    }
}

// The account-item table's column edges and row boundaries.
constexpr double kAccountColumns[] = {39.5, 58.3, 75.2, 97.9, 117.6, 138.2, 171.5, 208.3};
// Nine boundaries make eight rows: the titles, six item lines and the total.
constexpr double kAccountRows[] = {111.5, 117.6, 123.8, 129.9, 136.2, 142.4, 148.6, 154.8, 160.9};

// Draws the account-item table and, below the money block, the approval seals, so a copy without
// the table has no seals either.
void DrawAccountTable(FormPen& pen)
{
    const double left = 21, right = kAccountColumns[7], top = kAccountRows[0], bottom = kAccountRows[8];
    pen.Frame(left, top, right, bottom, kThick);
    pen.VLine(kAccountColumns[0], top, bottom, kThick);
    // The rules between the text columns stop above the total line, leaving one wide cell there;
    // rule 6 goes on to the bottom because it parts the total from its caption.
    for (int c = 1; c < 7; ++c)
        pen.VLine(kAccountColumns[c], top, c < 6 ? kAccountRows[7] : bottom);
    for (int r = 1; r < 8; ++r)
        pen.HLine(kAccountColumns[0], right, kAccountRows[r], r == 1 || r == 7 ? kThick : 0);
    static const char* const titles[] = {"工種コード", "コード", "借方勘定科目", "コード",
                                         "負担先",     "摘　要", "金　額"};
    for (int c = 0; c < 7; ++c)
        pen.Caption(kAccountColumns[c], kAccountColumns[c + 1], 112.8, titles[c], 8);
    pen.Caption(kAccountColumns[5], kAccountColumns[6], 156.4, "合　　計", 9);
    pen.Caption(left, kAccountColumns[0], 128.0, "勘定科目", 9);
    pen.Caption(left, kAccountColumns[0], 133.0, "ケルドラン組", 7);
    pen.Caption(left, kAccountColumns[0], 136.4, "記入欄", 7);

    // The site office's approval seals.
    static const char* const seals[] = {"所　長", "工事主任", "事　務", "受　付"};
    // Four equal seal boxes, 73.5 / 4 = 18.375 mm each, so the inner rules fall at 227.875, 246.25
    // and 264.625.
    const double sealLeft = kMoneyLeft, sealWidth = (kMoneyRight - kMoneyLeft) / 4;
    pen.Frame(sealLeft, 131.0, kMoneyRight, 153.0);
    pen.HLine(sealLeft, kMoneyRight, 136.0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            pen.VLine(sealLeft + i * sealWidth, 131.0, 153.0);
        pen.Caption(sealLeft + i * sealWidth, sealLeft + (i + 1) * sealWidth, 132.2, seals[i], 8);
    }
}

void DrawNotes(FormPen& pen)
{
    static const char* const notes[] = {
        "注）１．請求書は３枚１組です。印鑑は３枚とも押して、毎月の締切日までに作業所へ提出してください。",
        "　　２．勘定科目の欄は、ケルドラン組で記入します。請求者は記入しないでください。",
        "　　３．取引先コードを記入した場合は、振込先・名義人は省略できます。",
    };
    for (int i = 0; i < 3; ++i)
        pen.Caption(22, 200, 167.0 + i * 4.6, notes[i], 8, Qt::AlignLeft);
}

}  // namespace

// The constants subtracted below are the picture's own place: with Left 20, Top 0 and a band
// printed at offsets 0 and 10, both shifts are 0 and the drawing's numbers are paper millimetres.
// They have to change together with the constructor's bounds and top margin.
void TSyogenFormPicture::Print(TQuickRep&, TQRPage& page, double ofsX, double ofsY)
{
    // The form is drawn where the report placed the picture's corner
    // (20, 10 on the paper).
    FormPen pen(page, ofsX + Left - 20.0, ofsY + Top - kBandTop);
    DrawHeading(pen);
    DrawAddressee(pen);
    DrawOfficeBox(pen);
    DrawClaimantBoxes(pen);
    DrawMoneyBlock(pen);
    if (AccountTable)
        DrawAccountTable(pen);
    DrawNotes(pen);
}

// ---- the report ----

TSyogenReport::TSyogenReport() : TQuickRep(QStringLiteral("請求書表紙"))
{
    // Field, Figure and Box subtract kBandTop from paper heights, so the top margin here has to
    // stay equal to it.
    Page = {297, 210, 10.0, 6.0, 20.0, 10.0, false};
    PageHeader.Enabled = false;
    // The margins leave 210 - 10 - 6 = 194 mm, so one band of 192.9 takes up a page and the next
    // one opens a new page; NeedData counts the copies on that.
    Detail.Height = 192.9;

    QRImage = Detail.Add<TSyogenFormPicture>(QStringLiteral("QRImage"));
    QRImage->SetBounds(20.0, 0, 274.6, 180.2);

    // Centred on 272.8, the middle of the box DrawHeading frames from 262.6 to 283.0.
    LbMemo = Field("LbMemo", 272.8, 16.9, 6, Qt::AlignHCenter);
    LbSeikyuNo = Field("LbSeikyuNo", 249.1, 34.3, 10);
    LbKojiCode = Field("LbKojiCode", 249.1, 43.6, 10);
    LbSagyosyo = Field("LbSagyosyo", 47.5, 43.3, 12);
    LbSeikyu = Figure("LbSeikyu", kBilledCaptionRight, 91.2, 52.1, 18);
    LbTorihikiCode = Field("LbTorihikiCode", 136.2, 51.5, 10);
    LbTyumonNo = Field("LbTyumonNo", 173.7, 51.5, 10);
    LbKeiyakuDate = Field("LbKeiyakuDate", 236.2, 51.3, 10);
    LbYear = Field("LbYear", 32.4, 66.4, 11);
    QRRichText = Detail.Add<TQRRichText>(QStringLiteral("QRRichText"));
    QRRichText->SetBounds(132.4, 59.2 - kBandTop, 201.5 - 132.4, 90.2 - 59.2);
    QRRichText->Font = FormFont(11);
    LbKojiName = Box("LbKojiName", 47.5, 128.2, 90.2, 102.1 - 90.2, 12);
    LbTorokuNo = Field("LbTorokuNo", 157.1, 94.4, 10);

    // Holds the addresses of the label members, so that one loop can create and assign them; a
    // null tax marks a retention line, which has an amount only.
    struct MoneyLine {
        TQRLabel** amount;
        TQRLabel** tax;
        const char *amountName, *taxName;
        double y;
    };
    // The ten entries follow rows 1 to 10 of kMoneyRows, each y a little below its row's top: 63.7
    // under 62.9, 119.3 under 118.6.
    const MoneyLine money[] = {
        {&GL02, &GL03, "GL02", "GL03", 63.7},     {&DK11, &DK12, "DK11", "DK12", 69.5},
        {&DK21, &DK22, "DK21", "DK22", 75.6},     {&DK31, &DK32, "DK31", "DK32", 82.0},
        {&HR01, nullptr, "HR01", nullptr, 88.1},  {&HR02, nullptr, "HR02", nullptr, 94.4},
        {&HR03, nullptr, "HR03", nullptr, 100.5}, {&SK11, &SK12, "SK11", "SK12", 106.8},
        {&SK21, &SK22, "SK21", "SK22", 112.9},    {&SK31, &SK32, "SK31", "SK32", 119.3},
    };
    GL01 = Figure("GL01", kContractLeft + kFigureGap, 232.2, 63.7, 10);
    for (const MoneyLine& line : money) {
        *line.amount = Figure(line.amountName, kAmountLeft + kFigureGap, 255.2, line.y, 10);
        if (line.tax)
            *line.tax = Figure(line.taxName, kTaxLeft + kFigureGap, 278.2, line.y, 10);
    }

    // The account-item table: code columns from their left, text columns
    // as drawn cells (the first line's a little smaller), amounts to the
    // right edge.
    static const double ys[6][7] = {
        {119.3, 119.3, 118.2, 119.0, 118.7, 118.5, 118.5}, {125.4, 125.4, 124.3, 125.1, 124.6, 124.6, 124.6},
        {131.4, 131.7, 130.4, 131.4, 130.7, 130.7, 130.9}, {137.8, 137.8, 136.7, 137.5, 136.7, 136.7, 137.0},
        {143.9, 144.1, 142.8, 143.9, 142.8, 142.8, 143.4}, {150.2, 150.5, 149.2, 150.2, 148.9, 149.2, 149.7},
    };
    for (int r = 0; r < 6; ++r) {
        const std::string n = std::to_string(r + 1);
        // Names give the column first, then the line, both from 1, so G[2][0] is G31. The
        // temporary string lives until the call ends, and the helpers copy the text into a
        // QString, so passing c_str() is enough.
        auto name = [&n](char column) { return std::string("G") + column + n; };
        G[0][r] = Field(name('1').c_str(), 40.9, ys[r][0], 10);
        G[1][r] = Field(name('2').c_str(), 59.2, ys[r][1], 10);
        G[2][r] = Box(name('3').c_str(), 75.6, 97.5, ys[r][2], r == 0 ? 5.6 : 5.3, r == 0 ? 9 : 10);
        G[3][r] = Field(name('4').c_str(), 98.8, ys[r][3], 10);
        G[4][r] = Box(name('5').c_str(), 117.9, 137.5, ys[r][4], r == 0 ? 4.5 : 5.6, 10);
        G[5][r] = Box(name('6').c_str(), 138.5, 170.8, ys[r][5], r == 0 ? 5.0 : 5.6, 10);
        G[6][r] = Figure(name('7').c_str(), kAccountColumns[6] + kFigureGap, 207.3, ys[r][6], 11);
    }
    G77 = Figure("G77", kAccountColumns[6] + kFigureGap, 207.6, 155.5, 11);
}

TQRLabel* TSyogenReport::Field(const char* name, double x, double y, double pointSize, Qt::Alignment align)
{
    // Labels size themselves to their text, keeping the edge (or the
    // centre) the form places.
    constexpr double kRoom = 60;
    auto* label = Detail.Add<TQRLabel>(QString::fromUtf8(name));
    // x is the edge or centre to keep, so the 60 mm starting box is laid out around it: LbMemo,
    // centred on 272.8, starts at 242.8.
    const double left = align & Qt::AlignRight ? x - kRoom : align & Qt::AlignHCenter ? x - kRoom / 2 : x;
    label->SetBounds(left, y - kBandTop, kRoom, LineHeight(pointSize));
    label->Font = FormFont(pointSize);
    label->Alignment = align;
    label->AutoSize = true;
    return label;
}

TQRLabel* TSyogenReport::Figure(const char* name, double left, double right, double y, double pointSize)
{
    // Its box is what lies between the rule or caption on its left and its
    // right edge: a wider figure prints smaller there.
    TQRLabel* figure = Field(name, right, y, pointSize, Qt::AlignRight);
    // Replaces Field's 60 mm box with the real width and keeps the height Field worked out from
    // the point size.
    figure->SetBounds(left, y - kBandTop, right - left, figure->Height);
    figure->StaysOnLine = true;
    return figure;
}

TQRDrawText* TSyogenReport::Box(const char* name, double x1, double x2, double y, double height, double pointSize)
{
    auto* box = Detail.Add<TQRDrawText>(QString::fromUtf8(name));
    box->SetBounds(x1, y - kBandTop, x2 - x1, height);
    box->Font = FormFont(pointSize);
    box->AlignmentV = TQRDrawText::avAuto;
    return box;
}

void TSyogenReport::SetPrintData(const TJQData& job, int32_t month, bool blank)
{
    job_ = &job;
    // Month later indexes the job's bill numbers, so it is forced into the valid columns: -1
    // becomes 0 and, with 60 columns, 75 becomes 59.
    Month = std::clamp<int32_t>(month, 0, kMonthCount - 1);
    Blank = blank;
}

QString TSyogenReport::PeriodText(const TJQData& job, int32_t month)
{
    return QStringLiteral("第%1回 ").arg(job.GetMonthIndex(month)) + Text(job.MonthCaptionWestern(month)) +
           QStringLiteral("分");
}

QString TSyogenReport::ContractDateText(double date)
{
    if (date == 0 || !IsValidDateTime(date))
        return {};
    const std::chrono::year_month_day day = ToYearMonthDay(date);
    // The year is zero-padded to four digits while month and day are not, so 7 November ends in
    // 11月7日.
    return QStringLiteral("%1年%2月%3日")
        .arg(static_cast<int>(day.year()), 4, 10, QChar(u'0'))
        .arg(static_cast<unsigned>(day.month()))
        .arg(static_cast<unsigned>(day.day()));
}

// The same labels print all the copies, so whatever a band does not fill has to be emptied first;
// otherwise the bill number and account lines of an earlier band could appear on the claimant's
// copy or on a blank form.
void TSyogenReport::ClearFields()
{
    for (TQRLabel* label : {LbMemo,
                            LbSeikyuNo,
                            LbKojiCode,
                            LbSagyosyo,
                            LbSeikyu,
                            LbTorihikiCode,
                            LbTyumonNo,
                            LbKeiyakuDate,
                            LbYear,
                            LbTorokuNo,
                            static_cast<TQRLabel*>(LbKojiName),
                            GL01,
                            GL02,
                            GL03,
                            DK11,
                            DK12,
                            DK21,
                            DK22,
                            DK31,
                            DK32,
                            HR01,
                            HR02,
                            HR03,
                            SK11,
                            SK12,
                            SK21,
                            SK22,
                            SK31,
                            SK32,
                            G77})
        label->Caption.clear();
    for (auto& column : G)
        for (TQRLabel* label : column)
            label->Caption.clear();
    QRRichText->Html.clear();
    QRRichText->Enabled = false;
    LbYear->Caption = QString::fromUtf8(kEmptyPeriod);
}

void TSyogenReport::NeedData(bool& moreData)
{
    // Each band fills a page, so the pages opened so far tell the copy.
    const int copy = PageNumber();
    // Copies 0, 1 and 2 print and the next call ends the report; without a job it ends at once,
    // even for a blank form.
    moreData = copy < kCopies && job_;
    if (!moreData)
        return;
    static const char* const captions[kCopies] = {"業　者　控", "作 業 所 控", "正"};
    // Has to be set before the band prints, since the picture reads it while drawing; copy 0 is
    // the claimant's.
    QRImage->AccountTable = copy != 0;
    ClearFields();
    LbMemo->Caption = QString::fromUtf8(captions[copy]);
    if (!Blank)
        FillFields(*job_, copy);
}

void TSyogenReport::FillFields(const TJQData& job, int copy)
{
    const int32_t m = Month;
    LbSagyosyo->Caption = Text(job.WorkSite);
    LbSeikyu->Caption = Text(job.GetBillWithTaxText(m));
    LbYear->Caption = PeriodText(job, m);
    LbKojiName->Caption = Text(job.ConstructionName);
    LbTorihikiCode->Caption = Text(job.TradeCode);
    LbTyumonNo->Caption = Text(job.OrderNumber);
    LbTorokuNo->Caption = Text(job.RegistrationNumber);
    LbKeiyakuDate->Caption = ContractDateText(job.ContractDate);
    QTextDocument company;
    // A missing address, or RTF that cannot be converted, leaves the box switched off as
    // ClearFields left it.
    if (!job.BillAddress.empty() && RtfToTextDocument(job.BillAddress, company)) {
        QRRichText->Html = company.toHtml();
        QRRichText->Enabled = true;
    }

    GL01->Caption = Text(job.GetTotalWithTaxText());
    GL02->Caption = Text(job.GetAmountText());
    GL03->Caption = Text(job.GetContractTaxText());
    // In each group of three the lines read the state through m - 1, month m alone, and the state
    // through m: for column 5 the progress amounts are the total through 4, month 5, and the total
    // through 5.
    DK11->Caption = Text(job.GetCumulativeAmountText(m - 1));
    DK12->Caption = Text(job.GetCumulativeTaxText(m - 1));
    DK21->Caption = Text(job.GetMonthAmountText(m));
    DK22->Caption = Text(job.GetMonthTaxText(m));
    DK31->Caption = Text(job.GetCumulativeAmountText(m));
    DK32->Caption = Text(job.GetCumulativeTaxText(m));
    HR01->Caption = Text(job.GetRetentionBalanceText(m - 1));
    HR02->Caption = Text(job.GetWithheldText(m));
    HR03->Caption = Text(job.GetRetentionBalanceText(m));
    // Billed amounts have their own totals, but their tax cells repeat the progress tax of DK12,
    // DK22 and DK32.
    SK11->Caption = Text(job.GetCumulativeBilledText(m - 1));
    SK12->Caption = Text(job.GetCumulativeTaxText(m - 1));
    SK21->Caption = Text(job.GetBillText(m));
    SK22->Caption = Text(job.GetMonthTaxText(m));
    SK31->Caption = Text(job.GetCumulativeBilledText(m));
    SK32->Caption = Text(job.GetCumulativeTaxText(m));

    // The claimant keeps a copy without the office's boxes.
    if (copy == 0)
        return;
    LbSeikyuNo->Caption = Text(job.BillNumberTexts[static_cast<size_t>(m)]);
    LbKojiCode->Caption = Text(job.ConstructionCode);
    // A file with fewer account-item records still prints every copy: an
    // empty table stands in for the missing one.
    static const TKanjyoNode kEmptyTable;
    const TKanjyoNode* table = KanjyoNodeOfMonth(job.Kanjyos, m);
    FillAccounts(table ? *table : kEmptyTable);
}

// Fills the item lines and adds up their total. kRows has to match the six lines that G holds and
// the constructor lays out.
void TSyogenReport::FillAccounts(const TKanjyoNode& table)
{
    double total = 0;
    for (int r = 0; r < TKanjyoNode::kRows; ++r) {
        const auto i = static_cast<size_t>(r);
        const std::string* texts[] = {&table.WorkTypeCode[i], &table.AccountCode[i], &table.AccountName[i],
                                      &table.BearerCode[i],   &table.BearerName[i],  &table.Description[i]};
        for (int c = 0; c < 6; ++c)
            G[c][r]->Caption = Text(*texts[c]);
        G[6][r]->Caption = AmountText(table.Amount[i]);
        total += table.Amount[i];
    }
    // Added up here from the amounts in the table; a sum of zero prints blank, also when lines
    // cancel out, such as 500 and -500.
    G77->Caption = AmountText(total);
}

}  // namespace jq
