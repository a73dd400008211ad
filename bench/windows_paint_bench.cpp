// Painting the estimate window must cost what is on screen, not what is in
// the sheet: the same window painted over a 100-row and a 100,000-row table.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <memory>

#include "TJQData.h"
#include "TWindowServices.h"
#include "UserSettings.h"
#include "Values.h"
#include "TMitsumoriForm.h"
#include "TNodeBase.h"
#include "TVRGrid.h"

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "windows_paint_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit it would outlive the input devices QTest
    // creates, and tearing it down then crashes.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void PaintEstimateWindow(benchmark::State& state)
{
    App();
    const int rows = static_cast<int>(state.range(0));
    jq::TJQData doc("bench.jq6");
    jq::TNodeBase* sheet = doc.GetRoot()->ChildNode(0);
    for (int i = 0; i < rows; ++i) {
        jq::TNodeBase* item = sheet->InsertChild(jq::CreateNodeByType(jq::kNode), i);
        item->SetName("項目");
        item->SetSpec("規格");
        item->SetQuantity(static_cast<double>(i % 97));
        item->SetUnitPrice(1250.0);
    }
    doc.Recompute();

    jq::TWindowServices services;
    jq::UserSettings settings;
    settings.mSuryoFormat = jq::MSuryoFormat;
    settings.moneyFormat = jq::MoneyFormat;
    jq::TMitsumoriForm form(&doc, {&services, &settings});
    form.resize(1400, 800);
    form.show();
    form.OpenTable(sheet);
    form.RefreshView();
    // Look at the middle of the sheet, where a slow paint would show.
    form.grid()->SetTopRow(form.grid()->RowCount() / 2);
    for (auto _ : state) {
        QPixmap picture = form.grab();
        benchmark::DoNotOptimize(picture);
    }
    state.SetLabel(std::to_string(rows) + " rows");
}

BENCHMARK(PaintEstimateWindow)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
