// The estimate window's preview and print: the form chosen by the change
// number and the print style, over every row of the job.

#include "DocumentReports.h"
#include "TJQData.h"
#include "TMitsumoriForm.h"
#include "SettingsStore.h"
#include "TQuickRep.h"

namespace jq {

namespace {

void OutputEstimate(TMitsumoriForm& window, TJQData* job, ReportAction action)
{
    if (!job)
        return;
    TPNodeBaseArray rows;  // outlives the report
    std::unique_ptr<TQuickRep> report = EstimateReportFor(*job, CurrentSettings(), rows);
    if (report)
        OutputReport(&window, *report, action);
}

}  // namespace

PrintRequest TMitsumoriForm::RequestedPrint() const
{
    return {PrintForm::Estimate, 0, 0};
}

void TMitsumoriForm::Preview()
{
    OutputEstimate(*this, GetData(), ReportAction::Preview);
}

void TMitsumoriForm::Print()
{
    OutputEstimate(*this, GetData(), ReportAction::Print);
}

}  // namespace jq
