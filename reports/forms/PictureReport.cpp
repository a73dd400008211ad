/*
 * Builds a one-page report that holds a single scaled and centred SVG picture, and sends it to
 * print through the shared report output.
 */
#include "PictureReport.h"

#include <algorithm>

#include "DocumentReports.h"
#include "QRPrintables.h"
#include "TQuickRep.h"

namespace jq {

namespace {
constexpr double kMargin = 10;  // mm on every side
}

std::unique_ptr<TQuickRep> PictureReport(const QByteArray& svg, const QSizeF& pictureSize, const QString& title)
{
    auto report = std::make_unique<TQuickRep>(title);
    // The report is given no data rows, and its page still has to print.
    report->PrintIfEmpty = true;
    const double areaWidth = report->Page.PaperWidth - 2 * kMargin;
    const double areaHeight = report->Page.PaperLength - 2 * kMargin;
    double width = areaWidth, height = areaHeight;
    // Without a usable size the picture fills the whole area. On A4 landscape that area is 277 x
    // 190 mm, so an 800 x 400 picture is scaled by 0.34625 to 277 x 138.5.
    if (pictureSize.width() > 0 && pictureSize.height() > 0) {
        const double scale = std::min(areaWidth / pictureSize.width(), areaHeight / pictureSize.height());
        width = pictureSize.width() * scale;
        height = pictureSize.height() * scale;
    }
    auto* picture = report->AddToPage<TQRImage>(QStringLiteral("Picture"));
    picture->SetBounds(kMargin + (areaWidth - width) / 2, kMargin + (areaHeight - height) / 2, width, height);
    picture->SetPicture(svg);
    return report;
}

void PrintPicture(QWidget* window, const QByteArray& svg, const QSizeF& pictureSize, const QString& title)
{
    std::unique_ptr<TQuickRep> report = PictureReport(svg, pictureSize, title);
    OutputReport(window, *report, ReportAction::Print);
}

}  // namespace jq
