// The charts command: offered while a sheet window is active, and opening
// the charts of the open document on the first page and the active
// window's month.

#include <QAction>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "TChartDlg.h"
#include "TJQDataDocument.h"

namespace jq {
namespace {

// A billing window standing on a month of its own.
class MonthWindow : public test::FakeWindow {
public:
    using FakeWindow::FakeWindow;
    int GetMonth() const override { return 4; }
};

class ChartCommandTest : public test::MainFormFixture {};

TEST_F(ChartCommandTest, OpensOnTheActiveWindowsMonthWhileAWindowIsActive)
{
    documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
    int shownMonth = -1, shownPage = -1;
    dialogRunner_ = [&](QDialog& dialog) {
        if (auto* charts = dynamic_cast<TChartDlg*>(&dialog)) {
            shownMonth = charts->GetMonth();
            shownPage = charts->CurrentPage();
        }
        return 0;
    };
    auto form = MakeForm();
    EXPECT_FALSE(form->Action(CommandId::ShowChart)->isEnabled()) << "no sheet window";

    auto* window = new MonthWindow(DocumentWindowKind::Billing, "bill", log_);
    form->AddDocumentWindow(window);
    ASSERT_TRUE(form->Action(CommandId::ShowChart)->isEnabled());
    form->Action(CommandId::ShowChart)->trigger();
    EXPECT_EQ(shownMonth, 4);
    EXPECT_EQ(shownPage, TChartDlg::kProgressPage);
}

}  // namespace
}  // namespace jq
