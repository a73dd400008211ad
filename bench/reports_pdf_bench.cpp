// The report engine's cost over plain drawing: a 1,000-page estimate
// prepared and rendered to PDF, beside Qt's PDF writer drawing the same
// texts and lines directly. The ratio of the two is the engine's overhead.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <chrono>

#include "Dqrsetting.h"
#include "FontSubstitutes.h"
#include "MitsumoriREP.h"
#include "TJQData.h"
#include "TNodeBase.h"

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "reports_pdf_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        jq::InstallFontSubstitutes();
        return a;
    }();
    return *app;
}

// The default job with 直接工事費 holding enough items for 1,000 pages.
struct BigJob {
    jq::TJQData doc{"bench.jq6"};
    jq::TPNodeBaseArray rows;
    BigJob()
    {
        jq::TNodeBase& table = *doc.GetRoot()->ChildNode(0);
        for (int i = 0; i < 999 * 19 - 1; ++i) {
            std::unique_ptr<jq::TNodeBase> row = jq::CreateNodeByType(jq::kNode);
            row->SetName("鉄筋加工組立");
            row->SetSpec("SD295A D13");
            row->SetQuantity(12.5 + i);
            row->SetUnitPrice(98000);
            table.InsertChild(std::move(row), table.Count() - 1);
        }
        doc.Recompute();
        doc.GetRoot()->NumberSheets(rows);
    }
};

BigJob& Job()
{
    static BigJob job;
    return job;
}

// The same texts and lines drawn straight onto a PDF writer, page by page,
// from a prepared store, without the engine's placement rules.
double DrawDirectly(const jq::TQRPrinter& store, const QString& file)
{
    const auto start = std::chrono::steady_clock::now();
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    const double k = 1200 / 25.4;
    for (int p = 1; p <= store.PageCount(); ++p) {
        if (p > 1)
            writer.newPage();
        for (const jq::PageItem& item : store.Page(p).items) {
            if (item.kind == jq::PageItem::Line) {
                painter.drawLine(QLineF(item.line.p1() * k, item.line.p2() * k));
            } else if (item.kind == jq::PageItem::Text) {
                painter.setFont(item.font);
                painter.drawText(QRectF(item.rect.topLeft() * k, item.rect.size() * k), item.align, item.text);
            }
        }
    }
    painter.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void EstimateToPdf(benchmark::State& state)
{
    App();
    BigJob& job = Job();
    QTemporaryDir dir;
    double engine = 0, direct = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        jq::TMitaumoriReport report;
        report.SetPrintData(job.rows, {.noMoney = false, .printEstimate = true, .printRevision = true});
        report.Prepare();
        jq::RenderToPdf(*report.QRPrinter(), dir.filePath("engine.pdf"));
        engine += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        pages = report.QRPrinter()->PageCount();
        state.PauseTiming();
        direct += DrawDirectly(*report.QRPrinter(), dir.filePath("direct.pdf"));
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["pages"] = pages;
    state.counters["engine_ms_per_page"] = engine / runs / pages * 1000;
    state.counters["direct_ms_per_page"] = direct / runs / pages * 1000;
    state.counters["overhead_ratio"] = engine / direct;  // should stay under 2
}
BENCHMARK(EstimateToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
