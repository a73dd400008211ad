// The cover command in bill mode: the invoice cover wizard opens on the
// active window's month (1 without a window), the job is marked modified,
// and both bar items are offered while a window is active.

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include "CoverCommands.h"
#include "DocumentWindowFactory.h"
#include "ProgramWindowContext.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "TDekidakaForm.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"
#include "TSyogenDialog.h"

namespace jq {
namespace {

class CoverCommandsTest : public test::MainFormFixture {
protected:
    void SetUp() override
    {
        documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
        windowFactory_ = [this](DocumentMode mode) { return CreateDocumentWindow(Data(), mode, ProgramWindowContext()); };
        dialogRunner_ = [this](QDialog& shown) {
            auto* wizard = dynamic_cast<TSyogenDialog*>(&shown);
            shownMonths_.push_back(wizard ? wizard->GetMonth() : -1);
            if (wizard)
                wizard->constructionNameEdit()->setText("倉庫新築工事");
            return QDialog::Rejected;
        };
        settings_.Load();
        form_ = MakeForm();
        form_->SetSettings(&settings_, nullptr);
        form_->Action(CommandId::FileNew)->trigger();
        ClearRecords();
    }
    void TearDown() override { form_.reset(); }

    TJQData* Data() const { return static_cast<TJQDataDocument*>(form_->Document())->Data(); }

    SettingsStore settings_;
    std::unique_ptr<TMainForm> form_;
    std::vector<int> shownMonths_;
};

TEST_F(CoverCommandsTest, BillModeOpensTheWizardOnTheWindowsMonthAndMarksTheJobModified)
{
    // Estimate mode opens the estimate cover (its own tests drive it).
    form_->UpdateMenuState();
    EXPECT_TRUE(form_->Action(CommandId::EditCover)->isEnabled());

    Data()->SetMode(DocumentMode::Bill);
    form_->ChangeWithWindowsClosed({});
    test::DeliverPosted();
    auto* billing = dynamic_cast<TDekidakaForm*>(form_->MdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(billing);
    billing->SetMonth(4);
    form_->UpdateMenuState();
    EXPECT_TRUE(form_->Action(CommandId::EditCover)->isEnabled());
    EXPECT_TRUE(form_->Action(CommandId::LargeEditCover)->isEnabled());
    // A file name to save to: the test answers Save As.
    saveAnswer_ = FilePath("job.jq6");
    form_->Action(CommandId::FileSaveAs)->trigger();
    test::DeliverPosted();
    ASSERT_FALSE(form_->IsModified());

    form_->Action(CommandId::LargeEditCover)->trigger();
    test::DeliverPosted();
    EXPECT_EQ(shownMonths_, std::vector<int>{4});
    EXPECT_TRUE(form_->IsModified()) << "opening the cover marks the job modified, also when cancelled";
    EXPECT_EQ(Data()->ConstructionName, "") << "closing without OK writes no text";

    form_->Action(CommandId::WindowCloseAll)->trigger();
    test::DeliverPosted();
    ASSERT_FALSE(form_->ActiveDocumentWindow());
    form_->UpdateMenuState();
    EXPECT_FALSE(form_->Action(CommandId::EditCover)->isEnabled()) << "offered only while a window is active";
    CoverCommands::EditInvoiceCover(*form_);
    EXPECT_EQ(shownMonths_, (std::vector<int>{4, 1}));
}

}  // namespace
}  // namespace jq
