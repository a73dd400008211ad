// Commands reaching the active document window, the zoom box, the window
// list and the toolbar layout kept between runs.

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include "DocumentWindowFactory.h"
#include "ProgramWindowContext.h"
#include "ShellTestSupport.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"

namespace jq {
namespace {

using test::FakeWindow;
using test::Log;

class CommandRoutingTest : public test::MainFormFixture {};

TEST_F(CommandRoutingTest, CommandsEndTheCellEditFirstExceptInsertLineAndClear)
{
    auto form = MakeForm();
    // A second window of the same kind stands by, so a command sent to the wrong window, or to
    // both, would show in the log under "other".
    AddWindow(*form, DocumentWindowKind::Estimate, "other");
    FakeWindow* active = AddWindow(*form, DocumentWindowKind::Estimate, "A");
    // A disabled QAction ignores trigger(), so what the window reports about its selection and its
    // undo step is set before UpdateMenuState reads it.
    active->canEditSelection = true;
    active->undoCaption = " -変更";
    form->UpdateMenuState();
    // The order inside each log counts: the cell edit ends before the command reads or changes the
    // selection. Clear has a single entry, so an endedit before it would fail the comparison.
    const struct {
        CommandId command;
        Log expected;
    } kCases[] = {
        {CommandId::EditCopy, {"endedit:A", "copy:A"}},
        {CommandId::LargeEditCopy, {"endedit:A", "copy:A"}},
        {CommandId::EditCut, {"endedit:A", "cut:A"}},
        {CommandId::EditUndo, {"endedit:A", "undo:A"}},
        {CommandId::EditClear, {"clear:A"}},
    };
    for (const auto& c : kCases) {
        log_.clear();
        form->Action(c.command)->trigger();
        EXPECT_EQ(log_, c.expected) << FindCommandItem(c.command).name;
    }
}

// A window kind the shell has never heard of: it answers for two commands
// of the table as its own, and the main window offers and runs them.
TEST_F(CommandRoutingTest, AnyWindowKindAnswersForItsOwnCommands)
{
    auto form = MakeForm();
    form->Action(CommandId::FileNew)->trigger();  // an estimate window, as the program opens one
    form->UpdateMenuState();
    for (CommandId id : {CommandId::ExtractVrData, CommandId::FixColumns})
        EXPECT_FALSE(form->Action(id)->isEnabled()) << "the estimate window has no " << FindCommandItem(id).name;

    // The last argument is the set of commands this window answers for. The shell learns of them
    // from the window alone, as its kind says nothing about them.
    FakeWindow* ledger =
        AddWindow(*form, DocumentWindowKind::Monthly, "ledger", {CommandId::ExtractVrData, CommandId::FixColumns});
    form->UpdateMenuState();
    EXPECT_TRUE(form->Action(CommandId::ExtractVrData)->isEnabled());
    EXPECT_TRUE(form->Action(CommandId::FixColumns)->isEnabled());
    // The estimate window is still open, but the ledger is now the active one, so commands the
    // ledger does not offer go grey.
    EXPECT_FALSE(form->Action(CommandId::DeleteRows)->isEnabled()) << "an estimate window's command";
    EXPECT_FALSE(form->Action(CommandId::InsertItem)->isEnabled());
    // Drops what opening and activating the windows recorded, so the log compared below holds just
    // the two commands.
    ClearRecords();
    form->Action(CommandId::ExtractVrData)->trigger();
    form->Action(CommandId::FixColumns)->trigger();
    EXPECT_EQ(log_, (Log{"endedit:ledger", "run:dxBarVR:ledger", "endedit:ledger", "run:dxBarWindowKotei:ledger"}));

    // The window's answer is asked each time: a command it stops offering
    // is greyed at the next update.
    ledger->own.erase(CommandId::FixColumns);
    form->UpdateMenuState();
    EXPECT_FALSE(form->Action(CommandId::FixColumns)->isEnabled());
    EXPECT_TRUE(form->Action(CommandId::ExtractVrData)->isEnabled());
}

// No command is grey for want of someone to run it: the main window runs
// it, a real window of some kind answers it, it opens entries that are
// commands themselves, or the table says why it is never offered.
TEST_F(CommandRoutingTest, EveryCommandRunsSomewhereOrSaysWhyNot)
{
    // Declared before the windows that point to it, so it is destroyed after them. Its mode is
    // switched before the billing and monthly windows are made.
    TJQData job("job.Jq6");
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(CreateDocumentWindow(DocumentWindowKind::Estimate, &job, ProgramWindowContext()));
    job.SetMode(DocumentMode::Bill);
    windows.emplace_back(CreateDocumentWindow(DocumentWindowKind::Billing, &job, ProgramWindowContext()));
    windows.emplace_back(CreateDocumentWindow(DocumentWindowKind::Monthly, &job, ProgramWindowContext()));
    auto form = MakeForm();
    for (const CommandItem& item : CommandItems()) {
        // An entry may be run through another one. Handlers and windows are asked about that other
        // entry, while drop-downs and the reason for never being offered are read from the entry
        // itself.
        const CommandItem& runs = RunsItem(item.id);
        bool answered = false;
        // A window's answer counts only for commands whose rule is the active window. The cast to
        // a reference throws if a window lacks the interface, so such a window fails the test and
        // is not passed over.
        for (const auto& window : windows)
            answered |= runs.rule == EnableRule::ActiveWindow &&
                        dynamic_cast<const TBaseFormInterface&>(*window).Answers(runs.id);
        const bool opensEntries =
            item.dropDown || item.widget == BarWidget::List || item.widget == BarWidget::Menu;
        // The reason must be there and not be empty: a null pointer or "" leaves the command
        // unexplained and the test fails.
        const bool never = item.rule == EnableRule::Never && item.neverBecause && *item.neverBecause;
        EXPECT_TRUE(form->HasHandler(runs.id) || answered || opensEntries || never)
            << item.name << " is neither run, nor answered, nor marked never";
    }
}

TEST_F(CommandRoutingTest, ANewWindowOfTheDocumentsModeOpensBesideTheOthers)
{
    documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
    auto form = MakeForm();
    TJQData* job = form->Document()->Data();
    // The factory needs the job of the form's own document, so it can be set only after MakeForm,
    // whereas the document factory has to be in place before it.
    windowFactory_ = [job](DocumentMode mode) { return CreateDocumentWindow(job, mode, ProgramWindowContext()); };
    const struct {
        DocumentMode mode;
        CommandId opens, offNow;
        DocumentWindowKind kind;
    } kCases[] = {
        {DocumentMode::Estimate, CommandId::NewEstimateWindow, CommandId::NewBillingWindow,
         DocumentWindowKind::Estimate},
        {DocumentMode::Bill, CommandId::NewBillingWindow, CommandId::NewEstimateWindow, DocumentWindowKind::Billing},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(FindCommandItem(c.opens).name);
        job->SetMode(c.mode);
        // Each case starts from an empty area, so the count of two below comes from its own two
        // triggers and not from windows of the case before.
        form->MdiArea()->closeAllSubWindows();
        form->UpdateMenuState();
        EXPECT_FALSE(form->Action(c.offNow)->isEnabled()) << "the other mode's window";
        ASSERT_TRUE(form->Action(c.opens)->isEnabled());
        form->Action(c.opens)->trigger();
        // The second trigger must open another window, not bring the first one forward.
        form->Action(c.opens)->trigger();
        ASSERT_EQ(form->MdiArea()->subWindowList().size(), 2);
        ASSERT_NE(form->ActiveDocumentWindow(), nullptr);
        EXPECT_EQ(form->ActiveDocumentWindow()->Kind(), c.kind);
        // A command in the wrong mode opens nothing.
        form->Action(c.offNow)->trigger();
        EXPECT_EQ(form->MdiArea()->subWindowList().size(), 2);
    }
}

TEST_F(CommandRoutingTest, ZoomBoxSetsThePointSizeAndShowsTheWindowsZoom)
{
    auto form = MakeForm();
    AddWindow(*form, DocumentWindowKind::Estimate, "A");
    form->UpdateMenuState();
    auto* combo =
        qobject_cast<QComboBox*>(static_cast<QWidgetAction*>(form->Action(CommandId::ZoomBox))->defaultWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "100%");
    // The box turns a row into a point size: row 6 asks for 16 and row 0 for 9. As setCurrentIndex
    // does not emit activated, the signal is sent by hand.
    for (const auto& [index, expected] : {std::pair{6, "zoom:16"}, std::pair{0, "zoom:9"}}) {
        log_.clear();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        EXPECT_EQ(log_, (Log{"endedit:A", expected})) << index;
    }
    // The new zoom is written back into the box as text. Were that taken for a choice by the user,
    // a zoom entry would follow zoomin in the log.
    log_.clear();
    form->Action(CommandId::LargeZoomIn)->trigger();
    EXPECT_EQ(log_, (Log{"endedit:A", "zoomin"})) << "showing the zoom does not zoom again";
    EXPECT_EQ(combo->currentText(), "118%");
}

TEST_F(CommandRoutingTest, WindowListNamesTheWindowsAndActivatesTheChosenOne)
{
    auto form = MakeForm();
    AddWindow(*form, DocumentWindowKind::Estimate, "A")->setWindowTitle("見積り 工事費");
    AddWindow(*form, DocumentWindowKind::Estimate, "B")->setWindowTitle("見積り 東棟");
    // The list is filled when its menu is about to open. No menu opens here, so the signal is
    // emitted in its place.
    emit test::MenuHolding(*form, CommandId::WindowList)->aboutToShow();
    const QList<QAction*> entries = form->ListEntries(CommandId::WindowList);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "見積り 工事費");
    EXPECT_FALSE(entries[0]->isChecked());
    // B was added last and is therefore the active window, which the check mark shows. Triggering
    // the other entry then moves the activation to the first window.
    EXPECT_TRUE(entries[1]->isChecked());
    entries[0]->trigger();
    EXPECT_EQ(form->MdiArea()->activeSubWindow()->windowTitle(), "見積り 工事費");

    emit test::MenuHolding(*form, CommandId::WindowList)->aboutToShow();
    EXPECT_EQ(form->ListEntries(CommandId::WindowList).size(), 2) << "refilled, not added to";
    form->Action(CommandId::WindowCloseAll)->trigger();
    EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty());
}

TEST_F(CommandRoutingTest, TilingSharesTheAreaAmongTheWindows)
{
    auto form = MakeForm();
    form->resize(900, 700);
    AddWindow(*form, DocumentWindowKind::Estimate, "A");
    AddWindow(*form, DocumentWindowKind::Estimate, "B");
    // Creation order keeps A at index 0 and B at 1, whichever of them is active or on top.
    const QList<QMdiSubWindow*> windows = form->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    const QRect area = form->MdiArea()->viewport()->rect();
    form->Action(CommandId::WindowTileSideBySide)->trigger();  // side by side
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    // Only B's left edge is checked, because halving an odd width loses a pixel: 899 gives A 449
    // and B starts at 449, free to take the remaining 450. Stacking is checked the same way by
    // height.
    EXPECT_EQ(windows[1]->geometry().left(), area.width() / 2);
    form->Action(CommandId::WindowTileStacked)->trigger();  // one above another
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(windows[1]->geometry().top(), area.height() / 2);
}

TEST_F(CommandRoutingTest, ToolbarLayoutIsKeptBetweenRuns)
{
    {
        // The inner block ends the first form before the next is made, so the two stand for
        // separate runs and only what was stored can pass between them.
        auto form = MakeForm();
        form->findChild<QToolBar*>("dxBarManagerBar1")->hide();
        form->findChild<QToolBar*>("dxBarManagerBar3")->show();
        // close() returns false when the window refuses, and then there would be no finished run
        // for the second form to follow.
        ASSERT_TRUE(form->close());
    }
    auto next = MakeForm();
    EXPECT_FALSE(next->findChild<QToolBar*>("dxBarManagerBar1")->isVisible());
    // isVisible() is true only if the parents are shown as well, so this also proves the new form
    // is on screen and the first bar is missing because it was hidden. Bar 10, never touched, must
    // stay.
    EXPECT_TRUE(next->findChild<QToolBar*>("dxBarManagerBar3")->isVisible());
    EXPECT_TRUE(next->findChild<QToolBar*>("dxBarManagerBar10")->isVisible());
}

}  // namespace
}  // namespace jq
