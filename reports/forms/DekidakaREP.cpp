/*
 * Lays out the bill breakdown on a landscape page and fills it for one month. The constructor
 * builds the fixed geometry: header band, detail band, page labels and rules. SetPrintData
 * supplies the rows, month and job and ties each field to a billing column, so it must come before
 * Prepare. During the run BeforePrint sets the headings that depend on the month, StartPage the
 * captions of each page, and FillRow the style of the reused fields for each row.
 */
#include "DekidakaREP.h"

#include <algorithm>

#include "BillingSheet.h"
#include "TJQData.h"
#include "UserSettings.h"
#include "Values.h"

namespace jq {

namespace {
constexpr double kQuantityTop = 3.5;
constexpr double kContractQuantityTop = 3.1;
// The same value as the RowTop that KeepInRow gives, so an overflowing quantity starts where
// wrapped lines do.
constexpr double kOverflowTop = 0.2;
// The month caption ends here, before the "No." label.
constexpr double kMonthLeft = 200.0;
constexpr double kMonthRight = 257.3;
}  // namespace

TDekidakaReport::TDekidakaReport() : TBreakdownReport(QStringLiteral("請求内訳書"))
{
    // Margins of 25.0 at the top and 15.0 at the bottom leave the bands the space from 25.0 to
    // 195.0. This comes first because header parts subtract the top margin from their positions.
    Page = {297, 210, 25.0, 15.0, 10.1, 9.9, true};

    // Ends the header at 36.9, just above the ruling's top at 37.0. The sub-headings, at 32.4 and
    // 4.5 high, reach exactly this edge.
    PageHeader.Height = 11.9;
    HeaderLine(10.4, 286.9, 36.5);
    HeaderLine(68.3, 272.6, 30.9);
    HeaderLabel("LbCode", QStringLiteral("コード"), 10.3, 19.6, 29.5, 8);
    HeaderLabel("LbName", QStringLiteral("名　称"), 22.4, 56.7, 29.5, 9);
    HeaderLabel("LbUnit", QStringLiteral("単位"), 60.4, 67.8, 29.5, 9);
    HeaderLabel("LbContract", QStringLiteral("契約金額"), 72.3, 119.1, 26.5, 9);
    LbPrevious = HeaderLabel("LbPrevious", QString(), 125.5, 159.6, 26.6, 9);
    LbThisMonth = HeaderLabel("LbThisMonth", QString(), 163.6, 195.6, 26.6, 9);
    HeaderLabel("LbCumulative", QStringLiteral("累計出来高"), 199.5, 233.7, 26.6, 9);
    HeaderLabel("LbRemaining", QStringLiteral("残　額"), 237.6, 269.7, 26.6, 9);
    const struct {
        double x1, x2;
        const char* caption;
    } subHeadings[] = {
        {71.1, 83.0, "数　量"},   {86.7, 101.3, "単　価"},  {104.7, 121.9, "金　額"}, {125.7, 138.4, "数　量"},
        {140.0, 159.6, "金　額"}, {162.5, 175.5, "数　量"}, {177.3, 197.4, "金　額"}, {201.1, 210.9, "数　量"},
        {214.6, 233.4, "金　額"}, {236.6, 248.5, "数　量"}, {251.4, 271.5, "金　額"},
    };
    for (const auto& h : subHeadings)
        HeaderLabel(QString(), QString::fromUtf8(h.caption), h.x1, h.x2, 32.4, 9);
    HeaderLabel("LbBiko", QStringLiteral("摘 要"), 273.4, 286.6, 29.5, 9);

    // Must be set before the number fields, because KeepInRow works out their room from it.
    Detail.Height = 7.94;
    CodeDraw = Field("CodeDraw", 10.7, 19.5, 0.6, 6.8, Qt::AlignHCenter, 8);
    CodeDraw->PitchSpace = -1;
    MeisyoDraw = Field("MeisyoDraw", 19.9, 59.6, 0.5, 7.4, Qt::AlignLeft, 9);
    MeisyoDraw->AlignmentV = TQRDrawText::avMultiline;
    MeisyoDraw->PitchSpace = -1;
    KikakuLabel = Detail.Add<TQRLabel>(QStringLiteral("KikakuLabel"));
    KikakuLabel->SetBounds(19.7, 5.3, 39.9, 3.6);
    KikakuLabel->Font = FormFont(7);
    KikakuLabel->AutoSize = true;
    TaniDraw = Field("TaniDraw", 59.5, 68.4, 0.1, 7.5, Qt::AlignHCenter, 10);
    TaniDraw->PitchSpace = -1;
    auto number = [this](const char* name, double x1, double x2, double top, double height) {
        auto* label = Detail.Add<TQRLabel>(QString::fromUtf8(name));
        label->SetBounds(x1, top, x2 - x1, height);
        label->Font = FormFont(9);
        label->Alignment = Qt::AlignRight;
        label->WordWrap = true;
        KeepInRow(*label);
        return label;
    };
    // A box that began on a double rule starts after it, so that a wrapped
    // figure does not cross it.
    SuryoDraw = number("SuryoDraw", 69.0, 84.7, kContractQuantityTop, 4.3);
    TankaDraw = number("TankaDraw", 85.5, 101.4, 3.5, 4.0);
    MoneyDraw = number("MoneyDraw", 102.7, 123.5, 3.5, 4.0);
    DTotalSuryo1Draw = number("DTotalSuryo1Draw", 124.9, 138.6, kQuantityTop, 4.0);
    DTotalMoney1Draw = number("DTotalMoney1Draw", 139.7, 160.7, 3.5, 4.0);
    DSuryoDraw = number("DSuryoDraw", 161.7, 175.6, kQuantityTop, 4.0);
    DMoneyDraw = number("DMoneyDraw", 176.8, 197.6, 3.5, 4.0);
    DTotalSuryo2Draw = number("DTotalSuryo2Draw", 198.9, 212.8, kQuantityTop, 4.0);
    DTotalMoney2Draw = number("DTotalMoney2Draw", 213.8, 234.8, 3.5, 4.0);
    DZanSuryoDraw = number("DZanSuryoDraw", 236.0, 249.9, kContractQuantityTop, 4.3);
    DZanMoneyDraw = number("DZanMoneyDraw", 250.4, 271.5, 3.5, 4.0);
    BikoDraw = Field("BikoDraw", 272.6, 287.4, 1.1, 5.8, Qt::AlignLeft, 7);
    BikoDraw->AlignmentV = TQRDrawText::avMultiline;
    BikoDraw->PitchSpace = -1;

    PageLabel("Title", QStringLiteral("　請 求 内 訳 書　"), 128.6, 167.5, 19.6, Qt::AlignHCenter,
              FormFont(11, true, true));
    UnderTitle = PageLabel("UnderTitle", QString(), 10.4, 128, 21.3, Qt::AlignLeft, FormFont(10));
    YearLabel = PageLabel("YearLabel", QString(), kMonthLeft, kMonthRight, 21.2, Qt::AlignRight, FormFont(9));
    YearLabel->AutoSize = true;
    LbNo = PageLabel("LbNo", QStringLiteral("No.　　　　　　　　"), 257.1, 287.1, 21.2, Qt::AlignRight,
                     FormFont(9, false, true));
    LbNo->AutoSize = true;
    auto* pageNumber = AddToPage<TQRSysData>(QStringLiteral("PageNumber"));
    pageNumber->SetBounds(264.9, 19.8, 20, 4.5);
    pageNumber->Text = QStringLiteral("　");
    pageNumber->Font = FormFont(10);
    pageNumber->Alignment = Qt::AlignRight;
    pageNumber->AutoSize = true;
    QRLabel24 =
        PageLabel("QRLabel24", QStringLiteral("(株)ケルドラン組"), 273.0, 297, 196.1, Qt::AlignLeft, FormFont(8));
    // Runs from 37.0 to 195.0, where the bottom margin starts, in 20 steps of 7.9; of the slightly
    // taller bands 19 fit.
    RowRuling(10.3, 37.0, 276.5, 158.0);
    for (double x : {19.2, 59.4})
        PageRule(x, 24.9, 194.7);
    // Double rules part the groups of columns over the full height. Each strip is 1.06 wide:
    // QRMesh2 covers 67.7 to 68.76, and SuryoDraw starts clear of it at 69.0.
    const struct {
        const char* name;
        double left;
    } doubles[] = {
        {"QRMesh2", 67.7},   {"QRMeshA3", 123.6}, {"QRMeshB2", 160.6},
        {"QRMeshC2", 197.6}, {"QRMeshD2", 234.7}, {"QRMeshE2", 271.7},
    };
    for (const auto& d : doubles)
        DoubleRule(QString::fromUtf8(d.name), d.left, 24.9, 169.9);
    // These split the groups into their quantity, price and amount columns, so they start at 31.0,
    // under the line at 30.9 below the group headings.
    for (double x : {85.2, 102.2, 139.3, 176.3, 213.4, 250.3})
        PageRule(x, 31.0, 195.0);
}

void TDekidakaReport::SetPrintData(TPNodeBaseArray rows, int32_t month, const TJQData& job,
                                   const UserSettings& settings)
{
    Rows = std::move(rows);
    Month = month;
    // Only the address is kept, here and in the context, so the job must outlive the report. The
    // settings are read now and not kept.
    job_ = &job;
    // The same style value makes EstimateReport choose TMitaumoriReport.
    contractorName_ = settings.mitsumoriStyle == 1;
    using namespace sheets::billing;
    sheets::SheetContext ctx;
    ctx.data = &job;
    ctx.month = month;
    // The name carries the 規格 text, or the 規格 column prints it.
    ctx.display.specInName = settings.seikyuDispKikaku;
    PrintColumns(sheets::BillingSheet(), ctx,
                 {
                     {CodeDraw, kCode},
                     {MeisyoDraw, kName},
                     {KikakuLabel, ColumnIf(!ctx.display.specInName, kSpec)},
                     {TaniDraw, kUnit},
                     {SuryoDraw, kQuantity},
                     {TankaDraw, kUnitPrice},
                     {MoneyDraw, kAmount},
                     {DTotalSuryo1Draw, kPrevCumulativeQuantity},
                     {DTotalMoney1Draw, kPrevCumulativeAmount},
                     {DSuryoDraw, kMonthQuantity},
                     {DMoneyDraw, kMonthAmount},
                     {DTotalSuryo2Draw, kCumulativeQuantity},
                     {DTotalMoney2Draw, kCumulativeAmount},
                     {DZanSuryoDraw, kRemainingQuantity},
                     {DZanMoneyDraw, kRemainingAmount},
                     {BikoDraw, kRemarksWithSheet},
                 });
}

void TDekidakaReport::BeforePrint()
{
    TBreakdownReport::BeforePrint();
    // The "No." label grows to the left in a font wider than the form's: the
    // month caption then ends a space before it instead of running into it.
    const double noLeft = LbNo->LayOut(0, 0).box.left();
    const double gap = TextWidthMm(YearLabel->Font, QStringLiteral(" "));
    // Counted from the label's left edge at 200.0: a "No." box starting at 250.0 and a space of
    // 1.5 give 48.5. The upper bound is 57.3. The old width plays no part, so a second run gives
    // the same result.
    YearLabel->Width = std::min(kMonthRight, noLeft - gap) - kMonthLeft;
    // Column 0 is the carry-over, so month 0 has nothing before it and month 1 has only the
    // carry-over; the usual heading applies from month 2.
    LbPrevious->Caption = Month == 0   ? QString()
                          : Month == 1 ? QStringLiteral("繰り越し金額")
                                       : QStringLiteral("前回までの出来高");
    LbThisMonth->Caption = Month == 0 ? QStringLiteral("繰り越し金額") : QStringLiteral("今回出来高");
}

void TDekidakaReport::StartPage()
{
    // Both labels are page parts that print when the page is finished, so a page keeps the
    // captions of the table it opened with.
    SetSheetCaption(*UnderTitle, CaptionTable());
    if (job_)
        YearLabel->Caption = Q(job_->MonthCaption(Month));
}

void TDekidakaReport::FitQuantity(TQRLabel& field, int limit, double designedTop)
{
    bool overflow = false;
    // Works on the text NeedData has just put in the field, so it must run after that copy.
    field.Caption = Q(FitNumberText(field.Caption.toStdString(), limit, overflow));
    // Set in both cases because the field is reused: the row after an overflowing one needs the
    // designed top back.
    field.Top = overflow ? kOverflowTop : designedTop;
}

void TDekidakaReport::FillRow(const TNodeBase& row)
{
    // Page parts print in FinishPage, after the page's rows were filled, so setting this here is
    // early enough.
    QRLabel24->Enabled = contractorName_;
    // The same fields print every row, so position, alignment and font go back to those of a plain
    // row before a total or title changes them.
    MeisyoDraw->Left = NameLeft;
    MeisyoDraw->Alignment = Qt::AlignLeft;
    MeisyoDraw->Font = FormFont(9);
    const bool total = IsTotalKind(row);
    for (TQRLabel* amount : {MoneyDraw, DTotalMoney1Draw, DMoneyDraw, DTotalMoney2Draw, DZanMoneyDraw})
        amount->Font.setBold(total);
    if (total) {
        MeisyoDraw->Alignment = Qt::AlignHCenter;
        MeisyoDraw->Font = FormFont(10, true);
    } else if (IsTitleKind(row)) {
        MeisyoDraw->Font = FormFont(10, true);
    }
    // Each call must pass the top its field was built with: 3.1 for the contract and remaining
    // quantities, 3.5 for the others.
    FitQuantity(*SuryoDraw, 9, kContractQuantityTop);
    FitQuantity(*DTotalSuryo1Draw, 8, kQuantityTop);
    FitQuantity(*DSuryoDraw, 8, kQuantityTop);
    FitQuantity(*DTotalSuryo2Draw, 8, kQuantityTop);
    FitQuantity(*DZanSuryoDraw, 8, kContractQuantityTop);
}

}  // namespace jq
