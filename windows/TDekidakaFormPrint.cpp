// The billing window's preview and print: the bill of the window's month
// over every row of the job.

#include "DocumentReports.h"
#include "TDekidakaForm.h"
#include "TJQData.h"
#include "TQuickRep.h"

namespace jq {

namespace {

void OutputBill(TDekidakaForm& window, ReportAction action)
{
    if (!window.GetData())
        return;
    TPNodeBaseArray rows;  // outlives the report
    std::unique_ptr<TQuickRep> report = BillReportFor(*window.GetData(), window.GetMonth(), rows);
    if (report)
        OutputReport(&window, *report, action);
}

}  // namespace

PrintRequest TDekidakaForm::RequestedPrint() const
{
    return {PrintForm::Bill, GetMonth(), 0};
}

void TDekidakaForm::Preview()
{
    OutputBill(*this, ReportAction::Preview);
}

void TDekidakaForm::Print()
{
    OutputBill(*this, ReportAction::Print);
}

}  // namespace jq
