#pragma once
// The invoice cover (請求書表紙) of one billing month: three copies, one
// page each, on the contractor's printed form, which we draw ourselves: the
// claimant's copy (業　者　控) without the office's boxes, then the site
// office's copy (作 業 所 控) and the principal copy (正) with the bill
// number, the construction code and the account-item table.

#include <QString>
#include <cstdint>

#include "TQuickRep.h"

namespace jq {

class TJQData;
class TKanjyoNode;

// The printed form of one copy, frames, rules and captions in page
// millimetres around the boxes the fields print into.
class TSyogenFormPicture : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    void Print(TQuickRep& report, TQRPage& page, double ofsX, double ofsY) override;

    // The office's copies carry the account-item table.
    bool AccountTable = false;
};

class TSyogenReport : public TQuickRep {
public:
    static constexpr int kCopies = 3;

    TSyogenReport();
    // The month column (0..59, 0 the carry-over column) and whether to print
    // the blank form (pictures, copy captions and the empty period line).
    // The job must outlive the report.
    void SetPrintData(const TJQData& job, int32_t month, bool blank);
    int32_t GetMonth() const { return Month; }

    bool Blank = false;
    int32_t Month = 0;

    // "第3回 2024年5月分"; the blank form's line is kEmptyPeriod.
    static QString PeriodText(const TJQData& job, int32_t month);
    // "2024年5月1日"; empty for a blank (0) or impossible date.
    static QString ContractDateText(double date);
    static constexpr const char* kEmptyPeriod = "第　回　　　年　　月分";

protected:
    void NeedData(bool& moreData) override;

private:
    TQRLabel* Field(const char* name, double x, double y, double pointSize, Qt::Alignment align = Qt::AlignLeft);
    // A right-aligned figure in its box from left to right.
    TQRLabel* Figure(const char* name, double left, double right, double y, double pointSize);
    TQRDrawText* Box(const char* name, double x1, double x2, double y, double height, double pointSize);
    void ClearFields();
    void FillFields(const TJQData& job, int copy);
    void FillAccounts(const TKanjyoNode& table);

    const TJQData* job_ = nullptr;
    TSyogenFormPicture* QRImage;
    TQRLabel *LbMemo, *LbSeikyuNo, *LbKojiCode, *LbSagyosyo, *LbSeikyu, *LbTorihikiCode, *LbTyumonNo;
    TQRLabel *LbKeiyakuDate, *LbYear, *LbTorokuNo;
    TQRDrawText* LbKojiName;
    TQRRichText* QRRichText;
    // The money block: the contract line, then progress, retention and
    // billed, each before, of and including the month.
    TQRLabel *GL01, *GL02, *GL03, *DK11, *DK12, *DK21, *DK22, *DK31, *DK32, *HR01, *HR02, *HR03;
    TQRLabel *SK11, *SK12, *SK21, *SK22, *SK31, *SK32;
    // The account-item table: columns 1..7 of lines 1..6, and the total.
    TQRLabel* G[7][6];
    TQRLabel* G77;
};

}  // namespace jq
