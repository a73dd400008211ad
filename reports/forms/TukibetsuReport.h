#pragma once
// The monthly table (月別表): every row with its contract figures and, in
// six month columns, one chosen kind of progress value for six months.

#include "BreakdownReport.h"

namespace jq {

class TJQData;
struct UserSettings;

// The titles of the value kinds 0..6; an unknown kind keeps the form's.
QString MonthlyTitle(int valueKind);

class TTukibetsuRep : public TBreakdownReport {
public:
    TTukibetsuRep();
    // firstMonth 0..59, valueKind 0..6 (any other kind prints no month
    // values); the job gives the month captions. Of the settings: the 規格
    // text joins the name.
    void SetPrintData(TPNodeBaseArray rows, int32_t firstMonth, uint8_t valueKind, const TJQData& job,
                      const UserSettings& settings);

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
