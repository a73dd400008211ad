// One cell edit as the user makes it, in a job of 100,000 rows vs one of
// 1,000 (sheets of 500), timed side by side in one run, alternating: the
// value typed into the estimate window and committed with Enter, the main
// window's flush of the posted messages (recalculation and refresh of
// every window) and the repaint of the window showing the edited sheet.
// A second pair does the same with a month quantity in the billing window.
// The row commands (insert, delete, paste of rows) and their undo go the
// same way: command, flush, repaint.
// Counters: a_ms (100k), b_ms (1k), ratio; undo_a_ms, undo_b_ms, undo_ratio.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "BenchRatios.h"
#include "DocumentWindowFactory.h"
#include "PrivateMessageEvent.h"
#include "ProgramWindowContext.h"
#include "TBaseForm.h"
#include "TDekidakaForm.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"
#include "TMitsumoriForm.h"
#include "TNode.h"
#include "TPasteSpecialDialog.h"
#include "TVRGrid.h"
#include "TWindowServices.h"
#include "Tables.h"

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "shell_edit_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit it would outlive the input devices QTest
    // creates, and tearing it down then crashes.
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        // Settings of the run go to a folder of their own.
        static QTemporaryDir folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        return made;
    }();
    return *app;
}

// A key pressed and released on the widget, as the keyboard delivers it.
void Key(QWidget* target, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

std::unique_ptr<jq::TNodeBase> BilledItem(int i)
{
    auto item = std::make_unique<jq::TNode>();
    item->SetName("鉄筋コンクリート工事");
    item->SetSpec("規格");
    item->SetUnit("m2");
    item->SetUnitPrice(1234.0 + i % 7);
    item->SetQuantity(60.5);
    for (int m = 1; m <= 6; ++m)
        item->SetMonthQuantity(m, 1.0 + 0.01 * m);
    return item;
}

// A job of `rows` items in sheets of 500, with a window of the mode open
// on a sheet in the middle, maximised in its main window.
struct Job {
    Job(int rows, jq::DocumentMode mode)
    {
        App();
        jq::TMainForm::Services services;
        services.createDocument = [rows, mode](const QString& path) -> std::unique_ptr<jq::JobDocument> {
            auto document = std::make_unique<jq::TJQDataDocument>(path);
            jq::TJQData& data = *document->Data();
            data.SetMode(mode);
            data.SetStartMonth(jq::TYearMonth(2020, 4));
            jq::TNodeBase* root = data.GetRoot();
            for (int done = 0; done < rows;) {
                jq::TNodeBase* sheet = root->InsertChild(std::make_unique<jq::TUtiwakeNode>(), root->Count() - 1);
                sheet->SetName("内訳");
                for (int r = 0; r < 500 && done < rows; ++r, ++done)
                    sheet->InsertChild(BilledItem(done), sheet->Count() - 1);
            }
            data.Recompute();
            return document;
        };
        services.createDocumentWindow = [this](jq::DocumentMode m) {
            return jq::CreateDocumentWindow(Data(), m, jq::ProgramWindowContext());
        };
        services.messageBox = [](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::No;
        };
        services.splashSeconds = 0;
        form = std::make_unique<jq::TMainForm>(std::move(services));
        // The notes about billed rows would wait for a click.
        jq::TWindowServices quiet = jq::WindowServices();
        quiet.messageBox = [](QWidget*, const QString&, const QString&, QMessageBox::Icon) {};
        quiet.confirm = [](QWidget*, const QString&, const QString&) { return true; };
        quiet.choosePasteFormat = [](QWidget*) { return jq::TPasteSpecialDialog::kInsertRows; };
        quiet.today = [] { return jq::TYearMonth(2020, 6, 17); };  // month column 3
        jq::SetWindowServices(quiet);
        form->resize(1280, 900);
        form->show();
        // The job the main window started with, in a window of its mode.
        form->AddDocumentWindow(jq::CreateDocumentWindow(Data(), mode, jq::ProgramWindowContext()));
        if (QMdiSubWindow* active = form->MdiArea()->activeSubWindow())
            active->showMaximized();
        window = dynamic_cast<jq::TBaseForm*>(form->ActiveDocumentWindow());
        if (!window)
            std::abort();
        // The sheets made follow the tables a new job starts with.
        jq::TNodeBase* root = Data()->GetRoot();
        const int sheets = (rows + 499) / 500;
        sheet = root->ChildNode(root->Count() - 1 - sheets + sheets / 2);
        if (sheet->Count() != 501)
            std::abort();
        window->OpenTable(sheet);
        window->RefreshView();
        QCoreApplication::processEvents();
    }
    ~Job() { jq::SetPrivateMessageReceiver(nullptr); }

    static constexpr int kNameCol = 3;
    jq::TNodeBase* GetRow(int dataRow) const { return sheet->ChildNode(dataRow); }
    double Figure() const
    {
        const jq::TNodeBase* root = Data()->GetRoot();
        return root->Amount(0) + root->CumulativeAmount(jq::kMonthCount - 1);
    }
    jq::TVRGrid* Grid() const
    {
        if (auto* estimate = dynamic_cast<jq::TMitsumoriForm*>(window))
            return estimate->grid();
        return static_cast<jq::TDekidakaForm*>(window)->grid();
    }
    jq::TJQData* Data() const { return static_cast<jq::TJQDataDocument*>(form->Document())->Data(); }

    // Types the value into the cell and commits it with Enter, then lets
    // the main window flush and the window repaint.
    void Edit(int col, int dataRow)
    {
        jq::SetPrivateMessageReceiver(form.get());
        const double before = Figure();
        jq::TVRGrid* grid = Grid();
        grid->setFocus();
        grid->SetSelection({col, dataRow + grid->FixedRows(), col, dataRow + grid->FixedRows()});
        flip = !flip;
        Key(grid, flip ? Qt::Key_7 : Qt::Key_8, flip ? QStringLiteral("7") : QStringLiteral("8"));
        Key(grid->EditorMode() ? static_cast<QWidget*>(grid->InplaceEditor()) : grid, Qt::Key_Return,
            QStringLiteral("\r"));
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents();
        window->repaint();
        // An edit that did not reach the job times nothing.
        if (col != kNameCol && Figure() == before)
            std::abort();
        if (col == kNameCol && GetRow(dataRow)->Name() != (flip ? "7" : "8"))
            std::abort();
    }

    // The main window's handling of what the command posted, and the repaint.
    void Flush()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents();
        window->repaint();
    }
    // Rows first..last of the sheet shown selected whole, then the command.
    void RowCommand(jq::CommandId id, int first, int last)
    {
        jq::SetPrivateMessageReceiver(form.get());
        jq::TVRGrid* grid = Grid();
        grid->SetSelection(
            {grid->FixedCols(), first + grid->FixedRows(), grid->ColCount() - 1, last + grid->FixedRows()});
        grid->SetRow(first + grid->FixedRows());
        if (!window->Run(id))
            std::abort();
        Flush();
    }
    void Undo()
    {
        if (!window->Run(jq::CommandId::EditUndo))
            std::abort();
        Flush();
    }

    std::unique_ptr<jq::TMainForm> form;
    jq::TBaseForm* window = nullptr;
    jq::TNodeBase* sheet = nullptr;
    bool flip = false;
};

void TimeSideBySide(benchmark::State& state, Job& large, Job& small, int col, int dataRow)
{
    bench::TimeSideBySide(
        state, [&] { large.Edit(col, dataRow); }, [&] { small.Edit(col, dataRow); });
}

// The quantity of the 200th row of the sheet shown.
void BM_EstimateEdit(benchmark::State& state)
{
    Job large(100000, jq::DocumentMode::Estimate), small(1000, jq::DocumentMode::Estimate);
    TimeSideBySide(state, large, small, 9, 200);
}

// The month quantity of the 200th row in the billing window.
void BM_BillingEdit(benchmark::State& state)
{
    Job large(100000, jq::DocumentMode::Bill), small(1000, jq::DocumentMode::Bill);
    TimeSideBySide(state, large, small, 10, 200);
}

// A name typed into the 200th row: the text edit refreshes without working
// anything out.
void BM_NameEdit(benchmark::State& state)
{
    Job large(100000, jq::DocumentMode::Estimate), small(1000, jq::DocumentMode::Estimate);
    TimeSideBySide(state, large, small, 3, 200);
}

// A row command and its undo, each timed in both jobs; the sheet shown
// holds its 501 rows again after every round.
void TimeCommandAndUndo(benchmark::State& state, const std::function<void(Job&)>& command)
{
    Job large(100000, jq::DocumentMode::Estimate), small(1000, jq::DocumentMode::Estimate);
    std::vector<double> done[2], undone[2];
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            Job& job = side == 0 ? large : small;
            done[side].push_back(bench::Seconds([&] { command(job); }));
            undone[side].push_back(bench::Seconds([&] { job.Undo(); }));
            if (job.sheet->Count() != 501)
                std::abort();
        }
    }
    const auto report = [&state](const std::string& prefix, std::vector<double>* times) {
        const double a = bench::Median(times[0]), b = bench::Median(times[1]);
        state.counters[prefix + "a_ms"] = a * 1e3;
        state.counters[prefix + "b_ms"] = b * 1e3;
        state.counters[prefix + "ratio"] = b > 0 ? a / b : 0;
    };
    report("", done);
    report("undo_", undone);
}

void BM_InsertOneRow(benchmark::State& state)
{
    TimeCommandAndUndo(state, [](Job& job) { job.RowCommand(jq::CommandId::InsertItem, 200, 200); });
}
void BM_InsertHundredRows(benchmark::State& state)
{
    TimeCommandAndUndo(state, [](Job& job) { job.RowCommand(jq::CommandId::InsertItem, 100, 199); });
}
void BM_DeleteHundredRows(benchmark::State& state)
{
    TimeCommandAndUndo(state, [](Job& job) { job.RowCommand(jq::CommandId::DeleteRows, 100, 199); });
}
// The copy of the rows counts in, alike in both jobs.
void BM_PasteHundredRows(benchmark::State& state)
{
    TimeCommandAndUndo(state, [](Job& job) {
        job.RowCommand(jq::CommandId::EditCopy, 0, 99);
        job.RowCommand(jq::CommandId::EditPasteSpecial, 100, 100);
    });
}

BENCHMARK(BM_InsertOneRow)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertHundredRows)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteHundredRows)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteHundredRows)->Iterations(15)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_EstimateEdit)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillingEdit)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameEdit)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
