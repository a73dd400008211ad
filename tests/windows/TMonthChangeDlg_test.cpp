// The month chooser: its rows, icons, preselection and how it closes.

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "TMonthChangeDlg.h"
#include "Values.h"
#include "ScrollSteps.h"
#include "WidgetPictures.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

// Checks the month chooser from two sides. Some tests fill a dialog of their own from a document
// and read its rows, where row k stands for month column k and row 0 for the carry-over. The
// others go through the window services' chooseBillingMonth, which does not come back until the
// chooser is closed, so the button press has to be queued before the call. The fixture's document
// starts in April 2020 and has nothing billed until a test writes an amount and recomputes.
QString Money(double value)
{
    return QString::fromStdString(FormatFloat(MoneyFormat, value));
}

struct MonthChooserTest : ::testing::Test {
    void SetUp() override
    {
        test::App();
        asker = std::make_unique<QWidget>();
        doc = test::MakeDocument();
        // Month column 1 becomes April 2020 (令和 2年4月), so column 59 lies 58 months later, in
        // February 2025 (令和 7年2月). The captions expected below depend on this date.
        doc->SetStartMonth(TYearMonth(2020, 4));
    }
    // The billing window's way to the chooser, asked by a window of ours.
    bool Choose(const TJQData* data, int& month)
    {
        return context.services.chooseBillingMonth(asker.get(), data, month);
    }
    // Null until the first call through the services has made a chooser under asker.
    TMonthChangeDlg* Chooser() const { return asker->findChild<TMonthChangeDlg*>(); }
    // Presses a button of the chooser once it is shown.
    void PressLater(bool ok, int selectRow = -2)
    {
        // A zero timer waits for an event loop, which first runs inside the chooser's own wait.
        // With asker as its context the press is dropped if asker is destroyed first.
        QTimer::singleShot(0, asker.get(), [this, ok, selectRow] {
            TMonthChangeDlg* dlg = Chooser();
            ASSERT_NE(dlg, nullptr);
            if (selectRow == -1)
                dlg->listBox()->clearSelection();
            else if (selectRow >= 0)
                dlg->listBox()->setCurrentItem(dlg->listBox()->topLevelItem(selectRow));
            (ok ? dlg->okButton() : dlg->cancelButton())->click();
        });
    }
    // Declared first and so destroyed last: asker, with the chooser it owns, goes before the
    // context.
    test::TestWindowContext context;
    std::unique_ptr<QWidget> asker;
    std::unique_ptr<TJQData> doc;
};

TEST_F(MonthChooserTest, NewDocumentRowsShowBillNumbersCaptionsAndZeroIcons)
{
    TMonthChangeDlg dlg;
    dlg.Fill(*doc, 0);
    QTreeWidget* list = dlg.listBox();
    ASSERT_EQ(list->topLevelItemCount(), 60);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QString()) << "the carry-over column has no bill number";
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("繰り越し"));
    struct Case {
        int k;
        const char* number;
        const char* caption;
    };
    for (const Case& c :
         {Case{1, "第1回", "令和 2年4月"}, Case{2, "第2回", "令和 2年5月"}, Case{59, "第59回", "令和 7年2月"}}) {
        EXPECT_EQ(list->topLevelItem(c.k)->text(0), QString::fromUtf8(c.number)) << c.k;
        EXPECT_EQ(list->topLevelItem(c.k)->text(1), QString::fromUtf8(c.caption)) << c.k;
    }
    for (int k = 0; k < 60; ++k) {
        for (int col = 2; col <= 6; ++col)
            EXPECT_EQ(list->topLevelItem(k)->text(col), Money(0)) << "month " << k << " column " << col;
        EXPECT_EQ(dlg.RowIcon(k), TMonthChangeDlg::kNothingBilled) << k;
    }
}

TEST_F(MonthChooserTest, BilledMonthShowsItsFiguresAndTheBilledIcon)
{
    TNodeBase* item = doc->GetRoot()->ChildNode(0)->ChildNode(0);
    ASSERT_TRUE(item->SetMonthAmount(3, 2000.0));
    doc->Recompute();
    // A bill number unlike the column's shows that column 0 of the list prints the stored number,
    // 第7回, and not the row.
    ASSERT_TRUE(doc->SetMonthIndex(3, 7));
    TMonthChangeDlg dlg;
    dlg.Fill(*doc, 3);
    QTreeWidget* list = dlg.listBox();
    EXPECT_EQ(list->topLevelItem(3)->text(0), QStringLiteral("第7回"));
    EXPECT_EQ(list->topLevelItem(3)->text(2), Money(2000));
    EXPECT_EQ(list->topLevelItem(3)->text(5), Money(2000));
    EXPECT_EQ(list->topLevelItem(4)->text(5), Money(2000)) << "the cumulative carries on";
    EXPECT_EQ(dlg.RowIcon(3), TMonthChangeDlg::kBilled);
    // Month 4 shows 2000 in the cumulative column but has no amount of its own, so the icon
    // follows the month's billing and not the running sum.
    EXPECT_EQ(dlg.RowIcon(4), TMonthChangeDlg::kNothingBilled);
    EXPECT_EQ(dlg.SelectedMonth(), 3);
}

TEST_F(MonthChooserTest, ExecuteReturnsTheChosenMonthOnlyOnOk)
{
    struct Case {
        const char* what;
        int start;
        bool ok;
        int selectRow;
        bool result;
        int month;
    };
    const Case cases[] = {
        {"OK untouched keeps the preselected row", 7, true, -2, true, 7},
        {"OK on another row", 7, true, 12, true, 12},
        {"Cancel leaves the month", 7, false, 12, false, 7},
        {"OK without a selected row changes nothing", 4, true, -1, false, 4},
    };
    for (const Case& c : cases) {
        // month goes in as the row to preselect and comes out as the choice. Starting at 7 and
        // cancelling on row 12 must therefore leave 7.
        int month = c.start;
        PressLater(c.ok, c.selectRow);
        EXPECT_EQ(Choose(doc.get(), month), c.result) << c.what;
        EXPECT_EQ(month, c.month) << c.what;
    }
}

TEST_F(MonthChooserTest, OneChooserPerTopLevelWindowAndNoDocumentGivesFalse)
{
    int month = 5;
    PressLater(true);
    ASSERT_TRUE(Choose(doc.get(), month));
    TMonthChangeDlg* first = Chooser();
    PressLater(false);
    Choose(doc.get(), month);
    EXPECT_EQ(Chooser(), first) << "later calls reuse the chooser";
    EXPECT_EQ(asker->findChildren<TMonthChangeDlg*>().size(), 1);
    // No press is queued here, so the call has to return by itself without waiting on a chooser.
    EXPECT_FALSE(Choose(nullptr, month));
    EXPECT_EQ(month, 5);
}

TEST_F(MonthChooserTest, TheSelectedRowIsReadableAndBillNumbersShowWhole)
{
    for (int k = 1; k <= 12; ++k)
        ASSERT_TRUE(doc->SetMonthIndex(k, k));
    // Row 13 then reads 第100回, a digit wider than row 10's 第10回. Both are measured against the
    // first column below.
    ASSERT_TRUE(doc->SetMonthIndex(13, 100));
    for (int selected : {0, 10}) {
        TMonthChangeDlg dlg;
        dlg.Fill(*doc, selected);
        dlg.show();
        QTreeWidget* list = dlg.listBox();
        list->scrollToTop();
        QApplication::processEvents();
        test::KeepScreenshot(dlg, QStringLiteral("month-chooser-%1").arg(selected));
        const QImage picture = list->viewport()->grab().toImage();
        // The caption of the selected row ("繰り越し" for the carry-over).
        const QRect caption = list->visualItemRect(list->topLevelItem(selected)) &
                              QRect(list->columnViewportPosition(1), 0, list->columnWidth(1), picture.height());
        EXPECT_GT(test::InkPixels(picture, caption), 20) << "row " << selected << " shows its caption";
        const int last = list->columnCount() - 1;
        EXPECT_LE(list->columnViewportPosition(last) + list->columnWidth(last), list->viewport()->width())
            << "the last column stays in view";
        for (int k : {10, 13}) {
            const QModelIndex index = list->model()->index(k, 0);
            // The option is built by hand, so the icon has to be asked for. Without the decoration
            // the size hint would cover the text alone and miss the room the icon takes from the
            // column.
            QStyleOptionViewItem option;
            option.initFrom(list);
            option.decorationSize = list->iconSize().isValid() ? list->iconSize() : QSize(16, 16);
            option.features |= QStyleOptionViewItem::HasDecoration;
            EXPECT_LE(list->itemDelegate()->sizeHint(option, index).width(), list->columnWidth(0))
                << list->topLevelItem(k)->text(0).toStdString() << " fits its column";
        }
    }
}

// With a column widened the list scrolls sideways: the money columns cut
// at its right edge show after every step as a fresh paint shows them.
TEST_F(MonthChooserTest, TheListShowsEachStepOfASidewaysScrollAsAFreshPaint)
{
    TNodeBase* item = doc->GetRoot()->ChildNode(0)->ChildNode(0);
    // Large amounts, different in each month, fill the money columns with wide figures, so that a
    // part left unpainted after a scroll step is likely to differ from a fresh paint.
    for (int month = 1; month <= 12; ++month)
        ASSERT_TRUE(item->SetMonthAmount(month, 121925392.5 + month * 1111));
    doc->Recompute();
    TMonthChangeDlg dlg;
    dlg.Fill(*doc, 1);
    dlg.show();
    QTreeWidget* list = dlg.listBox();
    const auto resizeMonth = [list](int delta) { list->setColumnWidth(1, list->columnWidth(1) + delta); };
    // At its opening width the list fits its viewport, so the caption column is widened to give
    // the sideways scroll bar a range. The same lambda later lets the steps change that width too.
    resizeMonth(170);
    test::LetPaint();
    ASSERT_GT(list->horizontalScrollBar()->maximum(), 0) << "the list does not scroll sideways";
    test::ExpectEachStepShownAsPaintedAfresh(*list->viewport(), test::SidewaysSteps(*list, resizeMonth),
                                             QStringLiteral("month_list"));
}

}  // namespace
}  // namespace jq
