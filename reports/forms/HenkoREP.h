#pragma once
// The change-contract breakdown (変更契約内訳書): per row the contract in
// force before the change, change contract n and the difference.

#include "BreakdownReport.h"

namespace jq {

class THenkoReport : public TBreakdownReport {
public:
    THenkoReport();
    // The job has no global document here: its change number comes along.
    void SetPrintData(TPNodeBaseArray rows, int32_t changeNumber);

    int32_t ChangeNumber = 0;

protected:
    void StartPage() override;
    void FillRow(const TNodeBase& row) override;

private:
    TQRDrawText *CodeDraw, *KikakuDraw, *TaniDraw, *BikoDraw;
    TQRDrawText *Suryo2Draw, *Tanka2Draw, *Money2Draw, *SuryoDraw, *TankaDraw, *MoneyDraw;
    TQRDrawText *SuryoSaDraw, *MoneySaDraw;
    TQRLabel *UnderTitle, *LbHenkoIndex;
};

}  // namespace jq
