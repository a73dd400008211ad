#pragma once
// The estimate cover (見積書表紙) in the contractor's printed form: the form
// is our own vector drawing over the page, and the job's cover fields, the
// amounts, the company block and the building permit print into its boxes.
// One page.

#include <QByteArray>

#include "EstimatePrintOptions.h"
#include "TQuickRep.h"

namespace jq {

class TJQData;

// The cover prints the estimate forms' figures, or only the blank form.
struct CoverPrintOptions {
    EstimatePrintOptions figures;
    bool blankForm = false;
};

class THyoshiReport : public TQuickRep {
public:
    THyoshiReport();

    // The job is read when the report is prepared and must outlive it.
    // noMoney (the setting to print without amounts) empties every amount;
    // a blank form prints only the form and its empty patterns.
    void SetPrintData(const TJQData& job, const CoverPrintOptions& options);

protected:
    void NeedData(bool& moreData) override;

private:
    void Reset();
    void Fill(const TJQData& job);

    const TJQData* job_ = nullptr;
    bool noMoney_ = false;
    bool printEstimate_ = true;
    bool printRevised_ = true;
    bool blankForm_ = false;

    TQRLabel *LbCode, *LbSagyosyo, *LbTel, *LbTanto, *LbTyakko, *LbSyunko, *LbMitsumoriDate;
    TQRLabel *LbKyokaNo, *LbKyoyaStart, *LbKyokaEnd, *LbTorokuNo, *LbSyakaiHoken;
    TQRLabel* EstimateAmounts[3];  // LbMoneyNoTax2, LbTax2, LbMoney2
    TQRLabel* RevisedAmounts[3];   // LbMoneyNoTax, LbTax, LbMoney
    TQRRichText *RtAddress, *rtNaiyo, *rtShiharai;
    TQRMemo* LbKyokaSyurui;
    TQRDrawText* LbKouji;
};

// The contractor's estimate cover form as a drawing, 271.2 × 188.6 mm.
QByteArray EstimateCoverFormPicture();

// Dates as the cover prints them; a date of 0 is not given and prints the
// empty pattern. western: "2026年4月1日"; spaced: "2026　年　4　月　1　日" + tail.
QString CoverWesternDate(double date);
QString CoverSpacedDate(double date, const QString& tail);

}  // namespace jq
