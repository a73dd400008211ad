#pragma once
// Printing a report after the printer set-up dialog, and drawing a page
// store onto a printer or a PDF file.

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace jq {

class TQuickRep;
class TQRPrinter;

// Gives the printer the store's paper and orientation with the whole sheet
// as the page: the form's own layout wins over whatever the driver or the
// dialog chose.
void ApplyReportPageLayout(const TQRPrinter& store, QPrinter& printer);

// Draws pages from..to (from 1; clamped to the store) onto the printer,
// one sheet each. False with the reason when the painter cannot start or
// the range holds no page of the store. beforePage, when given, may stop
// the job before a page (the job is then aborted).
bool RenderToPrinter(const TQRPrinter& store, QPrinter& printer, int from, int to, QString* error = nullptr,
                     const std::function<bool(int page)>& beforePage = {});

// Writes the whole store as a PDF file.
bool RenderToPdf(const TQRPrinter& store, const QString& fileName, QString* error = nullptr);

// Prepares the report, shows the print dialog (printer, page range,
// copies) when asked and prints, with the progress window when the report
// asks for it. Cancel prints nothing. A printer that
// cannot be started raises std::runtime_error with the reason, for the
// caller's message.
void PrintReportWithSetup(TQuickRep& report, QPrinter& printer, bool showSetup, QWidget* dialogParent = nullptr);

// The run's printer, chosen by the main window's printer set-up.
QPrinter& ApplicationPrinter();

}  // namespace jq
