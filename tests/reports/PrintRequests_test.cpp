// The report a print request asks for, and how it reaches the preview, the
// printer or the failure message.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <stdexcept>

#include "DekidakaREP.h"
#include "DocumentReports.h"
#include "HanyoREP.h"
#include "HenkoREP.h"
#include "MitsumoriREP.h"
#include "ReportTestSupport.h"
#include "TukibetsuReport.h"

namespace jq {
namespace {

// Records what reached the output instead of showing or printing it.
struct RecordedOutput {
    // Taken when the member is initialised, before the constructor body puts the recording
    // functions in place.
    ReportOutput saved = ReportOutputs();
    std::vector<std::string> calls;
    QString failure;
    bool fail = false;
    // Replaces the three output functions for as long as the object lives. They hold a pointer to
    // this object, so it must stay where it is and not be copied.
    RecordedOutput()
    {
        auto record = [this](const char* what) {
            return [this, what](QWidget*, TQuickRep& report) {
                // The record contains the page count, so the pages are generated here first.
                report.Prepare();
                calls.push_back(std::string(what) + " " + report.ReportTitle.toStdString() + " " +
                                std::to_string(report.QRPrinter()->PageCount()));
                // Thrown only after the call has been recorded, so a failed print still counts as
                // one that reached the output.
                if (fail)
                    throw std::runtime_error("プリンターを開始できませんでした。");
            };
        };
        ReportOutputs() = {record("preview"), record("print"),
                           [this](QWidget*, const QString& message) { failure = message; }};
    }
    // Later tests call the real functions, such as the failure box, and need them back even when a
    // test ends early.
    ~RecordedOutput() { ReportOutputs() = saved; }
};

// A change number other than 0 decides the form whatever the style is. With change number 0,
// styles 0 and 1 choose between two estimate forms and style 2 gives no report at all.
TEST(ReportForRequest, TheChangeNumberAndTheStyleChooseTheEstimateForm)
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
        UserSettings settings;
        settings.mitsumoriStyle = c.style;
        // One setting, two effects to check: one estimate form gets its NoMoney flag, the other
        // loses its revision.
        settings.noMoneyPrint = true;
        auto report = ReportFor(job.doc, {PrintForm::Estimate, 0}, settings);
        // Both sides are reduced to true or false, so a report where none is due fails just like a
        // missing one.
        ASSERT_EQ(report != nullptr, c.title != nullptr) << c.style;
        if (!report)
            continue;
        EXPECT_EQ(report->ReportTitle, c.title);
        // The cast is to a reference, so a report of another class throws and fails the test.
        EXPECT_EQ(dynamic_cast<TBreakdownReport&>(*report).Rows.size(), 8u) << "every row of the job, table by table";
        if (c.change)
            EXPECT_NE(dynamic_cast<THenkoReport*>(report.get()), nullptr);
        else if (c.style == 0)
            EXPECT_TRUE(dynamic_cast<THanyoReport*>(report.get())->NoMoney);
        else
            EXPECT_FALSE(dynamic_cast<TMitaumoriReport*>(report.get())->PrintRevision) << "no money, no revision";
    }
}

// The request's number becomes Month in the bill and FirstMonth in the monthly table, which also
// takes the value kind. A request without a form gives null.
TEST(ReportForRequest, BillAndMonthlyTableTakeTheRequestsMonthAndKind)
{
    test::Job job;
    auto bill = ReportFor(job.doc, {PrintForm::Bill, 2}, UserSettings());
    ASSERT_NE(dynamic_cast<TDekidakaReport*>(bill.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TDekidakaReport&>(*bill).Month, 2);
    auto monthly = ReportFor(job.doc, {PrintForm::Monthly, 4, sheets::monthly::ValueKind::RemainingAmount}, UserSettings());
    const auto* table = dynamic_cast<TTukibetsuRep*>(monthly.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->FirstMonth, 4);
    EXPECT_EQ(table->ValueKind, sheets::monthly::ValueKind::RemainingAmount);
    EXPECT_EQ(table->Rows.size(), 8u);
    EXPECT_EQ(ReportFor(job.doc, {PrintForm::None, 0}, UserSettings()), nullptr);
}

// The steps build on each other: two outputs that succeed, one that throws, then two requests for
// which no report exists.
TEST(OutputRequestedReport, PreviewAndPrintHandTheReportOnAndShowAFailure)
{
    test::Job job;
    UserSettings settings;
    settings.noMoneyPrint = true;
    RecordedOutput output;
    OutputRequestedReport(nullptr, job.doc, {PrintForm::Estimate, 0}, settings, ReportAction::Preview);
    OutputRequestedReport(nullptr, job.doc, {PrintForm::Bill, 1}, settings, ReportAction::Print);
    ASSERT_EQ(output.calls.size(), 2u);
    EXPECT_EQ(output.calls[0], "preview 見積書 3");
    EXPECT_EQ(output.calls[1], "print 請求内訳書 3");
    EXPECT_TRUE(output.failure.isEmpty());
    output.fail = true;
    // The exception must not leave this call; its text is expected at the failure function
    // instead.
    OutputRequestedReport(nullptr, job.doc, {PrintForm::Monthly, 0}, settings, ReportAction::Print);
    EXPECT_EQ(output.failure, "プリンターを開始できませんでした。");
    settings.mitsumoriStyle = 5;
    OutputRequestedReport(nullptr, job.doc, {PrintForm::Estimate, 0}, settings, ReportAction::Preview);
    OutputRequestedReport(nullptr, job.doc, {PrintForm::None, 0}, settings, ReportAction::Preview);
    // The three calls are the preview, the print and the print that threw. The last two requests
    // never reached an output function.
    EXPECT_EQ(output.calls.size(), 3u) << "an unknown style and a window without a form print nothing";
}

// The failure box of a print carries the program's caption, never the
// settings' application name that Qt puts on a box without one.
TEST(OutputRequestedReport, AFailureBoxCarriesTheProgramsCaption)
{
    QString caption, text;
    // Queued before the box is opened, because the failure call blocks until the box is closed.
    // The timer then fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        // Waits for the box in at most 200 rounds, so a box that never comes ends in empty strings
        // and failed checks, not in an endless loop.
        for (int tries = 0; tries < 200 && !QApplication::activeModalWidget(); ++tries)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Caption and text are copied before the box is closed, since it need not exist once
            // the failure call returns.
            caption = box->windowTitle();
            text = box->text();
            box->close();
        }
    });
    ReportOutputs().failure(nullptr, QStringLiteral("プリンターを開始できませんでした。"));
    EXPECT_EQ(caption, "RErazo");
    EXPECT_EQ(text, "プリンターを開始できませんでした。");
}

}  // namespace
}  // namespace jq
