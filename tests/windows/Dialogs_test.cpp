// The item-kind picker, the paste-special choice and the two-line editor,
// driven while they run modally.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>

#include "AppSettings.h"
#include "DrawnTexts.h"
#include "TMultiEditDialog.h"
#include "TNodeTypeDialog.h"
#include "TPasteSpecialDialog.h"
#include "WindowCaption.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

using test::App;

// Runs action once the dialog's modal loop has started; never once the
// dialog is gone.
void WhileShown(const QObject& dialog, std::function<void()> action)
{
    // The timer is queued before Execute is called and fires on the first pass of its event loop,
    // so a test calls this first and Execute second. The action has to close the dialog at its
    // end, or Execute never returns and the test hangs.
    QTimer::singleShot(0, &dialog, std::move(action));
}

// ---- paste special ----

TEST(PasteSpecialDialogTest, AnswerOfEachWayOfClosing)
{
    App();
    // The close function runs inside the modal loop, and result is what Execute then returns: 0
    // for text, 1 for rows, -1 for leaving by anything but OK.
    struct Case {
        const char* name;
        std::function<void(TPasteSpecialDialog&)> close;
        int result;
    };
    const Case cases[] = {
        {"OK untouched", [](TPasteSpecialDialog& d) { d.okButton()->click(); }, 0},
        {"rows",
         [](TPasteSpecialDialog& d) {
             d.jqRadio()->click();
             d.okButton()->click();
         },
         1},
        {"Cancel",
         [](TPasteSpecialDialog& d) {
             // Rows is chosen before Cancel so that a choice already made is shown to be dropped:
             // the answer is -1, not 1.
             d.jqRadio()->click();
             d.cancelButton()->click();
         },
         -1},
        {"Escape", [](TPasteSpecialDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, -1},
        {"close box", [](TPasteSpecialDialog& d) { d.close(); }, -1},
    };
    for (const Case& c : cases) {
        // A new dialog per case keeps the radio clicked in one case from being the starting choice
        // of the next.
        TPasteSpecialDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("形式を選択して貼付け"));
        EXPECT_TRUE(dialog.textRadio()->isChecked());
        // Capturing c and dialog by reference holds because Execute blocks within the same pass of
        // the loop, while both still exist.
        WhileShown(dialog, [&] { c.close(dialog); });
        EXPECT_EQ(dialog.Execute(), c.result) << c.name;
    }
}

// ---- two-line edit ----

TEST(MultiEditDialogTest, OkGivesCrLfLinesAndClosingKeepsTheValue)
{
    App();
    TMultiEditDialog dialog;
    // The value goes in with a bare line feed and comes back with CR LF, so the second expectation
    // on it also proves that it was written back.
    QString value = QStringLiteral("上段\n下段");
    WhileShown(dialog, [&] {
        EXPECT_EQ(dialog.memo()->toPlainText(), QStringLiteral("上段\n下段"));
        EXPECT_EQ(dialog.focusWidget(), dialog.memo());
        dialog.okButton()->click();
    });
    EXPECT_TRUE(dialog.Execute(value));
    EXPECT_EQ(value, QStringLiteral("上段\r\n下段"));

    // Enter in the memo starts a new line, it does not close the dialog.
    WhileShown(dialog, [&] {
        // The typing leaves a third line "x" in the memo. That makes the memo differ from value,
        // so the unchanged value after the close shows that the edit was discarded.
        dialog.memo()->moveCursor(QTextCursor::End);
        QTest::keyClick(dialog.memo(), Qt::Key_Return);
        QTest::keyClicks(dialog.memo(), "x");
        EXPECT_TRUE(dialog.isVisible());
        dialog.close();
    });
    EXPECT_FALSE(dialog.Execute(value));
    EXPECT_EQ(value, QStringLiteral("上段\r\n下段"));
}

// ---- item-kind picker ----

class NodeTypeDialogTest : public ::testing::Test {
protected:
    // Makes one action per distinct command named by the buttons, then hands the dialog a lookup
    // into them. Tests steer the buttons by enabling or disabling these actions and read back what
    // ran from triggered.
    void SetUp() override
    {
        App();
        for (const auto& button : TNodeTypeDialog::Buttons()) {
            // The first two ids are wrapped so that the list has a single element type with
            // changeCommand, which may be empty. An id met before is skipped, so its action is not
            // replaced and one click is recorded once.
            for (std::optional<CommandId> id :
                 {std::optional(button.insertCommand), std::optional(button.insertEnabledBy), button.changeCommand}) {
                if (!id || actions.count(*id))
                    continue;
                auto action = std::make_unique<QAction>();
                // The id is copied into the handler because the loop variable is gone by the time
                // a click triggers the action.
                QObject::connect(action.get(), &QAction::triggered, [this, id = *id] { triggered.push_back(id); });
                actions[*id] = std::move(action);
            }
        }
        control = std::make_unique<KeyCounter>();
        dialog = std::make_unique<TNodeTypeDialog>(context);
        // The first callback finds a command's action, or null if there is none; the second names
        // the widget that gets the Down key. Both read the fixture at the time of the call, so a
        // test can change activeWindow or an action after this point.
        dialog->SetCommands({
            [this](CommandId id) {
                auto it = actions.find(id);
                return it == actions.end() ? nullptr : it->second.get();
            },
            [this]() -> QWidget* { return activeWindow ? control.get() : nullptr; },
        });
    }

    // Stands in for the widget whose cursor moves down after a click; it counts Down presses and
    // ignores other keys.
    struct KeyCounter : QWidget {
        int downKeys = 0;
        void keyPressEvent(QKeyEvent* event) override
        {
            if (event->key() == Qt::Key_Down)
                ++downKeys;
        }
    };

    std::map<CommandId, std::unique_ptr<QAction>> actions;
    std::vector<CommandId> triggered;
    std::unique_ptr<KeyCounter> control;
    bool activeWindow = true;
    test::TestWindowContext context;
    // Declared last so that it is destroyed first: its callbacks reach into actions and control,
    // and it was built on context.
    std::unique_ptr<TNodeTypeDialog> dialog;
};

TEST_F(NodeTypeDialogTest, ButtonsFollowTheCommandsOfTheMode)
{
    // In insert mode the title button runs InsertTitle but is enabled by InsertTitleAndSubtotal,
    // so disabling the latter greys it. In change mode it follows its change command instead and
    // is enabled again, while ChangeToExpense greys the expense button there only.
    actions[CommandId::InsertTitleAndSubtotal]->setEnabled(false);
    actions[CommandId::ChangeToExpense]->setEnabled(false);
    WhileShown(*dialog, [&] {
        EXPECT_TRUE(dialog->Button(kUtiwakeNode)->isVisible());
        EXPECT_FALSE(dialog->Button(kTytleNode)->isEnabled()) << "follows title and subtotal";
        EXPECT_TRUE(dialog->Button(kKeihiNode)->isEnabled());
        dialog->accept();
    });
    dialog->ExecuteInsert();
    EXPECT_FALSE(dialog->ChangeMode());

    WhileShown(*dialog, [&] {
        EXPECT_FALSE(dialog->Button(kUtiwakeNode)->isVisible());
        EXPECT_TRUE(dialog->Button(kTytleNode)->isEnabled());
        EXPECT_FALSE(dialog->Button(kKeihiNode)->isEnabled());
        dialog->accept();
    });
    dialog->ExecuteChange();
    EXPECT_TRUE(dialog->ChangeMode());

    // Insert mode after change mode shows the breakdown table again.
    WhileShown(*dialog, [&] {
        EXPECT_TRUE(dialog->Button(kUtiwakeNode)->isVisible());
        dialog->accept();
    });
    dialog->ExecuteInsert();
}

TEST_F(NodeTypeDialogTest, EachClickRunsTheCommandAndMovesTheCursorDown)
{
    // A click leaves the dialog open, which lets three follow each other in one run; accept is
    // what ends the loop.
    WhileShown(*dialog, [&] {
        dialog->Button(kTytleNode)->click();
        dialog->Button(kNode)->click();
        dialog->Button(kSyokeiNode)->click();
        dialog->accept();
    });
    dialog->ExecuteInsert();
    EXPECT_EQ(triggered,
              (std::vector<CommandId>{CommandId::InsertTitle, CommandId::InsertItem, CommandId::InsertSubtotal}));
    EXPECT_EQ(control->downKeys, 3);

    // Only the command list is cleared. The key count stays at 3 from the first run, so the last
    // expectation still reads 3 if no further key was sent.
    triggered.clear();
    activeWindow = false;
    actions[CommandId::ChangeToBlank]->setEnabled(false);
    WhileShown(*dialog, [&] {
        dialog->Button(kVoidNode)->click();  // disabled: cannot be clicked
        dialog->Button(kIssikiNode)->click();
        actions[CommandId::ChangeToBlank]->setEnabled(true);
        dialog->Button(kIssikiNode)->click();  // refreshes the buttons
        EXPECT_TRUE(dialog->Button(kVoidNode)->isEnabled());
        dialog->accept();
    });
    dialog->ExecuteChange();
    // Two clicks on the lump-sum button give two entries; the click on the disabled blank button
    // leaves none, even though its action is enabled later in the same run.
    EXPECT_EQ(triggered, (std::vector<CommandId>{CommandId::ChangeToLumpSum, CommandId::ChangeToLumpSum}));
    EXPECT_EQ(control->downKeys, 3) << "no active window: no key";
}

TEST_F(NodeTypeDialogTest, ExplanationPicture)
{
    // Shown without a modal loop, so the test can drive the dialog directly and look at it between
    // steps.
    dialog->show();
    // Narrow, yet wide enough for the caption "項目の種類" to show whole.
    const int narrow = dialog->width();
    const int kinds = dialog->kindBox()->width();
    EXPECT_GE(kinds, TNodeTypeDialog::kGroupWidth);
    EXPECT_EQ(narrow, std::max(kinds + 25, CaptionRoom(dialog->windowTitle())));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("項目の種類"));
    EXPECT_FALSE(dialog->explainBox()->isVisible());
    dialog->checkBox()->click();
    // With the explanation open the expected width no longer has a caption term, only the two
    // boxes and the same 25 as before.
    EXPECT_EQ(dialog->width(), kinds + TNodeTypeDialog::kExplainBoxWidth + 25);
    EXPECT_TRUE(dialog->explainBox()->isVisible());

    QTest::mouseMove(dialog->Button(kKeihiNode));
    EXPECT_EQ(dialog->ExplainPictureKind(), kKeihiNode);
    // A pixmap's cache key changes when another pixmap is put in its place, so an equal key later
    // means that moving within the button did not load the picture again.
    const qint64 loaded = dialog->explainImage()->pixmap().cacheKey();
    QTest::mouseMove(dialog->Button(kKeihiNode), QPoint(5, 5));
    QTest::mouseMove(dialog->Button(kKeihiNode), QPoint(9, 7));
    EXPECT_EQ(dialog->explainImage()->pixmap().cacheKey(), loaded) << "the same button loads once";
    QTest::mouseMove(dialog->Button(kNode));
    EXPECT_EQ(dialog->ExplainPictureKind(), kNode);
    EXPECT_NE(dialog->explainImage()->pixmap().cacheKey(), loaded);

    // Shown again with the box checked: the pictures are there at once.
    dialog->hide();
    dialog->show();
    EXPECT_TRUE(dialog->explainBox()->isVisible());

    // Each kind has a picture of its own at the stored size.
    const QImage first = dialog->ExplainPicture(kNode).toImage();
    EXPECT_EQ(first.size(), QSize(510, 310));
    EXPECT_NE(first, dialog->ExplainPicture(kIssikiNode).toImage());
}

// Each picture is titled with its kind's Japanese name and names no class
// of the program, nor the settings' application.
TEST(NodeTypePictures, TitledWithTheKindsJapaneseNames)
{
    test::App();
    test::TestWindowContext context;
    // The dialog is never shown: the pictures are painted straight onto the recording device.
    const TNodeTypeDialog dialog(context);
    // kNodeBase stands for no single kind, and its picture bears the dialog's own caption as
    // title.
    const struct {
        uint8_t kind;
        const char* title;
    } cases[] = {
        {kNodeBase, "項目の種類"}, {kUtiwakeNode, "内訳書"}, {kTytleNode, "タイトル"}, {kNode, "単価付き項目"},
        {kIssikiNode, "一式項目"},  {kKeihiNode, "経費"},     {kSyokeiNode, "小計"},     {kRuikeiNode, "累計"},
        {kVoidNode, "空白"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QStringList texts =
            test::DrawnTexts(QSize(TNodeTypeDialog::kPictureWidth, TNodeTypeDialog::kPictureHeight),
                             [&](QPainter& painter) { dialog.PaintExplainPicture(painter, c.kind); });
        // A text may reach the device in pieces, one per run of a script.
        const QString drawn = texts.join(QString());
        // Testing the start of the joined text requires the title to be the first thing painted,
        // not merely present somewhere.
        EXPECT_TRUE(drawn.startsWith(QString::fromUtf8(c.title))) << "titled " << drawn.left(12).toStdString();
        EXPECT_FALSE(test::NamesAClass(drawn)) << drawn.toStdString();
        EXPECT_FALSE(drawn.contains(QLatin1String(kSettingsApplication))) << drawn.toStdString();
    }
}

}  // namespace
}  // namespace jq
