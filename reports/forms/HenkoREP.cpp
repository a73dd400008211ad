/*
 * Lays out and fills the change-contract breakdown, which sets three groups of figures side by
 * side: the contract before the change, the changed contract, and the difference in quantity and
 * amount. The constructor builds the two-level heading, the fields and the rules. SetPrintData
 * must follow before the report is prepared, because it supplies the rows, the change number and
 * the column for each field. StartPage then writes the captions that depend on that data, and
 * FillRow sets the style of totals and titles.
 */
#include "HenkoREP.h"

#include "EstimateSheet.h"

namespace jq {

THenkoReport::THenkoReport() : TBreakdownReport(QStringLiteral("変更契約書"))
{
    Page = {297, 210, 25.0, 15.0, 10.0, 10.0, true};

    PageHeader.Height = 11.9;
    PageHeader.BottomRule = true;
    HeaderLine(10.3, 286.8, 36.5);
    // Splits the header over the figure columns only: group headings stand above it at 26.6 and
    // sub-headings below it at 32.4, while the undivided columns have theirs midway at 29.5.
    HeaderLine(111.1, 271.7, 31.0);
    HeaderLabel("LbCode", QStringLiteral("コード"), 11.1, 21.6, 29.5);
    HeaderLabel("LbName", QStringLiteral("名　称"), 24.3, 69.5, 29.5);
    HeaderLabel("LbSpec", QStringLiteral("規　格"), 74.8, 98.6, 29.5);
    HeaderLabel("LbUnit", QStringLiteral("単位"), 102.6, 110.8, 29.5);
    HeaderLabel("LbBefore", QStringLiteral("現契約"), 112.7, 170.1, 26.6);
    LbHenkoIndex = HeaderLabel("LbHenkoIndex", QString(), 171.9, 229.3, 26.6);
    HeaderLabel("LbDiff", QStringLiteral("増　減"), 231.2, 271.7, 26.6);
    const struct {
        double x1, x2;
        const char* caption;
    } subHeadings[] = {
        {113.2, 127.2, "数　量"}, {129.1, 146.8, "単　価"}, {150.0, 169.8, "金　額"}, {172.5, 187.8, "数　量"},
        {190.7, 205.3, "単　価"}, {209.8, 229.6, "金　額"}, {233.3, 247.3, "数　量"}, {249.2, 271.1, "金　額"},
    };
    // The captions sit in a run-time table of char pointers, where QStringLiteral cannot be used,
    // so they are converted from UTF-8 here.
    for (const auto& h : subHeadings)
        HeaderLabel(QString(), QString::fromUtf8(h.caption), h.x1, h.x2, 32.4);
    HeaderLabel("LbBiko", QStringLiteral("摘 要"), 273.3, 286.2, 29.5);

    Detail.Height = 7.94;
    CodeDraw = Field("CodeDraw", 10.5, 21.9, 0.5, 6.9, Qt::AlignHCenter, 8);
    MeisyoDraw = Field("MeisyoDraw", 23.5, 72.2, 0.3, 7.4, Qt::AlignLeft, 9);
    KikakuDraw = Field("KikakuDraw", 73.2, 100.2, 0.5, 6.9, Qt::AlignLeft, 8);
    TaniDraw = Field("TaniDraw", 102.3, 110.3, 0.5, 6.9, Qt::AlignHCenter, 10);
    Suryo2Draw = NumberField("Suryo2Draw", 111.9, 127.2, 2.1, 4.2, 9);
    Tanka2Draw = NumberField("Tanka2Draw", 128.5, 146.8, 2.1, 4.2, 9);
    Money2Draw = NumberField("Money2Draw", 149.7, 170.1, 2.1, 4.2, 9);
    SuryoDraw = NumberField("SuryoDraw", 172.2, 187.3, 2.1, 4.2, 9);
    TankaDraw = NumberField("TankaDraw", 188.4, 207.4, 2.1, 4.2, 9);
    MoneyDraw = NumberField("MoneyDraw", 209.0, 230.4, 2.1, 4.2, 9);
    SuryoSaDraw = NumberField("SuryoSaDraw", 232.3, 247.3, 2.1, 4.2, 9);
    MoneySaDraw = NumberField("MoneySaDraw", 249.2, 270.4, 2.1, 4.2, 9);
    BikoDraw = Field("BikoDraw", 272.5, 286.5, 0.3, 6.9, Qt::AlignLeft, 8);

    PageLabel("Title", QStringLiteral("　変更契約内訳書　"), 132.3, 200, 19.6, Qt::AlignLeft, FormFont(12, true, true));
    UnderTitle = PageLabel("UnderTitle", QString(), 10.6, 130, 20.4, Qt::AlignLeft, FormFont(10, true));
    auto* no = PageLabel("LbNo", QStringLiteral("No.　　　　　　　　"), 265.6, 287.1, 21.2, Qt::AlignLeft,
                         FormFont(9, false, true));
    no->ClipToBox = true;
    auto* number = AddToPage<TQRSysData>(QStringLiteral("PageNumber"));
    number->SetBounds(267.1, 20.4, 20, 4.5);
    number->Text = QStringLiteral("　");
    number->Font = FormFont(10);
    number->Alignment = Qt::AlignRight;
    number->AutoSize = true;
    RowRuling(10.1, 36.5, 277.0, 158.2);
    for (double x : {22.4, 72.4, 101.2})
        PageRule(x, 24.9, 194.7);
    // The last argument is a height, 24.9 + 169.9 = 194.8, whereas PageRule takes the bottom edge
    // itself.
    DoubleRule("QRMesh2", 110.6, 24.9, 169.9);
    DoubleRule("QRMesh3", 170.9, 24.9, 169.9);
    DoubleRule("QRMesh4", 231.0, 24.9, 169.9);
    DoubleRule("QRMesh5", 270.9, 24.9, 169.9);
    // These rules divide columns inside a group, so they start at the split line, 31.0, and not at
    // the top, where they would cut through the group headings.
    for (double x : {128.2, 148.3, 188.1, 208.4, 248.6})
        PageRule(x, 31.0, 194.7);
}

void THenkoReport::SetPrintData(TPNodeBaseArray rows, int32_t changeNumber)
{
    Rows = std::move(rows);
    ChangeNumber = changeNumber;
    using namespace sheets::estimate;
    // All eight figures are bound unconditionally; this form takes no setting that leaves out
    // prices or either side.
    PrintEstimateColumns(CodeDraw, KikakuDraw, TaniDraw, BikoDraw,
                         {
                             {Suryo2Draw, kPrevQuantity},
                             {Tanka2Draw, kPrevUnitPrice},
                             {Money2Draw, kPrevAmount},
                             {SuryoDraw, kQuantity},
                             {TankaDraw, kUnitPrice},
                             {MoneyDraw, kAmount},
                             {SuryoSaDraw, kQuantityDiff},
                             {MoneySaDraw, kAmountDiff},
                         });
}

void THenkoReport::StartPage()
{
    SetSheetCaption(*UnderTitle, CaptionTable());
    // The heading is created without text because the number is known only after SetPrintData; a
    // ChangeNumber of 3 gives 変更契約 （第3回）.
    LbHenkoIndex->Caption = QStringLiteral("変更契約 （第%1回）").arg(ChangeNumber);
}

void THenkoReport::FillRow(const TNodeBase& row)
{
    MeisyoDraw->Left = NameLeft;
    MeisyoDraw->Alignment = Qt::AlignLeft;
    const bool total = IsTotalKind(row);
    MeisyoDraw->Font.setBold(total || IsTitleKind(row));
    // Setting the weight from the flag both applies and clears it, so no amount stays bold after a
    // total row. Titles get a bold name but plain amounts.
    for (TQRDrawText* amount : {Money2Draw, MoneyDraw, MoneySaDraw})
        amount->Font.setBold(total);
    if (total)
        MeisyoDraw->Alignment = Qt::AlignHCenter;
    else if (IsTitleKind(row))
        MeisyoDraw->Left = NameLeft - 1.6;
}

}  // namespace jq
