/*
 * Lays out and fills the general-form estimate breakdown, a landscape A4 page with a single set of
 * quantity, unit price and amount columns. The constructor places the headings, fields and rules
 * in millimetres and keeps pointers to the parts that change later. SetPrintData has to run before
 * the report is prepared, since it hands over the rows and ties the fields to sheet columns. After
 * that the StartPage and FillRow overrides supply the caption and the look of each row.
 */
#include "HanyoREP.h"

#include "EstimateSheet.h"

namespace jq {

THanyoReport::THanyoReport() : TBreakdownReport(QStringLiteral("見積書"))
{
    Page = {297, 210, 25.0, 15.0, 15.1, 15.0, true};

    PageHeader.Height = 11.9;
    PageHeader.Fill = QColor(240, 240, 240);
    PageHeader.BottomRule = true;
    HeaderLine(15.4, 281.8, 36.5);
    HeaderLabel("LbCode", QStringLiteral("コード"), 15.6, 27.0, 29.2);
    HeaderLabel("LbName", QStringLiteral("名　称"), 33.6, 87.3, 29.2);
    HeaderLabel("LbSpec", QStringLiteral("規　格"), 95.0, 129.4, 29.2);
    HeaderLabel("LbUnit", QStringLiteral("単位"), 133.6, 147.1, 29.2);
    HeaderLabel("LbSuryo", QStringLiteral("数　量"), 151.1, 175.4, 29.2);
    HeaderLabel("LbTanka", QStringLiteral("単　価"), 183.4, 203.2, 29.2);
    HeaderLabel("LbMoney", QStringLiteral("金　額"), 211.9, 233.4, 29.2);
    HeaderLabel("LbBiko", QStringLiteral("摘　要"), 242.6, 279.4, 29.2);

    Detail.Height = 7.94;
    CodeDraw = Field("CodeDraw", 15.6, 27.0, 0.5, 6.9, Qt::AlignHCenter, 10);
    MeisyoDraw = Field("MeisyoDraw", 35.7, 91.6, 0.5, 6.9, Qt::AlignLeft, 10);
    KikakuDraw = Field("KikakuDraw", 93.7, 132.0, 0.5, 6.9, Qt::AlignLeft, 10);
    TaniDraw = Field("TaniDraw", 134.2, 146.6, 0.5, 6.9, Qt::AlignHCenter, 10);
    Suryo2Draw = NumberField("Suryo2Draw", 148.4, 174.4, 2.1, 4.2, 10);
    Tanka2Draw = NumberField("Tanka2Draw", 178.3, 204.8, 2.1, 4.2, 10);
    Money2Draw = NumberField("Money2Draw", 208.5, 235.5, 2.1, 4.2, 10);
    BikoDraw = Field("BikoDraw", 240.8, 279.7, 0.5, 6.9, Qt::AlignLeft, 8);

    UnderTitle = PageLabel("UnderTitle", QString(), 14.8, 200, 20.4, Qt::AlignLeft, FormFont(10));
    auto* number = AddToPage<TQRSysData>(QStringLiteral("PageNumber"));
    number->SetBounds(261.8, 196.1, 20, 4.5);
    number->Font = FormFont(10, false, true);
    number->Alignment = Qt::AlignRight;
    number->AutoSize = true;
    // The ruling ends at 36.5 + 158.2 = 194.7, the bottom edge given to the column rules below,
    // and at 15.1 + 266.7 = 281.8, the right end of the header line; move them together.
    RowRuling(15.1, 36.5, 266.7, 158.2);
    for (double x : {27.4, 92.2, 132.4, 177.8, 208.0})
        PageRule(x, 24.9, 194.7);
    DoubleRule("QRMesh2", 147.1, 24.9, 169.9);
    DoubleRule("QRMesh4", 237.6, 24.9, 169.9);
}

void THanyoReport::SetPrintData(TPNodeBaseArray rows, bool noMoney)
{
    Rows = std::move(rows);
    NoMoney = noMoney;
    using namespace sheets::estimate;
    // The columns are chosen once, here, so changing NoMoney afterwards does not alter what
    // prints. Without money, only the quantity is left of the three figures.
    PrintEstimateColumns(CodeDraw, KikakuDraw, TaniDraw, BikoDraw,
                         {
                             {Suryo2Draw, kPrevQuantity},
                             {Tanka2Draw, ColumnIf(!noMoney, kPrevUnitPrice)},
                             {Money2Draw, ColumnIf(!noMoney, kPrevAmount)},
                         });
}

void THanyoReport::StartPage()
{
    SetSheetCaption(*UnderTitle, CaptionTable());
}

void THanyoReport::FillRow(const TNodeBase& row)
{
    // The same field objects serve row after row, so the style of a total or title is undone
    // first; otherwise it would carry over to the next row.
    MeisyoDraw->Left = NameLeft;
    MeisyoDraw->Alignment = Qt::AlignLeft;
    MeisyoDraw->Font.setBold(false);
    Money2Draw->Font.setBold(false);
    if (IsTotalKind(row)) {
        MeisyoDraw->Alignment = Qt::AlignHCenter;
        MeisyoDraw->Font.setBold(true);
        Money2Draw->Font.setBold(true);
    } else if (IsTitleKind(row)) {
        MeisyoDraw->Left = NameLeft - 5.3;
        MeisyoDraw->Font.setBold(true);
    }
}

}  // namespace jq
