// The calculator bar: the history of the run, how values are shown, a
// failed expression, clearing, and numbers sent from a document window and
// pasted back.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <string>

#include "CalculatorBar.h"
#include "Calc.h"
#include "ShellTestSupport.h"

namespace jq {
namespace {

// A window whose selection holds the numbers the test gives it.
class NumberWindow : public test::FakeWindow {
public:
    using FakeWindow::FakeWindow;
    // Hands back whatever the test last stored, so a test changes the selection between two
    // commands by setting one string. An empty string plays the part of a selection without
    // numbers.
    QString GetCellNumberText() const override { return number; }
    QString number;
};

class CalculatorBarTest : public test::MainFormFixture {
protected:
    void SetUp() override
    {
        // Names set by expressions such as n=1 are cleared through a free function, not through a
        // form, so a new form alone would not give a test a fresh start.
        CalcClearNames();
        form_ = MakeForm();
    }
    // The form goes while the fixture's own members still live, log_ among them, which is handed
    // to the windows placed in the form.
    void TearDown() override { form_.reset(); }

    CalculatorBar& Bar() const { return *form_->Calculator(); }
    // The action is taken to be a QWidgetAction without a check; only the widget inside it is
    // checked, and a widget of another class gives null.
    QComboBox* Box() const
    {
        return qobject_cast<QComboBox*>(
            static_cast<QWidgetAction*>(form_->Action(CommandId::CalculatorExpression))->defaultWidget());
    }
    // Types the expression and confirms it with Enter, as the user does
    // (the keys reach the box, which hands them to its edit).
    void Enter(const QString& expression)
    {
        // The box still holds the last expression after Enter, and typed keys would join it.
        // Emptying it first also lets an empty argument work: no key is typed and only Return
        // arrives.
        Box()->setEditText(QString());
        QTest::keyClicks(Box(), expression);
        QTest::keyClick(Box(), Qt::Key_Return);
    }
    QLineEdit* ResultBox() const
    {
        return qobject_cast<QLineEdit*>(
            static_cast<QWidgetAction*>(form_->Action(CommandId::CalculatorResult))->defaultWidget());
    }
    // Whether the edit shows all of its text at once, nothing scrolled out.
    static bool ShowsWhole(const QLineEdit& edit)
    {
        QStyleOptionFrame option;
        option.initFrom(&edit);
        option.rect = edit.rect();
        // A frame takes its width from the contents on each side, so it is counted only when the
        // edit draws one. The style then answers with the rectangle that is really left for text.
        option.lineWidth =
            edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
        const QRect text = edit.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .marginsRemoved(edit.textMargins());
        constexpr int kEdgeGap = 2;  // the edit keeps this much free at each end
        // A text 100 pixels wide needs at least 104 between the margins. The comparison uses the
        // laid out width, so it means something only once the bar has been shown.
        return edit.fontMetrics().horizontalAdvance(edit.text()) + 2 * kEdgeGap <= text.width();
    }
    QString ResultCaption() const { return form_->Action(CommandId::CalculatorResult)->text(); }

    std::unique_ptr<TMainForm> form_;
};

TEST_F(CalculatorBarTest, TheHistoryKeepsTheLastTwentyNewestFirst)
{
    Enter("1+2");
    EXPECT_EQ(Bar().Result(), "3");
    Enter("1+2");
    EXPECT_EQ(Bar().History(), QStringList{"1+2"}) << "the same expression again enters once";
    Enter("2*3");
    Enter("1+2");
    // Only a repeat of the newest entry is dropped. Here 2*3 came between, so 1+2 enters a second
    // time and the older one stays.
    EXPECT_EQ(Bar().History(), (QStringList{"1+2", "2*3", "1+2"}));
    EXPECT_EQ(Bar().Expression(), "1+2");

    // Twenty-one entries go into twenty places: the three from before and 1*10 fall off the end,
    // leaving 21*10 down to 2*10.
    for (int i = 1; i <= 21; ++i)
        Enter(QString::number(i) + "*10");
    const QStringList history = Bar().History();
    ASSERT_EQ(history.size(), CalculatorBar::kHistoryLength);
    EXPECT_EQ(history.first(), "21*10");
    EXPECT_EQ(history.last(), "2*10");
    EXPECT_EQ(Bar().Result(), "210");

    // Picking the oldest entry evaluates it, and it moves to the head
    // without the list outgrowing its length.
    Box()->setCurrentIndex(CalculatorBar::kHistoryLength - 1);
    // Setting the index from code does not emit textActivated, which Qt keeps for a choice by the
    // user, so the test emits it by hand.
    emit Box()->textActivated(Box()->currentText());
    EXPECT_EQ(Bar().Expression(), "2*10");
    EXPECT_EQ(Bar().Result(), "20");
    EXPECT_EQ(Bar().History().size(), CalculatorBar::kHistoryLength);
    EXPECT_EQ(Bar().History().first(), "2*10");

    // Each confirmation evaluates once, also of an expression the list holds.
    Enter("n=1");
    Enter("n=n+1");
    // n goes 1, 2, 3. Evaluating twice per Enter would overshoot, and skipping the repeated
    // expression because the history has it would leave 2.
    Enter("n=n+1");
    EXPECT_EQ(Bar().Result(), "3");
}

TEST_F(CalculatorBarTest, ResultsShowFifteenDigitsAndTheRealPart)
{
    // The pairs sit on both sides of each switch to an exponent: 1/100000 is written out but
    // 1/1000000 is not, and 999999999999999 fills fifteen digits while one more gives 1E15. The
    // complex quotient is 2.2-0.4i, of which 2.2 is shown.
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"1/100000", "0.00001"},        {"1/1000000", "1E-6"},        {"10^15", "1E15"},
        {"10^15-1", "999999999999999"}, {"1/3", "0.333333333333333"}, {"(3+4i)/(1+2i)", "2.2"},
    };
    for (const auto& c : cases) {
        Enter(c.expression);
        EXPECT_EQ(Bar().Result(), QString::fromUtf8(c.result)) << c.expression;
    }
}

TEST_F(CalculatorBarTest, LongResultsShowWholeInTheResultBox)
{
    auto* bar = form_->findChild<QToolBar*>("dxBarManagerBar3");
    ASSERT_NE(bar, nullptr);
    bar->show();
    // Pending layout events must run before measuring, or the box would not yet have the width it
    // gets in the shown bar.
    QApplication::processEvents();
    QLineEdit* box = ResultBox();
    ASSERT_NE(box, nullptr);
    // Long forms a result can take: a minus sign, fifteen digits, a point and a three-digit
    // exponent with its own sign, then fifteen digits without an exponent.
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"-1.23456789012345*10^100", "-1.23456789012345E100"},
        {"-8.88888888888888/10^300", "-8.88888888888888E-300"},
        {"-888888888888888", "-888888888888888"},
    };
    for (const auto& c : cases) {
        Enter(c.expression);
        ASSERT_EQ(Bar().Result(), QString::fromUtf8(c.result)) << c.expression;
        EXPECT_TRUE(ShowsWhole(*box)) << c.result << " in " << box->width() << " px";
    }
    // The bar writes positive exponents without a plus, so this longer text is put into the box
    // directly to show there is room for one more character.
    box->setText(QStringLiteral("-1.23456789012345E+100"));
    EXPECT_TRUE(ShowsWhole(*box)) << "with the exponent's sign, in " << box->width() << " px";
}

TEST_F(CalculatorBarTest, AFailedExpressionKeepsTheResultAndSaysWhy)
{
    Enter("1+2");
    Enter("1+");
    EXPECT_EQ(Bar().Result(), "3");
    ASSERT_FALSE(Bar().Failure().isEmpty());
    // One failure text appears in three places: the bar, the caption of the result and the status
    // panel. The result itself stays at 3 from the expression before.
    EXPECT_EQ(ResultCaption(), Bar().Failure());
    EXPECT_EQ(form_->StatusPanelText(3), Bar().Failure());
    EXPECT_EQ(Bar().History().first(), "1+") << "a failed expression is kept to be mended";
    Enter("2*3");
    EXPECT_EQ(Bar().Result(), "6");
    EXPECT_EQ(ResultCaption(), QStringLiteral("計算結果"));
    EXPECT_TRUE(Bar().Failure().isEmpty());
}

TEST_F(CalculatorBarTest, ClearEmptiesBothBoxesAndKeepsTheHistory)
{
    Enter("1+2");
    // The second round clears boxes that are already empty, which must change nothing and add no
    // empty entry to the history.
    for (int round = 0; round < 2; ++round) {
        form_->Action(CommandId::CalculatorClear)->trigger();
        EXPECT_EQ(Bar().Expression(), "");
        EXPECT_EQ(Bar().Result(), "");
        EXPECT_EQ(Bar().History(), QStringList{"1+2"});
    }
    // Confirming an empty expression clears too.
    Enter("2*3");
    Enter("");
    EXPECT_EQ(Bar().Result(), "");
}

TEST_F(CalculatorBarTest, NumbersSentFromAWindowAreAddedUpAndPastedBack)
{
    // The window offers EditPaste as its own command, so that the paste at the end has somewhere
    // to go and leaves its run entry in the log.
    auto* window = new NumberWindow(DocumentWindowKind::Estimate, "sheet", log_, {CommandId::EditPaste});
    form_->AddDocumentWindow(window);
    QToolBar* bar = test::BarHolding(*form_, CommandId::CalculatorClear);
    ASSERT_NE(bar, nullptr);
    bar->hide();
    form_->UpdateMenuState();
    ASSERT_TRUE(form_->Action(CommandId::CalculatorTakeValue)->isEnabled());

    // The thousands separator is dropped on the way: "1,500" arrives as 1500, ready to be
    // calculated with.
    window->number = "1,500";
    form_->Action(CommandId::CalculatorTakeValue)->trigger();
    EXPECT_FALSE(bar->isHidden()) << "sending a number shows the bar";
    EXPECT_EQ(Bar().Expression(), "1500");
    EXPECT_EQ(Bar().Result(), "1500");
    // A further number is joined with a plus to the expression already there, and the sum is
    // evaluated at once: 1500+250 gives 1750. Each step enters the history.
    window->number = "250";
    form_->Action(CommandId::CalculatorTakeValue)->trigger();
    EXPECT_EQ(Bar().Expression(), "1500+250");
    EXPECT_EQ(Bar().Result(), "1750");
    EXPECT_EQ(Bar().History(), (QStringList{"1500+250", "1500"}));
    // A selection without numbers sends nothing.
    window->number.clear();
    form_->Action(CommandId::CalculatorTakeValue)->trigger();
    EXPECT_EQ(Bar().Expression(), "1500+250");

    log_.clear();
    form_->Action(CommandId::CalculatorPaste)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "1750");
    // Counting the one entry, not comparing the whole log, leaves room for others the paste may
    // write, yet still catches a paste run twice.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "run:dxBarEditPaste:sheet"), 1);
}

TEST_F(CalculatorBarTest, WithoutAWindowNothingIsSentAndPasteOnlySetsTheClipboard)
{
    Enter("6*7");
    // With no window to ask, the trigger must leave the expression alone. The paste after it puts
    // the result 42 on the clipboard, not the expression.
    form_->Action(CommandId::CalculatorTakeValue)->trigger();
    EXPECT_EQ(Bar().Expression(), "6*7");
    form_->Action(CommandId::CalculatorPaste)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "42");
}

}  // namespace
}  // namespace jq
