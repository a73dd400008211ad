#pragma once
// The estimate breakdown in the general form (汎用見積書): one set of
// estimate columns, no revised columns and no printed title.

#include "BreakdownReport.h"

namespace jq {

class THanyoReport : public TBreakdownReport {
public:
    THanyoReport();
    // The unit price and amount print without noMoney.
    void SetPrintData(TPNodeBaseArray rows, bool noMoney);

    bool NoMoney = false;

protected:
    void StartPage() override;
    void FillRow(const TNodeBase& row) override;

private:
    TQRDrawText *CodeDraw, *KikakuDraw, *TaniDraw, *Suryo2Draw, *Tanka2Draw, *Money2Draw, *BikoDraw;
    TQRLabel* UnderTitle;
};

}  // namespace jq
