/*
 * Chooses the report for a print request, fills it from the job and sends it to a preview or the
 * printer. OutputRequestedReport is the whole path: ReportFor builds the form, or gives null when
 * none applies, and OutputReport hands it to one of the functions held by ReportOutputs. A report
 * may keep pointers into the job, so the job must stay alive until the output ends.
 */
#include "DocumentReports.h"
#include "WindowCaption.h"

#include <QMessageBox>
#include <QWidget>
#include <exception>

#include "DekidakaREP.h"
#include "Dqrsetting.h"
#include "HanyoREP.h"
#include "HenkoREP.h"
#include "HyoshiREP.h"
#include "MitsumoriREP.h"
#include "MyQrPreviewDialog.h"
#include "PreviewDlg.h"
#include "SyogenREP.h"
#include "RitchEditReport.h"
#include "TJQData.h"
#include "UserSettings.h"
#include "TukibetsuReport.h"

namespace jq {

namespace {

TPNodeBaseArray JobRows(const TJQData& job)
{
    // The list points at the job's nodes, so it must not outlive the job. Each call builds a fresh
    // list, which the report takes over.
    TPNodeBaseArray rows;
    job.GetRoot()->NumberSheets(rows);
    return rows;
}

std::unique_ptr<TQuickRep> EstimateReport(const TJQData& job, const UserSettings& settings)
{
    // A change number other than 0 decides first: THenkoReport is used whatever the style setting
    // says.
    if (job.GetChangeNumber() != 0) {
        auto report = std::make_unique<THenkoReport>();
        report->SetPrintData(JobRows(job), job.GetChangeNumber());
        return report;
    }
    switch (settings.mitsumoriStyle) {
        case 1: {
            auto report = std::make_unique<TMitaumoriReport>();
            report->SetPrintData(JobRows(job), EstimatePrintOptionsOf(settings));
            return report;
        }
        case 0: {
            auto report = std::make_unique<THanyoReport>();
            report->SetPrintData(JobRows(job), settings.noMoneyPrint);
            return report;
        }
        // Any other style gives null, which OutputRequestedReport takes as nothing to print.
        default:
            return nullptr;
    }
}

}  // namespace

std::unique_ptr<TQuickRep> ReportFor(const TJQData& job, const PrintRequest& request, const UserSettings& settings)
{
    switch (request.form) {
        case PrintForm::Estimate:
            return EstimateReport(job, settings);
        case PrintForm::Bill: {
            auto report = std::make_unique<TDekidakaReport>();
            report->SetPrintData(JobRows(job), request.month, job, settings);
            return report;
        }
        case PrintForm::Monthly: {
            auto report = std::make_unique<TTukibetsuRep>();
            report->SetPrintData(JobRows(job), request.month, request.valueKind, job, settings);
            return report;
        }
        case PrintForm::InvoiceCover: {
            auto report = std::make_unique<TSyogenReport>();
            report->SetPrintData(job, request.month, request.blank);
            return report;
        }
        case PrintForm::EstimateCover: {
            auto report = std::make_unique<THyoshiReport>();
            report->SetPrintData(job, {.figures = EstimatePrintOptionsOf(settings), .blankForm = request.blank});
            return report;
        }
        case PrintForm::FreeCover: {
            auto report = std::make_unique<TRitchEditREP>();
            report->SetPrintData(job);
            return report;
        }
        case PrintForm::None:
            break;
    }
    return nullptr;
}

ReportOutput& ReportOutputs()
{
    // One shared object, returned by a reference that is not const: a function replaced in it
    // serves every later OutputReport. The initialisers go by position: preview, print, failure,
    // previewAndOutput.
    static ReportOutput output{
        [](QWidget* mainWindow, TQuickRep& report) {
            // QRPrinter is null until Prepare has run. The report still owns the page store, so it
            // must outlive the preview.
            report.Prepare();
            TMyQRPreview preview(mainWindow, report.QRPrinter(), ApplicationPrinter(), report.ShowProgress);
            preview.ShowModalPreview();
        },
        [](QWidget* mainWindow, TQuickRep& report) {
            PrintReportWithSetup(report, ApplicationPrinter(), true, mainWindow);
        },
        [](QWidget* mainWindow, const QString& message) {
            QMessageBox::warning(mainWindow, CaptionOrProgram(QString()), message);
        },
        [](QWidget* mainWindow, TQuickRep& report) {
            TPreviewDialog dialog;
            dialog.QuickReport = &report;
            dialog.AdjustMainForm = true;
            dialog.Execute(mainWindow);
        },
    };
    return output;
}

void OutputReport(QWidget* window, TQuickRep& report, ReportAction action)
{
    // Dialogs get the top-level window instead of the widget that asked; a null window is passed
    // on as null.
    QWidget* mainWindow = window ? window->window() : nullptr;
    auto& output = ReportOutputs();
    try {
        switch (action) {
            case ReportAction::Preview:
                output.preview(mainWindow, report);
                break;
            case ReportAction::Print:
                output.print(mainWindow, report);
                break;
            case ReportAction::PreviewAndOutput:
                output.previewAndOutput(mainWindow, report);
                break;
        }
    } catch (const std::exception& e) {
        // The preview function runs Prepare inside the try, so a std::exception thrown while pages
        // are generated also ends up here as a message. Other exception types pass through to the
        // caller.
        output.failure(mainWindow, QString::fromUtf8(e.what()));
    }
}

void OutputRequestedReport(QWidget* window, const TJQData& job, const PrintRequest& request,
                           const UserSettings& settings, ReportAction action)
{
    // A null report ends the request without a message. The pointer holds the report until
    // OutputReport returns, since the output functions get only a reference.
    if (std::unique_ptr<TQuickRep> report = ReportFor(job, request, settings))
        OutputReport(window, *report, action);
}

}  // namespace jq
