// The billing window's preview and print: the bill of the window's month.

#include <gtest/gtest.h>

#include "DekidakaREP.h"
#include "DocumentReports.h"
#include "ReportTestSupport.h"
#include "TDekidakaForm.h"
#include "TQuickRep.h"

namespace jq {
namespace {

// Replaces the two report outputs with recorders, so that Preview and Print run their whole path
// without opening a dialog or printing.
TEST(BillingWindowPrint, PreviewAndPrintHandOnTheBillOfTheWindowsMonth)
{
    test::Job job;
    const ReportOutput saved = ReportOutputs();
    std::vector<std::string> calls;
    auto record = [&calls](const char* what) {
        // The text is captured by value because the callback runs long after record has returned.
        return [&calls, what](QWidget*, TQuickRep& report) {
            report.Prepare();
            // A report of another type gives null and is recorded as "none", which fails the
            // comparison below.
            const auto* bill = dynamic_cast<TDekidakaReport*>(&report);
            calls.push_back(std::string(what) + " month " + (bill ? std::to_string(bill->Month) : "none"));
        };
    };
    ReportOutputs() = {record("preview"), record("print"), [](QWidget*, const QString&) {}};
    TDekidakaForm window(&job.doc);
    window.SetMonth(2);
    window.Preview();
    window.Print();
    // Put back before the first ASSERT, which would leave the function and keep the recorders for
    // later tests.
    ReportOutputs() = saved;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "preview month 2");
    EXPECT_EQ(calls[1], "print month 2");
}

}  // namespace
}  // namespace jq
