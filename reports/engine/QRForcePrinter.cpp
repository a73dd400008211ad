#include "QRForcePrinter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <algorithm>
#include <memory>

#include "Dqrsetting.h"
#include "QRProgressDialog.h"
#include "TQRPrinter.h"
#include "TQuickRep.h"

namespace jq {

namespace {

constexpr double kMmPerInch = 25.4;

// The printable page in device pixels from the painter's origin (the
// corner of the printer's page): the sheet less the printer's margins, and
// never less than the margins the device cannot print in.
QRectF PrintablePage(const QPrinter& printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF set = layout.margins(), least = layout.minimumMargins();
    const QMarginsF margins(std::max(set.left(), least.left()), std::max(set.top(), least.top()),
                            std::max(set.right(), least.right()), std::max(set.bottom(), least.bottom()));
    const QRectF sheet = layout.fullRect();
    const QRectF printable = sheet.marginsRemoved(margins);
    const QPointF origin = printer.fullPage() ? sheet.topLeft() : sheet.topLeft() + QPointF(set.left(), set.top());
    const double d = printer.resolution() / kMmPerInch;
    return QRectF((printable.topLeft() - origin) * d, printable.size() * d);
}

}  // namespace

void TQRForcePrinter::SetFromPage(int page)
{
    if (page < 1)
        return;
    fromPage_ = page;
    if (fromPage_ > toPage_)
        toPage_ = fromPage_;
}

void TQRForcePrinter::SetToPage(int page)
{
    if (page < 1)
        return;
    toPage_ = page;
    if (fromPage_ > toPage_)
        fromPage_ = toPage_;
}

void TQRForcePrinter::SetScaling(double percent)
{
    if (percent >= 5.0)
        scaling_ = percent;
}

void TQRForcePrinter::SetDefault()
{
    UseReportOrientation = true;
    AutoAdjust = true;
    ShowProgress = false;
    fromPage_ = 1;
    toPage_ = 9999;
}

bool TQRForcePrinter::Print(QPrinter& printer)
{
    if (!QuickRep) {
        LastError = QStringLiteral("QuickRepプロパティが正しくありません");
        if (Message)
            Message(LastError, QStringLiteral("QRForcePrinter"));
        else
            QMessageBox::information(nullptr, QStringLiteral("QRForcePrinter"), LastError);
        return false;
    }
    {
        std::unique_ptr<TQRProgressDlg> progress;
        if (ShowProgress) {
            progress = std::make_unique<TQRProgressDlg>();
            progress->Start(QuickRep->ReportTitle + QStringLiteral("印刷準備中"), 0);
        }
        QuickRep->Prepare();
    }
    std::unique_ptr<TQRPrinter> store = QuickRep->TakeQRPrinter();
    if (UseReportOrientation)
        printer.setPageOrientation(store->Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(QuickRep->ReportTitle);
    return PrintQRPrinter(*store, printer);
}

bool TQRForcePrinter::PrintQRPrinter(const TQRPrinter& store, QPrinter& printer)
{
    const int last = std::min(toPage_, store.PageCount());
    if (fromPage_ > last) {
        // Nothing of the range exists: say so instead of an empty job.
        LastError = QStringLiteral("印刷するページがありません。");
        return false;
    }
    std::unique_ptr<TQRProgressDlg> progress;
    const QString text = store.Title + QStringLiteral("印刷中");
    if (ShowProgress) {
        progress = std::make_unique<TQRProgressDlg>();
        progress->Start(text, store.PageCount());
    }
    printer.setDocName(store.Title);
    // The printable area is the page, as the fitting counts on it.
    printer.setFullPage(false);
    // A PDF file is written whole or not at all, as every output.
    return RunPrintJob(
        printer,
        [&](QPainter& painter, QPagedPaintDevice& device) {
            for (int p = fromPage_; p <= last; ++p) {
                if (progress) {
                    if (!progress->Disp(text, p))
                        return false;
                    if (OnProgress)
                        OnProgress(*progress, p);
                }
                // Only a page that prints gets a sheet: no blank sheet before it.
                if (p > fromPage_)
                    device.newPage();
                const TQRPage* page = &store.Page(p);
                if (AutoAdjust)
                    PrintMetaFileByScale(painter, printer, page, store.PaperSize);
                else
                    PrintMetaFile(painter, printer, page);
            }
            return true;
        },
        &LastError);
}

void TQRForcePrinter::PrintMetaFileByScale(QPainter& painter, QPrinter& printer, const TQRPage* page,
                                           QSizeF paper) const
{
    if (!page || paper.isEmpty())
        return;
    // The whole page fitted onto the printable page, keeping its
    // proportions: whatever the form prints near the sheet's edge (the
    // contractor's name at the bottom right) lands on paper.
    const QRectF area = PrintablePage(printer);
    const double fit = std::min(area.width() / paper.width(), area.height() / paper.height());
    PageMapping map;
    map.pxPerMmX = map.pxPerMmY = fit * scaling_ / 100.0;
    map.origin = area.topLeft();
    RenderPage(painter, *page, map);
}

void TQRForcePrinter::PrintMetaFile(QPainter& painter, QPrinter& printer, const TQRPage* page) const
{
    if (!page)
        return;
    // One millimetre of the page is one millimetre of paper at 100 %; the
    // printable area's corner is not the paper's.
    const double d = printer.resolution() / kMmPerInch;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    PageMapping map;
    map.pxPerMmX = map.pxPerMmY = d * scaling_ / 100.0;
    map.origin = paper.topLeft() - area.topLeft();
    RenderPage(painter, *page, map);
}

void TQRMetaFile::Print(TQuickRep&, TQRPage& page, double ofsX, double ofsY)
{
    if (!Picture)
        return;
    PageItem item;
    item.kind = PageItem::Picture;
    item.name = Name;
    item.picture = Picture;
    const QRectF box(ofsX + Left, ofsY + Top, Width, Height);
    if (Stretch) {
        item.rect = box;
    } else {
        // The drawing's own size, at the 96 dpi its pixels are meant for.
        const QSize natural = QSvgRenderer(*Picture).defaultSize();
        const double w = natural.width() / 96.0 * kMmPerInch;
        const double h = natural.height() / 96.0 * kMmPerInch;
        QPointF at = box.topLeft();
        if (Center)
            at += QPointF((box.width() - w) / 2, (box.height() - h) / 2);
        item.rect = QRectF(at, QSizeF(w, h));
        item.clip = box;
    }
    page.items.push_back(std::move(item));
}

}  // namespace jq
