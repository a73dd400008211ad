#pragma once
// The estimate breakdown (見積内訳書) of a first contract in the
// contractor's form: the estimate figures and the revised figures side by
// side, one detail row per row of every table.

#include "BreakdownReport.h"
#include "EstimatePrintOptions.h"

namespace jq {

class TMitaumoriReport : public TBreakdownReport {
public:
    TMitaumoriReport();

    // The estimate columns print when printEstimate is set, their money
    // only without noMoney; the revised columns print when printRevision is
    // set and noMoney is not.
    void SetPrintData(TPNodeBaseArray rows, const EstimatePrintOptions& options);

    bool NoMoney = false;
    bool PrintEstimate = true;
    bool PrintRevision = true;

protected:
    void StartPage() override;
    void FillRow(const TNodeBase& row) override;

private:
    TQRDrawText *CodeDraw, *KikakuDraw, *TaniDraw, *BikoDraw;
    TQRDrawText *Suryo2Draw, *Tanka2Draw, *Money2Draw, *SuryoDraw, *TankaDraw, *MoneyDraw;
    TQRLabel* UnderTitle;
};

}  // namespace jq
