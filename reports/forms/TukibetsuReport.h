#pragma once
// The monthly table (月別表): every row with its contract figures and, in
// six month columns, one chosen kind of progress value for six months.

#include "BreakdownReport.h"
#include "MonthlyValueKind.h"

namespace jq {

class TJQData;
struct UserSettings;

// The titles of the value kinds; a kind no chooser offers keeps the form's.
QString MonthlyTitle(sheets::monthly::ValueKind valueKind);

class TTukibetsuRep : public TBreakdownReport {
public:
    TTukibetsuRep();
    // firstMonth 0..59; a value kind no chooser offers prints no month
    // values. The job gives the month captions. Of the settings: the 規格
    // text joins the name.
    void SetPrintData(TPNodeBaseArray rows, int32_t firstMonth, sheets::monthly::ValueKind valueKind,
                      const TJQData& job, const UserSettings& settings);

    int32_t FirstMonth = 0;
    sheets::monthly::ValueKind ValueKind = sheets::monthly::ValueKind::MonthQuantity;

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
