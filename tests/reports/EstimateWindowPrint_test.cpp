// The estimate window's preview and print: the form chosen for the job and
// the settings, the rows it prints, and a failure shown as its message.

#include <gtest/gtest.h>

#include <stdexcept>

#include "DocumentReports.h"
#include "HanyoREP.h"
#include "HenkoREP.h"
#include "MitsumoriREP.h"
#include "ReportTestSupport.h"
#include "TMitsumoriForm.h"

namespace jq {
namespace {

// Records what reached the output instead of showing or printing it.
struct RecordedOutput {
    // Initialised before the constructor body runs, so it still holds the outputs that were
    // installed before this recorder replaced them.
    ReportOutput saved = ReportOutputs();
    std::vector<std::string> calls;
    QString failure;
    bool fail = false;
    RecordedOutput()
    {
        // Builds one recording callback per output. Each callback captures this, so the recorder
        // must stay at its address for as long as it is installed.
        auto record = [this](const char* what) {
            return [this, what](QWidget*, TQuickRep& report) {
                // The page count below is read through QRPrinter(), so the pages have to be laid
                // out first.
                report.Prepare();
                // Recorded before the throw, so a failing output still counts as a call.
                calls.push_back(std::string(what) + " " + report.ReportTitle.toStdString() + " " +
                                std::to_string(report.QRPrinter()->PageCount()));
                if (fail)
                    throw std::runtime_error("プリンターを開始できませんでした。");
            };
        };
        ReportOutputs() = {record("preview"), record("print"),
                           [this](QWidget*, const QString& message) { failure = message; }};
    }
    // Puts the shared outputs back even when an ASSERT leaves the test early, so later tests don't
    // call into a destroyed recorder.
    ~RecordedOutput() { ReportOutputs() = saved; }
};

// A nonzero change number wins over the style: change 3 gives 変更契約書 with style 0 and style 1
// alike. Without a change the style decides, and style 2 yields no report at all.
TEST(EstimateWindowPrint, TheChangeNumberAndTheStyleChooseTheForm)
{
    struct Case {
        int change, style;
        const char* title;
    } cases[] = {
        {0, 1, "見積書"}, {0, 0, "見積書"}, {3, 0, "変更契約書"}, {3, 1, "変更契約書"}, {0, 2, nullptr},
    };
    for (const Case& c : cases) {
        test::Job job;
        job.doc.SetChangeNumber(c.change);
        test::Options style(c.style);
        style.Change([](UserSettings& s) { s.noMoneyPrint = true; });
        TPNodeBaseArray rows;
        auto report = EstimateReportFor(job.doc, style.store.Value(), rows);
        // Fatal on a mismatch, because the checks below dereference the report.
        ASSERT_EQ(report != nullptr, c.title != nullptr) << c.style;
        if (!report)
            continue;
        EXPECT_EQ(report->ReportTitle, c.title);
        EXPECT_EQ(rows.size(), 8u) << "every row of the job, table by table";
        if (c.change)
            EXPECT_NE(dynamic_cast<THenkoReport*>(report.get()), nullptr);
        else if (c.style == 0)
            EXPECT_TRUE(dynamic_cast<THanyoReport*>(report.get())->NoMoney);
        else
            EXPECT_FALSE(dynamic_cast<TMitaumoriReport*>(report.get())->PrintRevision) << "no money, no revision";
    }
}

// Drives the window itself, so the path runs from the window through form selection to the
// installed outputs.
TEST(EstimateWindowPrint, PreviewAndPrintHandTheReportOnAndShowAFailure)
{
    test::Job job;
    test::Options style(1);
    style.Change([](UserSettings& s) { s.noMoneyPrint = true; });
    RecordedOutput output;
    TMitsumoriForm window(&job.doc);
    window.Preview();
    window.Print();
    ASSERT_EQ(output.calls.size(), 2u);
    EXPECT_EQ(output.calls[0], "preview 見積書 3");
    EXPECT_EQ(output.calls[1], "print 見積書 3");
    EXPECT_TRUE(output.failure.isEmpty());
    output.fail = true;
    // The recorder throws here; the window must catch it and pass its text to the message output.
    window.Print();
    EXPECT_EQ(output.failure, "プリンターを開始できませんでした。");
    style.Change([](UserSettings& s) { s.mitsumoriStyle = 5; });
    window.Preview();
    // Two successful calls plus the failing print make three; the preview with style 5 adds none.
    EXPECT_EQ(output.calls.size(), 3u) << "an unknown style prints nothing";
}

}  // namespace
}  // namespace jq
