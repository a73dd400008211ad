#pragma once
// The printed forms of the document: the report a print request asks for,
// and the one way every report is previewed or printed. The main window
// asks the active window for its request and hands it here; tests replace
// the output.

#include <QString>
#include <functional>
#include <memory>

#include "PrintRequest.h"

class QWidget;

namespace jq {

class TJQData;
struct UserSettings;
class TQuickRep;

// The report of a request over every row of the job, table by table. The
// estimate is the change-contract form for a change contract, else the
// contractor's form (style 1) or the general form (style 0); the bill is
// that of the request's month; the monthly table starts at its month and
// shows its value kind. Null when the request prints nothing (no form, an
// unknown style). The report keeps its own row list; the job must outlive
// it.
std::unique_ptr<TQuickRep> ReportFor(const TJQData& job, const PrintRequest& request, const UserSettings& settings);

// How a report reaches the user: the modal preview of its prepared pages
// over the main window, the print dialog and the printer, or the
// preview-and-output window (pages printed, copied and saved as pictures).
struct ReportOutput {
    std::function<void(QWidget* mainWindow, TQuickRep& report)> preview;
    std::function<void(QWidget* mainWindow, TQuickRep& report)> print;
    // The failure message of any, shown alone.
    std::function<void(QWidget* mainWindow, const QString& message)> failure;
    std::function<void(QWidget* mainWindow, TQuickRep& report)> previewAndOutput;
};
ReportOutput& ReportOutputs();

// Preview or print a report; a failure is shown as its message alone.
enum class ReportAction { Preview, Print, PreviewAndOutput };
void OutputReport(QWidget* window, TQuickRep& report, ReportAction action);

// Builds the requested report and previews or prints it; a request that
// prints nothing does nothing.
void OutputRequestedReport(QWidget* window, const TJQData& job, const PrintRequest& request,
                           const UserSettings& settings, ReportAction action);

}  // namespace jq
