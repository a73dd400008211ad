// A window reads its number formats from the settings of its own context:
// two windows over one job with different settings lay out and value their
// figures each in its own formats, follow a change of their settings value
// while open, and leave the model's shared formats alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BillingSheet.h"
#include "EstimateSheet.h"
#include "TDekidakaForm.h"
#include "TMitsumoriForm.h"
#include "TVRGrid.h"
#include "Values.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

// The member pointer lets one test body set and compare whichever quantity format the case names:
// mSuryoFormat for the estimate, suryoFormat for billing.
struct Case {
    const char* window;
    DocumentMode mode;
    const sheets::SheetDefinition& (*sheet)();
    int moneyColumn;
    int quantityColumn;
    std::string UserSettings::*quantityFormat;
};

// Both windows are built over one document, each from its own context, and the sheet's Value is
// asked with each window's SheetContext, so a format shared between the windows would fail one of
// the comparisons.
template <class Form>
void ExpectOwnFormats(const Case& c)
{
    SCOPED_TRACE(c.window);
    std::unique_ptr<TJQData> doc = test::MakeDocument();
    doc->SetMode(c.mode);
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    TNodeBase* item = direct->ChildNode(0);  // 型枠 10 × 1,000
    item->SetMonthQuantity(1, 2.0);
    doc->Recompute();
    // A copy taken before either window exists, so the last check also catches a change made by a
    // constructor.
    const std::string modelMoney = MoneyFormat;

    test::TestWindowContext narrow;
    narrow.settings.moneyFormat = "#,##0";
    narrow.settings.*c.quantityFormat = "0";
    test::TestWindowContext wide;
    wide.settings.moneyFormat = "#,##0.0000";
    wide.settings.*c.quantityFormat = "#,##0.0000";
    Form narrowForm(doc.get(), narrow);
    Form wideForm(doc.get(), wide);

    struct Shown {
        Form& form;
        test::TestWindowContext& context;
    };
    for (const Shown& shown : {Shown{narrowForm, narrow}, Shown{wideForm, wide}}) {
        shown.form.OpenTable(direct);
        const sheets::SheetContext ctx = shown.form.SheetContext();
        EXPECT_EQ(c.sheet().Value(c.moneyColumn, *item, 0, ctx).format, shown.context.settings.moneyFormat);
        EXPECT_EQ(c.sheet().Value(c.quantityColumn, *item, 0, ctx).format, shown.context.settings.*c.quantityFormat);
    }
    // A figure of 10,000 is "10,000" in the narrow window and "10,000.0000" in the wide one, five
    // characters more, so the column widths must differ once both tables are open.
    EXPECT_LT(narrowForm.grid()->ColWidths(c.moneyColumn), wideForm.grid()->ColWidths(c.moneyColumn))
        << "each window makes room for the figures of its own formats";

    // Only the narrow context changes, and SheetContext is asked again rather than reused, so a
    // window that kept the formats from its opening would fail here.
    narrow.settings.moneyFormat = "#,##0.00";
    EXPECT_EQ(c.sheet().Value(c.moneyColumn, *item, 0, narrowForm.SheetContext()).format, "#,##0.00")
        << "an open window follows a change of its settings value";
    EXPECT_EQ(c.sheet().Value(c.moneyColumn, *item, 0, wideForm.SheetContext()).format, "#,##0.0000");
    EXPECT_EQ(MoneyFormat, modelMoney) << "the windows leave the model's formats alone";
}

TEST(WindowContext, EachWindowTakesTheNumberFormatsOfItsOwnSettings)
{
    // Qt needs the application object before the first widget is built.
    test::App();
    namespace est = sheets::estimate;
    namespace bill = sheets::billing;
    ExpectOwnFormats<TMitsumoriForm>(
        {"estimate", DocumentMode::Estimate, sheets::EstimateSheet, est::kAmount, est::kQuantity, &UserSettings::mSuryoFormat});
    ExpectOwnFormats<TDekidakaForm>(
        {"billing", DocumentMode::Bill, sheets::BillingSheet, bill::kMonthAmount, bill::kMonthQuantity, &UserSettings::suryoFormat});
}

}  // namespace
}  // namespace jq
