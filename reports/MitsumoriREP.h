#pragma once
// The estimate breakdown (見積内訳書) of a first contract in the
// contractor's form: the estimate figures and the revised figures side by
// side, one detail row per row of every table.

#include "BreakdownReport.h"

namespace jq {

// The texts one row prints; gathered in one place so that the form only
// places them.
struct EstimateRowTexts {
    QString code, name, spec, unit, remarks;
    QString estimate[3];  // quantity, unit price, amount of the first estimate
    QString revised[3];   // the same of the revised contract
};
EstimateRowTexts EstimateRow(const TNodeBase& row, bool noMoney, bool printEstimate, bool printRevision);

class TMitaumoriReport : public TBreakdownReport {
public:
    TMitaumoriReport();

    // When noMoney is set the revised columns are never printed.
    void SetPrintData(const TPNodeBaseArray* rows, bool noMoney, bool printEstimate, bool printRevision);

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
