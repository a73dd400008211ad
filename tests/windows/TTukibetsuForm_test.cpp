// The monthly table window: its columns and opening view, the value kinds
// through the chooser, red progress, copy and calculator texts, the popup's
// copy and calculator items, zoom, and a picture of the window.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "TColumnItem.h"
#include "TColumns.h"
#include "TJQData.h"
#include "TTukibetsuForm.h"
#include "TVRGrid.h"
#include "WidgetPictures.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

// Builds a small billing document with progress in three of its months, opens the monthly table on
// it and checks what the window shows, copies, zooms and prints. SetUp enters the figures and
// recomputes before the form exists; the tests then drive the form and its grid and read texts
// back by column and row. Row 0 holds the titles, so ChildNode(n) stands in grid row n + 1, and M
// turns a month into its column. The chooser's index sets what the month columns show, and with it
// the copied texts and the print request.
class TukibetsuFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt allows no widget before the application object exists, so this comes first.
        test::App();
        calculator = std::make_unique<QAction>();
        TWindowServices services = recorded.Make();
        // Only the calculator command has an action here, every other id gets null. The lambda
        // reads the fixture's member when called, so the fixture must outlive the form.
        services.mainAction = [this](CommandId id) {
            return id == CommandId::CalculatorTakeValue ? calculator.get() : nullptr;
        };
        context.services = services;
        doc = test::MakeDocument();
        direct = doc->GetRoot()->ChildNode(0);
        doc->SetMode(DocumentMode::Bill);
        // 型枠 10 × 1,000: 2 in month 1, 3 in month 3; 仮設 3,000: 3,600 by month 2.
        direct->ChildNode(0)->SetMonthQuantity(1, 2.0);
        direct->ChildNode(0)->SetMonthQuantity(3, 3.0);
        // Deliberately 600 above the contract's 3,000: the red progress test depends on it.
        direct->ChildNode(2)->SetMonthAmount(2, 3600.0);
        doc->Recompute();
        form = new TTukibetsuForm(doc.get(), context);
        form->resize(1200, 600);
        form->show();
        form->OpenTable(direct);
        form->RefreshView();
    }

    // Runs before the fixture's members are destroyed, so the form goes while the document,
    // context and action it was given still exist.
    void TearDown() override { delete form; }

    TVRGrid* Grid() const { return form->grid(); }
    // Month m's column.
    static int M(int m) { return TTukibetsuForm::kFirstMonthColumn + m; }

    test::RecordedServices recorded;
    test::TestWindowContext context;
    std::unique_ptr<QAction> calculator;
    std::unique_ptr<TJQData> doc;
    // Borrowed from doc, which owns the nodes.
    TNodeBase* direct = nullptr;
    TTukibetsuForm* form = nullptr;
};

TEST_F(TukibetsuFormTest, OpensOnMonthZeroWithTheItemColumnsFixed)
{
    // Eight item columns, 0 to 7, and 60 months, 0 to 59.
    EXPECT_EQ(Grid()->ColCount(), 68);
    EXPECT_EQ(Grid()->FixedCols(), 3);
    // The kind column shows its icon, a two-digit row count and the page
    // mark side by side, never one over the other.
    QFont bold = Grid()->Columns()->GetItem(1)->Font();
    bold.setBold(true);
    const int iconWidth = context.services.classIcon(kNode).width();
    EXPECT_GE(Grid()->ColWidths(1), 2 + iconWidth + QFontMetrics(bold).horizontalAdvance(QStringLiteral("99改")));
    // Month 0 follows the 契約金額 column 7, so the item columns 3 to 7 start scrolled out of view.
    EXPECT_EQ(Grid()->LeftCol(), 8);
    EXPECT_EQ(form->typeCombo()->currentIndex(), 0);
    EXPECT_EQ(form->typeCombo()->count(), 7);
    EXPECT_EQ(Grid()->Columns()->GetItem(2)->Title(), QStringLiteral("名称"));
    EXPECT_EQ(Grid()->Columns()->GetItem(7)->Title(), QStringLiteral("契約金額"));
    EXPECT_EQ(Grid()->Columns()->GetItem(M(0))->Title(), QStringLiteral("繰り越し"));
    EXPECT_EQ(Grid()->Columns()->GetItem(M(5))->Title(), QString::fromStdString(doc->MonthCaption(5)));
    EXPECT_EQ(Grid()->RowCount(), direct->Count() + 1);
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("月別表 ") + QString::fromStdString(direct->NameText()) + QStringLiteral(" (入力不可)"));
    // Nothing here edits the document.
    for (CommandId id : {CommandId::EditCut, CommandId::EditPaste, CommandId::EditUndo, CommandId::EditClear,
                         CommandId::TogglePageBreak, CommandId::EditFind, CommandId::EditPasteSpecial}) {
        EXPECT_FALSE(form->Enabled(id));
        EXPECT_FALSE(form->Run(id)) << "the window runs no command it does not have";
    }
    EXPECT_TRUE(form->Enabled(CommandId::EditCopy));
}

TEST_F(TukibetsuFormTest, ChooserPicksTheValueKindOfTheMonthColumns)
{
    struct Case {
        int kind;
        const char* month3;
    };
    // Month 3 of 型枠 by kind: 3 in the month itself, 2 + 3 = 5 so far, 5 × 1,000 = 5,000 so far,
    // and 5,000 of the contract's 10,000 = 50%.
    for (const Case& c : {Case{0, "3.000"}, Case{1, "5.000"}, Case{3, "5,000.0"}, Case{6, "50.00%"}}) {
        form->typeCombo()->setCurrentIndex(c.kind);
        EXPECT_EQ(form->EditorText(M(3), 1), QString::fromUtf8(c.month3)) << c.kind;
    }
    EXPECT_EQ(form->EditorText(0, 1), QStringLiteral("1"));
    EXPECT_EQ(form->EditorText(1, 1), QString());  // drawn only
    EXPECT_EQ(form->EditorText(2, 1), QStringLiteral("型枠"));
    // Rows run from 0 to RowCount() - 1, so this one lies past the end and must give an empty
    // text.
    EXPECT_EQ(form->EditorText(M(3), Grid()->RowCount()), QString());
}

TEST_F(TukibetsuFormTest, ProgressBeyondTheContractIsRedInEveryMonthAfter)
{
    // 仮設 (row 3) has 3,600 of 3,000 from month 2 on.
    EXPECT_FALSE(form->IsOverContract(M(1), 3));
    EXPECT_TRUE(form->IsOverContract(M(2), 3));
    // Month 59 is the last column; nothing is entered after month 2, so the excess is carried
    // along.
    EXPECT_TRUE(form->IsOverContract(M(59), 3));
    // 型枠 has reached only 5,000 of 10,000.
    EXPECT_FALSE(form->IsOverContract(M(3), 1));
    // Column 7 is the contract amount itself, no month, so it is not red even in an overrun row.
    EXPECT_FALSE(form->IsOverContract(7, 3));
}

TEST_F(TukibetsuFormTest, CopyAndCalculatorTextsOfTheSelection)
{
    form->typeCombo()->setCurrentIndex(2);  // month amounts
    Grid()->SetSelection({M(1), 1, M(3), 2});
    EXPECT_EQ(form->SelectionText(), QStringLiteral("2,000.0\t0.0\t3,000.0\n0.0\t0.0\t0.0"));
    // Same cells, row by row, but joined with plus signs and without the thousands separators.
    EXPECT_EQ(form->GetCellNumberText(), QStringLiteral("2000.0+0.0+3000.0+0.0+0.0+0.0"));

    // The popup's copy item copies; its calculator item runs the main
    // window's send-to-calculator command.
    QGuiApplication::clipboard()->clear();
    // The clipboard was emptied just before, so a match cannot come from an earlier copy.
    form->copyItem()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), form->SelectionText());
    int sent = 0;
    // The lambda refers to the local counter, so the action must not be triggered after the test
    // body returns.
    QObject::connect(calculator.get(), &QAction::triggered, [&sent] { ++sent; });
    form->calculatorItem()->trigger();
    EXPECT_EQ(sent, 1);

    // Select all copies the data cells from the fixed columns on.
    form->SelectAll();
    const QStringList lines = form->SelectionText().split(QLatin1Char('\n'));
    // One line per row means that neither the title row nor a trailing line break is copied.
    ASSERT_EQ(lines.size(), direct->Count());
    EXPECT_EQ(lines.first().split(QLatin1Char('\t')).size(), 68 - 3);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("\t")));  // the 規格 column of 型枠 is empty
}

TEST_F(TukibetsuFormTest, ZoomStepsAndText)
{
    const int width = Grid()->ColWidths(M(0));
    for (int i = 0; i < 4; ++i)
        form->ZoomIn();
    // The fourth step has no effect: size 11 is 100%, three steps reach the limit of 14, and 14 /
    // 11 gives 127%.
    EXPECT_EQ(form->GetZoomSize(), 14);
    EXPECT_EQ(form->GetZoomText(), QStringLiteral("127%"));
    // The width is cut to whole pixels after each step, so one multiplication by 1.331 could
    // differ: 95 goes to 104, 114 and 125, not 126.
    EXPECT_EQ(Grid()->ColWidths(M(0)), static_cast<int>(static_cast<int>(static_cast<int>(width * 1.1) * 1.1) * 1.1));
    EXPECT_EQ(Grid()->DefaultRowHeight(), 40);
    form->ZoomDefault();
    EXPECT_EQ(form->GetZoomText(), QStringLiteral("100%"));
    EXPECT_EQ(Grid()->DefaultRowHeight(), 34);
    for (int i = 0; i < 5; ++i)
        form->ZoomOut();
    // Three steps down from 11 reach the lower limit, the other two do nothing; 8 / 11 = 72.7% is
    // cut to 72%.
    EXPECT_EQ(form->GetZoomSize(), 8);
    EXPECT_EQ(form->GetZoomText(), QStringLiteral("72%"));
    EXPECT_EQ(Grid()->ColWidths(0), 30);
}

TEST_F(TukibetsuFormTest, DoubleClickOpensATableWithRowsOnly)
{
    // Inserted at the front, the breakdown takes grid row 1 and pushes 型枠 to row 2.
    TNodeBase* breakdown = direct->InsertChild(CreateNodeByType(kUtiwakeNode), 0);
    breakdown->SetName("内訳");
    breakdown->InsertChild(CreateNodeByType(kNode), 0);
    // The rows were added directly to the tree, so the form has to be refreshed before the grid is
    // used.
    form->RefreshAll();
    Grid()->SetRow(2);  // a plain item
    Grid()->OnDblClick(Grid());
    EXPECT_EQ(form->GetSheet(), direct);
    Grid()->SetRow(1);
    Grid()->OnDblClick(Grid());
    EXPECT_EQ(form->GetSheet(), breakdown);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("月別表 内訳 (入力不可)"));
}

TEST_F(TukibetsuFormTest, PrintsTheWholeJobFromTheMonthShownLeftmost)
{
    form->typeCombo()->setCurrentIndex(5);
    Grid()->SetLeftCol(M(4));
    // Chooser index 5 gives the remaining amount, and the leftmost column M(4) gives starting
    // month 4.
    EXPECT_EQ(form->RequestedPrint(), (PrintRequest{PrintForm::Monthly, 4, sheets::monthly::ValueKind::RemainingAmount}));
    Grid()->SetLeftCol(3);  // the item columns in view: from month 0
    // A left column before the months must not yield a negative month.
    EXPECT_EQ(form->RequestedPrint(), (PrintRequest{PrintForm::Monthly, 0, sheets::monthly::ValueKind::RemainingAmount}));
}

TEST_F(TukibetsuFormTest, Picture)
{
    form->typeCombo()->setCurrentIndex(3);
    Grid()->SetLeftCol(3);
    ASSERT_FALSE(form->grab().toImage().isNull());
    test::KeepScreenshot(*form, QStringLiteral("monthly_table"));
}

}  // namespace
}  // namespace jq
