// What the input method hears from the grid (enabled or not, where the
// current cell is) for every way a cell is reached or its editor opened,
// compositions that open the editor themselves, and line breaks typed with
// Ctrl+Enter.
#include "ComposingInputMethod.h"
#include "GridTestSupport.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TVRGrid.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <utility>

namespace jq {
namespace {

// Column numbers the cases share. SetUp makes kNumber a number and kReadOnlyText read-only; kText
// keeps what a new column has, which the tests take to be writable text.
constexpr int kText = 1;
constexpr int kNumber = 2;
constexpr int kReadOnlyText = 6;

// What the input method was last told: asked of the focus object each time
// the grid (or its editor) announced a change, as a platform input context
// asks.
struct Told {
    // Tells "told it is disabled" from "never told", which the false below can't do on its own.
    int count = 0;
    bool enabled = false;
    QRectF rect;  // window coordinates
};

// A grid with text, number and read-only columns, and a listener that keeps the last state
// announced to the input method.
class GridInput : public ::testing::Test {
public:  // the cases' steps drive the fixture
    void SetUp() override
    {
        window.resize(500, 300);
        auto* box = new QVBoxLayout(&window);
        grid = new TVRGrid(&window);
        box->addWidget(grid);
        grid->SetColumnCount(8);
        grid->SetRowCount(6);
        grid->Columns()->GetItem(kNumber)->SetDataType(dtDouble);
        // A second number column, so the scrolling case goes from a number to the text in column 5
        // and the enabled state has to change.
        grid->Columns()->GetItem(4)->SetDataType(dtDouble);
        grid->Columns()->GetItem(kReadOnlyText)->SetReadonly(true);
        grid->OnGetEditText = [this](TVRGrid*, int c, int r, QString& v) { v = texts[{c, r}]; };
        // Only closing calls count. Fillings and typed characters arrive with EditorMode on and
        // are skipped, so stored holds what a cell was finally given.
        grid->OnSetEditText = [this](TVRGrid* sender, int c, int r, const QString& v) {
            if (!sender->EditorMode())
                stored[{c, r}] = v;
        };
        // Collects the characters the owner is offered, in order. A case that sets its own handler
        // replaces this one.
        grid->OnKeyPress = [this](TVRGrid*, QChar& key) { pressed += key; };
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        QApplication::processEvents();
        // Connected last, so announcements made while the window was being set up are not
        // recorded. The query is sent from within the signal, which records what the focus object
        // answers at that moment, not what it would answer once things have settled.
        watch = QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, [this] {
            QObject* focus = QGuiApplication::focusObject();
            // With no focus object the query stays unanswered, and its missing value reads as
            // false.
            QInputMethodQueryEvent query(Qt::ImEnabled);
            if (focus)
                QCoreApplication::sendEvent(focus, &query);
            told.count++;
            told.enabled = query.value(Qt::ImEnabled).toBool();
            told.rect = QGuiApplication::inputMethod()->cursorRectangle();
        });
    }
    // The input method object outlives the fixture, and the connected lambda holds this; left
    // connected, it would write into a destroyed test.
    void TearDown() override { QObject::disconnect(watch); }

    void Type(const char* keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    void Click(int col, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->CellRect(col, row).center());
    }
    // The cell in window coordinates, the ones the input method's cursor rectangle uses; CellRect
    // alone is relative to the viewport.
    QRect CellInWindow(int col, int row) const
    {
        const QRect cell = grid->CellRect(col, row);
        return QRect(grid->viewport()->mapTo(&window, cell.topLeft()), cell.size());
    }

    QApplication& app = test::TestApp();
    QWidget window;
    TVRGrid* grid = nullptr;
    // What the owner supplies is kept apart from what the grid stores, so a store in one case
    // doesn't change the starting text of the next.
    std::map<std::pair<int, int>, QString> texts;
    std::map<std::pair<int, int>, QString> stored;
    QString pressed;
    Told told;
    QMetaObject::Connection watch;
};

TEST_F(GridInput, TheInputMethodHearsOfEveryCellReachedOrOpened)
{
    // One way of reaching or opening a cell: the start is fromCol in row 1, and col, row and
    // editor are what must hold after act.
    struct Case {
        const char* name;
        int fromCol;
        std::function<void(GridInput&)> act;
        int col;
        int row;
        bool editor;
    };
    const Case cases[] = {
        {"click into a number", kText, [](GridInput& t) { t.Click(kNumber, 3); }, kNumber, 3, false},
        {"click into a text", kNumber, [](GridInput& t) { t.Click(kText, 3); }, kText, 3, false},
        {"click into a read-only text", kText, [](GridInput& t) { t.Click(kReadOnlyText, 3); }, kReadOnlyText, 3,
         false},
        {"arrow into a number", kText, [](GridInput& t) { t.Key(Qt::Key_Right); }, kNumber, 1, false},
        {"arrow into a text", kNumber, [](GridInput& t) { t.Key(Qt::Key_Left); }, kText, 1, false},
        {"arrow down out of an open editor", kNumber,
         [](GridInput& t) {
             t.Type("5");
             t.Key(Qt::Key_Down);
         },
         kNumber, 2, false},
        {"arrow scrolling a column into view", 4,
         [](GridInput& t) {
             // The wide column makes the grid scroll when it is reached. The place told must be
             // where the cell ends up, not where it was before scrolling.
             t.grid->SetColWidths(5, 400);
             t.Key(Qt::Key_Right);
         },
         5, 1, false},
        {"tab into a number", kText,
         [](GridInput& t) {
             t.grid->SetOptions(t.grid->Options() | goTabs);
             t.Key(Qt::Key_Tab);
         },
         kNumber, 1, false},
        {"owner's Enter move into a number", kText,
         [](GridInput& t) {
             // The owner moves first and the grid's own Enter then opens the new cell, so this
             // case ends with an open editor although the handler only moves. The loop takes the
             // handler off again.
             t.grid->OnKeyPress = [](TVRGrid* sender, QChar& key) {
                 if (key == u'\r')
                     sender->MoveToCell(sender->Col() + 1, sender->Row());
             };
             t.Key(Qt::Key_Return);
         },
         kNumber, 1, true},
        {"F2 on a number", kNumber, [](GridInput& t) { t.Key(Qt::Key_F2); }, kNumber, 1, true},
        {"F2 on a text", kText, [](GridInput& t) { t.Key(Qt::Key_F2); }, kText, 1, true},
        {"typing opens a number", kNumber, [](GridInput& t) { t.Type("1"); }, kNumber, 1, true},
        {"typing opens a text", kText, [](GridInput& t) { t.Type("a"); }, kText, 1, true},
        {"click then F2 on a number", kText,
         [](GridInput& t) {
             t.Click(kNumber, 4);
             t.Key(Qt::Key_F2);
         },
         kNumber, 4, true},
        {"composition opens a text", kText,
         [](GridInput&) {
             // Sent to the grid with its editor closed; the preedit text alone has to open it.
             QInputMethodEvent preedit(QStringLiteral("にほん"), {});
             QApplication::sendEvent(QApplication::focusWidget(), &preedit);
         },
         kText, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before left: an open editor, a scrolled grid, another cell. The
        // record is cleared last, after pending events have run, so announcements caused by this
        // reset can't pass for the case's own.
        grid->SetEditorMode(false);
        grid->SetLeftCol(grid->FixedCols());
        grid->SetSelection({c.fromCol, 1, c.fromCol, 1});
        grid->setFocus();
        QApplication::processEvents();
        told = Told();
        c.act(*this);
        // Lets an announcement the grid has put off arrive before the record is checked.
        QApplication::processEvents();
        // These stop the whole test, because the checks after them compare with the expected cell
        // and mean nothing if another one was reached.
        ASSERT_EQ(grid->Col(), c.col);
        ASSERT_EQ(grid->Row(), c.row);
        ASSERT_EQ(grid->EditorMode(), c.editor);
        const TColumnItem* item = grid->Columns()->GetItem(c.col);
        // The rule for every case: the input method is on just for writable text. Columns 1 and 5
        // give true, the number column and read-only column 6 give false.
        const bool text = item->DataType() == dtString && !item->Readonly();
        ASSERT_GT(told.count, 0) << "the input method was never told";
        EXPECT_EQ(told.enabled, text);
        const QRect cell = CellInWindow(c.col, c.row);
        ASSERT_FALSE(cell.isEmpty());
        // Only the centre has to lie in the cell, as the rectangle may be that of the caret or of
        // the whole cell.
        EXPECT_TRUE(cell.contains(told.rect.center().toPoint()))
            << "told " << told.rect.x() << "," << told.rect.y() << " for a cell at " << cell.x() << "," << cell.y();
        // Asked again now, the focus object answers the same.
        QInputMethodQueryEvent now(Qt::ImEnabled);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &now);
        EXPECT_EQ(now.value(Qt::ImEnabled).toBool(), text);
        grid->OnKeyPress = nullptr;
    }
}

TEST_F(GridInput, OwnerSwitchHoldsForTextColumnsOnly)
{
    grid->SetSelection({kText, 1, kText, 1});
    // A text column would have the input method on, so this shows that the owner can turn it off
    // there, and that the editor opened by F2 follows.
    grid->SetInputMethodOpen(false);
    EXPECT_FALSE(grid->InputMethodOpen());
    Key(Qt::Key_F2);
    EXPECT_FALSE(grid->InplaceEditor()->testAttribute(Qt::WA_InputMethodEnabled));
    grid->SetEditorMode(false);
    grid->SetInputMethodOpen(true);
    EXPECT_TRUE(grid->InputMethodOpen());
    grid->SetSelection({kNumber, 1, kNumber, 1});
    // Asking for it on a number column has no effect: the kind of column outranks the owner's
    // switch.
    grid->SetInputMethodOpen(true);
    EXPECT_FALSE(grid->InputMethodOpen()) << "a number column keeps it off";
}

// A cell its owner marks read-only (a total row) takes nothing however it
// is typed into, and the input method is not offered there; the cell above
// it still takes text.
TEST_F(GridInput, ACellTheOwnerMarksReadOnlyTakesNothing)
{
    constexpr int kTotalRow = 4;
    // Marks row 4 in all columns, while the columns themselves stay writable; kText is used so
    // that only this handler can be the reason for a refusal.
    grid->OnGetCellReadOnly = [](const TVRGrid*, int, int row, bool& readOnly) { readOnly = row == kTotalRow; };
    const struct {
        const char* name;
        std::function<void(GridInput&)> act;
    } ways[] = {
        {"F2 and typing",
         [](GridInput& t) {
             t.Key(Qt::Key_F2);
             t.Type("a");
         }},
        {"typing", [](GridInput& t) { t.Type("a"); }},
        {"Enter and typing",
         [](GridInput& t) {
             t.Key(Qt::Key_Return);
             t.Type("a");
         }},
        {"a composition committed",
         [](GridInput&) {
             test::ComposingInputMethod im;
             im.Compose(QStringLiteral("あ"));
             im.Commit();
         }},
        {"a commit sent anyway",
         [](GridInput&) {
             // Stands for an input method that commits although it was told the cell takes no
             // text. The grid has to refuse the event itself.
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("あ"));
             QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        grid->SetSelection({kText, kTotalRow, kText, kTotalRow});
        grid->setFocus();
        QApplication::processEvents();
        stored.clear();
        // Checked before anything is typed: the refusal is already known when the cell is reached.
        EXPECT_FALSE(test::ComposingInputMethod::Accepting());
        way.act(*this);
        EXPECT_FALSE(grid->EditorMode());
        // If an editor had opened or text were still held somewhere, this Enter would store it, so
        // the empty map covers more than the closed editor above.
        Key(Qt::Key_Return);
        EXPECT_TRUE(stored.empty());
    }
    // The same column one row up must accept and store text, which shows that the refusals come
    // from the row and not from the attempts before.
    grid->SetSelection({kText, kTotalRow - 1, kText, kTotalRow - 1});
    EXPECT_TRUE(test::ComposingInputMethod::Accepting());
    Type("a");
    Key(Qt::Key_Return);
    EXPECT_EQ(stored[std::make_pair(kText, kTotalRow - 1)], QStringLiteral("a"));
}

TEST_F(GridInput, ACompositionThatOpenedTheEditorEndsInItsOwnCell)
{
    // Each act ends with a step that leaves the cell, a key or a click, and stored is the text the
    // starting cell must then have.
    struct Case {
        const char* name;
        std::function<void(GridInput&, test::ComposingInputMethod&)> act;
        const char* stored;  // what the cell the composition began in keeps
    };
    const Case cases[] = {
        {"converting and typing on",
         [](GridInput& t, test::ComposingInputMethod& im) {
             im.Compose(QStringLiteral("ゆか"));
             im.Convert(QStringLiteral("床"));
             im.CommitAndCompose(QStringLiteral("い"));
             im.Compose(QStringLiteral("た"));
             im.Commit();
             t.Key(Qt::Key_Down);
         },
         "床いた"},
        {"Escape gives the old text back",
         [](GridInput& t, test::ComposingInputMethod& im) {
             // Cancelling the first word leaves nothing typed, so Down stores the cell's old text
             // again and not an empty string.
             im.Compose(QStringLiteral("ゆか"));
             im.Cancel();
             t.Key(Qt::Key_Down);
         },
         "旧"},
        {"Escape after a committed word keeps the word",
         [](GridInput& t, test::ComposingInputMethod& im) {
             // The first word is committed before the second is begun, so cancelling takes back
             // only the second.
             im.Compose(QStringLiteral("ゆか"));
             im.Commit();
             im.Compose(QStringLiteral("いた"));
             im.Cancel();
             t.Key(Qt::Key_Down);
         },
         "ゆか"},
        {"a click on another text cell",
         [](GridInput& t, test::ComposingInputMethod& im) {
             // The word is still being composed when the click comes. It must be finished in the
             // cell it began in and not follow the click.
             im.Compose(QStringLiteral("ゆか"));
             t.Click(kText, 3);
         },
         "ゆか"},
        {"a click on a number cell",
         [](GridInput& t, test::ComposingInputMethod& im) {
             im.Compose(QStringLiteral("ゆか"));
             t.Click(kNumber, 3);
         },
         "ゆか"},
    };
    // Differs from every composed text, so a store of the old text can't be mistaken for one of
    // the new.
    texts[{kText, 1}] = QStringLiteral("旧");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetEditorMode(false);
        grid->SetSelection({kText, 1, kText, 1});
        grid->setFocus();
        QApplication::processEvents();
        stored.clear();
        {
            // In a block of its own, so the input method is gone before the results are checked
            // and the next case starts with a new one.
            test::ComposingInputMethod im;
            c.act(*this, im);
        }
        EXPECT_FALSE(grid->EditorMode());
        // If nothing was stored, the lookup inserts an empty string and the comparison fails here.
        // The count below then finds text that went to some other cell.
        EXPECT_EQ(stored[std::make_pair(kText, 1)], QString::fromUtf8(c.stored));
        EXPECT_EQ(stored.size(), 1u) << "another cell took text";
    }
}

TEST_F(GridInput, CtrlEnterStartsASecondLineInTextCells)
{
    // The break is stored as the two characters \r\n but has to behave as one while editing, for
    // Backspace, Delete and the caret alike.
    struct Case {
        const char* name;
        int col;
        std::function<void(GridInput&)> act;
        const char* stored;  // null: nothing stored
    };
    const Case cases[] = {
        {"two lines", kText,
         [](GridInput& t) {
             t.Type("ab");
             t.Key(Qt::Key_Return, Qt::ControlModifier);
             t.Type("cd");
         },
         "ab\r\ncd"},
        {"keypad Enter", kText,
         [](GridInput& t) {
             t.Type("ab");
             t.Key(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
             t.Type("cd");
         },
         "ab\r\ncd"},
        {"Backspace takes the break whole", kText,
         [](GridInput& t) {
             t.Type("ab");
             t.Key(Qt::Key_Return, Qt::ControlModifier);
             t.Key(Qt::Key_Backspace);
             t.Type("c");
         },
         "abc"},
        {"Delete takes the break whole", kText,
         [](GridInput& t) {
             t.Type("ab");
             t.Key(Qt::Key_Return, Qt::ControlModifier);
             t.Type("c");
             // Home goes to the start of the whole text and two steps right lead past "ab", so
             // Delete meets the break from the front and the lines join to "abc".
             t.Key(Qt::Key_Home);
             t.Key(Qt::Key_Right);
             t.Key(Qt::Key_Right);
             t.Key(Qt::Key_Delete);
         },
         "abc"},
        {"the caret steps over the break", kText,
         [](GridInput& t) {
             t.Type("ab");
             t.Key(Qt::Key_Return, Qt::ControlModifier);
             t.Type("cd");
             // The three steps pass "d", "c" and the break, so "x" lands after "ab". Were the
             // break two steps long, "x" would split it.
             for (int i = 0; i < 3; ++i)
                 t.Key(Qt::Key_Left);
             t.Type("x");
         },
         "abx\r\ncd"},
        {"numbers have one line", kNumber,
         [](GridInput& t) {
             t.Type("12");
             // Adds nothing to a number and doesn't close the editor either: the "3" goes on after
             // "12".
             t.Key(Qt::Key_Return, Qt::ControlModifier);
             t.Type("3");
         },
         "123"},
        {"on a closed editor nothing happens", kText, [](GridInput& t) { t.Key(Qt::Key_Return, Qt::ControlModifier); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored.clear();
        pressed.clear();
        // No editor is open at this point, as each case closes its own at the end of the loop.
        grid->SetSelection({c.col, 1, c.col, 1});
        grid->setFocus();
        c.act(*this);
        EXPECT_EQ(grid->Col(), c.col);
        // Ctrl+Enter is offered as \n, not \r, so an owner that moves on at \r stays in the cell.
        // The \n arrives in all the cases, also for the number and the closed editor, where it has
        // no effect.
        EXPECT_FALSE(pressed.contains(u'\r')) << "the owner never sees an Enter";
        EXPECT_TRUE(pressed.contains(u'\n'));
        // This is what stores the text; until now the calls came with EditorMode on and were
        // skipped.
        grid->SetEditorMode(false);
        // A null pointer means that no store may happen at all, which is not the same as storing
        // an empty text. The lookup is avoided then, as it would itself add an entry.
        if (c.stored)
            EXPECT_EQ(stored[std::make_pair(c.col, 1)], QString::fromUtf8(c.stored));
        else
            EXPECT_TRUE(stored.empty());
    }
}

}  // namespace
}  // namespace jq
