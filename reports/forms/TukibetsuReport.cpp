/*
 * Prints one kind of monthly figure for six consecutive months, beside the contract's quantity,
 * unit price and amount, with one line per table row. The constructor places headings, fields and
 * rules; SetPrintData ties each field to a column of the monthly sheet, StartPage writes the
 * captions of a page, and FillRow sets the look of a row by its kind. SetPrintData has to run
 * before printing, since it supplies the rows, the job and the first month that the captions are
 * read from.
 */
#include "TukibetsuReport.h"

#include "MonthlySheet.h"
#include "TJQData.h"
#include "UserSettings.h"

namespace jq {

namespace {
// Indexed by IndexOf(valueKind), so the order here has to follow the numbering of the value kinds.
const char* const kTitles[sheets::monthly::kValueKindCount] = {
    "出来高 数量　月別表", "出来高 累計数量　月別表", "出来高 金額　月別表",     "出来高 累計金額　月別表",
    "残数量　月別表",      "残金額　月別表",          "出来高（累計％） 月別表",
};
}  // namespace

QString MonthlyTitle(sheets::monthly::ValueKind valueKind)
{
    using namespace sheets::monthly;
    // A kind outside the known ones must not index the table, so it gets the plain title.
    return IsKnown(valueKind) ? QString::fromUtf8(kTitles[IndexOf(valueKind)]) : QStringLiteral("　月別表　");
}

TTukibetsuRep::TTukibetsuRep() : TBreakdownReport(QStringLiteral("月別表"))
{
    Page = {297, 210, 25.0, 15.0, 10.0, 10.0, true};
    PrintIfEmpty = true;
    ShowProgress = true;

    PageHeader.Height = 11.9;
    PageHeader.Fill = QColor(240, 240, 240);
    PageHeader.BottomRule = true;
    HeaderLine(10.3, 286.8, 36.5);
    // Splits the contract heading in two: 契約金額 stands above this rule, quantity, unit price and
    // amount below it.
    HeaderLine(68.2, 124.0, 31.0);
    HeaderLabel("LbCode", QStringLiteral("コード"), 10.2, 19.5, 29.5, 8);
    HeaderLabel("LbName", QStringLiteral("名　称"), 22.3, 56.6, 29.5, 9);
    HeaderLabel("LbUnit", QStringLiteral("単位"), 60.3, 67.7, 29.5, 9);
    HeaderLabel("LbContract", QStringLiteral("契約金額"), 72.2, 119.0, 26.5, 9);
    HeaderLabel(QString(), QStringLiteral("数　量"), 71.0, 82.9, 32.4, 9);
    HeaderLabel(QString(), QStringLiteral("単　価"), 86.6, 101.2, 32.4, 9);
    HeaderLabel(QString(), QStringLiteral("金　額"), 104.6, 121.8, 32.4, 9);
    const double monthLefts[6] = {125.4, 149.7, 174.0, 198.4, 222.7, 247.1};
    for (int k = 0; k < 6; ++k)
        MonthLabel[k] = HeaderLabel(QStringLiteral("MonthLabel%1").arg(k + 1), QString(), monthLefts[k],
                                    monthLefts[k] + 24.6, 29.8, 9);
    HeaderLabel("LbBiko", QStringLiteral("摘 要"), 273.3, 286.5, 29.5, 9);

    Detail.Height = 7.94;
    CodeDraw = Field("CodeDraw", 10.6, 19.4, 0.6, 6.8, Qt::AlignHCenter, 8);
    MeisyoDraw = Field("MeisyoDraw", 20.6, 59.0, 0.3, 7.4, Qt::AlignLeft, 9);
    TaniDraw = Field("TaniDraw", 59.4, 68.3, 0.1, 7.5, Qt::AlignHCenter, 10);
    SuryoDraw = NumberField("SuryoDraw", 69.0, 83.8, 2.6, 4.0, 10);
    TankaDraw = NumberField("TankaDraw", 85.7, 101.3, 2.6, 4.0, 10);
    MoneyDraw = NumberField("MoneyDraw", 102.7, 123.5, 2.4, 4.0, 10);
    // Each month column runs from the rule before it.
    const double columnLefts[6] = {124.9, 150.4, 174.7, 199.1, 223.4, 247.8};
    const double monthRights[6] = {148.9, 173.3, 197.6, 221.9, 246.3, 270.6};
    for (int k = 0; k < 6; ++k)
        Draw[k] = NumberField(QStringLiteral("Draw%1").arg(k + 1), columnLefts[k], monthRights[k], 2.4, 4.0, 10);
    BikoDraw = Field("BikoDraw", 273.3, 284.9, 1.1, 5.8, Qt::AlignLeft, 8);
    BikoDraw->AlignmentV = TQRDrawText::avMultiline;
    for (TQRDrawText* field : {CodeDraw, MeisyoDraw, TaniDraw, SuryoDraw, TankaDraw, MoneyDraw, BikoDraw})
        field->PitchSpace = -1;
    for (TQRDrawText* field : Draw)
        field->PitchSpace = -1;

    MainTitleLabel = PageLabel("MainTitleLabel", QStringLiteral("　月別表　"), 10.6, 286.5, 20.1, Qt::AlignHCenter,
                               FormFont(11, true, true));
    YearLabel = PageLabel("YearLabel", QString(), 240.5, 286, 21.2, Qt::AlignLeft, FormFont(9));
    SyoruNoLabel = PageLabel("SyoruNoLabel", QString(), 200, 286.3, 21.2, Qt::AlignRight, FormFont(9));
    SyoruNoLabel->AutoSize = true;
    UnderTitle = PageLabel("UnderTitle", QString(), 10.3, 200, 197.1, Qt::AlignLeft, FormFont(10));
    auto* number = AddToPage<TQRSysData>(QStringLiteral("PageNumber"));
    number->SetBounds(266.6, 197.1, 20, 4.5);
    number->Font = FormFont(10, false, true);
    number->Alignment = Qt::AlignRight;
    number->AutoSize = true;
    // The ruling ends at 37.0 + 158.0 = 195.0, level with the column rules below and with the
    // paper's height less its 15 mm bottom margin; at 7.94 mm a row that is room for 19 whole
    // rows.
    RowRuling(10.3, 37.0, 276.5, 158.0);
    for (double x : {19.2, 59.3, 149.9, 174.2, 198.6, 222.9, 247.3})
        PageRule(x, 24.9, 195.0);
    DoubleRule("QRMesh2", 67.7, 24.9, 170.1);
    DoubleRule("QRMesh3", 123.6, 24.9, 170.1);
    DoubleRule("QRMesh7", 271.7, 24.9, 170.1);
    // These part quantity, unit price and amount, so they start at the rule at 31.0 and leave the
    // 契約金額 heading undivided.
    for (double x : {85.2, 102.2})
        PageRule(x, 31.0, 195.0);
}

void TTukibetsuRep::SetPrintData(TPNodeBaseArray rows, int32_t firstMonth, sheets::monthly::ValueKind valueKind,
                                 const TJQData& job, const UserSettings& settings)
{
    Rows = std::move(rows);
    FirstMonth = firstMonth;
    ValueKind = valueKind;
    job_ = &job;
    using namespace sheets::monthly;
    sheets::SheetContext ctx;
    ctx.display.specInName = settings.seikyuDispKikaku;
    std::vector<PrintedField> fields = {
        {CodeDraw, kCode},
        {MeisyoDraw, kName},
        {TaniDraw, kUnit},
        {SuryoDraw, kQuantity},
        {TankaDraw, kUnitPrice},
        {MoneyDraw, kAmount},
        {BikoDraw, kRemarksWithSheet},
    };
    // Months past the last print nothing.
    for (int k = 0; k < 6; ++k) {
        const int32_t m = firstMonth + k;
        // With 60 month columns and firstMonth 57, k = 0 to 2 give months 57 to 59 and k = 3 gives
        // 60, which fails the test. An unknown value kind leaves all six columns empty.
        fields.push_back({Draw[k], ColumnIf(IsKnown(valueKind) && m < kMonthCount, kFirstMonth + m)});
    }
    PrintColumns(sheets::MonthlySheet(valueKind), ctx, std::move(fields));
}

void TTukibetsuRep::StartPage()
{
    // For an unknown kind the title set by the constructor stays.
    if (sheets::monthly::IsKnown(ValueKind))
        MainTitleLabel->Caption = MonthlyTitle(ValueKind);
    for (int k = 0; k < 6; ++k)
        MonthLabel[k]->Caption = job_ ? Q(job_->MonthCaption(FirstMonth + k)) : QString();
    // Cleared before the early return, so a page without a table does not show the name of an
    // earlier page's table.
    UnderTitle->Caption.clear();
    const TNodeBase* table = CaptionTable();
    if (!table)
        return;
    UnderTitle->Caption = Q(table->NameText()) + QStringLiteral(" 内訳書");
    SyoruNoLabel->Caption = Q(table->SheetLabel());
    if (job_)
        YearLabel->Caption = Q(job_->MonthCaption(FirstMonth)) + QStringLiteral("～6ヶ月");
}

void TTukibetsuRep::FillRow(const TNodeBase& row)
{
    // The same fields print one row after another, so position, alignment and weight are put back
    // first; otherwise the settings of a total or title row would carry over to the rows after it.
    MeisyoDraw->Left = NameLeft;
    MeisyoDraw->Alignment = Qt::AlignLeft;
    MeisyoDraw->Font = FormFont(9);
    const bool total = IsTotalKind(row);
    MoneyDraw->Font.setBold(total);
    for (TQRDrawText* field : Draw)
        field->Font.setBold(total);
    if (total) {
        MeisyoDraw->Alignment = Qt::AlignHCenter;
        MeisyoDraw->Font = FormFont(10, true);
    } else if (IsTitleKind(row)) {
        // Title rows stand out 0.8 mm to the left of ordinary names.
        MeisyoDraw->Left = NameLeft - 0.8;
        MeisyoDraw->Font = FormFont(10, true);
    }
}

}  // namespace jq
