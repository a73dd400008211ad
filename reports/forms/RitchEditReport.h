#pragma once
// The free rich-text estimate cover: the job's cover text in one fixed box
// on one page; what does not fit is not printed.

#include "TQuickRep.h"

namespace jq {

class TJQData;

class TRitchEditREP : public TQuickRep {
public:
    TRitchEditREP();
    // The job is read when the report is prepared and must outlive it.
    void SetPrintData(const TJQData& job);

protected:
    void NeedData(bool& moreData) override;

private:
    const TJQData* job_ = nullptr;
    TQRRichText* QRRichText = nullptr;
};

}  // namespace jq
