// A job stored in bill mode opens in its billing window, on today's month
// column, with the figures worked out; the window menu's arrangements over
// its sheet windows leave every window within reach of its title bar.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <gtest/gtest.h>

#include "BillingSheet.h"
#include "DocumentWindowFactory.h"
#include "ProgramWindowContext.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "TDekidakaForm.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"
#include "TNodeBase.h"
#include "TWindowServices.h"
#include "Values.h"

namespace jq {
namespace {

class BillingOpenTest : public test::JobFormFixture {
protected:
    void SetUp() override
    {
        JobFormFixture::SetUp();
        services_->today = [] { return TYearMonth(2024, 6, 3); };
    }

    // A billed job opened as the user opens it, in its billing window.
    std::unique_ptr<TMainForm> OpenBilledJob(QSize size)
    {
        const QString path = FilePath("billed.jq6");
        {
            TJQData job(path.toStdString());
            TNodeBase* item = job.GetRoot()->ChildNode(0)->InsertChild(CreateNodeByType(kNode), 0);
            item->SetQuantity(10.0);
            item->SetUnitPrice(2500.0);
            job.SetMode(DocumentMode::Bill);
            EXPECT_TRUE(job.Save());
        }
        openAnswer_ = path;
        auto form = MakeForm();
        form_ = form.get();
        form->SetSettings(&settings_, nullptr);
        form->resize(size);
        form->Action(CommandId::FileOpen)->trigger();
        test::DeliverPosted();
        return form;
    }

    // The part of each window's title bar that no window in front of it
    // covers, by window title.
    static std::vector<std::pair<QString, QRegion>> UncoveredTitleBars(const QMdiArea& area)
    {
        const QList<QMdiSubWindow*> stack = area.subWindowList(QMdiArea::StackingOrder);
        std::vector<std::pair<QString, QRegion>> bars;
        for (qsizetype i = 0; i < stack.size(); ++i) {
            const QMdiSubWindow* sub = stack.at(i);
            QStyleOptionTitleBar option;
            option.initFrom(sub);
            const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
            QRegion uncovered(QRect(sub->geometry().topLeft(), QSize(sub->width(), height)));
            uncovered &= area.viewport()->rect();
            for (qsizetype above = i + 1; above < stack.size(); ++above)
                uncovered -= stack.at(above)->geometry();
            bars.emplace_back(sub->windowTitle(), uncovered);
        }
        return bars;
    }

    test::ProgramServicesForTest services_;
};

TEST_F(BillingOpenTest, CommandLineOpenOfABillModeJobShowsItsBillingWindow)
{
    const QString path = FilePath("billed.jq6");
    {
        TJQData job(path.toStdString());
        job.SetStartMonth(TYearMonth(2024, 4));
        TNodeBase* item = job.GetRoot()->ChildNode(0)->InsertChild(CreateNodeByType(kNode), 0);
        item->SetQuantity(10.0);
        item->SetUnitPrice(2500.0);
        item->SetMonthQuantity(3, 4.0);
        job.SetMode(DocumentMode::Bill);
        ASSERT_TRUE(job.Save());
    }
    auto form = MakeForm({path});
    form_ = form.get();
    form->SetSettings(&settings_, nullptr);
    PostPrivateMessage(UM_OPEN_COMMANDLINE);
    test::DeliverPosted();
    ASSERT_EQ(form->Document()->FileName(), path);
    auto* billing = dynamic_cast<TDekidakaForm*>(form->ActiveDocumentWindow());
    ASSERT_NE(billing, nullptr) << "a job in bill mode opens in the billing window";
    EXPECT_EQ(billing->GetMonth(), 3) << "June is the third month from April";
    billing->OpenTable(static_cast<TJQDataDocument*>(form->Document())->Data()->GetRoot()->ChildNode(0));
    billing->RefreshView();
    const QString billed = QString::fromStdString(FormatFloat(MoneyFormat, 10000.0));
    EXPECT_EQ(billing->DrawnText(sheets::billing::kCumulativeAmount, 1), billed);
    EXPECT_EQ(billing->DrawnText(sheets::billing::kCumulativeAmount, 2), billed) << "the table's total, worked out";
    EXPECT_FALSE(form->IsModified());
}

TEST_F(BillingOpenTest, CascadeLeavesEveryTitleBarInSight)
{
    const struct {
        int monthlyWindows;
        int active;  // in the order the windows were opened
    } kCases[] = {{1, 0}, {2, 2}, {2, 1}, {6, 0}};
    for (const QSize size : {QSize(898, 735), QSize(1366, 738), QSize(1920, 1050)}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + ", " +
                         std::to_string(c.monthlyWindows) + " monthly, active " + std::to_string(c.active));
            auto form = OpenBilledJob(size);
            QMdiArea& area = *form->MdiArea();
            for (int i = 0; i < c.monthlyWindows; ++i) {
                form->Action(CommandId::NewMonthlyWindow)->trigger();
                test::DeliverPosted();
            }
            const QList<QMdiSubWindow*> opened = area.subWindowList(QMdiArea::CreationOrder);
            ASSERT_EQ(opened.size(), c.monthlyWindows + 1);
            area.setActiveSubWindow(opened.at(c.active));
            form->UpdateMenuState();
            ASSERT_TRUE(form->Action(CommandId::WindowCascade)->isEnabled());

            form->Action(CommandId::WindowCascade)->trigger();
            test::DeliverPosted();
            for (const auto& [title, uncovered] : UncoveredTitleBars(area)) {
                // Enough of the bar to see whose it is and take hold of it.
                EXPECT_GE(uncovered.boundingRect().width(), 100) << title.toStdString();
                EXPECT_GE(uncovered.boundingRect().height(), 10) << title.toStdString();
            }
            EXPECT_EQ(area.activeSubWindow(), opened.at(c.active));
            EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last(), opened.at(c.active)) << "the active in front";
            for (const QMdiSubWindow* sub : opened)
                EXPECT_FALSE(sub->isMaximized()) << sub->windowTitle().toStdString();
        }
    }
}

}  // namespace
}  // namespace jq
