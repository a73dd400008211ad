/*
 * Draws a prepared page store onto a QPrinter, for paper, preview or PDF alike.
 * PrintReportWithSetup prepares the report, lets the dialog adjust the printer and choose a range,
 * prepares again and passes the store to RenderToPrinter. That function clamps the range, applies
 * the form's layout and draws sheet by sheet, asking the optional callback before each one.
 * Failures come back as false with a text, which PrintReportWithSetup turns into an exception
 * unless the user cancelled.
 */
#include "Dqrsetting.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "QRProgressDialog.h"
#include "TQRPrinter.h"
#include "TQuickRep.h"

namespace jq {

void ApplyReportPageLayout(const TQRPrinter& store, QPrinter& printer)
{
    const QSizeF paper = store.PaperSize;
    // QPageSize describes the sheet upright and QPageLayout turns it, so the sides are ordered
    // first: a 297 x 210 landscape sheet becomes 210 x 297 plus the Landscape flag. Passing it
    // unsorted would have the turn applied to a sheet already lying on its side.
    const QSizeF portrait(std::min(paper.width(), paper.height()), std::max(paper.width(), paper.height()));
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    QPageLayout layout(size, store.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(layout);
    printer.setFullPage(true);
}

bool RenderToPrinter(const TQRPrinter& store, QPrinter& printer, int from, int to, QString* error,
                     const std::function<bool(int page)>& beforePage)
{
    from = std::max(from, 1);
    // A request for 1..9999 on a 12 page store becomes 1..12. An empty store gives 1..0 and is
    // refused below, before the printer is touched.
    to = std::min(to, store.PageCount());
    if (from > to) {
        if (error)
            *error = QStringLiteral("印刷するページがありません。");
        return false;
    }
    ApplyReportPageLayout(store, printer);
    if (printer.docName().isEmpty())
        printer.setDocName(store.Title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("プリンターを開始できませんでした。");
        return false;
    }
    const PageMapping map = PageMapping::ForDevice(printer);
    for (int p = from; p <= to; ++p) {
        if (beforePage && !beforePage(p)) {
            printer.abort();
            if (error)
                *error = QStringLiteral("印刷を中止しました。");
            return false;
        }
        // Beginning the painter already opens the first sheet, so a new one is started only
        // between pages; otherwise the job would lead with a blank sheet.
        if (p > from)
            printer.newPage();
        RenderPage(painter, store.Page(p), map);
    }
    return painter.end();
}

bool RenderToPdf(const TQRPrinter& store, const QString& fileName, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setDocName(store.Title);
    return RenderToPrinter(store, printer, 1, store.PageCount(), error);
}

void PrintReportWithSetup(TQuickRep& report, QPrinter& printer, bool showSetup, QWidget* dialogParent)
{
    // The whole report unless the dialog sets a range; RenderToPrinter cuts the upper end to the
    // real page count.
    int from = 1, to = 9999;
    if (showSetup) {
        // Prepared first, so the dialog can offer the range of real pages.
        report.Prepare();
        const int pages = report.QRPrinter()->PageCount();
        ApplyReportPageLayout(*report.QRPrinter(), printer);
        // The printer object can be used for several jobs, so a range left from an earlier one is
        // cleared before the dialog reads it.
        printer.setFromTo(0, 0);
        // Tag stays 1 unless the dialog is accepted, and any value but 0 ends the call before
        // printing.
        report.Tag = 1;
        QPrintDialog dialog(&printer, dialogParent);
        dialog.setWindowTitle(report.ReportTitle);
        dialog.setMinMax(1, std::max(pages, 1));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        if (dialog.exec() == QDialog::Accepted)
            report.Tag = 0;
        if (report.Tag != 0)
            return;
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            from = printer.fromPage();
            to = printer.toPage();
        }
    }
    // Generated again, as a print always does; the pages equal the preview.
    report.Prepare();
    // The copies, duplex, colour and collation the dialog and the driver
    // chose stay on the printer object and reach the job as they are.
    std::unique_ptr<TQRProgressDlg> progress;
    // Left empty when no progress is wanted, and RenderToPrinter then draws without asking. The
    // callback captures locals by reference, which holds because it is only called during this
    // function.
    std::function<bool(int)> beforePage;
    const QString text = report.ReportTitle + QStringLiteral("印刷中");
    if (report.ShowProgress) {
        progress = std::make_unique<TQRProgressDlg>(dialogParent);
        progress->Start(text, report.QRPrinter()->PageCount());
        beforePage = [&](int page) { return progress->Disp(text, page); };
    }
    QString error;
    const bool printed = RenderToPrinter(*report.QRPrinter(), printer, from, to, &error, beforePage);
    // Cancelled in the progress window: the user knows, nothing to report.
    if (!printed && !(progress && progress->Cancelled()))
        throw std::runtime_error(error.toStdString());
}

QPrinter& ApplicationPrinter()
{
    // Kept for the whole run, past the application object's end.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

}  // namespace jq
