// The estimate window's figures panel, the copies between its estimate and
// revised column groups, and the calculator text of the selected cells.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTreeWidget>

#include "TFigureDelegate.h"
#include "TMitsumoriForm.h"
#include "TVRGrid.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

// Checks the figures panel, the copies between the estimate and revised columns and the calculator
// text against one prepared row. SetUp gives formwork revised figures of 12 × 1,100 beside the
// estimate's 10 × 1,000 and bills two months, so every group has something different to show. Each
// test then opens a window with Open, selects rows and compares what the window shows or stores
// with the node. Open clears the recorder last, so the counts cover just what the test does
// afterwards.
class MitsumoriPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App();
        context.services = recorded.Make();
        doc = test::MakeDocument();
        recorded.Watch(*doc);
        direct = doc->GetRoot()->ChildNode(0);
        formwork = direct->ChildNode(0);
        formwork->SetUnit("m2");
        formwork->SetQuantity(12.0);
        formwork->SetUnitPrice(1100.0);
        formwork->SetMonthQuantity(0, 2.0);  // carried over
        formwork->SetMonthQuantity(1, 3.0);
        doc->Recompute();
    }

    // The window works on the document through a plain pointer, so it goes here, before the
    // fixture's members are destroyed.
    void TearDown() override { delete form; }

    void Open(TNodeBase* table)
    {
        form = new TMitsumoriForm(doc.get(), context);
        form->resize(1200, 600);
        form->show();
        form->OpenTable(table);
        form->RefreshView();
        recorded.Reset();
    }

    // Rows are counted from 0 without the header row, hence the + 1. The default columns run from
    // the code (2) to the remarks (14).
    void SelectRows(int first, int last, int left = 2, int right = 14)
    {
        form->grid()->SetSelection({left, first + 1, right, last + 1});
    }

    // UpdateInfoPanel leaves an unmarked panel as it is, so the mark has to come first.
    void Refill()
    {
        form->MarkInfoDirty();
        form->UpdateInfoPanel();
    }

    // Members are destroyed in reverse order, so the recorder outlives the document it watches.
    test::RecordedServices recorded;
    test::TestWindowContext context;
    std::unique_ptr<TJQData> doc;
    TNodeBase* direct = nullptr;
    TNodeBase* formwork = nullptr;
    TMitsumoriForm* form = nullptr;
};

TEST_F(MitsumoriPanelTest, PanelShowsTheCurrentRowsFigures)
{
    Open(direct);
    SelectRows(0, 0);
    Refill();
    EXPECT_EQ(form->InfoGroupCaption(0), "見積");
    EXPECT_EQ(form->InfoGroupCaption(1), "改定(契約)");
    EXPECT_EQ(form->InfoGroupCaption(2), "差額");
    EXPECT_EQ(form->InfoGroupCaption(3), "各月の出来高");
    struct Case {
        int group;
        const char* caption;
        std::string expected;
    };
    // The expected texts come from the node's own formatting. Group 3 is read at month 1 without
    // touching the chooser, so month 1 has to be the choice the window opens with.
    const Case cases[] = {
        {0, "数量", formwork->PrevQuantityText() + " m2"},
        {0, "単価", formwork->PrevUnitPriceText()},
        {0, "金額", formwork->PrevAmountText()},
        {1, "数量", formwork->QuantityText() + " m2"},
        {1, "単価", formwork->UnitPriceText()},
        {1, "金額", formwork->AmountText()},
        {2, "数量", formwork->QuantityDiffText() + " m2"},
        {2, "金額", formwork->AmountDiffText()},
        {3, "数量", formwork->MonthQuantityText(1) + " m2"},
        {3, "金額", formwork->MonthAmountText(1)},
        {3, "累計数量", formwork->CumulativeQuantityText(1) + " m2"},
        {3, "累計金額", formwork->CumulativeAmountText(1)},
        {3, "残数量", formwork->RemainingQuantityText(1) + " m2"},
        {3, "残金額", formwork->RemainingAmountText(1)},
    };
    // The figures differ from group to group, so a row showing another
    // row's figure shows up.
    ASSERT_NE(formwork->PrevAmountText(), formwork->AmountText());
    ASSERT_NE(formwork->MonthAmountText(1), formwork->CumulativeAmountText(1));
    for (const Case& c : cases)
        EXPECT_EQ(form->InfoValue(c.group, QString::fromUtf8(c.caption)).toStdString(), c.expected)
            << c.group << " " << c.caption;
    EXPECT_EQ(form->InfoValue(3, "月の選択").toStdString(), doc->MonthCaptionShort(1));
    EXPECT_NE(qobject_cast<TFigureDelegate*>(form->infoPanel()->itemDelegateForColumn(1)), nullptr)
        << "a wide figure would be elided";

    // Another row shows only once the panel is marked.
    SelectRows(1, 1);
    // Without the mark the panel still holds row 0, although row 1 is selected by now.
    form->UpdateInfoPanel();
    EXPECT_EQ(form->InfoValue(1, "金額").toStdString(), formwork->AmountText());
    Refill();
    EXPECT_EQ(form->InfoValue(1, "金額").toStdString(), direct->ChildNode(1)->AmountText());
}

TEST_F(MitsumoriPanelTest, MonthChooserPicksTheMonthColumn)
{
    Open(direct);
    SelectRows(0, 0);
    Refill();
    QComboBox* chooser = form->monthChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->count(), kMonthCount);
    EXPECT_EQ(chooser->itemText(0), "繰り越し");
    EXPECT_EQ(chooser->maxVisibleItems(), 15);
    chooser->showPopup();
    const QAbstractItemView* list = chooser->view();
    // Measures the rows really on show by asking for the items at the top and bottom edge of the
    // list. With rows 0 to 14 in view this gives 14 - 0 + 1 = 15.
    const int top = list->indexAt(QPoint(1, 1)).row();
    const int bottom = list->indexAt(QPoint(1, list->viewport()->height() - 2)).row();
    EXPECT_EQ(bottom - top + 1, 15) << "rows the drop-down shows";
    chooser->hidePopup();

    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the signal
    // is sent by hand.
    chooser->setCurrentIndex(0);
    emit chooser->activated(0);  // as a choice in the drop-down
    // Choosing a month just marks the panel; the figure changes from 3.0 to 2.0 with the update
    // that follows.
    EXPECT_TRUE(form->InfoDirty());
    form->UpdateInfoPanel();
    EXPECT_EQ(form->InfoValue(3, "数量").toStdString(), formwork->MonthQuantityText(0) + " m2");
    EXPECT_NE(formwork->MonthQuantityText(0), formwork->MonthQuantityText(1));
}

TEST_F(MitsumoriPanelTest, ChangeContractCaptions)
{
    doc->SetChangeNumber(2);
    Open(direct);
    form->UpdateInfoPanel();
    EXPECT_EQ(form->InfoGroupCaption(0), "前契約");
    EXPECT_EQ(form->InfoGroupCaption(1), "変更");
}

TEST_F(MitsumoriPanelTest, CopiesBetweenTheColumnGroups)
{
    struct Case {
        bool toRevised;
        double quantity;
        double prevQuantity;
    };
    // Copying to the revised group turns 12 into 10, and copying to the estimate turns 10 into 12,
    // so both groups end up equal either way.
    const Case cases[] = {{true, 10, 10}, {false, 12, 12}};
    for (const Case& c : cases) {
        // Each case needs an untouched document, so the fixture is rebuilt inside the loop.
        SetUp();
        Open(direct);
        SelectRows(0, 1);
        c.toRevised ? form->CopyToRevised() : form->CopyToEstimate();
        EXPECT_EQ(formwork->Quantity(), c.quantity) << c.toRevised;
        EXPECT_EQ(formwork->PrevQuantity(), c.prevQuantity) << c.toRevised;
        EXPECT_EQ(formwork->UnitPrice(), c.toRevised ? 1000 : 1100);
        EXPECT_EQ(recorded.recalcPosts, 1);
        EXPECT_EQ(doc->UndoKind, kUndoChange);
        EXPECT_EQ(doc->UndoRows.size(), 2u) << "one entry per selected row";
        // One Undo brings both groups of row 0 back, whichever of them was written.
        doc->Undo();
        EXPECT_EQ(formwork->Quantity(), 12);
        EXPECT_EQ(formwork->PrevQuantity(), 10);
        TearDown();
        // The framework calls TearDown once more after the test, and a pointer left set would be
        // deleted twice.
        form = nullptr;
    }
}

// The selected row is itself a table, so the copy has to reach the formwork row inside it, and
// Undo has to as well.
TEST_F(MitsumoriPanelTest, CopyingATableCopiesItsRowsAndUndoPutsThemBack)
{
    Open(doc->GetRoot());
    SelectRows(0, 0);  // 直接工事費
    form->CopyToRevised();
    EXPECT_EQ(formwork->Quantity(), 10);
    EXPECT_EQ(formwork->UnitPrice(), 1000);
    doc->Undo();
    EXPECT_EQ(formwork->Quantity(), 12) << "the rows inside the table come back too";
    EXPECT_EQ(formwork->UnitPrice(), 1100);
}

TEST_F(MitsumoriPanelTest, CalculatorTextOfTheSelectedCells)
{
    Open(direct);
    struct Case {
        int first, last, left, right;
        QString expected;
    };
    ASSERT_EQ(formwork->PrevAmountText(), "10,000.0");  // grouped on screen
    // Columns 6 to 8 over two rows give 10, 1000 and 10000 and then 2, 500 and 1000. The
    // differences are 12 - 10 = 2 and 13,200 - 10,000 = 3,200.
    const Case cases[] = {
        {0, 1, 8, 8, "10000.0+1000.0"},                        // two amount cells, the commas cleaned
        {0, 1, 6, 8, "10.0+1000.0+10000.0+2.0+500.0+1000.0"},  // row by row, cell by cell
        {0, 0, 3, 3, ""},                                      // a name has no number
        {0, 0, 12, 13, "2.0+3200.0"},                          // the differences
    };
    for (const Case& c : cases) {
        SelectRows(c.first, c.last, c.left, c.right);
        EXPECT_EQ(form->GetCellNumberText(), c.expected) << c.first << "," << c.left;
    }
}

}  // namespace
}  // namespace jq
