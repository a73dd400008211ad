// The mode switch and the change-only estimate command, over the real
// document: which button the dialog offers, what the switch leaves behind
// (mode, windows, undo, the modified mark), and the command's questions.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ChangeOnlyEstimate.h"
#include "DocTestSupport.h"
#include "DocumentWindowFactory.h"
#include "ModeCommands.h"
#include "ProgramWindowContext.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"
#include "TModeChangeDialog.h"
#include "TNodeBase.h"
#include "TTukibetsuForm.h"
#include "TVRGrid.h"

namespace jq {
namespace {

using test::FillChangeContract;

// Drives the mode switch and the change-only estimate through the main window's own actions, over
// real job data and real sheet windows. SetUp installs the factories and the dialog answer, builds
// the form, opens a new job and clears the records, so a test starts from one estimate window and
// empty logs. Triggering an action runs the command; the mode dialog is answered by dialogRunner_
// and message boxes by answer_, and both leave records behind. The tests then compare the job, the
// MDI windows and those records.
class ModeCommandsTest : public test::MainFormFixture {
protected:
    void SetUp() override
    {
        documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
        // Data() goes through form_, so a window can be made only after form_ is assigned. It is
        // read at each call, which ties a window to the job held at that moment.
        windowFactory_ = [this](DocumentMode mode) { return CreateDocumentWindow(Data(), mode, ProgramWindowContext()); };
        // Must be set before MakeForm, which passes a dialog runner to the form only if one is
        // already there.
        dialogRunner_ = [this](QDialog& shown) {
            // The cast to a reference throws if some other dialog is run, so a wrong dialog fails
            // the test.
            auto& dialog = dynamic_cast<TModeChangeDialog&>(shown);
            // Only the estimate button is read: enabled gives 0, disabled gives 1. The initial -1
            // means that no dialog ran.
            offered_ = dialog.toMitsumoriButton()->isEnabled() ? 0 : 1;
            // The dialog is never shown, so isVisible() would be false for both notes;
            // isVisibleTo() tells what would appear if it were.
            notesShown_ = {dialog.estimateNote()->isVisibleTo(&dialog), dialog.billNote()->isVisibleTo(&dialog)};
            return dialogResult_;
        };
        settings_.Load();
        form_ = MakeForm();
        form_->SetSettings(&settings_, nullptr);
        form_->Action(CommandId::FileNew)->trigger();
        // FileNew has already logged an estimate window in windowModes_; without this the exact
        // comparisons in the tests would see it too.
        ClearRecords();
    }

    // The form goes while the settings store it was given and the fixture its service lambdas
    // capture are still whole.
    void TearDown() override { form_.reset(); }

    TJQData* Data() const { return static_cast<TJQDataDocument*>(form_->Document())->Data(); }
    int WindowCount() const { return static_cast<int>(form_->MdiArea()->subWindowList().size()); }

    SettingsStore settings_;
    std::unique_ptr<TMainForm> form_;
    int dialogResult_ = QDialog::Accepted;
    int offered_ = -1;  // the mode whose button was enabled
    std::pair<bool, bool> notesShown_;
};

TEST_F(ModeCommandsTest, SwitchingToBillModeAndBack)
{
    ASSERT_EQ(WindowCount(), 1);
    // Something is recorded first, so that the empty undo caption after the switch says something.
    Data()->RecordChange(Data()->GetRoot()->ChildNode(0));
    form_->Action(CommandId::ChangeMode)->trigger();
    EXPECT_EQ(offered_, 1);
    EXPECT_EQ(notesShown_, std::make_pair(false, true));
    EXPECT_EQ(Data()->GetMode(), DocumentMode::Bill);
    EXPECT_EQ(Data()->UndoCaption(), "");
    EXPECT_TRUE(form_->IsModified()) << "the mode is stored in the file";
    // A single entry: the switch opened one window, for bill mode.
    EXPECT_EQ(windowModes_, std::vector<DocumentMode>{DocumentMode::Bill});
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].caption, QStringLiteral("モード変更"));
    EXPECT_TRUE(questions_[0].text.startsWith(QStringLiteral("請求書モードへ変更しました。")));
    // Only the two ends of the text are compared; what stands between them is left open.
    EXPECT_TRUE(questions_[0].text.endsWith(QStringLiteral("の請求書が表示されています。\n\n\n\n")));

    // Bill mode has the monthly table.
    form_->UpdateMenuState();
    ASSERT_TRUE(form_->Action(CommandId::NewMonthlyWindow)->isEnabled());
    const int windows = WindowCount();
    form_->Action(CommandId::NewMonthlyWindow)->trigger();
    EXPECT_EQ(WindowCount(), windows + 1);
    EXPECT_NE(dynamic_cast<TTukibetsuForm*>(form_->MdiArea()->activeSubWindow()->widget()), nullptr);

    ClearRecords();
    form_->Action(CommandId::ChangeMode)->trigger();
    EXPECT_EQ(offered_, 0);
    EXPECT_EQ(notesShown_, std::make_pair(true, false));
    EXPECT_EQ(Data()->GetMode(), DocumentMode::Estimate);
    EXPECT_EQ(WindowCount(), 1) << "every window closed, one estimate window opened";
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, QStringLiteral("見積りモードへ変更しました"));
}

TEST_F(ModeCommandsTest, CancelLeavesModeAndWindows)
{
    // The runner reads dialogResult_ when the dialog comes up, so setting it after SetUp still
    // works.
    dialogResult_ = QDialog::Rejected;
    form_->Action(CommandId::ChangeMode)->trigger();
    EXPECT_EQ(Data()->GetMode(), DocumentMode::Estimate);
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_FALSE(form_->IsModified());
    EXPECT_TRUE(questions_.empty());
}

TEST_F(ModeCommandsTest, ChangeOnlyEstimateAskedNoLeavesTheDocument)
{
    // The same job is asked twice: No must leave it intact enough for the Yes that follows to
    // succeed.
    FillChangeContract(*Data());
    const int rows = Data()->GetRoot()->ChildNode(0)->Count();
    form_->UpdateMenuState();
    ASSERT_TRUE(form_->Action(CommandId::ChangeOnlyEstimate)->isEnabled());
    answer_ = QMessageBox::No;
    form_->Action(CommandId::ChangeOnlyEstimate)->trigger();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].caption, QStringLiteral("行の削除"));
    EXPECT_EQ(Data()->GetRoot()->ChildNode(0)->Count(), rows);
    EXPECT_EQ(Data()->GetChangeNumber(), 1);
    EXPECT_EQ(WindowCount(), 1);

    ClearRecords();
    answer_ = QMessageBox::Yes;
    form_->Action(CommandId::ChangeOnlyEstimate)->trigger();
    EXPECT_EQ(Data()->GetRoot()->ChildNode(0)->Count(), rows - 2);
    EXPECT_EQ(form_->Document()->FileName(), QString::fromUtf8(kChangeOnlyEstimateName));
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_TRUE(form_->IsModified()) << "a job no file holds yet";
    // Yes brings two messages, the question and then the closing notice, where No stopped after
    // the first.
    ASSERT_EQ(questions_.size(), 2u);
    EXPECT_EQ(questions_[1].caption, QStringLiteral("作成終了"));
}

// A new window shows its sheet: the only window fills the area, one beside
// others is as large as its columns ask, as far as there is room.
TEST_F(ModeCommandsTest, ANewWindowShowsItsSheet)
{
    form_->resize(2600, 1100);  // room for the estimate and billing sheets, not the monthly table
    // A failed ASSERT leaves only this lambda, not the test; it does keep first() from being
    // called on an empty list.
    const auto onlyWindowFills = [this](const char* after) {
        ASSERT_EQ(WindowCount(), 1) << after;
        EXPECT_TRUE(form_->MdiArea()->subWindowList().first()->isMaximized()) << after;
    };
    form_->Action(CommandId::ChangeMode)->trigger();
    onlyWindowFills("the switch to bill mode");
    form_->Action(CommandId::ChangeMode)->trigger();
    onlyWindowFills("the switch back to estimate mode");
    FillChangeContract(*Data());
    answer_ = QMessageBox::Yes;
    form_->Action(CommandId::ChangeOnlyEstimate)->trigger();
    onlyWindowFills("the change-only estimate");

    const struct {
        DocumentMode mode;
        CommandId opens;
    } kCases[] = {
        {DocumentMode::Estimate, CommandId::NewEstimateWindow},
        {DocumentMode::Bill, CommandId::NewBillingWindow},
        {DocumentMode::Bill, CommandId::NewMonthlyWindow},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(FindCommandItem(c.opens).name);
        form_->MdiArea()->closeAllSubWindows();
        // Sets the mode on the job directly, without the dialog. The menu state must be updated
        // next, because triggering a disabled action does nothing.
        Data()->SetMode(c.mode);
        form_->UpdateMenuState();
        form_->Action(c.opens)->trigger();
        onlyWindowFills("the first window");
        // The first one made small, the new one beside it.
        QMdiSubWindow* first = form_->MdiArea()->subWindowList().first();
        // Taken out of the maximised state so that the second window is judged by the size it asks
        // for.
        first->showNormal();
        first->resize(300, 200);
        form_->Action(c.opens)->trigger();
        ASSERT_EQ(WindowCount(), 2);
        QMdiSubWindow* added = form_->MdiArea()->activeSubWindow();
        ASSERT_NE(added, first);
        EXPECT_FALSE(added->isMaximized());
        test::DeliverPosted();  // the window lays itself out
        const auto* grid = added->widget()->findChild<TVRGrid*>();
        ASSERT_NE(grid, nullptr);
        // Every column and a page of rows, or as much as the area holds.
        const QSize area = form_->MdiArea()->viewport()->size();
        // Fixed plus visible columns equal to the total means that all fit: 2 fixed and 8 visible
        // of 10 pass. With only 7 visible, the window must be at least as wide as the area.
        EXPECT_TRUE(grid->FixedCols() + grid->VisibleColCount() == grid->ColCount() || added->width() >= area.width())
            << added->width() << " wide in " << area.width();
        // A page counts as 15 rows of the default height, so 20-pixel rows need a viewport of 300
        // pixels unless the window already takes the full height.
        EXPECT_TRUE(grid->viewport()->height() >= 15 * grid->DefaultRowHeight() || added->height() >= area.height())
            << added->height() << " high in " << area.height();
    }
}

}  // namespace
}  // namespace jq
