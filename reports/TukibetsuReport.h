#pragma once
// The monthly table (月別表): every row with its contract figures and, in
// six month columns, one chosen kind of progress value for six months.

#include "BreakdownReport.h"

namespace jq {

class TJQData;

// The titles of the value kinds 0..6; an unknown kind keeps the form's.
QString MonthlyTitle(int valueKind);

struct MonthlyRowTexts {
    QString code, name, unit, remarks;
    QString contract[3];
    QString months[6];
};
MonthlyRowTexts MonthlyRow(const TNodeBase& row, int32_t firstMonth, int valueKind, bool specInName);

class TTukibetsuRep : public TBreakdownReport {
public:
    TTukibetsuRep();
    // firstMonth 0..59, valueKind 0..6; the job gives the month captions.
    void SetPrintData(const TPNodeBaseArray* rows, int32_t firstMonth, uint8_t valueKind, const TJQData& job);

    int32_t FirstMonth = 0;
    uint8_t ValueKind = 0;

protected:
    void StartPage() override;
    void FillRow(const TNodeBase& row) override;

private:
    const TJQData* job_ = nullptr;
    TQRDrawText *CodeDraw, *TaniDraw, *SuryoDraw, *TankaDraw, *MoneyDraw, *BikoDraw;
    TQRDrawText* Draw[6];
    TQRLabel* MonthLabel[6];
    TQRLabel *MainTitleLabel, *YearLabel, *SyoruNoLabel, *UnderTitle;
};

}  // namespace jq
