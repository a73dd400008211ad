#pragma once
// The document windows' preview and print: which form a window prints, the
// row list it hands over, and the one way every window previews or prints
// it. The windows call these; tests replace the output.

#include <QString>
#include <functional>
#include <memory>

#include "TNodeBase.h"

class QWidget;

namespace jq {

class TJQData;
struct UserSettings;
class TQuickRep;

// The report of the estimate window: the change-contract form for a change
// contract, else the contractor's form (style 1) or the general form
// (style 0); null for any other style. rows is filled with the job's rows
// and must outlive the report.
std::unique_ptr<TQuickRep> EstimateReportFor(const TJQData& job, const UserSettings& settings, TPNodeBaseArray& rows);
// The billing window's bill of a month (0..59).
std::unique_ptr<TQuickRep> BillReportFor(const TJQData& job, int32_t month, TPNodeBaseArray& rows);
// The monthly table from its first month (0..59) with a value kind (0..6).
std::unique_ptr<TQuickRep> MonthlyReportFor(const TJQData& job, int32_t firstMonth, int valueKind,
                                            TPNodeBaseArray& rows);

// How a report reaches the user: the modal preview of its prepared pages
// over the main window, or the print dialog and the printer.
struct ReportOutput {
    std::function<void(QWidget* mainWindow, TQuickRep& report)> preview;
    std::function<void(QWidget* mainWindow, TQuickRep& report)> print;
    // The failure message of either, shown alone.
    std::function<void(QWidget* mainWindow, const QString& message)> failure;
};
ReportOutput& ReportOutputs();

// Preview or print a report; a failure is shown as its message alone.
enum class ReportAction { Preview, Print };
void OutputReport(QWidget* window, TQuickRep& report, ReportAction action);

}  // namespace jq
