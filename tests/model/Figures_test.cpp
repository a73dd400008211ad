/*
 * Checks the figures a job document derives from its rows and month columns: retention, month tax,
 * bills, bill numbering, captions and the operations that move or clear months. Amounts enter
 * through a row or a document setter, Recompute rolls them up, and the results are read back as
 * fields or formatted texts. Column 0 holds what is carried over, and columns 1 to 59 are the
 * months that follow. Texts depend on the global MoneyFormat, which the shared fixture sets and
 * puts back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "DocTestSupport.h"
#include "TJQData.h"
#include "Values.h"

using namespace jq;
using namespace jq::test;

namespace {

// A document whose root holds one lump-sum row with the given progress of
// month m, recalculated.
struct ProgressDoc {
    // Initialised before the constructor body replaces the global format, so it keeps the value
    // the destructor has to restore.
    std::string savedFormat = MoneyFormat;
    TJQData doc{"x"};
    TNodeBase* item = nullptr;

    ProgressDoc()
    {
        MoneyFormat = "#,##0";
        item = AddRow(*doc.GetRoot(), kIssikiNode, "item");
        item->SetAmount(1000000.0);
        item->SetPrevAmount(900000.0);
    }
    ~ProgressDoc() { MoneyFormat = savedFormat; }
    // A failed ASSERT_TRUE leaves just this helper: the recalculation is skipped, while the
    // calling test carries on with the old figures.
    void Progress(int32_t m, double amount)
    {
        ASSERT_TRUE(item->SetMonthAmount(m, amount));
        doc.Recompute();
    }
};

}  // namespace

TEST(Figures, RetentionBalanceAndRelease)
{
    TJQData doc("x");
    doc.SetWithheld(1, 1000);
    doc.SetWithheld(2, 500);
    doc.Recompute();
    EXPECT_EQ(doc.RetentionBalance[1], 1000);
    for (int k = 2; k < kMonthCount; ++k)
        EXPECT_EQ(doc.RetentionBalance[k], 1500) << k;

    // A release is booked as negative withholding in its own month: 1000 + 500 held gives -1500 in
    // column 3, which brings the balance to zero from there on. Released stays as it was.
    doc.ReleaseRetention(3);
    EXPECT_EQ(doc.Withheld[3], -1500);
    doc.Recompute();
    for (int k = 3; k < kMonthCount; ++k)
        EXPECT_EQ(doc.RetentionBalance[k], 0) << k;

    doc.SetWithheld(0, 70);
    // Column 0 has no earlier balance to give back, so the 70 just entered is replaced by 0
    // instead of being turned into -70.
    doc.ReleaseRetention(0);
    EXPECT_EQ(doc.Withheld[0], 0);
    EXPECT_EQ(doc.Released[3], 0);  // untouched
}

TEST(Figures, MonthSettersRefuseColumnsOutsideTheRange)
{
    TJQData doc("x");
    // The nearest values on either side of the valid columns 0 to 59. Getters answer with an empty
    // text, apart from the retention rate, which gives one blank.
    for (int32_t m : {-1, 60}) {
        EXPECT_FALSE(doc.SetWithheld(m, 1));
        EXPECT_FALSE(doc.SetReleased(m, 1));
        EXPECT_FALSE(doc.SetMonthTax(m, 1));
        EXPECT_EQ(doc.GetMonthIndex(m), -1);
        EXPECT_EQ(doc.GetMonthTaxText(m), "");
        EXPECT_EQ(doc.GetWithheldText(m), "");
        EXPECT_EQ(doc.GetBillText(m), "");
        EXPECT_EQ(doc.GetBillWithTaxText(m), "");
        EXPECT_EQ(doc.GetCumulativeBilledText(m), "");
        EXPECT_EQ(doc.GetMonthAmountText(m), "");
        EXPECT_EQ(doc.GetRetentionRateText(m), " ");
        doc.ComputeMonthTax(m);
        doc.ComputeRetention(m, 10);
        doc.ReleaseRetention(m);
    }
    EXPECT_TRUE(doc.SetMonthTax(59, 5));
    EXPECT_EQ(doc.MonthTax[59], 5);
}

TEST(Figures, DocumentFiguresBeyondTheLimitAreRefused)
{
    TJQData doc("x");
    // 1e308 is still a finite double, so a check for infinity alone would let it through; -1e101
    // shows that the size counts whatever the sign.
    for (const double value : {1e308, -1e101, std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(doc.SetWithheld(3, value));
        EXPECT_FALSE(doc.SetReleased(3, value));
        EXPECT_FALSE(doc.SetMonthTax(3, value));
        EXPECT_FALSE(doc.SetTaxRate(value));
    }
    EXPECT_EQ(doc.Withheld[3], 0);
    EXPECT_EQ(doc.Released[3], 0);
    EXPECT_EQ(doc.MonthTax[3], 0);
    EXPECT_TRUE(std::isfinite(doc.TaxRate));
}

TEST(Figures, MonthTaxAndRetentionFromProgress)
{
    ProgressDoc p;
    struct Case {
        double progress;
        double tax;
        double retention10;
    } cases[] = {
        {123456, 9876, 12346},
        {-123456, -9876, -12346},
        {0, 0, 0},
    };
    // Results are rounded to whole units, alike for both signs: 8% of 123456 is 9876.48, giving
    // 9876, and 10% is 12345.6, giving 12346. The zero row runs last, so the figures of the row
    // before it must be overwritten.
    for (const auto& c : cases) {
        p.Progress(2, c.progress);
        p.doc.ComputeMonthTax(2);
        p.doc.ComputeRetention(2, 10);
        EXPECT_EQ(p.doc.MonthTax[2], c.tax) << c.progress;
        EXPECT_EQ(p.doc.Withheld[2], c.retention10) << c.progress;
    }
}

TEST(Figures, PercentTexts)
{
    ProgressDoc p;
    p.Progress(1, 500);
    p.doc.SetMonthTax(1, 40);
    p.doc.SetWithheld(1, 50);
    // The number is padded to two places: 40 of 500 shows as " 8%", 50 of 500 as "10%".
    EXPECT_EQ(p.doc.GetMonthTaxRateText(1), " 8%");
    EXPECT_EQ(p.doc.GetRetentionRateText(1), "10%");
    EXPECT_EQ(p.doc.GetMonthTaxRateText(60), " ");
    // With next to no progress to divide by, three blanks take the place of the percentage and
    // keep its width.
    p.Progress(1, 0.05);
    EXPECT_EQ(p.doc.GetMonthTaxRateText(1), "   ");

    // A huge figure read from a file (no setter takes it) is shown whole,
    // "%" included.
    p.Progress(1, 500);
    p.doc.Withheld[1] = 1e300;
    // 1e300 of 500 is 2e299 percent, a number of 300 digits; with the sign that makes 301
    // characters.
    const std::string huge = p.doc.GetRetentionRateText(1);
    EXPECT_EQ(huge.size(), 301u);
    EXPECT_EQ(huge.substr(0, 2), "20");
    EXPECT_EQ(huge.back(), '%');
}

TEST(Figures, ContractAndBillTexts)
{
    ProgressDoc p;
    p.doc.SetTaxRate(10);
    p.Progress(0, 100000);
    p.Progress(1, 200000);
    p.doc.SetWithheld(1, 20000);
    p.doc.SetReleased(1, 5000);
    p.doc.SetMonthTax(1, 18500);
    p.doc.Recompute();
    TJQData& d = p.doc;
    EXPECT_EQ(d.GetAmountText(), "1,000,000");
    EXPECT_EQ(d.GetPrevAmountText(), "900,000");
    EXPECT_EQ(d.GetAmountDiffText(), "100,000");
    EXPECT_EQ(d.GetContractTaxText(), "100,000");
    EXPECT_EQ(d.GetPrevContractTaxText(), "90,000");
    EXPECT_EQ(d.GetContractTaxDiffText(), "10,000");
    EXPECT_EQ(d.GetTotalWithTaxText(), "1,100,000");
    EXPECT_EQ(d.GetPrevTotalWithTaxText(), "990,000");
    EXPECT_EQ(d.GetTotalWithTaxDiffText(), "110,000");
    EXPECT_EQ(d.GetMonthAmountText(1), "200,000");
    EXPECT_EQ(d.GetCumulativeAmountText(1), "300,000");
    // The bill is progress less withheld plus released: 200,000 - 20,000 + 5,000 = 185,000. The
    // month tax of 18,500 is added for 203,500, and the 100,000 of column 0 brings the cumulative
    // bill to 285,000.
    EXPECT_EQ(d.GetBillText(1), "185,000");
    EXPECT_EQ(d.GetBillWithTaxText(1), "203,500");
    EXPECT_EQ(d.GetRetentionBalanceText(1), "15,000");
    EXPECT_EQ(d.GetCumulativeBilledText(1), "285,000");
    EXPECT_EQ(d.GetCumulativeTaxText(1), "18,500");
    EXPECT_EQ(d.GetReleasedText(1), "5,000");
}

TEST(Figures, BillSequenceStaysIncreasingFromTheChangedColumn)
{
    struct Case {
        int32_t m, v;
        bool ok;
        // Expected numbers of columns 4 to 7. Later columns are raised just as far as needed: 20
        // in column 5 pushes 6 and 7 to 21 and 22, while 3 leaves them at 6 and 7. Earlier columns
        // are not consulted, so 3 may follow 4.
        std::vector<int32_t> from4;
    } cases[] = {
        {5, 3, true, {4, 3, 6, 7}},
        {5, 20, true, {4, 20, 21, 22}},
        {0, 1, false, {4, 5, 6, 7}},
        {60, 1, false, {4, 5, 6, 7}},
        {5, INT32_MAX, false, {4, 5, 6, 7}},  // later columns would overflow
        {59 - 1, INT32_MAX - 1, true, {4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        TJQData doc("x");
        EXPECT_EQ(doc.SetMonthIndex(c.m, c.v), c.ok) << c.m << "," << c.v;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(doc.GetMonthIndex(4 + i), c.from4[i]) << c.m << "," << c.v;
        // Starts one past the changed column, because the order between it and its predecessor is
        // not guaranteed.
        for (int k = std::max(c.m, 1) + 1; c.ok && k < kMonthCount; ++k)
            EXPECT_GT(doc.BillSequence[k], doc.BillSequence[k - 1]);
    }
}

TEST(Figures, MonthCaptions)
{
    TJQData doc("x");
    doc.SetStartMonth(TYearMonth(2000, 4));
    EXPECT_EQ(doc.MonthCaption(0), "繰り越し");
    EXPECT_EQ(doc.MonthCaptionShort(0), "繰り越し");
    EXPECT_EQ(doc.MonthCaptionWestern(0), "繰り越し");
    EXPECT_EQ(doc.MonthCaptionWestern(1), "2000年4月");
    EXPECT_EQ(doc.MonthCaptionWestern(13), "2001年4月");
    // Column 1 is the start month, so column 60 lies 59 months later: April 2000 becomes March
    // 2005. A caption is given here although 60 is not a valid month column.
    EXPECT_EQ(doc.MonthCaptionWestern(60), "2005年3月");
    EXPECT_EQ(doc.MonthCaption(1), TYearMonth(2000, 4).EraLabel());
    EXPECT_EQ(doc.MonthCaptionShort(2), TYearMonth(2000, 5).EraShortLabel());
    EXPECT_EQ(doc.MonthCaption(-1), "");
}

TEST(Figures, MonthOperationsKeepColumnZeroAndRefuseQuietly)
{
    ProgressDoc p;
    TJQData& d = p.doc;
    p.Progress(0, 1000);
    p.Progress(1, 2000);
    p.Progress(2, 3000);
    for (int k = 0; k < 3; ++k) {
        d.SetWithheld(k, 10.0 + k);
        d.SetReleased(k, 1.0);
        d.SetMonthTax(k, 100.0 + k);
    }
    d.SetMonthIndex(1, 7);
    d.BillNumberTexts[0] = "No.0";
    d.BillNumberTexts[1] = "No.1";
    d.Kanjyos[1].AccountName[0] = "外注費";
    d.Recompute();

    // Out-of-range carry-overs change nothing.
    const std::string before = RecordBytes(*d.GetRoot());
    d.CarryOverTo(0);
    d.CarryOverTo(60);
    EXPECT_EQ(RecordBytes(*d.GetRoot()), before);
    // Withheld belongs to the document and not to the root row, so it is checked apart from the
    // row bytes.
    EXPECT_EQ(d.Withheld[0], 10);

    // Columns 0 to 2 fold into column 0: the balance is 10 + 11 + 12 withheld less 3 released, or
    // 30, the tax 100 + 101 + 102 = 303 and the progress 6000. The balance is already net, hence
    // the zero in Released[0].
    d.CarryOverTo(2);
    EXPECT_EQ(d.Withheld[0], d.RetentionBalance[2]);
    EXPECT_EQ(d.Released[0], 0);
    EXPECT_EQ(d.MonthTax[0], 303);
    EXPECT_EQ(p.item->MonthAmount(0), 6000);

    // The two calls clear months 1 to 59 and restore the numbering, but the carried amounts and
    // tax of column 0 stay until ClearCarryOver. Bill number texts and account names are emptied
    // in column 0 too.
    d.ClearMonths();
    d.ResetMonths();
    d.Recompute();
    EXPECT_EQ(p.item->MonthAmount(1), 0);
    EXPECT_EQ(p.item->MonthAmount(0), 6000);
    EXPECT_EQ(d.MonthTax[0], 303);
    EXPECT_EQ(d.GetMonthIndex(0), 0);
    for (int k = 1; k < kMonthCount; ++k) {
        EXPECT_EQ(d.GetMonthIndex(k), k);
        EXPECT_EQ(d.Withheld[k] + d.Released[k] + d.MonthTax[k], 0);
    }
    EXPECT_EQ(d.BillNumberTexts[0], "");
    EXPECT_EQ(d.BillNumberTexts[1], "");
    EXPECT_EQ(d.Kanjyos[1].AccountName[0], "");
    EXPECT_EQ(d.Kanjyos.size(), 60u);

    d.ClearCarryOver();
    d.Recompute();
    EXPECT_EQ(d.Withheld[0] + d.Released[0] + d.MonthTax[0], 0);
    EXPECT_EQ(p.item->MonthAmount(0), 0);
}
