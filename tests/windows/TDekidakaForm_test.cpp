// The billing window driven as a user drives it: the month it opens on, the
// month controls and bill number, typed progress with its boxes, the
// figures panel and the commands that change the document.

#include <gtest/gtest.h>

#include <functional>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "BillingSheet.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TDekidakaForm.h"
#include "TFigureDelegate.h"
#include "TVRcopyDialog.h"
#include "TWindowServices.h"
#include "TVRGrid.h"
#include "Values.h"
#include "ScreenFigures.h"
#include "WideJob.h"
#include "WidgetPictures.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

namespace cols = sheets::billing;

// Expected money texts go through FormatFloat with MoneyFormat instead of being spelled out, so
// the expectations depend on the figure and not on how it is punctuated.
QString Money(double value)
{
    return QString::fromStdString(FormatFloat(MoneyFormat, value));
}

// The unit is passed as UTF-8 and carries its own leading space. The default matches the m2 that
// Prepare sets on the first row, so a test on another row has to pass that row's unit.
QString Quantity(double value, const char* unit = " m2")
{
    return QString::fromStdString(FormatFloat(SuryoFormat, value)) + QString::fromUtf8(unit);
}

// The start month is column 1, so the column is the months elapsed plus one: April 2000 to
// February 2005 is 58 months, which gives 59, the last column. March 2005 would give 60, and like
// a date before the start it falls back to 0, the carry-over column.
TEST(DekidakaInitialMonth, TodaysColumnWithinTheFiftyNineMonthsElseCarryOver)
{
    const TYearMonth start(2000, 4);
    struct Case {
        const char* what;
        TYearMonth today;
        int month;
    };
    const Case cases[] = {
        {"the start month", TYearMonth(2000, 4, 15), 1},
        {"the month after", TYearMonth(2000, 5, 20), 2},
        {"across a year", TYearMonth(2001, 1, 1), 10},
        {"58 months later", TYearMonth(2005, 2, 10), 59},
        {"59 months later", TYearMonth(2005, 3, 10), 0},
        {"years later", TYearMonth(2026, 12, 17), 0},
        {"the month before the start", TYearMonth(2000, 3, 10), 0},
        {"a year before", TYearMonth(1999, 4, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDekidakaForm::InitialMonth(start, c.today), c.month) << c.what;
}

// Fixture for the tests below. The tests lean on three starting rows under direct: row 0 型枠 with
// 10 m2 at 1,000, row 1 鉄筋 with a unit price of 500, and row 2 仮設, a lump sum of 3,000. Expected
// figures throughout are worked out from these.
class DekidakaFormTest : public test::SheetWindowTest<TDekidakaForm> {
protected:
    void Prepare() override
    {
        // The services made here write message boxes and posted notices into recorded, which the
        // tests then read back. A box therefore shows up as an entry in recorded.boxes.
        TWindowServices services = recorded.Make();
        // A fixed date keeps the opening month independent of the day the tests run: with the
        // start month April 2020 set below, June 2020 is the third column.
        services.today = [] { return TYearMonth(2020, 6, 17); };  // month column 3
        context.services = services;
        doc->SetMode(DocumentMode::Bill);
        doc->SetStartMonth(TYearMonth(2020, 4));
        direct->ChildNode(0)->SetUnit("m2");
    }

    // Types a value into a cell and leaves it with Down, as a user does.
    void Enter(int col, int dataRow, const QString& text)
    {
        // The text must be Latin-1, since toLatin1 turns other characters into 0. KeyTarget is
        // asked again for every key because the widget that takes the keys can change once typing
        // has begun. The closing Down commits the figure and also moves the cursor off the row.
        GoTo(col, dataRow);
        for (QChar c : text)
            QTest::keyClick(KeyTarget(), c.toLatin1());
        QTest::keyClick(KeyTarget(), Qt::Key_Down);
    }
    // Tests count data rows from 0 while the grid's row 0 is the title row, hence the added one.
    QString Shown(int col, int dataRow) const { return form->DrawnText(col, dataRow + 1); }
};

// The caption gives the month in the Japanese era, 2020 being 令和 2年. No bill number has been
// stored, so the spin box shows the month's own number, 3.
TEST_F(DekidakaFormTest, OpensOnTodaysMonthWithItsCaptions)
{
    EXPECT_EQ(form->GetMonth(), 3);
    EXPECT_EQ(form->monthChangeButton()->text(), QStringLiteral("令和 2年6月"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("請求書 直接工事費"));
    EXPECT_EQ(form->spinEdit()->value(), 3);
}

// The caption of the earlier-progress column depends on what lies before the month shown: nothing
// at month 0, just the carry-over at month 1, and all earlier months from month 2 on.
TEST_F(DekidakaFormTest, HeaderAndPreviousColumnsFollowTheMonth)
{
    // One unit at 1,000 is put in the carry-over month and nothing later, so the amount before
    // month 1 and the amount before month 2 are both 1,000.
    ASSERT_TRUE(direct->ChildNode(0)->SetMonthQuantity(0, 1.0));
    struct Case {
        int month;
        const char* before;
        const char* now;
        QString prevAmount;
    };
    const Case cases[] = {
        {0, "", "繰り越し出来高", QString()},
        {1, "繰り越し出来高", "今回出来高", Money(1000)},
        {2, "前回までの出来高", "今回出来高", Money(1000)},
    };
    for (const Case& c : cases) {
        form->SetMonth(c.month);
        form->RefreshView();
        EXPECT_EQ(form->HeaderText(3), QString::fromUtf8(c.before)) << c.month;
        EXPECT_EQ(form->HeaderText(4), QString::fromUtf8(c.now)) << c.month;
        EXPECT_EQ(form->HeaderText(2), QStringLiteral("契約金額"));
        EXPECT_EQ(Shown(cols::kPrevCumulativeAmount, 0), c.prevAmount) << c.month;
        // At month 0 there is no earlier column to add up, so the quantity cell must be blank and
        // not show a zero.
        EXPECT_EQ(Shown(cols::kPrevCumulativeQuantity, 0).isEmpty(), c.month == 0) << c.month;
    }
}

// Stepping back from 0 and forward from 59 leaves the month as it is; there is no wrapping round.
TEST_F(DekidakaFormTest, MonthButtonsStopAtTheEnds)
{
    struct Case {
        int from;
        bool next;
        int to;
    };
    for (const Case& c : {Case{0, false, 0}, Case{0, true, 1}, Case{59, true, 59}, Case{59, false, 58}}) {
        form->SetMonth(c.from);
        c.next ? form->MonthAfterBtnClick() : form->MonthBeforBtnClick();
        EXPECT_EQ(form->GetMonth(), c.to) << c.from << (c.next ? " next" : " previous");
    }
    // The last case above left the window at month 58. Clamping would turn these calls into 59 and
    // then 0, so finding 58 afterwards shows that an out-of-range month is dropped whole.
    form->SetMonth(60);
    form->SetMonth(-1);
    EXPECT_EQ(form->GetMonth(), 58) << "months outside 0..59 are ignored";
    EXPECT_EQ(form->RequestedPrint(), (PrintRequest{PrintForm::Bill, 58})) << "the bill of the month shown";
}

// A QSpinBox emits valueChanged for changes made by code as well, so showing another month's
// number could be mistaken for a number entered by the user and be written to the document. This
// test walks between months and checks that nothing is stored or posted.
TEST_F(DekidakaFormTest, ViewingNeverRewritesAStoredBillNumber)
{
    // Months after a stored number count on from it, so month 4 reads 151 without having a number
    // of its own.
    ASSERT_TRUE(doc->SetMonthIndex(3, 150));
    for (int step = 0; step < 3; ++step) {
        form->MonthAfterBtnClick();
        form->MonthBeforBtnClick();
    }
    form->RefreshView();
    EXPECT_EQ(form->spinEdit()->value(), 150);
    EXPECT_EQ(doc->GetMonthIndex(3), 150);
    EXPECT_EQ(doc->GetMonthIndex(4), 151);
    EXPECT_EQ(recorded.modifiedPosts, 0) << "viewing changes nothing";

    form->SetMonth(0);
    form->RefreshView();
    // Setting the spin box from outside a refresh stands for the user's entry. At month 0 the
    // entry must be turned down and the box put back to 0, with no modified notice.
    form->spinEdit()->setValue(5);
    EXPECT_EQ(doc->GetMonthIndex(0), 0) << "the carry-over column has no bill";
    EXPECT_EQ(form->spinEdit()->value(), 0) << "the spin shows the stored number again";
    EXPECT_EQ(recorded.modifiedPosts, 0);

    form->SetMonth(2);
    form->RefreshView();
    // Month 3 holds 150 from the start of the test, which would now be below month 2. Entering 200
    // here pushes it up to 201 so that the numbers keep rising with the months, and the whole
    // change posts a single notice.
    form->spinEdit()->setValue(200);
    EXPECT_EQ(doc->GetMonthIndex(2), 200);
    EXPECT_EQ(doc->GetMonthIndex(3), 201) << "later numbers stay above";
    EXPECT_EQ(recorded.modifiedPosts, 1) << "a new bill number is a change to save";
}

// Each case types one figure into a fresh window and checks the cumulative amount, the message
// box, the recalculation notice and the undo entry. An input that is refused must leave all four
// as if nothing had been typed, apart from the error box.
TEST_F(DekidakaFormTest, TypedProgressWithItsBoxes)
{
    struct Case {
        const char* what;
        int row;  // 0 型枠 10 m2 × 1,000; 2 仮設 3,000
        int col;
        const char* typed;
        QString cumulativeAmount;  // column 13 afterwards
        const char* caption;       // the one box shown, "" for none
        int recalcPosts;
    };
    // Two kinds of box occur. Text that is no number, such as 1-2, is refused with 入力エラー and the
    // amount stays 0. Progress past the contract, 12 of 10 m2 or 3,001 of 3,000 yen, brings up 警告
    // but is still stored and recalculated.
    const Case cases[] = {
        {"month quantity", 0, cols::kMonthQuantity, "3", Money(3000), "", 1},
        {"month amount", 0, cols::kMonthAmount, "2000", Money(2000), "", 1},
        {"cumulative quantity", 0, cols::kCumulativeQuantity, "4", Money(4000), "", 1},
        {"cumulative amount", 0, cols::kCumulativeAmount, "5000", Money(5000), "", 1},
        {"refused", 0, cols::kMonthQuantity, "1-2", Money(0), "入力エラー", 0},
        {"past the contract", 0, cols::kCumulativeQuantity, "12", Money(12000), "警告", 1},
        {"lump sum amount", 2, cols::kMonthAmount, "1500", Money(1500), "", 1},
        {"lump sum past the contract", 2, cols::kCumulativeAmount, "3001", Money(3001), "警告", 1},
        {"lump sum has no quantity to type", 2, cols::kMonthQuantity, "1", Money(0), "", 0},
        {"contract columns are not typed into", 0, cols::kAmount, "1", Money(0), "", 0},
    };
    for (const Case& c : cases) {
        // The fixture is torn down and set up by hand so that every case starts from an untouched
        // document, and the boxes and notices are counted from zero.
        TearDown();
        SetUp();
        Enter(c.col, c.row, QString::fromUtf8(c.typed));
        EXPECT_EQ(Shown(cols::kCumulativeAmount, c.row), c.cumulativeAmount) << c.what;
        // An empty caption means no box is expected. The count is asserted before boxes[0] is
        // read, since indexing an empty list would be undefined behaviour.
        const std::size_t boxes = *c.caption ? 1 : 0;
        ASSERT_EQ(recorded.boxes.size(), boxes) << c.what;
        if (boxes) {
            EXPECT_EQ(recorded.boxes[0].caption, QString::fromUtf8(c.caption)) << c.what;
            EXPECT_EQ(recorded.boxes[0].icon, QMessageBox::Critical) << c.what;
        }
        EXPECT_EQ(recorded.recalcPosts, c.recalcPosts) << c.what;
        // An undo entry exists exactly when a recalculation was posted, so refused input must not
        // leave an empty step on the undo list.
        EXPECT_EQ(doc->UndoCaption().empty(), c.recalcPosts == 0) << c.what << ": an edit can be undone";
    }
}

// The test asks ShowsOverContract about the month amount column at the two sides of the limit.
TEST_F(DekidakaFormTest, OverContractRowDrawsItsProgressRed)
{
    TNodeBase* item = direct->ChildNode(0);
    // Ten units at 1,000 make exactly the contract amount of 10,000, the highest progress that is
    // still not over.
    ASSERT_TRUE(item->SetCumulativeQuantity(3, 10.0));
    const sheets::SheetContext ctx = form->SheetContext();
    EXPECT_FALSE(sheets::ShowsOverContract(cols::kMonthAmount, *item, ctx)) << "reaching the contract is not over";
    // 10.001 units at 1,000 come to 10,001.
    ASSERT_TRUE(item->SetCumulativeQuantity(3, 10.001));
    EXPECT_TRUE(sheets::ShowsOverContract(cols::kMonthAmount, *item, ctx)) << "one yen past it is";
}

// The four pasted figures all describe the same month's progress, so they overwrite one another
// from left to right. On row 0 the cumulative amount of 3,000 comes last and replaces what the
// month quantity 1, the month amount 1,000 and the cumulative quantity 2 had set.
TEST_F(DekidakaFormTest, PasteOfFourFiguresFillsTheEditableColumns)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t1000\t2\t3000"));
    // The selection is given as left, top, right, bottom in grid rows, so this covers data rows 0
    // to 2. The clipboard's single line is repeated down the selection, which is why row 2 is
    // filled as well.
    Grid()->SetSelection({cols::kMonthQuantity, 1, cols::kCumulativeAmount, 3});
    form->Paste();
    EXPECT_EQ(Shown(cols::kCumulativeAmount, 0), Money(3000)) << "the last figure that fits wins";
    // With no progress in earlier months, a cumulative amount of 3,000 makes the month's own
    // amount 3,000 too.
    EXPECT_EQ(Shown(cols::kMonthAmount, 2), Money(3000)) << "a lump sum takes only the amounts";
    EXPECT_TRUE(recorded.boxes.empty()) << "paste shows no box";
    // One Undo takes back the paste over the whole selection. It is announced as a move and not as
    // the recalculation notice that typed figures post.
    form->Undo();
    EXPECT_EQ(recorded.movedPosts, 1);
    EXPECT_EQ(Shown(cols::kCumulativeAmount, 0), Money(0)) << "undo restores the rows";
}

TEST_F(DekidakaFormTest, PageBreakMarksTheJobModifiedAndUndoes)
{
    GoTo(cols::kName, 1);
    // This is true before the row has a mark, so the window's IsPageBreak does not report the
    // row's state; the node's own IsPageBreak does that.
    ASSERT_TRUE(form->IsPageBreak());
    form->TogglePageBreak();
    EXPECT_TRUE(direct->ChildNode(1)->IsPageBreak());
    // The mark is drawn in the kind column of the row, and toggling it posts a modified notice.
    EXPECT_EQ(Shown(cols::kKind, 1), QStringLiteral("改"));
    EXPECT_EQ(recorded.modifiedPosts, 1);
    form->Undo();
    EXPECT_FALSE(direct->ChildNode(1)->IsPageBreak());
}

TEST_F(DekidakaFormTest, CopyAndTheCalculatorTakeTheEditorTexts)
{
    // Clearing the clipboard first makes sure that text left by another test cannot satisfy the
    // comparison below.
    QGuiApplication::clipboard()->clear();
    TNodeBase* item = direct->ChildNode(0);
    item->SetSpec("t=12");
    ASSERT_TRUE(item->SetMonthQuantity(3, 1.5));
    Grid()->SetSelection({cols::kSpec, 1, cols::kUnit, 2});
    form->Copy();
    // Cells are separated by a tab and rows by a line feed. The second row has neither 規格 nor
    // unit, so it contributes just its tab.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("t=12\tm2\n\t"));
    EXPECT_EQ(form->EditorText(cols::kName, 1), QStringLiteral("型枠")) << "the 規格 text only when asked for";
    Grid()->SetSelection({cols::kMonthQuantity, 1, cols::kMonthAmount, 1});
    // The selected figures are joined with plus signs as a sum for the calculator: 1.5 units and
    // their amount, 1.5 × 1,000 = 1500.0, without thousands separators.
    EXPECT_EQ(form->GetCellNumberText(), QStringLiteral("1.5+1500.0"));
}

// The search goes on from the cursor in the given direction. From row 1, whose own name 鉄筋
// contains 鉄, it does not stop there but reaches row 2, where the name 仮設 fails and 鉄骨 in the 規格
// column matches.
TEST_F(DekidakaFormTest, FindTriesTheBillingColumnsInTheirOrderAndStaysWhenNothingMatches)
{
    // Gives row 2 a match outside its name, so that the second case has to look past the name
    // column.
    ASSERT_TRUE(direct->ChildNode(2)->SetSpec("鉄骨"));
    struct Case {
        int from;
        const char* text;
        bool down;
        int row;
        int col;
    };
    // The name stands in a fixed column the cursor cannot take: a hit there
    // finds the row and the cursor keeps its column.
    const Case cases[] = {
        {0, "鉄", true, 1, cols::kMonthQuantity},   // the next row's name
        {1, "鉄", true, 2, cols::kSpec},            // the 規格 text is searched after the name
        {2, "型", false, 0, cols::kMonthQuantity},  // upward
        {0, "存在しない", true, 0, cols::kMonthQuantity},
    };
    for (const Case& c : cases) {
        GoTo(cols::kMonthQuantity, c.from);
        form->FindDialogFind(QString::fromUtf8(c.text), c.down);
        // A search without a match must leave both row and column where GoTo put them, as the last
        // case checks.
        EXPECT_EQ(Grid()->Row(), c.row + 1) << c.text << " from " << c.from;
        EXPECT_EQ(Grid()->Col(), c.col) << c.text << " from " << c.from;
    }
}

// The panel is brought up to date on demand: a change marks it dirty and UpdateInfoPanel fills it
// and clears the mark. The test calls the update itself after each change and then reads captions
// and values by row name.
TEST_F(DekidakaFormTest, FiguresPanelForMonthsZeroAndFive)
{
    TNodeBase* item = direct->ChildNode(0);
    // Quantities 1, 2 and 1 in months 0, 3 and 5 at a price of 1,000 give a running total of 1,000
    // from month 0, 3,000 from month 3 and 4,000 at month 5. The remaining amounts are these taken
    // from 10,000, so 9,000, 7,000 and 6,000.
    ASSERT_TRUE(item->SetMonthQuantity(0, 1.0));
    ASSERT_TRUE(item->SetMonthQuantity(3, 2.0));
    ASSERT_TRUE(item->SetMonthQuantity(5, 1.0));
    GoTo(cols::kName, 0);

    // Per selector entry, history rows 0.. of month 5 (months 5 down to 0).
    struct Case {
        const char* entry;
        // Entry i belongs to month 5 - i, newest first, so entry 2 is month 3 with its two units.
        std::vector<QString> month5;
        QString month0;
    };
    const Case cases[] = {
        {"金額", {Money(1000), Money(0), Money(2000), Money(0), Money(0), Money(1000)}, Money(1000)},
        {"金額Σ", {Money(4000), Money(3000), Money(3000), Money(1000), Money(1000), Money(1000)}, Money(1000)},
        {"残金額", {Money(6000), Money(7000), Money(7000), Money(9000), Money(9000), Money(9000)}, Money(9000)},
        {"数量", {Quantity(1), Quantity(0), Quantity(2), Quantity(0), Quantity(0), Quantity(1)}, Quantity(1)},
        {"数量Σ", {Quantity(4), Quantity(3), Quantity(3), Quantity(1), Quantity(1), Quantity(1)}, Quantity(1)},
        {"残数量", {Quantity(6), Quantity(7), Quantity(7), Quantity(9), Quantity(9), Quantity(9)}, Quantity(9)},
    };
    for (const Case& c : cases) {
        form->SetHistoryKind(QString::fromUtf8(c.entry));
        form->SetMonth(5);
        form->RefreshView();
        form->UpdateInfoPanel();
        EXPECT_FALSE(form->InfoDirty());
        // Rows H6 to H9 are read as well, because rows older than month 0 must be blank. The i <=
        // 5 tests also keep month5, which has six entries, from being indexed past its end.
        for (int i = 0; i < 10; ++i) {
            const QString row = QStringLiteral("H%1").arg(i);
            EXPECT_EQ(form->InfoCaption(row), i <= 5 ? QString::fromStdString(doc->MonthCaptionShort(5 - i)) : "")
                << c.entry << " " << i;
            EXPECT_EQ(form->InfoValue(row), i <= 5 ? c.month5[static_cast<std::size_t>(i)] : QString())
                << c.entry << " month 5 row " << i;
        }
        // Going from six history rows down to one checks that texts left over from month 5 are
        // cleared, and that the carry-over has its own caption instead of a month.
        form->SetMonth(0);
        form->RefreshView();
        form->UpdateInfoPanel();
        EXPECT_EQ(form->InfoCaption(QStringLiteral("H0")), QStringLiteral("繰り越し"));
        EXPECT_EQ(form->InfoValue(QStringLiteral("H0")), c.month0) << c.entry;
        EXPECT_EQ(form->InfoCaption(QStringLiteral("H1")), QString());
        EXPECT_EQ(form->InfoValue(QStringLiteral("H1")), QString()) << c.entry;
    }
    EXPECT_NE(qobject_cast<TFigureDelegate*>(form->infoPanel()->itemDelegateForColumn(1)), nullptr)
        << "a wide figure would be elided";

    // The fixed rows at month 5 and month 0.
    form->SetMonth(5);
    form->RefreshView();
    form->UpdateInfoPanel();
    struct Fixed {
        const char* row;
        QString month5;
        QString month0;
    };
    // RowBSuryo and RowBMoney cover the months before the one shown: at month 5 that is 1 + 2 = 3
    // units, and at month 0 there are none, so the cells are blank. RowTSuryo includes the month
    // shown, 4 or 1 units, and RowZSuryo is what remains of 10, so 6 or 9.
    const Fixed fixedRows[] = {
        {"RowKSuryo", QStringLiteral("10.0 m2"), QStringLiteral("10.0 m2")},
        {"RowKTanka", Money(1000), Money(1000)},
        {"RowKMoney", Money(10000), Money(10000)},
        {"RowBSuryo", Quantity(3), QString()},
        {"RowBMoney", Money(3000), QString()},
        {"RowTSuryo", Quantity(4), Quantity(1)},
        {"RowTMoney", Money(4000), Money(1000)},
        {"RowZSuryo", Quantity(6), Quantity(9)},
        {"RowZMoney", Money(6000), Money(9000)},
    };
    for (const Fixed& f : fixedRows)
        EXPECT_EQ(form->InfoValue(QString::fromLatin1(f.row)), f.month5) << f.row << " month 5";
    form->SetMonth(0);
    form->RefreshView();
    form->UpdateInfoPanel();
    for (const Fixed& f : fixedRows)
        EXPECT_EQ(form->InfoValue(QString::fromLatin1(f.row)), f.month0) << f.row << " month 0";

    // The figures follow the current row moved with the keys.
    GoTo(cols::kName, 0);
    // The panel is made clean first; otherwise the dirty mark found after the key press could be a
    // leftover and would say nothing about moving the row.
    form->MarkInfoDirty();
    form->UpdateInfoPanel();
    QTest::keyClick(Grid(), Qt::Key_Down);
    EXPECT_TRUE(form->InfoDirty());
    form->UpdateInfoPanel();
    EXPECT_EQ(form->InfoValue(QStringLiteral("RowKTanka")), Money(500)) << "鉄筋 after Down";

    // A lump sum's quantity is one set.
    GoTo(cols::kName, 2);
    form->MarkInfoDirty();
    form->UpdateInfoPanel();
    EXPECT_EQ(form->InfoValue(QStringLiteral("RowKSuryo")), QStringLiteral("1 式"));
}

// Fills the window with long captions and figures, lets the layout settle, and compares measured
// text widths with the room each column or button has.
TEST_F(DekidakaFormTest, CaptionsAndFiguresFitAtTheDesignSize)
{
    // A small job billed over three months, one row past its contract.
    struct Row {
        uint8_t kind;
        const char* name;
        const char* spec;
        const char* unit;
        double quantity;
        // For a lump sum row this holds the contract amount, and months then holds amounts in
        // place of quantities.
        double price;
        double months[3];
    };
    // Progress adds up past the contract in three of these rows: 9.0 of 8.5 t, 1,250 of 1,200 m2,
    // and 370,000 of the 350,000 lump sum. The concrete row stays within its contract at 20 of 45
    // m3.
    const Row rows[] = {
        {kNode, "コンクリート打設", "Fc24 S15", "m3", 45, 12000, {0, 0, 20}},
        {kNode, "鉄筋工", "SD345 D13-D22", "t", 8.5, 98000, {0, 3.2, 5.8}},
        {kNode, "型枠工", "普通合板 t=12", "m2", 1200, 4500, {400, 500, 350}},
        {kIssikiNode, "共通仮設", "足場・養生", "式", 0, 350000, {150000, 100000, 120000}},
    };
    for (const Row& r : rows) {
        // Inserting at position 0 reverses the list: 共通仮設 ends up as row 0 and コンクリート打設 as row 3,
        // with the three rows of the fixture after them. Row 2, used below for the page break and
        // the cursor, is therefore 鉄筋工.
        TNodeBase* row = direct->InsertChild(CreateNodeByType(r.kind), 0);
        row->SetName(r.name);
        row->SetSpec(r.spec);
        row->SetUnit(r.unit);
        if (r.kind == kNode) {
            row->SetQuantity(r.quantity);
            row->SetUnitPrice(r.price);
            // Month 0 is the carry-over, so the three figures go to months 1 to 3, the last being
            // the month the window shows.
            for (int k = 0; k < 3; ++k)
                row->SetMonthQuantity(k + 1, r.months[k]);
        } else {
            row->SetAmount(r.price);
            for (int k = 0; k < 3; ++k)
                row->SetMonthAmount(k + 1, r.months[k]);
        }
    }
    direct->ChildNode(2)->TogglePageBreak();
    doc->Recompute();
    form->resize(1280, 900);
    form->RefreshView();
    GoTo(cols::kMonthQuantity, 2);
    form->MarkInfoDirty();
    form->UpdateInfoPanel();
    // The new size and the refreshed panel reach the child widgets through queued events, so these
    // must run before any width is measured.
    QCoreApplication::processEvents();

    const QToolButton* month = form->monthChangeButton();
    EXPECT_LE(month->fontMetrics().horizontalAdvance(month->text()), month->width() - 4) << "month caption clipped";
    for (int section = 3; section <= 6; ++section)
        EXPECT_LE(form->gridHeader()->fontMetrics().horizontalAdvance(form->HeaderText(section)),
                  form->gridHeader()->sectionSize(section))
            << "header section " << section;
    // A two-digit row count with the page-break mark stays clear of the icon.
    const QFont kindFont = Grid()->Columns()->GetItem(cols::kKind)->Font();
    EXPECT_LE(QFontMetrics(kindFont).horizontalAdvance(QStringLiteral("99改")) + 6 + 2 +
                  context.services.classIcon(kNode).width(),
              Grid()->ColWidths(cols::kKind));
    for (int row = 0; row < direct->Count(); ++row) {
        for (int col = cols::kQuantity; col < cols::kColumnCount; ++col) {
            QFont font = Grid()->Columns()->GetItem(col)->Font();
            // Widths are measured in bold so that a column passes only if it has room for the
            // figures in that heavier face too.
            font.setBold(true);
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(Shown(col, row)) + 6, Grid()->ColWidths(col))
                << "column " << col << " cannot show " << Shown(col, row).toStdString();
        }
    }
    // JQ_SHOT_DIR=dir keeps a picture of the window for a look by eye.
    if (const QByteArray dir = qgetenv("JQ_SHOT_DIR"); !dir.isEmpty())
        form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/billing-month3.png"));
}

// At four window widths, checks that no control of the top bar is cut off or overlaps another and
// that the figures in the panel have the width they need.
TEST_F(DekidakaFormTest, TopBarAndFiguresShowWholeAtTheDefaultAndTiledWidths)
{
    GoTo(cols::kName, 2);
    QWidget* bar = form->topText()->parentWidget();
    // In the program's main window at its default size: two windows tiled
    // side by side, with a job of six figures; the window as it opens and
    // maximised, with a job in the billions; a wide screen.
    struct Case {
        int width;
        double amount;
    };
    const Case cases[] = {{343, 876543.0}, {530, 9876543210.0}, {700, 9876543210.0}, {1400, 9876543210.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        direct->ChildNode(2)->SetAmount(c.amount);
        // An eighth of the contract is billed in the month shown, so the progress and remaining
        // rows carry long figures as well.
        direct->ChildNode(2)->SetMonthAmount(3, c.amount / 8);
        doc->Recompute();
        form->RefreshView();
        form->MarkInfoDirty();
        form->UpdateInfoPanel();
        form->resize(c.width, 600);
        // The layouts settle in turn: the splitter, the panels, their headers.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // Qt does not make a window smaller than its minimum size, so a resize can stop short
        // without an error. The checks below would then pass for a width that was not really
        // tested.
        ASSERT_EQ(form->width(), c.width) << "the window cannot be that narrow";
        test::KeepScreenshot(*form, QStringLiteral("billing_bar_%1").arg(c.width));

        // Whether no widget between w and the window cuts w off.
        const auto whole = [this](const QWidget* w) {
            // The widget's rectangle is moved into the coordinates of each ancestor in turn and
            // must fit inside it. A widget 60 wide at x = 300 in a parent 343 wide would reach x =
            // 359 and count as cut. The widget must lie inside the form, because the walk ends
            // there.
            QRect rect = w->rect();
            for (const QWidget* at = w; at != form; at = at->parentWidget()) {
                rect.translate(at->pos());
                if (!at->parentWidget()->rect().contains(rect))
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(whole(form->infoPanel())) << "the figures panel is cut";
        std::vector<QWidget*> shown;
        for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(form))
                shown.push_back(child);
        // A lower bound on the controls found, so that the loops below cannot pass by having
        // nothing to check.
        ASSERT_GE(shown.size(), 8u);
        for (QWidget* a : shown) {
            EXPECT_TRUE(whole(a)) << a->metaObject()->className() << " is cut";
            // Each pair is compared in both orders, and a widget is exempt from overlapping
            // itself.
            for (QWidget* b : shown)
                EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                    << a->metaObject()->className() << " overlaps " << b->metaObject()->className();
            if (auto* label = qobject_cast<QLabel*>(a)) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                    << label->text().toStdString() << " cut";
            }
        }
        const QSpinBox* spin = form->spinEdit();
        // The number is drawn in the spin box's inner line edit, which is narrower than the whole
        // box because the arrows and frame take their share.
        EXPECT_LE(spin->fontMetrics().horizontalAdvance(spin->text()), spin->findChild<QLineEdit*>()->width());
        for (const char* name : {"MonthBeforBtn", "MonthChangeBtn", "MonthAfterBtn"}) {
            const auto* button = form->findChild<QToolButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(button->isVisibleTo(form)) << name;
            EXPECT_TRUE(whole(button)) << name << " cut";
        }
        const QToolButton* month = form->monthChangeButton();
        EXPECT_LE(month->fontMetrics().horizontalAdvance(month->text()), month->width() - 4) << "month caption cut";

        // Every figure of the panel shows whole (rows scrolled out of view
        // are reached by scrolling down).
        QTreeWidget* panel = form->infoPanel();
        ASSERT_GT(panel->width(), 0);
        for (int i = 0; i < panel->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = panel->topLevelItem(i);
            // Rows without a figure, such as unused history rows, have nothing that could be cut.
            if (item->text(1).isEmpty())
                continue;
            // The figures stand at the right of their cells.
            const QRect cell = panel->visualRect(panel->indexFromItem(item, 1));
            // QRect::right() is the last pixel inside the rectangle, left + width - 1, so the
            // limit is the viewport width less one.
            EXPECT_LE(cell.right(), panel->viewport()->width() - 1) << "figures' column runs out of view";
            EXPECT_LE(QFontMetrics(item->font(1)).horizontalAdvance(item->text(1)) + 6, cell.width())
                << item->text(0).toStdString() << " " << item->text(1).toStdString() << " cut";
        }
    }
}

// Narrowed below its panels, the window squeezes the tree panel, whose
// figures then show as the mark, instead of cutting it off; widened again,
// the tree panel grows back to its figures and shows them whole. A width
// the user drags it to holds until a figure wider than any before comes.
TEST_F(DekidakaFormTest, TheTreePanelGrowsBackToItsFiguresAsTheWindowWidens)
{
    // The wide amount makes the panel's figures need most room, so that squeezing the window has a
    // visible effect on them.
    direct->ChildNode(2)->SetAmount(test::kWideAmount);
    doc->Recompute();
    form->RefreshView();
    GoTo(cols::kName, 2);
    form->MarkInfoDirty();
    form->UpdateInfoPanel();
    QTreeWidget* panel = form->infoPanel();
    // Besides resizing, this checks at every width that the part of the panel inside the window is
    // the whole panel: it may get narrower but must not be pushed over the edge.
    const auto resize = [&](int width) {
        form->resize(width, 600);
        QCoreApplication::processEvents();
        EXPECT_EQ(test::InsideItsWindow(*panel), panel->rect()) << "the panel is cut off at " << width;
    };
    // The figures the panel shows on the screen, whole or as the mark.
    const auto shown = [&] {
        // The layouts settle in turn: the splitter, the panels, their headers.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        test::ScreenFigures read;
        test::ReadScreenFigures(*panel->viewport(), test::FigureCells(*panel, 1), test::ScreenOf(*form), read);
        EXPECT_TRUE(read.wrong.isEmpty()) << read.wrong.join(QLatin1Char('\n')).toStdString();
        // Returns how many figures are shown whole and how many as the mark, so that two states of
        // the panel can be compared in one step.
        return std::pair(read.figures, read.marks);
    };
    resize(1400);
    // The width at opening is the reference for the rest of the test: the panel must return to
    // exactly this after squeezing, fall below it when dragged, and exceed it for a wider figure.
    const int opened = form->TreePanelWidth();
    const auto whole = shown();
    ASSERT_GT(whole.first, 2);
    ASSERT_EQ(whole.second, 0) << "the figures fit the window as it opens";

    resize(300);
    EXPECT_LT(form->TreePanelWidth(), opened);
    EXPECT_GT(shown().second, 0) << "a figure too wide for the squeezed panel is the mark";
    resize(1400);
    EXPECT_EQ(form->TreePanelWidth(), opened);
    EXPECT_EQ(shown(), whole);

    // Dragged narrower by the user, the panel keeps that width as the
    // window refreshes; a figure wider than any before widens it again.
    QSplitterHandle* handle = form->findChild<QSplitter*>()->handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    // QTest positions are relative to the handle. Pressing at its middle and moving 60 pixels to
    // the left narrows the tree panel, and the assertion on dragged confirms that the splitter
    // took the drag.
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(60, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(60, 0));
    const int dragged = form->TreePanelWidth();
    ASSERT_LT(dragged, opened);
    form->RefreshView();
    form->UpdateInfoPanel();
    EXPECT_EQ(form->TreePanelWidth(), dragged);
    // A hundred times the amount adds two digits, which makes this figure wider than those the
    // panel has been sized for.
    direct->ChildNode(2)->SetAmount(test::kWideAmount * 100);
    doc->Recompute();
    form->RefreshView();
    form->UpdateInfoPanel();
    EXPECT_GT(form->TreePanelWidth(), opened);
    EXPECT_EQ(shown().second, 0) << "the panel widens to a wider figure";
}

TEST_F(DekidakaFormTest, ExtractionHandsTheMonthAndCurrentRowOver)
{
    int month = -1;
    TNodeBase* picked = nullptr;
    // The standard services are kept so that they can be put back. The replacement captures month
    // and picked by reference, and these are locals of this test, so it must not stay in the
    // context after the test ends.
    const TWindowServices listing = context.services;
    TWindowServices services = listing;
    services.extractRow = [&](QWidget* asker, TJQData* data, int m, TNodeBase* row) {
        EXPECT_EQ(asker, form);
        EXPECT_EQ(data, doc.get());
        month = m;
        picked = row;
    };
    // The swap happens after the window has been opened, so the test relies on the command looking
    // up extractRow in the context when it runs.
    context.services = services;
    GoTo(cols::kName, 1);
    EXPECT_TRUE(form->Enabled(CommandId::ExtractVrData));
    EXPECT_TRUE(form->Run(CommandId::ExtractVrData));
    context.services = listing;
    EXPECT_EQ(month, 3);
    EXPECT_EQ(picked, direct->ChildNode(1));

    // Unless told otherwise the row goes to the extraction list the
    // window's top-level window keeps, twice if picked twice, at the
    // window's month.
    EXPECT_TRUE(form->Run(CommandId::ExtractVrData));
    EXPECT_TRUE(form->Run(CommandId::ExtractVrData));
    // The window under test is itself the top-level window, so the list is found among its
    // children.
    const auto* list = form->findChild<TVRcopyDialog*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Items(), (std::vector<TNodeBase*>{direct->ChildNode(1), direct->ChildNode(1)}));
    EXPECT_EQ(list->Month(), 3);
}

// The extraction list beside the window shows a listed row's new month
// amount as soon as the job is worked out again, after a typed figure and
// after its undo, with no click on the list. What the list's window shows
// is read from its backing store and set against a fresh paint of it.
TEST_F(DekidakaFormTest, ExtractionListShowsEachNewFigureAtOnce)
{
    // As the main window does on the document's notices.
    recorded.alsoEdited = [this](const TEditNotice& notice) {
        if (notice.scope == TEditScope::Rows)
            doc->RecomputeChanged(notice.rows);
        else if (notice.scope == TEditScope::Moved)
            doc->RecomputeChanged({});
    };
    TNodeBase* row = direct->ChildNode(1);
    GoTo(cols::kName, 1);
    ASSERT_TRUE(form->Run(CommandId::ExtractVrData));
    auto* list = form->findChild<TVRcopyDialog*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // Opening the list can take the activation and the focus, so both are given back to the
    // billing window before keys are typed into its grid.
    QApplication::setActiveWindow(form);
    Grid()->setFocus();

    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    const auto onScreen = [list] { return list->screen()->grabWindow(list->winId()).toImage(); };
    const auto painted = [list] { return list->grab().toImage(); };
    settle();
    const QImage before = onScreen();
    // The baseline must match before the edit, or a later difference would not point to a stale
    // list. The fresh paint is converted first because QImage comparison takes the pixel format
    // into account.
    ASSERT_EQ(before, painted().convertToFormat(before.format())) << "the list is drawn before the edit";

    struct Step {
        const char* what;
        std::function<void()> act;
        double amount;
    };
    const Step steps[] = {
        {"typed month amount", [&] { Enter(cols::kMonthAmount, 1, QStringLiteral("600")); }, 600},
        {"its undo", [&] { ASSERT_TRUE(form->Run(CommandId::EditUndo)); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        settle();
        EXPECT_EQ(row->MonthAmount(3), step.amount);
        EXPECT_EQ(list->CellText(2, 1), QString::fromStdString(row->MonthAmountText(3)));
        // The screen is read without asking the list to repaint, so it matches the fresh paint
        // only if the edit itself made the list redraw.
        const QImage shown = onScreen();
        EXPECT_EQ(shown, painted().convertToFormat(shown.format())) << "the list still shows the old figure";
    }
}

// A data row sized by the user sizes every data row; the title row keeps
// its height.
TEST_F(DekidakaFormTest, ASizedRowSetsTheHeightOfEveryRow)
{
    const int title = Grid()->RowHeights(0);
    const int fixed = Grid()->FixedRows();
    // Nine pixels above the present default, so that the new height cannot match by chance.
    const int taller = Grid()->DefaultRowHeight() + 9;
    Grid()->SetRowHeights(fixed + 1, taller);
    EXPECT_EQ(Grid()->DefaultRowHeight(), taller);
    // One data row was resized, and the loop starts at the first data row, above the resized one,
    // so rows on both sides of it are covered.
    for (int row = fixed; row < Grid()->RowCount(); ++row)
        EXPECT_EQ(Grid()->RowHeights(row), taller) << row;
    EXPECT_EQ(Grid()->RowHeights(0), title);
}

}  // namespace
}  // namespace jq
