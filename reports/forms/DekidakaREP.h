#pragma once
// The bill breakdown (請求内訳書) of one billing month: contract figures,
// progress up to the previous month, this month, cumulative and remaining,
// each as a quantity and an amount.

#include "BreakdownReport.h"

namespace jq {

class TJQData;
struct UserSettings;

class TDekidakaReport : public TBreakdownReport {
public:
    TDekidakaReport();
    // month 0..59 (0 the carry-over column); the job gives the month
    // caption. Of the settings: the 規格 text joins the name (its own line
    // then stays empty) and the contractor's form prints the contractor's
    // name.
    void SetPrintData(TPNodeBaseArray rows, int32_t month, const TJQData& job, const UserSettings& settings);

    int32_t Month = 0;

protected:
    void BeforePrint() override;
    void StartPage() override;
    void FillRow(const TNodeBase& row) override;

private:
    // Fits the quantity the field holds into limit characters; one that
    // stays too long prints at the top of its row, so its wrapped line stays
    // inside the row.
    void FitQuantity(TQRLabel& field, int limit, double designedTop);

    const TJQData* job_ = nullptr;
    bool contractorName_ = false;
    TQRDrawText *CodeDraw, *TaniDraw, *BikoDraw;
    TQRLabel* KikakuLabel;
    TQRLabel *SuryoDraw, *TankaDraw, *MoneyDraw, *DTotalSuryo1Draw, *DTotalMoney1Draw, *DSuryoDraw, *DMoneyDraw;
    TQRLabel *DTotalSuryo2Draw, *DTotalMoney2Draw, *DZanSuryoDraw, *DZanMoneyDraw;
    TQRLabel *UnderTitle, *YearLabel, *LbNo, *QRLabel24, *LbPrevious, *LbThisMonth;
};

}  // namespace jq
