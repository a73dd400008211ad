// The editing cycle as the sheet windows see it: which OnSetEditText calls
// arrive, in which order and with which EditorMode, for every way of opening
// and closing the in-place editor.
#include "GridTestSupport.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TVRGrid.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <map>

namespace jq {
namespace {

// One OnSetEditText call as it arrived. The flag is EditorMode at the moment of the call: true
// while the editor is being filled or typed into, false for the call that stores the text on
// closing.
struct SetEvent {
    int col;
    int row;
    QString text;
    bool editorMode;
    // Compares all four fields, so a whole log can be held against an expected vector; an extra,
    // missing or reordered call then fails the test.
    bool operator==(const SetEvent&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup, so a failed comparison prints
// (1,1,"12",closed) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const SetEvent& e)
{
    return out << "(" << e.col << "," << e.row << ",\"" << e.text.toStdString() << "\","
               << (e.editorMode ? "editing" : "closed") << ")";
}

// A grid of 5 columns and 6 rows above a line edit, which gives the focus somewhere else to go.
// The tests rely on a fresh grid starting at column 1, row 1 and don't select that cell
// themselves.
class GridEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(500, 300);
        auto* box = new QVBoxLayout(&window);
        grid = new TVRGrid(&window);
        other = new QLineEdit(&window);
        box->addWidget(grid);
        box->addWidget(other);
        grid->SetColumnCount(5);
        grid->SetRowCount(6);
        // Looking up an unknown cell inserts an empty string, so cells a test doesn't set read as
        // empty.
        grid->OnGetEditText = [this](TVRGrid*, int c, int r, QString& v) { v = texts[{c, r}]; };
        // The mode is read during the call, because the order of storing and closing is part of
        // what is tested. The handler writes nothing back to texts, so a cell keeps its starting
        // text however often it is edited.
        grid->OnSetEditText = [this](TVRGrid* sender, int c, int r, const QString& v) {
            log.push_back({c, r, v, sender->EditorMode()});
        };
        grid->OnHideEditor = [](TVRGrid*) { ADD_FAILURE() << "OnHideEditor is never raised"; };
        window.show();
        window.activateWindow();
        // Without an active window there is no focus widget, and the key helpers below would have
        // no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        QApplication::processEvents();
    }

    // The focus widget is looked up once per call, so all the characters go to the same widget.
    // With Type("12") on a closed editor both keys go to the grid, even though the first one opens
    // the editor; the grid has to see that the second reaches it.
    void Type(const char* keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    // CellRect is in viewport coordinates, hence the click on the viewport. The cell must be in
    // view, since the rectangle of one scrolled away is empty.
    void Click(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->CellRect(col, row).center());
    }

    // Must stay above the window: members are built in the order they are declared, and a QWidget
    // needs the application to exist first.
    QApplication& app = test::TestApp();
    QWidget window;
    // Both child widgets belong to the window, which deletes them.
    TVRGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    // Keyed by column, then row.
    std::map<std::pair<int, int>, QString> texts;
    std::vector<SetEvent> log;
};

TEST_F(GridEditing, TypingThenMovingDownCommitsOnce)
{
    double stored = -1;
    int storedIndex = -1;
    // With a number type set, closing the editor also hands the converted value to the column's
    // own handler.
    grid->Columns()->GetItem(1)->SetDataType(dtDouble);
    grid->Columns()->GetItem(1)->OnSetDataDouble = [&](TVRGrid*, int, int, int index, double value) {
        storedIndex = index;
        stored = value;
    };
    Type("12");
    EXPECT_TRUE(grid->EditorMode());
    Key(Qt::Key_Down);
    // The first call is the filling with the cell's empty text, then comes one for each character,
    // and the last is the store when Down closes the editor.
    const std::vector<SetEvent> expected{{1, 1, "", true}, {1, 1, "1", true}, {1, 1, "12", true}, {1, 1, "12", false}};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(stored, 12.0);
    // The index counts data rows, not grid rows: grid row 1 is index 0.
    EXPECT_EQ(storedIndex, 0);
}

TEST_F(GridEditing, TypedCharacterReplacesTheCellText)
{
    texts[{1, 1}] = "500";
    Type("7");
    EXPECT_EQ(grid->InplaceEditor()->text(), "7");
    // Two calls, the filling with "500" and then "7". Had the character been added to the old
    // text, the editor would hold "5007".
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], (SetEvent{1, 1, "500", true})) << "the filling of the editor is reported";
}

TEST_F(GridEditing, EnterTogglesTheEditor)
{
    texts[{1, 1}] = "ab";
    Key(Qt::Key_Return);
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->selectedText(), "ab") << "Enter opens with the text selected";
    // The text is selected, so the character replaces it: the store below is "x", not "abx".
    Type("x");
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(log.back(), (SetEvent{1, 1, "x", false}));
    EXPECT_EQ(grid->Row(), 1) << "Enter alone does not move";
    EXPECT_EQ(QApplication::focusWidget(), grid) << "the focus returns to the grid";
}

// F2 leaves the text unselected, so typing adds to it: "ab" becomes "abc". Compare Enter, which
// selects it.
TEST_F(GridEditing, F2OpensWithTheCaretAtTheEnd)
{
    texts[{1, 1}] = "ab";
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid->EditorMode());
    Type("c");
    // Closing from code stores the text just as a key does; it is the last entry expected below.
    grid->SetEditorMode(false);
    const std::vector<SetEvent> expected{{1, 1, "ab", true}, {1, 1, "abc", true}, {1, 1, "abc", false}};
    EXPECT_EQ(log, expected);
}

// Escape ends the edit with the cell's own text, however the editor was
// opened: nothing is stored, and the next typing starts afresh.
TEST_F(GridEditing, EscapeEndsTheEditWithTheCellsOwnText)
{
    // The ways of opening run one after another on the same grid, so each also checks that the one
    // before left nothing behind.
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"a typed character", [this] { Type("9"); }},
        {"F2",
         [this] {
             Key(Qt::Key_F2);
             Type("9");
         }},
        {"Enter",
         [this] {
             Key(Qt::Key_Return);
             Type("9");
         }},
        {"Escape with nothing typed", [this] { Key(Qt::Key_F2); }},
    };
    // Holds for all cases, although each ends by storing "-1000", because the fixture only logs a
    // store.
    texts[{1, 1}] = "500";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.open();
        ASSERT_TRUE(grid->EditorMode());
        Key(Qt::Key_Escape);
        EXPECT_FALSE(grid->EditorMode());
        EXPECT_FALSE(grid->InplaceEditor()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), grid) << "the focus returns to the grid";
        ASSERT_FALSE(log.empty());
        // The old text comes back while the editor still counts as open, so even this last call
        // carries true. With F2 and "9" the text goes from "500" to "5009" and back to "500".
        EXPECT_EQ(log.back(), (SetEvent{1, 1, "500", true})) << "the editor shows the cell's text again";
        for (const SetEvent& e : log)
            EXPECT_TRUE(e.editorMode) << e << ": nothing is stored";
        // If the cancelled edit had left text or a caret behind, the new characters would join it;
        // the store must be exactly "-1000".
        Type("-1000");
        Key(Qt::Key_Return);
        EXPECT_EQ(log.back(), (SetEvent{1, 1, "-1000", false}));
    }
}

// Keys the window around the grid hears: those the grid left to it.
struct HeardKeys : QObject {
    // The filter sits on the window alone, so it sees a key press only once the focused widget has
    // ignored it and Qt passes it up to the parent. Destroying the object removes the filter.
    explicit HeardKeys(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // QTest presses a held modifier as a key of its own before the main key. Those presses
            // are skipped, so Alt+W is recorded as W alone.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Alt && key->key() != Qt::Key_Meta && key->key() != Qt::Key_Shift)
                heard.push_back(key->key());
        }
        // Only listens: the event still reaches the window.
        return false;
    }
    std::vector<int> heard;
};

// A key held with Alt or Meta is a shortcut mistyped or meant for the
// window: it types nothing into the grid nor opens its editor, goes on to
// the window, and a shortcut the window has for it acts.
TEST_F(GridEditing, KeysWithAltOrMetaTypeNothingAndGoOnToTheWindow)
{
    auto* shortcut = new QAction(&window);
    shortcut->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
    // With the window context the action fires wherever in the window the focus is, so also while
    // the grid has it.
    shortcut->setShortcutContext(Qt::WindowShortcut);
    window.addAction(shortcut);
    int acted = 0;
    QObject::connect(shortcut, &QAction::triggered, [&acted] { ++acted; });
    // Plain "w" is the counterpart that must type. In the last case the shortcut uses the key up,
    // so neither the grid nor the window gets it.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool types;   // opens the editor with the key's text
        bool heard;   // the window hears the key press
        int acts;     // the window's shortcut acted
    } cases[] = {
        {"w", Qt::Key_W, Qt::NoModifier, true, false, 0},
        {"Alt+W", Qt::Key_W, Qt::AltModifier, false, true, 0},
        {"Alt+Shift+W", Qt::Key_W, Qt::AltModifier | Qt::ShiftModifier, false, true, 0},
        {"Meta+W", Qt::Key_W, Qt::MetaModifier, false, true, 0},
        {"Alt+5", Qt::Key_5, Qt::AltModifier, false, true, 0},
        {"Alt+Enter", Qt::Key_Return, Qt::AltModifier, false, true, 0},
        {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, false, true, 0},
        {"Alt+Q, the window's shortcut", Qt::Key_Q, Qt::AltModifier, false, false, 1},
    };
    texts[{1, 1}] = "ab";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing comes before clearing: the editor left open by the "w" case stores its text
        // here, and that call must not count for the next case.
        grid->SetEditorMode(false);
        log.clear();
        acted = 0;
        // A new listener for each case, gone at the end of the turn, so keys heard earlier are not
        // carried over.
        HeardKeys window_(&window);
        Key(c.key, c.mods);
        EXPECT_EQ(grid->EditorMode(), c.types);
        EXPECT_EQ(!log.empty(), c.types) << "the editor was filled";
        if (c.types)
            EXPECT_EQ(grid->InplaceEditor()->text(), "w");
        EXPECT_EQ(window_.heard, c.heard ? std::vector<int>{c.key} : std::vector<int>{});
        EXPECT_EQ(acted, c.acts);
    }

    // In an open editor such a key types nothing either.
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::AltModifier),
                                             Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier),
                                             Qt::KeyboardModifiers(Qt::MetaModifier)}) {
        // Reopening fills the editor from the cell again, so each modifier is tried on "ab" with
        // the caret at the end; a key that typed would give "abw".
        grid->SetEditorMode(false);
        Key(Qt::Key_F2);
        ASSERT_TRUE(grid->EditorMode());
        Key(Qt::Key_W, mods);
        EXPECT_TRUE(grid->EditorMode());
        EXPECT_EQ(grid->InplaceEditor()->text(), "ab") << "held with " << mods;
    }
}

// Escape with no editor open is the window's: a dialog closes as it does
// from any other control. With an editor open it only ends the edit.
TEST_F(GridEditing, EscapeWithNoEditorOpenGoesOnToTheWindow)
{
    // This dialog's grid has none of the fixture's handlers, so it shows what the grid does by
    // itself with Escape.
    QDialog dialog;
    auto* box = new QVBoxLayout(&dialog);
    auto* inDialog = new TVRGrid(&dialog);
    box->addWidget(inDialog);
    inDialog->SetColumnCount(3);
    inDialog->SetRowCount(3);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    inDialog->setFocus();
    QApplication::processEvents();

    Key(Qt::Key_F2);
    ASSERT_TRUE(inDialog->EditorMode());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(inDialog->EditorMode());
    EXPECT_TRUE(dialog.isVisible()) << "Escape in an editor ends only the edit";
    EXPECT_EQ(QApplication::focusWidget(), inDialog);

    // With the editor closed the grid leaves the key alone, and QDialog's own handling of Escape
    // rejects the dialog.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // An owner that takes Escape keeps it.
    grid->OnKeyPress = [](TVRGrid*, QChar& key) {
        if (key == QChar(0x1B))
            key = QChar();
    };
    // The dialog had the activation, so the fixture's window must become active again before keys
    // can reach its grid.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    HeardKeys heard(&window);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(heard.heard.empty());
    grid->OnKeyPress = nullptr;
    Key(Qt::Key_Escape);
    EXPECT_EQ(heard.heard, std::vector<int>{Qt::Key_Escape});
}

TEST_F(GridEditing, MousePressWhileEditingCommitsWhatWasTyped)
{
    Type("42");
    // The press closes the editor before the current cell moves, so the store names the cell typed
    // into, (1,1), and not the clicked one.
    Click(3, 4);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), (SetEvent{1, 1, "42", false}));
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);
}

TEST_F(GridEditing, MousePressSwitchesEditingOffUntilTheNextKey)
{
    Click(2, 2);
    // The press takes goEditing out of the options, which is why the double click that follows
    // can't open the editor either.
    EXPECT_FALSE(grid->Options() & goEditing);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->CellRect(2, 2).center());
    EXPECT_FALSE(grid->EditorMode()) << "a mouse press never opens the editor";
    // One key does both: it puts goEditing back and opens the editor with its own character.
    Type("q");
    EXPECT_TRUE(grid->Options() & goEditing);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->text(), "q");
}

TEST_F(GridEditing, EditorOfARemovedCellClosesWithoutStoring)
{
    const struct {
        const char* name;
        std::function<void()> shrink;
    } cases[] = {
        {"column count", [this] { grid->SetColumnCount(3); }},
        {"row count", [this] { grid->SetRowCount(3); }},
    };
    for (const auto& c : cases) {
        // The case before shrank the grid, so cell (4,4) has to be brought back first.
        grid->SetColumnCount(5);
        grid->SetRowCount(6);
        grid->SetSelection({4, 4, 4, 4});
        Type("7");
        ASSERT_TRUE(grid->EditorMode()) << c.name;
        // Cleared after typing, so a store for the removed cell would be the only thing left to
        // find in the log.
        log.clear();
        c.shrink();
        EXPECT_FALSE(grid->EditorMode()) << c.name;
        EXPECT_TRUE(log.empty()) << c.name;
        EXPECT_FALSE(grid->InplaceEditor()->isVisible()) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), grid) << c.name;
    }
}

TEST_F(GridEditing, TheEditorOpensInView)
{
    grid->SetRowCount(200);
    grid->SetSelection({2, 150, 2, 150});  // moves without scrolling
    // Makes sure the cell really is out of view; otherwise the checks below would pass without any
    // scrolling.
    ASSERT_TRUE(grid->CellRect(2, 150).isEmpty());
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_FALSE(grid->CellRect(2, 150).isEmpty());
    // The editor must fit into the viewport as a whole, not just show an edge of its row.
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->InplaceEditor()->geometry()));
}

TEST_F(GridEditing, LosingTheFocusCommits)
{
    Type("9");
    // The focus moves without any key or click on the grid, and that alone must store the text and
    // close the editor.
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(log.back(), (SetEvent{1, 1, "9", false}));
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridEditing, OwnerRefusingInTheMaskKeepsTheEditorClosed)
{
    // The mask is asked for while the editor is opening. Switching EditorMode off inside the
    // handler refuses the cell, before the editor is filled: the log stays empty.
    grid->OnGetEditMask = [](TVRGrid* sender, int col, int, QString&) {
        if (col == 2)
            sender->SetEditorMode(false);
    };
    Key(Qt::Key_Right);
    Type("5");
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_TRUE(log.empty());
    // Column 3 is not refused, so the earlier refusal must not outlast its cell.
    Key(Qt::Key_Right);
    Type("5");
    EXPECT_TRUE(grid->EditorMode());
}

TEST_F(GridEditing, ReadonlyColumnAndRefusedKeysLeaveTheTextAlone)
{
    // Keys sent after F2 on a read-only column change nothing, neither characters nor Backspace.
    grid->Columns()->GetItem(1)->SetReadonly(true);
    texts[{1, 1}] = "fixed";
    Key(Qt::Key_F2);
    Type("zz");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(grid->InplaceEditor()->text(), "fixed");
    grid->SetEditorMode(false);

    // Asked for each character on its own: of "a1b2" the letters are dropped and the digits kept,
    // and the refused "a" doesn't stop the "1" after it from opening the editor.
    grid->OnCanEditAcceptKey = [](TVRGrid*, QChar key, bool& canEdit) { canEdit = key.isDigit(); };
    Key(Qt::Key_Right);
    Type("a1b2");
    EXPECT_EQ(grid->InplaceEditor()->text(), "12");
}

TEST_F(GridEditing, OwnerKeyPressSeesEnterAndCanMoveFirst)
{
    // The sheet windows move on with Enter and let the grid open the next cell.
    grid->OnKeyPress = [](TVRGrid* sender, QChar& key) {
        // The owner's handler runs before the grid acts on Enter. Moving the column closes the
        // editor and stores "3"; the grid then finds the editor closed, and its Enter opens it in
        // column 2.
        if (key == u'\r')
            sender->SetCol(sender->Col() + 1);
    };
    Type("3");
    Key(Qt::Key_Return);
    // Entry 0 is the filling, entry 1 the typed "3", entry 2 the store. The last entry won't do
    // here, because opening the next cell adds its own filling.
    EXPECT_EQ(log[2], (SetEvent{1, 1, "3", false}));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(grid->EditorMode()) << "the grid's own Enter then opens the next cell";
}

TEST_F(GridEditing, CompositionOnAClosedEditorOpensIt)
{
    // Sent straight to the grid, as the focus object of a closed editor would get it.
    QInputMethodEvent preedit(QStringLiteral("にほん"), {});
    QApplication::sendEvent(grid, &preedit);
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(QApplication::focusWidget(), grid) << "the focus stays until the composition ends";
    // A commit string with no preedit text ends the composition; the grid has to hand it on to the
    // editor, which doesn't have the focus.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(grid, &commit);
    EXPECT_EQ(grid->InplaceEditor()->text(), QStringLiteral("日本"));
    // Moving the focus would reset the input method in the middle of the
    // next word.
    EXPECT_EQ(QApplication::focusWidget(), grid) << "the grid keeps the focus while its editor is open";
    // This key goes to the grid, which still has the focus, and must close and store like a Down
    // pressed in the editor.
    Key(Qt::Key_Down);
    EXPECT_EQ(log.back(), (SetEvent{1, 1, QStringLiteral("日本"), false}));
}

TEST_F(GridEditing, InputMethodFollowsTheColumnSwitch)
{
    // Both widgets have to follow the switch, since either may have the focus while a cell is
    // edited.
    grid->SetInputMethodOpen(false);
    EXPECT_FALSE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(grid->InplaceEditor()->testAttribute(Qt::WA_InputMethodEnabled));
    grid->SetInputMethodOpen(true);
    EXPECT_TRUE(grid->InplaceEditor()->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(GridEditing, UnreadableNumberReachesOnlyOnSetEditText)
{
    bool stored = false;
    grid->Columns()->GetItem(1)->SetDataType(dtInt);
    grid->Columns()->GetItem(1)->OnSetDataInt = [&](TVRGrid*, int, int, int, int) { stored = true; };
    // "x1" can't be read as an integer. The typed text is still reported to OnSetEditText on
    // closing, but the column's number handler is not called.
    Type("x1");
    Key(Qt::Key_Down);
    EXPECT_EQ(log.back(), (SetEvent{1, 1, "x1", false}));
    EXPECT_FALSE(stored);
}

}  // namespace
}  // namespace jq
