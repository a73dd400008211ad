#pragma once
// Printing a report after the printer set-up dialog, and drawing a page
// store onto a printer or a PDF file.

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace jq {

class TQuickRep;
class TQRPrinter;

// Gives the printer the store's paper and orientation with the whole sheet
// as the page: the form's own layout wins over whatever the driver or the
// dialog chose.
void ApplyReportPageLayout(const TQRPrinter& store, QPrinter& printer);

// The pages of one print job, painted with the painter on the device the
// job prints to (the printer itself, or a PDF writer with the printer's
// layout and resolution); false stops the job.
using PrintJobPainter = std::function<bool(QPainter& painter, QPagedPaintDevice& device)>;

// Draws pages from..to of the store, one sheet each, with a painter already
// begun on its device; false when beforePage stopped the job.
bool DrawPages(QPainter& painter, QPagedPaintDevice& device, const TQRPrinter& store, int from, int to,
               const std::function<bool(int page)>& beforePage = {});

// Runs one job on the printer: a PDF file is written through a temporary
// file beside it and renamed into place only once complete (a link is
// followed, a write-protected file refused); a printer's job stopped by
// the painter is aborted. False with the reason when the job failed or
// was stopped.
bool RunPrintJob(QPrinter& printer, const PrintJobPainter& paint, QString* error);

// Draws pages from..to (from 1; clamped to the store) onto the printer,
// one sheet each. False with the reason when the painter cannot start or
// the range holds no page of the store. beforePage, when given, may stop
// the job before a page (the job is then aborted).
bool RenderToPrinter(const TQRPrinter& store, QPrinter& printer, int from, int to, QString* error = nullptr,
                     const std::function<bool(int page)>& beforePage = {});

// Writes the whole store as a PDF file.
bool RenderToPdf(const TQRPrinter& store, const QString& fileName, QString* error = nullptr);

// The title of a report's preview and print dialog: the report's title, or
// the program's caption for a report without one.
QString ReportWindowTitle(const QString& reportTitle);

// Puts the choices of one print back to their start: every page, one copy,
// collated. The printer chosen and its driver settings stay.
void ResetPrintChoices(QPrinter& printer);

// The print dialog of one print of a prepared store on the printer (the
// store's page shape; its choices start afresh). False on cancel; else the
// range chosen (from 1; clamped when printed).
bool ChoosePrintPages(QPrinter& printer, const TQRPrinter& store, QWidget* parent, int* from, int* to);

// Prints pages from..to of a prepared store with the progress window when
// asked. A printer that cannot be started raises std::runtime_error with the
// reason; a job stopped in the progress window is no failure.
void PrintPreparedPages(const TQRPrinter& store, QPrinter& printer, int from, int to, bool showProgress,
                        QWidget* parent);

// Prepares the report, shows the print dialog (printer, page range,
// copies) when asked and prints, with the progress window when the report
// asks for it. Cancel prints nothing. A printer that
// cannot be started raises std::runtime_error with the reason, for the
// caller's message.
void PrintReportWithSetup(TQuickRep& report, QPrinter& printer, bool showSetup, QWidget* dialogParent = nullptr);

// The printer set-up dialog on the printer: it only chooses, printing
// nothing. True on OK.
bool RunPrinterSetupDialog(QPrinter& printer, QWidget* parent);

// The run's printer, chosen by the main window's printer set-up.
QPrinter& ApplicationPrinter();

}  // namespace jq
