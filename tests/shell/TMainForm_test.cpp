/*
 * Drives the main form as the program does, by posting private messages and triggering actions,
 * with fake document windows standing in for the real ones. Document messages only note work; one
 * queued flush then recomputes, refreshes the windows and marks the document modified, and the
 * fake pieces write what happened to log_. The tests set setup_ and answer_ before the step that
 * uses them and read questions_, windowModes_ and savesProposed_ afterwards. Later tests compare
 * the menus and bars with the layout tables they are built from.
 */
#include "TMainForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppSettings.h"
#include "ExportCommands.h"
#include "MainCommandTable.h"
#include "OwnedDialog.h"
#include "PrivateMessageEvent.h"
#include "ProgramWindowContext.h"
#include "QtTestEnvironment.h"
#include "ShellTestSupport.h"
#include "SettingsStore.h"
#include "TBarManager.h"
#include "TDataBaseDialog.h"

namespace jq {
namespace {

using test::DocumentSetup;
using test::FakeWindow;
using test::Log;

// The recorded lists and prepared answers belong to the fixture object, so they start afresh for
// each test but not for each round of a loop inside one; such loops clear what they compare.
class TMainFormTest : public test::MainFormFixture {};

// Another receiver of posted events, to see what runs before the recalculation.
class OtherReceiver : public QObject {
public:
    // Keeps a reference, so the log has to outlive the receiver. The tests pass the fixture's
    // log_, which does.
    explicit OtherReceiver(Log& log) : log_(log) {}
    bool event(QEvent* event) override
    {
        // Other event types go to the base class, so this object logs only the event the test
        // posts to it.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        log_.push_back("other");
        PostPrivateMessage(UM_RECALC);  // arrives while the queue is being emptied
        return true;
    }

private:
    Log& log_;
};

TEST_F(TMainFormTest, BurstOfRecalcCostsOneRecomputation)
{
    auto form = MakeForm();
    AddWindow(*form, DocumentWindowKind::Estimate, "A");
    AddWindow(*form, DocumentWindowKind::Billing, "B");
    OtherReceiver other(log_);
    Post(UM_RECALC, 5);
    QCoreApplication::postEvent(&other, new QEvent(QEvent::User));
    Post(UM_RECALC, 5);
    test::DeliverPosted();

    // Eleven recalculation messages arrive: five before the other receiver's event, five after it
    // and one posted from inside it. The five handled first log nothing ahead of "other", which
    // shows that they only queue the flush; the rest join it, giving one recomputation and one
    // refresh per window.
    EXPECT_EQ(log_, (Log{"other", "recompute", "view:A", "view:B"}));
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(form->StatusPanelText(0), "");
    EXPECT_EQ(form->StatusPanelText(1), "変更");
}

TEST_F(TMainFormTest, DocumentMessagesOnlyNoteTheWorkAndOneQueuedFlushDoesIt)
{
    auto form = MakeForm();
    AddWindow(*form, DocumentWindowKind::Estimate, "A");
    OtherReceiver other(log_);
    QCoreApplication::postEvent(&other, new QEvent(QEvent::User));
    Post(UM_MODIFIED, 2);
    Post(UM_RECALC_TREE, 1);
    Post(UM_RECALC, 2);
    // Handling the messages themselves delivers nothing else and does no work.
    QCoreApplication::sendPostedEvents(form.get(), UM_MODIFIED);
    // Only the two UM_MODIFIED messages have been delivered here; the recalculation messages and
    // the flush are still queued. The modified state is therefore set by the flush, not by the
    // message handler.
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(form->IsModified());

    // A burst of mixed messages: one recomputation, the tree rebuilt once.
    test::DeliverPosted();
    // Six messages of three kinds end in one pass. The full refresh "all:A" covers the lighter
    // one, so no "view:A" follows it.
    EXPECT_EQ(log_, (Log{"other", "recompute", "all:A"})) << "the copy posted meanwhile joins the flush";
}

TEST_F(TMainFormTest, DocumentMessagesRefreshEveryWindowInCreationOrder)
{
    // The two kinds differ in cost: a tree message recomputes and refreshes windows in full, while
    // a plain modification skips the recomputation and refreshes only the view.
    const struct {
        QEvent::Type type;
        Log expected;
    } kCases[] = {
        {UM_RECALC_TREE, {"recompute", "all:A", "all:B"}},
        {UM_MODIFIED, {"view:A", "view:B"}},
    };
    for (const auto& c : kCases) {
        // Cleared for each case, or the entries of the previous form would be compared again.
        log_.clear();
        auto form = MakeForm();
        AddWindow(*form, DocumentWindowKind::Estimate, "A");
        AddWindow(*form, DocumentWindowKind::Estimate, "B");
        Post(c.type, 4);
        test::DeliverPosted();
        EXPECT_EQ(log_, c.expected) << c.type;
        EXPECT_TRUE(form->IsModified());
        EXPECT_EQ(form->StatusPanelText(0), "");
        EXPECT_EQ(form->StatusPanelText(1), "変更");
    }
}

TEST_F(TMainFormTest, DocumentMessagesWithoutDocumentDoNothing)
{
    // The false asks the fixture for a form without a document. A window is still added, so a
    // refresh done by mistake would show in the log.
    auto form = MakeForm({}, false);
    AddWindow(*form, DocumentWindowKind::Estimate, "A");
    Post(UM_RECALC, 2);
    Post(UM_RECALC_TREE, 1);
    Post(UM_MODIFIED, 1);
    test::DeliverPosted();
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->StatusPanelText(1), "");
}

TEST_F(TMainFormTest, ProgressMessageShowsAndHidesTheBar)
{
    auto form = MakeForm();
    EXPECT_FALSE(form->IsProgressShown());
    // The first number is the position and the second the maximum: 3 of 12 shows as 25%.
    PostPrivateMessage(UM_PROGRESS, 3, 12);
    test::DeliverPosted();
    EXPECT_TRUE(form->IsProgressShown());
    EXPECT_EQ(form->ProgressBar()->text(), "25%");
    PostPrivateMessage(UM_PROGRESS, 5, -1);  // a maximum below 0 is ignored
    test::DeliverPosted();
    EXPECT_EQ(form->ProgressBar()->maximum(), 12);
    // A maximum of exactly 0 hides the bar, unlike a negative one, which leaves it as it was.
    PostPrivateMessage(UM_PROGRESS, 0, 0);
    test::DeliverPosted();
    EXPECT_FALSE(form->IsProgressShown());
}

TEST_F(TMainFormTest, ModePanelNamesTheDocumentKind)
{
    SettingsStore settings;
    // In an estimate, a change number above 0 turns the name into 変更契約, and style 0 adds (汎用). A
    // bill ignores both: number 3 with style 1 still reads 請求書.
    const struct {
        DocumentMode mode;
        int changeNumber, style;
        const char* shown;
    } kCases[] = {
        {DocumentMode::Estimate, 0, 1, "見積り"},   {DocumentMode::Estimate, 0, 0, "見積り(汎用)"},
        {DocumentMode::Estimate, 2, 1, "変更契約"}, {DocumentMode::Estimate, 2, 0, "変更契約(汎用)"},
        {DocumentMode::Bill, 0, 0, "請求書"},       {DocumentMode::Bill, 3, 1, "請求書"},
    };
    for (const auto& c : kCases) {
        setup_.mode = c.mode;
        setup_.changeNumber = c.changeNumber;
        UserSettings value;
        value.mitsumoriStyle = c.style;
        // Saved before the form is made, along with the document setup, so the form starts with
        // both in place.
        settings.Save(value);
        auto form = MakeForm();
        // No message is posted in this test, so the panels are brought up to date by a direct
        // call.
        form->UpdateStatusBar();
        EXPECT_EQ(form->StatusPanelText(2), QString::fromUtf8(c.shown))
            << static_cast<int>(c.mode) << " " << c.changeNumber;
        EXPECT_EQ(form->StatusPanelText(1), "");
    }
}

TEST_F(TMainFormTest, StartWithoutArgumentShowsAnEmptyFrame)
{
    auto form = MakeForm();
    PostPrivateMessage(UM_OPEN_COMMANDLINE);
    test::DeliverPosted();
    EXPECT_EQ(form->windowTitle(), "RErazo");
    for (int panel = 0; panel < 3; ++panel)
        EXPECT_EQ(form->StatusPanelText(panel), "") << panel;
    EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty());
    // A document exists although the title and panels are blank: an empty frame is not the same as
    // no document.
    EXPECT_EQ(form->Document()->FileName(), "無題");
    EXPECT_TRUE(log_.empty());
}

TEST_F(TMainFormTest, CommandLineOpensTheWindowOfTheDocumentsMode)
{
    setup_.mode = DocumentMode::Bill;
    // Of the two arguments only the first is opened, as the single window and the title below
    // confirm.
    auto form = MakeForm({"/data/東棟.jq6", "ignored"});
    PostPrivateMessage(UM_OPEN_COMMANDLINE);
    test::DeliverPosted();

    EXPECT_EQ(log_, (Log{"load", "recompute"})) << "the figures are worked out after every read";
    // Recorded once, with the mode that came from the document read, not a default one.
    EXPECT_EQ(windowModes_, (std::vector<DocumentMode>{DocumentMode::Bill}));
    ASSERT_EQ(form->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(form->MdiArea()->subWindowList().first()->isMaximized()) << "the only window fills the area";
    // The recomputation after reading does not count as a change by the user.
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->windowTitle(), "RErazo - /data/東棟.jq6");
    EXPECT_EQ(form->StatusPanelText(2), "請求書");
    EXPECT_TRUE(questions_.empty());
}

TEST_F(TMainFormTest, AnUntitledJobIsCaptionedByItsName)
{
    auto form = MakeForm();
    form->Action(CommandId::FileNew)->trigger();
    // A job made with the new command has the extension in its file name, unlike the 無題 of a fresh
    // start. The caption drops it, while the save proposal keeps it.
    ASSERT_EQ(form->Document()->FileName(), "無題.Jq6");
    EXPECT_EQ(form->windowTitle(), "RErazo - 無題");
    // Saving it still proposes the file name.
    saveAnswer_.clear();
    form->Action(CommandId::FileSave)->trigger();
    EXPECT_EQ(savesProposed_, std::vector<QString>{"無題.Jq6"});
    EXPECT_EQ(form->windowTitle(), "RErazo - 無題");
}

TEST_F(TMainFormTest, UnreadableCommandLineFileLeavesAFreshUntitledDocument)
{
    // A read that reports failure and one that throws must look the same to the user: one message,
    // no window and an untitled document.
    for (const auto reading : {DocumentSetup::Reading::Fails, DocumentSetup::Reading::Throws}) {
        questions_.clear();
        windowModes_.clear();
        setup_.reading = reading;
        auto form = MakeForm({"/data/壊れた.jq6"});
        PostPrivateMessage(UM_OPEN_COMMANDLINE);
        test::DeliverPosted();

        // Stops the test here if there is no question, since the lines below index the list.
        ASSERT_EQ(questions_.size(), 1u);
        EXPECT_EQ(questions_[0].icon, QMessageBox::Critical);
        EXPECT_EQ(questions_[0].caption, "読込エラー");
        EXPECT_EQ(questions_[0].text, "/data/壊れた.jq6 を読み込むことができませんでした。");
        EXPECT_TRUE(windowModes_.empty());
        // The name of the broken file must not stick, or a later save could be aimed at it.
        EXPECT_EQ(form->Document()->FileName(), "無題");
        EXPECT_EQ(form->windowTitle(), "RErazo");
    }
}

TEST_F(TMainFormTest, ClosingAModifiedDocumentAsksFirst)
{
    // In this setup only No lets the form close; after Yes or Cancel both the form and its
    // document stay.
    const struct {
        QMessageBox::StandardButton answer;
        bool closes;
    } kCases[] = {{QMessageBox::Yes, false}, {QMessageBox::No, true}, {QMessageBox::Cancel, false}};
    for (const auto& c : kCases) {
        questions_.clear();
        answer_ = c.answer;
        auto form = MakeForm();
        PostPrivateMessage(UM_MODIFIED);
        test::DeliverPosted();
        EXPECT_EQ(form->close(), c.closes) << c.answer;
        ASSERT_EQ(questions_.size(), 1u);
        EXPECT_EQ(questions_[0].caption, "ZOvazozi");
        EXPECT_EQ(questions_[0].text, "ファイル 無題の内容は変更されています。\n\r保存しますか？");
        // The document goes exactly when the form closes: null after No, still there after the
        // other two answers.
        EXPECT_EQ(form->Document() == nullptr, c.closes);
    }
    questions_.clear();
    // Without a modification the form closes straight away and asks nothing.
    auto unchanged = MakeForm();
    EXPECT_TRUE(unchanged->close());
    EXPECT_TRUE(questions_.empty());
}

// The save question may shorten the folders of a long path, never the file
// name: it is how the user knows which job is meant.
TEST_F(TMainFormTest, TheSaveQuestionNamesTheFileWhole)
{
    const QString name = QStringLiteral("令和八年度 ケルドラン組 第二期 外構工事 変更契約の契約変更.jq6");
    // Answering No closes without saving, so the long path need not exist.
    answer_ = QMessageBox::No;
    auto form = MakeForm();
    form->Document()->SetFileName(QStringLiteral("/home/jimu/共有/工事/2026年度/見積り/") + name);
    PostPrivateMessage(UM_MODIFIED);
    test::DeliverPosted();
    EXPECT_TRUE(form->close());
    ASSERT_EQ(questions_.size(), 1u);
    // Looks for the name inside the text instead of comparing the whole text, which leaves the
    // folders free to be shortened.
    EXPECT_TRUE(questions_[0].text.contains(name)) << questions_[0].text.toStdString();
}

TEST_F(TMainFormTest, ExitClosesTheWindowsThenAsksOnce)
{
    const struct {
        QMessageBox::StandardButton answer;
        bool ends;
    } kCases[] = {{QMessageBox::No, true}, {QMessageBox::Cancel, false}};
    for (const auto& c : kCases) {
        questions_.clear();
        answer_ = c.answer;
        auto form = MakeForm();
        // Needed for the isVisible() check below: a form never shown would look closed in both
        // cases.
        form->show();
        AddWindow(*form, DocumentWindowKind::Estimate, "A");
        PostPrivateMessage(UM_MODIFIED);
        test::DeliverPosted();

        form->Action(CommandId::FileExit)->trigger();

        EXPECT_EQ(questions_.size(), 1u) << c.answer;
        // The document windows go first, before the question. Cancel therefore keeps the form and
        // its document, but the windows are already closed.
        EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty()) << c.answer;
        EXPECT_EQ(form->isVisible(), !c.ends) << c.answer;
        EXPECT_EQ(form->Document() == nullptr, c.ends) << c.answer;
    }
}

TEST_F(TMainFormTest, ByTheTimeTheWindowHasClosedNothingIsLeftOpenOrUnwritten)
{
    // A second start may begin the moment the window is gone: the layout is
    // on disk, and no window, document or catalogue is left holding on.
    auto form = MakeForm();
    // A QPointer turns null when its object is destroyed, so the check after closing can tell a
    // deleted window from a hidden one.
    const QPointer<FakeWindow> window = AddWindow(*form, DocumentWindowKind::Estimate, "A");
    // The catalogue as the windows keep it, one for the run.
    TDataBaseDialog& catalogue = OwnedDialog<TDataBaseDialog>(form.get(), [this](QWidget* parent) {
        // Made with the parent it is handed, so the dialog belongs to the main form and not to
        // this test.
        return new TDataBaseDialog(ProgramWindowContext(), parent, FilePath("jq.db"), QString());
    });
    ASSERT_TRUE(catalogue.OpenCatalogue());
    // Proves that a connection is really open; otherwise the empty list expected after closing
    // would show nothing.
    ASSERT_FALSE(QSqlDatabase::connectionNames().isEmpty());
    // This bar is hidden at first, so showing it makes the layout differ from the default, and a
    // state that was never written again would not match.
    form->BarManager().Bar("dxBarManagerBar3")->show();

    ASSERT_TRUE(form->close());
    EXPECT_EQ(form->Document(), nullptr);
    // No posted events are delivered by the test between the close and these checks, so the
    // clearing up has to be finished when close() returns.
    EXPECT_TRUE(window.isNull()) << "the document windows are gone, not only hidden";
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty()) << "the catalogue is closed";
    // Read through a newly opened settings object, so the value comes from what closing stored.
    const QByteArray state = OpenAppSettings()->value(QStringLiteral("Env/Menu&ToolBar/State")).toByteArray();
    EXPECT_EQ(state, form->saveState());
}

TEST_F(TMainFormTest, WindowKindsAreToldApartByClass)
{
    auto form = MakeForm();
    // With no document window open, copying is refused, while leaving the program needs none.
    EXPECT_FALSE(form->RuleAllows(CommandId::EditCopy));
    EXPECT_TRUE(form->RuleAllows(CommandId::FileExit));

    AddWindow(*form, DocumentWindowKind::Estimate, "first");
    AddWindow(*form, DocumentWindowKind::Estimate, "second");  // a second window of the same kind
    EXPECT_TRUE(form->RuleAllows(CommandId::DeleteRows));
    EXPECT_TRUE(form->RuleAllows(CommandId::ChangeOnlyEstimate));
    // The estimate windows were added without this command, so it is refused until a window that
    // has it comes along.
    EXPECT_FALSE(form->RuleAllows(CommandId::ExtractVrData));

    AddWindow(*form, DocumentWindowKind::Billing, "bill", {CommandId::ExtractVrData});
    AddWindow(*form, DocumentWindowKind::Billing, "bill2", {CommandId::ExtractVrData});
    // The estimate windows are still open, yet row deletion is now refused: the billing window
    // added last decides, not just the presence of a suitable window somewhere.
    EXPECT_FALSE(form->RuleAllows(CommandId::DeleteRows));
    EXPECT_TRUE(form->RuleAllows(CommandId::ExtractVrData));
    EXPECT_TRUE(form->RuleAllows(CommandId::ExportBillWorkbook));
    EXPECT_TRUE(form->RuleAllows(CommandId::EditCopy));
}

TEST_F(TMainFormTest, CommandsWithoutHandlersAreShownDisabled)
{
    auto form = MakeForm();
    using C = CommandId;
    // Runs first because the lines below use the actions without testing for null.
    for (const CommandItem& item : CommandItems())
        ASSERT_NE(form->Action(item.id), nullptr) << item.name;
    for (C connected : {C::FileExit, C::Settings, C::HelpAbout, C::HelpContents, C::HelpSearch, C::HomePage,
                        C::FileOpen, C::FileSave, C::LargeFileOpen, C::Units, C::ChangeMode, C::CustomizeToolBars,
                        C::FileNewChangeContract, C::CalculatorClear})
        EXPECT_TRUE(form->Action(connected)->isEnabled()) << FindCommandItem(connected).name;
    for (C later : {C::EditCopy, C::LargeFilePreview})
        EXPECT_FALSE(form->Action(later)->isEnabled()) << FindCommandItem(later).name;
    // The action exists and is in the export menu, but it is hidden.
    EXPECT_FALSE(form->Action(CommandId::ExportBcsCsv)->isVisible());

    QStringList menus;
    for (const QAction* menu : form->menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"ファイル(&F)", "編集(&E)", "挿入(&I)", "表示(&V)", "オプション(&O)",
                                  "ウィンドウ(&W)", "ヘルプ(&H)"}));
    // The insert menu has an id of its own, so that a popup lists it whole.
    const QAction* insertMenu = form->Action(CommandId::InsertMenu);
    // Checked before the rest because this command is a menu's own action, not an ordinary one.
    ASSERT_NE(insertMenu->menu(), nullptr);
    EXPECT_EQ(insertMenu->text(), "挿入(&I)");
    EXPECT_TRUE(insertMenu->isEnabled());
    EXPECT_TRUE(form->findChild<QToolBar*>("dxBarManagerBar10")->isVisible());
    EXPECT_FALSE(form->findChild<QToolBar*>("dxBarManagerBar3")->isVisible());
}

// What a layout should have made, in order: an entry's action, null for a
// separator.
std::vector<const QAction*> LaidOut(const TMainForm& form, std::span<const LayoutEntry> items)
{
    std::vector<const QAction*> actions;
    for (const LayoutEntry& entry : items) {
        switch (entry.kind()) {
            case LayoutEntry::Kind::Command:
                actions.push_back(form.Action(entry.command()));
                break;
            case LayoutEntry::Kind::Separator:
                actions.push_back(nullptr);
                break;
            case LayoutEntry::Kind::Menu:
                // A submenu appears in its parent as its menuAction(), so that is the pointer to
                // compare.
                actions.push_back(form.Menu(entry.menu())->menuAction());
                break;
            case LayoutEntry::Kind::Exports:
                // One entry stands for as many actions as there are formats registered at the time
                // of the call, so the list can be longer than the layout.
                for (const ExportFormat& format : ExportFormats())
                    actions.push_back(form.Action(format.command));
                break;
        }
    }
    return actions;
}

std::vector<const QAction*> Built(const QWidget& container)
{
    std::vector<const QAction*> actions;
    // A separator is an action object of its own that no layout entry can name, so it is turned
    // into null to match LaidOut. The order is the one in which the container holds its actions.
    for (const QAction* action : container.actions())
        actions.push_back(action->isSeparator() ? nullptr : action);
    return actions;
}

TEST_F(TMainFormTest, EveryLayoutEntryStandsInItsMenuOrBarInOrder)
{
    auto form = MakeForm();
    std::vector<const QAction*> mainMenus;
    for (const MenuLayout& layout : MainMenus())
        mainMenus.push_back(form->Menu(layout.id)->menuAction());
    EXPECT_EQ(Built(*form->menuBar()), mainMenus) << "the main menu holds its menus in the layouts' order";
    // An ASSERT inside this lambda leaves only the lambda, so one missing menu does not stop the
    // check of the others.
    const auto checkMenu = [&](const MenuLayout& layout) {
        const QMenu* menu = form->Menu(layout.id);
        ASSERT_NE(menu, nullptr) << layout.name;
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(layout.name));
        EXPECT_EQ(menu->title(), QString::fromUtf8(layout.caption));
        const std::vector<const QAction*> expected = LaidOut(*form, layout.items);
        // LaidOut puts null both for a separator and for a command whose action is missing.
        // Testing the commands separately keeps a missing one from passing as a separator.
        for (const LayoutEntry& entry : layout.items) {
            if (entry.kind() == LayoutEntry::Kind::Command)
                EXPECT_NE(form->Action(entry.command()), nullptr) << layout.name;
        }
        EXPECT_EQ(Built(*menu), expected) << layout.name;
    };
    for (const MenuLayout& layout : MainMenus())
        checkMenu(layout);
    for (const MenuLayout& layout : SubMenus())
        checkMenu(layout);
    for (const BarLayout& layout : ToolBars()) {
        const QToolBar* bar = form->BarManager().Bar(layout.id);
        ASSERT_NE(bar, nullptr) << layout.name;
        EXPECT_EQ(bar->objectName(), QString::fromLatin1(layout.name)) << "stored layouts name the bar so";
        // Lookup by id and by name must reach the same bar object, not two alike.
        EXPECT_EQ(form->BarManager().Bar(layout.name), bar);
        EXPECT_EQ(Built(*bar), LaidOut(*form, layout.items)) << layout.name;
    }
    // A large button's drop-down and the insert menu's own item are the menus made.
    EXPECT_EQ(form->Action(CommandId::LargeZoom)->menu(), form->Menu(MenuId::ZoomPopup));
    EXPECT_EQ(form->Action(CommandId::LargeInsertDelete)->menu(), form->Menu(MenuId::InsertDeletePopup));
    // Here the command's action is the menu's own action, whereas the large buttons have an action
    // with the popup attached.
    EXPECT_EQ(form->Action(CommandId::InsertMenu), form->Menu(MenuId::Insert)->menuAction());
}

TEST_F(TMainFormTest, ExportMenuListsTheRegisteredExports)
{
    // The list of formats outlives this test, so the destructor takes the entry out again however
    // the test ends; otherwise the extra export would appear in menus built later.
    struct Registration {
        Registration() { RegisterExportFormat({CommandId::Export, "テキスト (*.txt)", "txt", nullptr, Write}); }
        ~Registration() { UnregisterExportFormat(CommandId::Export); }
        static void Write(const ExportJob&) {}
    };
    // Turns menu actions back into command ids by comparing pointers. An action that matches no
    // command, such as a separator, is dropped.
    const auto exportMenu = [](const TMainForm& form) {
        std::vector<CommandId> ids;
        for (const QAction* action : form.Menu(MenuId::Export)->actions()) {
            for (const CommandItem& item : CommandItems()) {
                if (form.Action(item.id) == action)
                    ids.push_back(item.id);
            }
        }
        return ids;
    };
    using C = CommandId;
    EXPECT_EQ(exportMenu(*MakeForm()), (std::vector<C>{C::ExportEstimateWorkbook, C::ExportBillWorkbook,
                                                       C::ExportMonthlyWorkbook, C::ExportBcsCsv}));
    // Registered before the second form is made, because the comparison is between two newly built
    // menus. The new format comes after the four already there.
    Registration registration;
    EXPECT_EQ(exportMenu(*MakeForm()), (std::vector<C>{C::ExportEstimateWorkbook, C::ExportBillWorkbook,
                                                       C::ExportMonthlyWorkbook, C::ExportBcsCsv, C::Export}))
        << "an export registered is in the menu with no entry of its own";
}

TEST_F(TMainFormTest, EveryBarButtonHasAPictureAndTheStandardBarFits)
{
    auto form = MakeForm();
    form->show();
    for (const BarLayout& bar : ToolBars()) {
        for (const LayoutEntry& entry : bar.items) {
            if (entry.kind() != LayoutEntry::Kind::Command)
                continue;
            const QAction* action = form->Action(entry.command());
            // A widget action puts its own control in the bar and needs no icon.
            if (!action || qobject_cast<const QWidgetAction*>(action))
                continue;
            EXPECT_FALSE(action->icon().isNull()) << bar.name << " " << FindCommandItem(entry.command()).name;
        }
    }
    // Nothing of the standard bar hides behind its overflow button.
    const auto* standard = form->findChild<QToolBar*>("dxBarManagerBar1");
    ASSERT_NE(standard, nullptr);
    // If the width the bar asks for is no more than the form's, all its buttons have room.
    EXPECT_LE(standard->sizeHint().width(), form->width());
}

TEST_F(TMainFormTest, UndoCaptionNamesWhatTheActiveWindowWouldUndo)
{
    auto form = MakeForm();
    FakeWindow* window = AddWindow(*form, DocumentWindowKind::Estimate, "A");
    window->undoCaption = " -行の削除";
    // Setting the field alone is not announced to the form; this call makes it ask the active
    // window again.
    form->UpdateMenuState();
    // The window's text is added after the command's own caption and one space. As " -行の削除" starts
    // with a space itself, two spaces stand before the dash.
    EXPECT_EQ(form->Action(CommandId::EditUndo)->text(), "元に戻す(&U)  -行の削除");
}

}  // namespace
}  // namespace jq
