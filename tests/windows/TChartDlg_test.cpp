// The charts dialog on a small billed job: the bars and pies it builds for
// the chosen row and month, the month steps, stacking, panning, and what
// print and copy hand on.

#include "TChartDlg.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QMimeData>
#include <QPieSeries>
#include <QPieSlice>
#include <QSlider>
#include <QStackedBarSeries>
#include <QToolButton>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <memory>

#include "ChartJob.h"
#include "WidgetPictures.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

// Drives a charts dialog by calling its button handlers directly and then reads back the Qt Charts
// objects it leaves behind. The helpers take the first series, the category labels, the value axis
// and the slice labels out of a chart, and give null or an empty list where the chart has none, so
// a test can assert before it dereferences. Fixture tests start from a fresh dialog at month 0
// with the job's table selected. Series are looked up again after a step, so a dialog that
// rebuilds them still passes.
QAbstractBarSeries* Bars(QChart* chart)
{
    return chart->series().isEmpty() ? nullptr : qobject_cast<QAbstractBarSeries*>(chart->series().first());
}

// A missing axis, an axis of another kind and an axis without categories all come back as an empty
// list, so a comparison fails instead of crashing.
QStringList Categories(QChart* chart)
{
    const auto axes = chart->axes(Qt::Horizontal);
    auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
    return axis ? axis->categories() : QStringList();
}

// Takes the first vertical axis and gives null when it is no value axis.
QValueAxis* LeftAxis(QChart* chart)
{
    const auto axes = chart->axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

// Labels keep the order of the slices in the series, so comparing whole lists checks the order as
// well as the texts.
QStringList SliceLabels(QChart* chart)
{
    QStringList labels;
    if (auto* pie = chart->series().isEmpty() ? nullptr : qobject_cast<QPieSeries*>(chart->series().first())) {
        for (const QPieSlice* slice : pie->slices())
            labels << slice->label();
    }
    return labels;
}

class TChartDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App();
        dialog_ = std::make_unique<TChartDlg>(context_);
        dialog_->resize(900, 600);
        dialog_->Load(job_.doc.get(), 0);
        dialog_->SelectRow(job_.table);
    }
    // Members are destroyed in reverse order: the dialog goes first, while the context and the
    // document it was given still exist.
    test::ChartJob job_;
    test::TestWindowContext context_;
    std::unique_ptr<TChartDlg> dialog_;
};

TEST_F(TChartDlgTest, MonthStepsAddTheBarsOfTheMonthsBefore)
{
    EXPECT_EQ(dialog_->CurrentPage(), TChartDlg::kProgressPage);
    QChart* chart = dialog_->CurrentChart();
    ASSERT_NE(Bars(chart), nullptr);
    EXPECT_EQ(Bars(chart)->count(), 2) << "one series per charted row";
    EXPECT_EQ(Categories(chart), QStringList{"契約"});
    // Three steps lead from month 0 to 3, and the categories grow from the one at the start to
    // four. Indexes begin at 0, so at(3) reads the last of those four bars.
    for (int i = 0; i < 3; ++i)
        dialog_->MonthAfterBtnClick();
    EXPECT_EQ(dialog_->GetMonth(), 3);
    EXPECT_EQ(Categories(chart).size(), 4);
    EXPECT_EQ(Bars(chart)->barSets().first()->at(3), 5000.0) << "型枠's cumulative progress to month 2";

    dialog_->SetMonth(0);
    dialog_->MonthBeforBtnClick();
    EXPECT_EQ(dialog_->GetMonth(), 0) << "no month before the carry-over";
    // A month past the end is ignored, not pulled back to the last month: the dialog stays at 0,
    // where the steps before left it.
    dialog_->SetMonth(60);
    EXPECT_EQ(dialog_->GetMonth(), 0);
}

TEST_F(TChartDlgTest, PiesShowTheTableOfTheChosenRow)
{
    dialog_->SetMonth(2);
    dialog_->SetPage(TChartDlg::kMonthPage);
    EXPECT_EQ(SliceLabels(dialog_->CurrentChart()), (QStringList{"型枠 75%", "仮設 25%"}));
    // The two pages treat an item differently: a pie falls back to the table holding the item,
    // while the bar page draws the item alone, one series instead of the table's two.
    dialog_->SelectRow(job_.item);
    dialog_->SetPage(TChartDlg::kContractPage);
    EXPECT_EQ(dialog_->CurrentChart()->title(), "躯体") << "an item shows its table's pie";
    EXPECT_EQ(SliceLabels(dialog_->CurrentChart()), (QStringList{"型枠 77%", "仮設 23%"}));
    dialog_->SetPage(TChartDlg::kProgressPage);
    EXPECT_EQ(Bars(dialog_->CurrentChart())->count(), 1) << "an item is a series of its own";
}

TEST_F(TChartDlgTest, StackingAndPanningActOnTheActiveChart)
{
    auto* stack = dialog_->findChild<QCheckBox*>("TumiCheck");
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(stack->isChecked());
    // QStackedBarSeries and QBarSeries both derive from QAbstractBarSeries and not from one
    // another, so Bars() returns either and the cast tells which was built.
    EXPECT_NE(qobject_cast<QStackedBarSeries*>(Bars(dialog_->CurrentChart())), nullptr);
    stack->click();
    EXPECT_NE(qobject_cast<QBarSeries*>(Bars(dialog_->CurrentChart())), nullptr);
    dialog_->MonthAfterBtnClick();
    EXPECT_NE(qobject_cast<QBarSeries*>(Bars(dialog_->CurrentChart())), nullptr) << "the choice lasts";

    QValueAxis* axis = LeftAxis(dialog_->CurrentChart());
    ASSERT_NE(axis, nullptr);
    // Read before panning, because the expected values derive from this range. One step up moves
    // it by a tenth of its span: a range of 0 to 100 would then start at 10.
    const double low = axis->min(), high = axis->max();
    dialog_->MoveTopBtnClick();
    axis = LeftAxis(dialog_->CurrentChart());
    EXPECT_DOUBLE_EQ(axis->min(), low + (high - low) * 0.1);
    dialog_->MonthAfterBtnClick();
    EXPECT_DOUBLE_EQ(LeftAxis(dialog_->CurrentChart())->min(), low + (high - low) * 0.1)
        << "a panned axis keeps its range through updates";

    // A table without charted rows gives an empty chart; panning it does nothing.
    dialog_->SelectRow(job_.doc->GetRoot()->ChildNode(1));
    dialog_->SetPage(TChartDlg::kRemainingPage);
    axis = LeftAxis(dialog_->CurrentChart());
    ASSERT_NE(axis, nullptr);
    dialog_->MoveDownBtnClick();
    // The range is 0 to 0, and a tenth of no span is 0, so the axis stays where it was.
    EXPECT_EQ(axis->min(), 0);
    EXPECT_EQ(axis->max(), 0);
}

TEST_F(TChartDlgTest, PrintAndCopyHandOnTheChartPicture)
{
    QByteArray printed;
    // Set after the dialog was built, so this passes only if the dialog looks the service up in
    // the context when it prints.
    context_.services.printPicture = [&printed](QWidget*, const QByteArray& svg, const QSizeF&, const QString&) {
        printed = svg;
    };
    dialog_->PrintBtnClick();
    EXPECT_TRUE(printed.contains("<svg")) << "the chart goes to the program's printing as a drawing";

    dialog_->CopyBtnClick();
    // The clipboard owns this object. Both a picture and the SVG text are expected on it, for
    // programs that take one or the other.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasImage());
    EXPECT_TRUE(copied->data("image/svg+xml").contains("<svg"));
}

TEST_F(TChartDlgTest, ThreeDimensionalControlsSayTheyCannotAct)
{
    // The controls are found by object name, so renaming one in the dialog fails the null check
    // here.
    for (const char* name : {"TrackBarH", "TrackBarV", "TrackBar3D", "Check3D"}) {
        auto* control = dialog_->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->isEnabled()) << name;
        EXPECT_FALSE(control->toolTip().isEmpty()) << name;
    }
}

// The month labels of the bar charts at sixty months, in the dialog as it
// opens over a main window filling a 1366 × 768 screen: every label stands
// whole, none cut to "..." (turned, a cut label reads as "⋮"), and the
// page scrolls to the months beyond its width.
TEST(ChartMonthLabels, EveryMonthWholeAtSixtyMonths)
{
    test::App();
    test::ChartJob job;
    QWidget owner;
    owner.setGeometry(0, 0, 1366, 740);
    owner.show();
    test::TestWindowContext context;
    TChartDlg dialog(context, &owner);
    // Starts at the last month, which gives the bar charts their longest row of labels.
    dialog.Load(job.doc.get(), kMonthCount - 1);
    dialog.SelectRow(job.table);
    dialog.show();
    for (int page : {TChartDlg::kProgressPage, TChartDlg::kRemainingPage}) {
        SCOPED_TRACE(page);
        dialog.SetPage(page);
        // Laying out a page can post further events, so several rounds run before sizes and labels
        // are read.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(dialog.size(), owner.size()) << "the charts cover the main window";
        test::KeepScreenshot(dialog, QStringLiteral("chart_sixty_months_%1").arg(page));
        const QStringList categories = Categories(dialog.Chart(page));
        ASSERT_GE(categories.size(), kMonthCount - 1);
        QStringList shown;
        // The labels drawn are text items in the view's scene. A shortened label has another text
        // than its category, so comparing whole strings finds it.
        for (const QGraphicsItem* item : dialog.ChartView(page)->scene()->items()) {
            const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            if (text && text->isVisible())
                shown << text->toPlainText();
        }
        for (const QString& label : categories)
            EXPECT_TRUE(shown.contains(label)) << label.toStdString() << " is not shown whole";
        EXPECT_FALSE(shown.contains(QStringLiteral("..."))) << "a label is cut";
    }
}

}  // namespace
}  // namespace jq
