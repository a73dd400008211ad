/*
 * Prints the job's rich-text cover as a single detail band holding one fixed box; NeedData loads
 * the text when the first page is asked for.
 */
#include "RitchEditReport.h"

#include "TJQData.h"

namespace jq {

namespace {
constexpr double kLeftMargin = 20;
}  // namespace

TRitchEditREP::TRitchEditREP() : TQuickRep(QString())
{
    Page = {297, 210, 30, 20, kLeftMargin, 20, false};
    PageHeader.Enabled = false;
    // Nearly fills the 160 mm that the margins leave of the 210 mm page height.
    Detail.Height = 158.8;
    Detail.Fill = Qt::white;
    QRRichText = Detail.Add<TQRRichText>(QStringLiteral("QRRichText"));
    QRRichText->SetBounds(kLeftMargin + 1.1, 2.6, 254.8, 154.8);
    QRRichText->Font = FormFont(12, false, false, "ＭＳ 明朝");
}

void TRitchEditREP::SetPrintData(const TJQData& job)
{
    job_ = &job;
}

void TRitchEditREP::NeedData(bool& moreData)
{
    // One page, however long the text: the box does not grow.
    moreData = PageNumber() == 0;
    // Without a job the page still prints, with no text in its box.
    if (moreData)
        QRRichText->SetRtf(job_ ? std::string_view(job_->FreeCover) : std::string_view());
}

}  // namespace jq
