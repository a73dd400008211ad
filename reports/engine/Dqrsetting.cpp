#include "Dqrsetting.h"
#include "WindowCaption.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "AppSettings.h"
#include "ByteStream.h"
#include "FileIO.h"
#include "QRProgressDialog.h"
#include "SinkDevice.h"
#include "TQRPrinter.h"
#include "TQuickRep.h"

namespace jq {

void ApplyReportPageLayout(const TQRPrinter& store, QPrinter& printer)
{
    const QSizeF paper = store.PaperSize;
    const QSizeF portrait(std::min(paper.width(), paper.height()), std::max(paper.width(), paper.height()));
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    QPageLayout layout(size, store.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(layout);
    printer.setFullPage(true);
}

namespace {

constexpr char kNoPagesText[] = "印刷するページがありません。";
constexpr int kLastPage = 9999;
constexpr char kCancelledText[] = "印刷を中止しました。";
constexpr char kPdfWriteFailedText[] = "PDFファイルを書き込むことができませんでした。";

}  // namespace

bool DrawPages(QPainter& painter, QPagedPaintDevice& device, const TQRPrinter& store, int from, int to,
               const std::function<bool(int page)>& beforePage)
{
    const PageMapping map = PageMapping::ForDevice(device);
    for (int p = from; p <= to; ++p) {
        if (beforePage && !beforePage(p))
            return false;
        if (p > from)
            device.newPage();
        RenderPage(painter, store.Page(p), map);
    }
    return true;
}

namespace {

// A PDF file is written the way every other output is: into a temporary
// file beside it, renamed into place only once complete, so a full disk or
// a refused file leaves the old PDF as it was and the user is told.
bool PaintPdfFile(const QPrinter& printer, const PrintJobPainter& paint, QString* error)
{
    const QString fileName = printer.outputFileName();
    bool cancelled = false;
    std::string reason;
    const bool written = ReplaceNamedFile(
        QFile::encodeName(fileName).toStdString(),
        [&](ByteSink& sink) {
            SinkDevice device(sink);
            QPdfWriter writer(&device);
            writer.setResolution(printer.resolution());
            writer.setPdfVersion(printer.pdfVersion());
            writer.setTitle(printer.docName());
            writer.setCreator(printer.creator());
            writer.setPageLayout(printer.pageLayout());
            QPainter painter;
            if (!painter.begin(&writer)) {
                reason = "PDFを開始できませんでした。";
                return false;
            }
            cancelled = !paint(painter, writer);
            painter.end();
            return !cancelled && !device.Failed();
        },
        reason);
    if (!written && error)
        *error = cancelled ? QString::fromUtf8(kCancelledText)
                           : QStringLiteral("%1\n%2\n%3")
                                 .arg(QString::fromUtf8(kPdfWriteFailedText), QDir::toNativeSeparators(fileName),
                                      QString::fromStdString(reason));
    return written;
}

}  // namespace

bool RunPrintJob(QPrinter& printer, const PrintJobPainter& paint, QString* error)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return PaintPdfFile(printer, paint, error);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("プリンターを開始できませんでした。");
        return false;
    }
    if (!paint(painter, printer)) {
        printer.abort();
        if (error)
            *error = QString::fromUtf8(kCancelledText);
        return false;
    }
    return painter.end();
}

bool RenderToPrinter(const TQRPrinter& store, QPrinter& printer, int from, int to, QString* error,
                     const std::function<bool(int page)>& beforePage)
{
    from = std::max(from, 1);
    to = std::min(to, store.PageCount());
    if (from > to) {
        if (error)
            *error = QString::fromUtf8(kNoPagesText);
        return false;
    }
    ApplyReportPageLayout(store, printer);
    // Each report names its own job (and its PDF's title).
    printer.setDocName(store.Title);
    return RunPrintJob(
        printer,
        [&](QPainter& painter, QPagedPaintDevice& device) {
            return DrawPages(painter, device, store, from, to, beforePage);
        },
        error);
}

bool RenderToPdf(const TQRPrinter& store, const QString& fileName, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setDocName(store.Title);
    return RenderToPrinter(store, printer, 1, store.PageCount(), error);
}

QString ReportWindowTitle(const QString& reportTitle)
{
    return CaptionOrProgram(reportTitle);
}

void ResetPrintChoices(QPrinter& printer)
{
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
}

bool ChoosePrintPages(QPrinter& printer, const TQRPrinter& store, QWidget* parent, int* from, int* to)
{
    ApplyReportPageLayout(store, printer);
    // The printer chosen stays for the run; the pages, copies and
    // collation chosen belong to one print only.
    ResetPrintChoices(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(ReportWindowTitle(store.Title));
    dialog.setMinMax(1, std::max(store.PageCount(), 1));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *from = 1;
    *to = kLastPage;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        *from = printer.fromPage();
        *to = printer.toPage();
    }
    return true;
}

void PrintPreparedPages(const TQRPrinter& store, QPrinter& printer, int from, int to, bool showProgress,
                        QWidget* parent)
{
    // The copies, duplex, colour and collation the dialog and the driver
    // chose stay on the printer object and reach the job as they are.
    std::unique_ptr<TQRProgressDlg> progress;
    std::function<bool(int)> beforePage;
    const QString text = store.Title + QStringLiteral("印刷中");
    if (showProgress) {
        progress = std::make_unique<TQRProgressDlg>(parent);
        progress->Start(text, store.PageCount());
        beforePage = [&](int page) { return progress->Disp(text, page); };
    }
    QString error;
    const bool printed = RenderToPrinter(store, printer, from, to, &error, beforePage);
    // Cancelled in the progress window: the user knows, nothing to report.
    if (!printed && !(progress && progress->Cancelled()))
        throw std::runtime_error(error.toStdString());
}

void PrintReportWithSetup(TQuickRep& report, QPrinter& printer, bool showSetup, QWidget* dialogParent)
{
    int from = 1, to = kLastPage;
    if (showSetup) {
        // Prepared first, so the dialog can offer the range of real pages.
        report.Prepare();
        report.Tag = 1;
        if (ChoosePrintPages(printer, *report.QRPrinter(), dialogParent, &from, &to))
            report.Tag = 0;
        if (report.Tag != 0)
            return;
    }
    // Generated again, as a print always does; the pages equal the preview.
    report.Prepare();
    PrintPreparedPages(*report.QRPrinter(), printer, from, to, report.ShowProgress, dialogParent);
}

bool RunPrinterSetupDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("プリンターの設定"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The set-up only chooses; a confirm button reading "Print" would
    // promise a print that never comes.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

QPrinter& ApplicationPrinter()
{
    // Kept for the whole run, past the application object's end.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

}  // namespace jq
