/*
 * Lays out and fills the contractor's estimate breakdown, with the estimate and the revised
 * figures side by side under a two-level heading. The constructor places the fixed parts and the
 * fields. SetPrintData must then be called before the report is prepared: it takes the rows and
 * turns the print options into a choice of columns, so that FillRow need not look at the options.
 * StartPage restores the landscape shape and sets the caption, and FillRow styles the name and the
 * two amounts for each row.
 */
#include "MitsumoriREP.h"

#include <cmath>

#include "EstimateSheet.h"

namespace jq {

TMitaumoriReport::TMitaumoriReport() : TBreakdownReport(QStringLiteral("見積書"))
{
    Page = {297, 210, 25.0, 15.0, 15.1, 15.0, true};

    PageHeader.Height = 11.9;
    PageHeader.BottomRule = true;
    HeaderLine(15.4, 281.8, 36.5);
    // Runs only over the two figure groups, parting their headings from the quantity, unit price
    // and amount headings below.
    HeaderLine(132.0, 266.7, 31.0);
    HeaderLabel("LbCode", QStringLiteral("コード"), 15.6, 27.3, 29.5);
    HeaderLabel("LbName", QStringLiteral("名　称"), 30.2, 81.0, 29.5);
    HeaderLabel("LbSpec", QStringLiteral("規　格"), 83.6, 121.5, 29.5);
    HeaderLabel("LbUnit", QStringLiteral("単位"), 123.0, 131.8, 29.5);
    HeaderLabel("LbEstimate", QStringLiteral("見積明細"), 133.1, 199.5, 26.6);
    HeaderLabel("LbRevised", QStringLiteral("改定明細"), 203.5, 266.2, 26.6);
    HeaderLabel("LbSuryo2", QStringLiteral("数　量"), 133.6, 150.3, 32.4);
    HeaderLabel("LbTanka2", QStringLiteral("単　価"), 153.2, 173.1, 32.4);
    HeaderLabel("LbMoney2", QStringLiteral("金　額"), 174.9, 199.0, 32.4);
    HeaderLabel("LbSuryo", QStringLiteral("数　量"), 201.1, 218.8, 32.4);
    HeaderLabel("LbTanka", QStringLiteral("単　価"), 220.7, 240.5, 32.4);
    HeaderLabel("LbMoney", QStringLiteral("金　額"), 243.4, 264.9, 32.4);
    HeaderLabel("LbBiko", QStringLiteral("摘 要"), 268.0, 281.3, 29.5);

    Detail.Height = 7.94;
    CodeDraw = Field("CodeDraw", 15.4, 27.0, 0.5, 6.9, Qt::AlignHCenter, 10);
    MeisyoDraw = Field("MeisyoDraw", 30.2, 81.8, 0.3, 7.4, Qt::AlignLeft, 9);
    KikakuDraw = Field("KikakuDraw", 82.8, 121.5, 0.3, 7.4, Qt::AlignLeft, 9);
    TaniDraw = Field("TaniDraw", 122.8, 131.5, 0.5, 6.9, Qt::AlignHCenter, 10);
    Suryo2Draw = NumberField("Suryo2Draw", 132.8, 150.8, 2.1, 4.2, 10);
    Tanka2Draw = NumberField("Tanka2Draw", 152.5, 173.1, 2.1, 4.2, 10);
    Money2Draw = NumberField("Money2Draw", 174.7, 198.5, 2.1, 4.2, 10);
    SuryoDraw = NumberField("SuryoDraw", 201.2, 218.3, 2.1, 4.2, 10);
    TankaDraw = NumberField("TankaDraw", 219.9, 240.3, 2.1, 4.2, 10);
    MoneyDraw = NumberField("MoneyDraw", 241.9, 265.4, 2.1, 4.2, 10);
    BikoDraw = Field("BikoDraw", 267.5, 281.5, 0.3, 7.4, Qt::AlignLeft, 8);

    PageLabel("Title", QStringLiteral("見 積 内 訳 書 "), 14.8, 281.8, 15.9, Qt::AlignHCenter,
              FormFont(12, true, true));
    UnderTitle = PageLabel("UnderTitle", QString(), 15.9, 200, 20.4, Qt::AlignLeft, FormFont(10));
    auto* no = PageLabel("LbNo", QStringLiteral("No.　　　　　　　　"), 260.4, 281.8, 21.2, Qt::AlignLeft,
                         FormFont(9, false, true));
    no->ClipToBox = true;
    auto* number = AddToPage<TQRSysData>(QStringLiteral("PageNumber"));
    number->SetBounds(261.8, 20.4, 20, 4.5);
    number->Text = QStringLiteral("　");
    number->Font = FormFont(10);
    number->Alignment = Qt::AlignRight;
    number->AutoSize = true;
    RowRuling(15.3, 36.5, 266.4, 158.2);
    for (double x : {27.4, 82.2, 122.1})
        PageRule(x, 24.9, 195.0);
    // The last argument is a height: 24.9 + 170.1 = 195.0, level with the bottom edge passed to
    // PageRule.
    DoubleRule("QRMesh2", 131.5, 24.9, 170.1);
    DoubleRule("QRMesh4", 265.9, 24.9, 170.1);
    // Down to the frame, as the other column rules.
    PageRule(200.7, 25.1, 195.0);
    // Columns within a group are ruled from the split line at 31.0 down, leaving the group
    // headings uncut.
    for (double x : {152.0, 174.2, 219.4, 241.4})
        PageRule(x, 31.0, 195.0);
}

void TMitaumoriReport::SetPrintData(TPNodeBaseArray rows, const EstimatePrintOptions& options)
{
    Rows = std::move(rows);
    NoMoney = options.noMoney;
    PrintEstimate = options.printEstimate;
    // Leaving out money drops the revised side altogether, quantities included, while the estimate
    // side loses only its prices and amounts. With all three options true, Suryo2Draw is therefore
    // the only figure column that prints.
    PrintRevision = options.noMoney ? false : options.printRevision;
    using namespace sheets::estimate;
    const bool printEstimate = options.printEstimate;
    const bool estimateMoney = printEstimate && !options.noMoney;
    PrintEstimateColumns(CodeDraw, KikakuDraw, TaniDraw, BikoDraw,
                         {
                             {Suryo2Draw, ColumnIf(printEstimate, kPrevQuantity)},
                             {Tanka2Draw, ColumnIf(estimateMoney, kPrevUnitPrice)},
                             {Money2Draw, ColumnIf(estimateMoney, kPrevAmount)},
                             {SuryoDraw, ColumnIf(PrintRevision, kQuantity)},
                             {TankaDraw, ColumnIf(PrintRevision, kUnitPrice)},
                             {MoneyDraw, ColumnIf(PrintRevision, kAmount)},
                         });
}

void TMitaumoriReport::StartPage()
{
    // A page turned to portrait by a printer set-up gets its shape back.
    if (Page.PaperWidth < Page.PaperLength) {
        // The old width is saved before it is overwritten. A page of 210 × 297 becomes 297 × 210,
        // and the new width is cut to a tenth of a millimetre, so 296.97 would give 296.9. A page
        // already wider than long is left alone.
        const double length = Page.PaperWidth;
        Page.PaperWidth = std::trunc(Page.PaperLength * 10) / 10;
        Page.PaperLength = length;
    }
    SetSheetCaption(*UnderTitle, CaptionTable());
}

void TMitaumoriReport::FillRow(const TNodeBase& row)
{
    // Back to the plain item style first, as the fields are reused and would otherwise keep the
    // bold or centred look of the row before.
    MeisyoDraw->Left = NameLeft;
    MeisyoDraw->Alignment = Qt::AlignLeft;
    MeisyoDraw->Font.setBold(false);
    Money2Draw->Font.setBold(false);
    MoneyDraw->Font.setBold(false);
    // The total test comes first, so a row that met both tests would be styled as a total. Both
    // amounts turn bold, whichever columns were chosen.
    if (IsTotalKind(row)) {
        MeisyoDraw->Alignment = Qt::AlignHCenter;
        MeisyoDraw->Font.setBold(true);
        Money2Draw->Font.setBold(true);
        MoneyDraw->Font.setBold(true);
    } else if (IsTitleKind(row)) {
        // Titles start 2.1 mm left of the item names so that they stand out as headings; their
        // amounts stay in normal weight.
        MeisyoDraw->Left = NameLeft - 2.1;
        MeisyoDraw->Font.setBold(true);
    }
}

}  // namespace jq
