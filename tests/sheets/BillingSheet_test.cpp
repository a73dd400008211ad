// The billing sheet as data: typed progress in each of the four editable
// columns for each row kind, with the outcome the window turns into its
// boxes; the month-dependent texts and header captions; the over-contract
// rule.

#include "BillingSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DocTestSupport.h"
#include "TJQData.h"
#include "Values.h"

namespace jq::sheets {
namespace {

using namespace billing;
using Status = CommitOutcome::Status;

// Expected amounts go through the model's own MoneyFormat, so the cases below hold plain numbers
// and don't spell out the pattern.
std::string Money(double value)
{
    return FormatFloat(MoneyFormat, value);
}

// A small job, fresh for each case.
struct Job {
    // ctx.data and the four row pointers are raw pointers into the document that doc owns, so they
    // are valid only as long as this Job lives. The window's month is 3, one past the billed
    // month, which gives the typed cases an earlier total to add to.
    Job() : doc(std::make_unique<TJQData>("job.jq6"))
    {
        ctx.data = doc.get();
        ctx.month = 3;
        ctx.formats = NumberFormats::FromModel();
        // 型枠: 10 m × 1,000 with 2 m billed in month 2; 仮設: 3,000 lump sum.
        item = test::AddRow(*doc->GetRoot(), kNode, "型枠");
        item->SetUnit("m");
        item->SetUnitPrice(1000.0);
        item->SetQuantity(10.0);
        // 2 m × 1,000 makes 2,000 cumulative at the end of month 2. Most expected figures for this
        // row start from that amount.
        item->SetMonthQuantity(2, 2.0);
        lump = test::AddRow(*doc->GetRoot(), kIssikiNode, "仮設");
        lump->SetAmount(3000.0);
        subtotal = test::AddRow(*doc->GetRoot(), kSyokeiNode);
        title = test::AddRow(*doc->GetRoot(), kTytleNode, "土工");
        doc->Recompute();
    }

    std::unique_ptr<TJQData> doc;
    SheetContext ctx;
    TNodeBase* item = nullptr;
    TNodeBase* lump = nullptr;
    TNodeBase* subtotal = nullptr;
    TNodeBase* title = nullptr;
};

TEST(BillingSheetTest, TypedProgressInEachEditableColumn)
{
    struct Case {
        const char* what;
        // A pointer to member lets the table name a row before any Job exists, because each case
        // builds its own further down.
        TNodeBase* Job::*row;
        int col;
        const char* typed;
        Status status;
        const char* message;      // expected LastMessage, "" for none
        // A negative figure skips the amount check. The subtotal and title cases use it.
        double cumulativeAmount;  // of month 3 afterwards
    };
    // Typing in a month column adds to the 2,000 already billed: 3 m gives (2 + 3) × 1,000 =
    // 5,000, and 4,000 gives 6,000. Typing in a cumulative column sets the total itself, so 7 m
    // gives 7,000. Empty text makes month 3 zero and leaves 2,000, the same figure that a refused
    // text leaves. Going past the contract still stores: 11 m of 10 m ends at 11,000, with a
    // warning.
    const Case cases[] = {
        {"month quantity", &Job::item, kMonthQuantity, "3", Status::Stored, "", 5000},
        {"month amount", &Job::item, kMonthAmount, "4,000", Status::Stored, "", 6000},
        {"cumulative quantity", &Job::item, kCumulativeQuantity, "7", Status::Stored, "", 7000},
        {"cumulative amount", &Job::item, kCumulativeAmount, "6000", Status::Stored, "", 6000},
        {"empty text is zero", &Job::item, kMonthQuantity, "", Status::Stored, "", 2000},
        {"not a number", &Job::item, kMonthQuantity, "1.2.3", Status::Refused, kNotNumberMessage, 2000},
        {"quantity past the contract", &Job::item, kCumulativeQuantity, "11", Status::StoredWithWarning,
         kOverContractMessage, 11000},
        {"lump sum month amount", &Job::lump, kMonthAmount, "2500", Status::Stored, "", 2500},
        {"lump sum cumulative past the contract", &Job::lump, kCumulativeAmount, "3500", Status::StoredWithWarning,
         kOverContractMessage, 3500},
        {"lump sum has no quantity", &Job::lump, kMonthQuantity, "1", Status::NotEditable, "", 0},
        {"lump sum has no cumulative quantity", &Job::lump, kCumulativeQuantity, "1", Status::NotEditable, "", 0},
        {"subtotal takes nothing", &Job::subtotal, kMonthAmount, "100", Status::NotEditable, "", -1},
        {"title takes nothing", &Job::title, kCumulativeAmount, "100", Status::NotEditable, "", -1},
        {"contract columns are read-only", &Job::item, kQuantity, "5", Status::NotEditable, "", 2000},
        {"remainder is read-only", &Job::item, kRemainingAmount, "5", Status::NotEditable, "", 2000},
    };
    for (const Case& c : cases) {
        // A commit changes the row, so a shared job would carry one case's figures into the next.
        Job fresh;
        TNodeBase& row = *(fresh.*c.row);
        const CommitOutcome outcome = BillingSheet().Commit(c.col, row, c.typed, fresh.ctx);
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_EQ(outcome.message, c.message) << c.what;
        // A refused text asks for a recalculation just as a stored one does; only the read-only
        // cases are left out of this check.
        if (c.status != Status::NotEditable)
            EXPECT_EQ(outcome.after, AfterCommit::Recalc) << c.what;
        if (c.status == Status::StoredWithWarning)
            EXPECT_NE(outcome.notice, WarningNotice::None) << c.what << ": the warning is shown";
        // The result is read from the row and not through the sheet, which shows that the commit
        // reached the model. No Recompute is called in between, so the text has to be current as
        // soon as Commit returns.
        if (c.cumulativeAmount >= 0)
            EXPECT_EQ(row.CumulativeAmountText(3), Money(c.cumulativeAmount)) << c.what;
        // Progress typed for month 3 must not be spread back over earlier months: the unit-priced
        // item keeps its 2,000 of month 2 even when the cumulative columns are typed.
        EXPECT_EQ(row.CumulativeAmountText(2), row.GetKind() == kNode ? Money(2000) : row.CumulativeAmountText(2))
            << c.what << ": the month before stays";
    }
}

TEST(BillingSheetTest, EditableColumnsFollowTheRowKind)
{
    Job job;
    struct Case {
        const char* what;
        TNodeBase* Job::*row;
        // The flags stand in column order: month quantity, month amount, cumulative quantity,
        // cumulative amount. A lump sum therefore reads false, true, false, true, as it takes
        // amounts but no quantities.
        bool editable[4];
    };
    const Case cases[] = {
        {"unit-priced item", &Job::item, {true, true, true, true}},
        {"lump sum", &Job::lump, {false, true, false, true}},
        {"subtotal", &Job::subtotal, {false, false, false, false}},
        {"title", &Job::title, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        for (int col = 0; col < kColumnCount; ++col) {
            // The range tests come first so that c.editable is indexed only with 0 to 3. This
            // relies on the four editable columns being adjacent; a column inserted among them
            // would shift the flags.
            const bool expected = col >= kMonthQuantity && col <= kCumulativeAmount && c.editable[col - kMonthQuantity];
            EXPECT_EQ(BillingSheet().CanEdit(col, *(job.*c.row), job.ctx), expected) << c.what << " column " << col;
        }
    }
}

TEST(BillingSheetTest, MonthColumnsReadTheWindowsMonthAndTheOneBefore)
{
    Job job;
    // With 1 m in month 3 on top of the 2 m of month 2, the two months differ, so reading the
    // wrong one shows up in the figures.
    ASSERT_TRUE(job.item->SetMonthQuantity(3, 1.0));
    struct Case {
        int month;
        std::string prevAmount;
        std::string monthAmount;
        std::string cumulative;
    };
    // Month 0 has no month before it, so its previous amount is blank. Month 2 does have one,
    // without progress, and shows a formatted zero. In month 3 the columns read 2,000 before,
    // 1,000 now and 3,000 together.
    const Case cases[] = {
        {0, "", Money(0), Money(0)},
        {2, Money(0), Money(2000), Money(2000)},
        {3, Money(2000), Money(1000), Money(3000)},
    };
    for (const Case& c : cases) {
        job.ctx.month = c.month;
        EXPECT_EQ(BillingSheet().Text(kPrevCumulativeAmount, *job.item, 0, job.ctx), c.prevAmount) << c.month;
        EXPECT_EQ(BillingSheet().Text(kPrevCumulativeQuantity, *job.item, 0, job.ctx).empty(), c.month == 0) << c.month;
        EXPECT_EQ(BillingSheet().Text(kMonthAmount, *job.item, 0, job.ctx), c.monthAmount) << c.month;
        EXPECT_EQ(BillingSheet().Text(kCumulativeAmount, *job.item, 0, job.ctx), c.cumulative) << c.month;
    }
    job.ctx.month = 3;
    EXPECT_EQ(BillingSheet().Value(kCumulativeQuantity, *job.item, 0, job.ctx),
              CellValue::Number(3, job.ctx.formats.billingQuantity));
    EXPECT_EQ(BillingSheet().Value(kMonthAmount, *job.item, 0, job.ctx),
              CellValue::Number(1000, job.ctx.formats.money));
    // The blank of month 0 is an empty value as well as an empty text, not the number zero.
    job.ctx.month = 0;
    EXPECT_EQ(BillingSheet().Value(kPrevCumulativeAmount, *job.item, 0, job.ctx), CellValue::Empty());
}

TEST(BillingSheetTest, HeaderCaptionsFollowTheMonth)
{
    Job job;
    struct Case {
        int month;
        const char* before;
        const char* now;
    };
    // Month 0 holds the carry-over, so its own group takes that caption and the group before has
    // none. In month 1 the carry-over is what came before, and from month 2 on the captions stay
    // the same.
    const Case cases[] = {
        {0, "", "繰り越し出来高"},
        {1, "繰り越し出来高", "今回出来高"},
        {2, "前回までの出来高", "今回出来高"},
        {59, "前回までの出来高", "今回出来高"},
    };
    for (const Case& c : cases) {
        job.ctx.month = c.month;
        EXPECT_EQ(BillingSheet().GroupCaption(3, job.ctx), c.before) << c.month;
        EXPECT_EQ(BillingSheet().GroupCaption(4, job.ctx), c.now) << c.month;
        EXPECT_EQ(BillingSheet().GroupCaption(2, job.ctx), "契約金額");
        EXPECT_EQ(BillingSheet().GroupCaption(5, job.ctx), "累計出来高");
        EXPECT_EQ(BillingSheet().GroupCaption(6, job.ctx), "残額");
        EXPECT_EQ(BillingSheet().GroupCaption(1, job.ctx), "");
    }
}

TEST(BillingSheetTest, OverContractFromOneYenPastTheContractEitherSign)
{
    Job job;
    // Amounts are whole yen, so the 0.05 margin makes reaching the contract
    // exactly not over, and one yen past it over; a negative contract (a
    // reduction) is passed downwards.
    struct Case {
        double contract;
        double cumulative;
        bool over;
    };
    // Both signs are tried just short of the contract, exactly on it and one past it. A zero
    // contract counts as a positive one: 1 is over, -1 is not.
    const Case cases[] = {
        {3000, 2999, false},  {3000, 3000, false}, {3000, 3001, true}, {-3000, -2999, false}, {-3000, -3000, false},
        {-3000, -3001, true}, {0, 0, false},       {0, 1, true},       {0, -1, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(job.lump->SetAmount(c.contract));
        // The lump sum has no progress in other months, so the month 3 amount is also its
        // cumulative amount. Each case overwrites both figures, which is why one job can serve
        // them all.
        job.lump->SetMonthAmount(3, c.cumulative);
        for (int col = 0; col < kColumnCount; ++col) {
            // The mark covers the whole run from the month columns to the remaining amount,
            // quantity columns included, even though a lump sum has no quantities. The contract
            // columns stay unmarked.
            const bool red = c.over && col >= kMonthQuantity && col <= kRemainingAmount;
            EXPECT_EQ(ShowsOverContract(col, *job.lump, job.ctx), red)
                << "contract " << c.contract << " billed " << c.cumulative << " column " << col;
        }
    }
}

TEST(BillingSheetTest, NameShowsTheSpecOnlyWhenAskedAndPresent)
{
    Job job;
    job.item->SetSpec("t=12");
    struct Case {
        bool specInName;
        // Reading texts leaves the rows alone, so these cases can point straight into a single
        // job.
        const TNodeBase* row;
        const char* name;
    };
    const Case cases[] = {
        {true, job.item, "型枠 (t=12)"},
        {false, job.item, "型枠"},
        {true, job.lump, "仮設"},  // no 規格 text, no brackets
    };
    for (const Case& c : cases) {
        job.ctx.display.specInName = c.specInName;
        EXPECT_EQ(BillingSheet().Text(kName, *c.row, 0, job.ctx), c.name);
        EXPECT_EQ(BillingSheet().EditText(kName, *c.row, 0, job.ctx), c.name) << "copied as drawn";
    }
}

}  // namespace
}  // namespace jq::sheets
