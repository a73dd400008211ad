// A job stored in bill mode opens in its billing window, on today's month
// column, with the figures worked out.

#include <gtest/gtest.h>

#include "BillingSheet.h"
#include "DocumentWindowFactory.h"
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

class BillingOpenTest : public test::MainFormFixture {
protected:
    void SetUp() override
    {
        documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
        windowFactory_ = [this](int mode) {
            return CreateDocumentWindow(static_cast<TJQDataDocument*>(form_->Document())->Data(), mode);
        };
        settings_.Load();
        saved_ = WindowServices();
        TWindowServices services = saved_;
        services.today = [] { return TYearMonth(2024, 6, 3); };
        SetWindowServices(services);
    }
    void TearDown() override { SetWindowServices(saved_); }

    TWindowServices saved_;

    SettingsStore settings_;
    TMainForm* form_ = nullptr;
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
        job.SetMode(1);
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
    EXPECT_EQ(billing->DisplayText(sheets::billing::kCumulativeAmount, 1), billed);
    EXPECT_EQ(billing->DisplayText(sheets::billing::kCumulativeAmount, 2), billed) << "the table's total, worked out";
    EXPECT_FALSE(form->IsModified());
}

}  // namespace
}  // namespace jq
