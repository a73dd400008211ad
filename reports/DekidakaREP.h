#pragma once
// The bill breakdown (請求内訳書) of one billing month: contract figures,
// progress up to the previous month, this month, cumulative and remaining,
// each as a quantity and an amount.

#include "BreakdownReport.h"

namespace jq {

class TJQData;

struct BillRowTexts {
    QString code, name, spec, unit, remarks;
    QString contract[3];  // quantity, unit price, amount
    QString previous[2];  // cumulative up to the month before: quantity, amount
    QString month[2];
    QString cumulative[2];
    QString remaining[2];
};
// specInName: the 規格 text joins the name and its own line stays empty.
BillRowTexts BillRow(const TNodeBase& row, int32_t month, bool specInName);

class TDekidakaReport : public TBreakdownReport {
public:
    TDekidakaReport();
    // month 0..59 (0 the carry-over column); the job gives the month caption.
    void SetPrintData(const TPNodeBaseArray* rows, int32_t month, const TJQData& job);

    int32_t Month = 0;

protected:
    void BeforePrint() override;
    void StartPage() override;
    void FillRow(const TNodeBase& row) override;

private:
    // A quantity that stays too long after fitting prints at the top of its
    // row, so its wrapped line stays inside the row.
    void SetQuantity(TQRLabel& field, const QString& text, int limit, double designedTop);

    const TJQData* job_ = nullptr;
    TQRDrawText *CodeDraw, *TaniDraw, *BikoDraw;
    TQRLabel* KikakuLabel;
    TQRLabel *SuryoDraw, *TankaDraw, *MoneyDraw, *DTotalSuryo1Draw, *DTotalMoney1Draw, *DSuryoDraw, *DMoneyDraw;
    TQRLabel *DTotalSuryo2Draw, *DTotalMoney2Draw, *DZanSuryoDraw, *DZanMoneyDraw;
    TQRLabel *UnderTitle, *YearLabel, *QRLabel24, *LbPrevious, *LbThisMonth;
};

}  // namespace jq
