/*
 * Chooses and fills the form a document window prints, then sends it to the preview or the
 * printer. Each builder numbers the job's sheets into the caller's row list and hands the report a
 * pointer to that list, so list and report are used together. OutputReport then runs one of the
 * replaceable outputs and turns an exception from it into a message.
 */
#include "DocumentReports.h"

#include <QMessageBox>
#include <QWidget>
#include <exception>

#include "DekidakaREP.h"
#include "Dqrsetting.h"
#include "HanyoREP.h"
#include "HenkoREP.h"
#include "MitsumoriREP.h"
#include "MyQrPreviewDialog.h"
#include "TJQData.h"
#include "UserSettings.h"
#include "TukibetsuReport.h"

namespace jq {

namespace {

// Refills the caller's list from an empty start and returns that same list, so the address the
// builders take is the caller's own object and not a temporary.
TPNodeBaseArray& NumberRows(const TJQData& job, TPNodeBaseArray& rows)
{
    rows.clear();
    job.GetRoot()->NumberSheets(rows);
    return rows;
}

}  // namespace

std::unique_ptr<TQuickRep> EstimateReportFor(const TJQData& job, const UserSettings& settings, TPNodeBaseArray& rows)
{
    if (job.GetChangeNumber() != 0) {
        auto report = std::make_unique<THenkoReport>();
        report->SetPrintData(&NumberRows(job, rows), job.GetChangeNumber());
        return report;
    }
    switch (settings.mitsumoriStyle) {
        case 1: {
            auto report = std::make_unique<TMitaumoriReport>();
            report->SetPrintData(&NumberRows(job, rows), settings.noMoneyPrint, settings.mitsumoriPrint,
                                 settings.kaiteiPrint);
            return report;
        }
        case 0: {
            auto report = std::make_unique<THanyoReport>();
            report->SetPrintData(&NumberRows(job, rows), settings.noMoneyPrint);
            return report;
        }
        // Leaves rows as the caller passed it, since numbering happens only in the branches that
        // build a report. The caller has to test for null before OutputReport, which takes a
        // reference.
        default:
            return nullptr;
    }
}

std::unique_ptr<TQuickRep> BillReportFor(const TJQData& job, int32_t month, TPNodeBaseArray& rows)
{
    auto report = std::make_unique<TDekidakaReport>();
    report->SetPrintData(&NumberRows(job, rows), month, job);
    return report;
}

std::unique_ptr<TQuickRep> MonthlyReportFor(const TJQData& job, int32_t firstMonth, int valueKind,
                                            TPNodeBaseArray& rows)
{
    auto report = std::make_unique<TTukibetsuRep>();
    // The kinds 0..6 pass the cast to eight bits unchanged.
    report->SetPrintData(&NumberRows(job, rows), firstMonth, static_cast<uint8_t>(valueKind), job);
    return report;
}

ReportOutput& ReportOutputs()
{
    static ReportOutput output{
        [](QWidget* mainWindow, TQuickRep& report) {
            report.Prepare();
            TMyQRPreview preview(mainWindow, report.QRPrinter());
            preview.ShowModalPreview();
        },
        [](QWidget* mainWindow, TQuickRep& report) {
            PrintReportWithSetup(report, ApplicationPrinter(), true, mainWindow);
        },
        [](QWidget* mainWindow, const QString& message) { QMessageBox::warning(mainWindow, QString(), message); },
    };
    return output;
}

void OutputReport(QWidget* window, TQuickRep& report, ReportAction action)
{
    QWidget* mainWindow = window ? window->window() : nullptr;
    auto& output = ReportOutputs();
    // Preparing the pages happens inside the output functions, so its exceptions are caught here
    // too. Only those derived from std::exception become a message.
    try {
        (action == ReportAction::Preview ? output.preview : output.print)(mainWindow, report);
    } catch (const std::exception& e) {
        output.failure(mainWindow, QString::fromUtf8(e.what()));
    }
}

}  // namespace jq
