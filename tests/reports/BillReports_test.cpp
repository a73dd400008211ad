// The bill breakdown of a month and the monthly table, read back from the
// page store.

#include <gtest/gtest.h>

#include "DekidakaREP.h"
#include "ReportTestSupport.h"
#include "TukibetsuReport.h"

namespace jq {
namespace {

using test::ColumnOn;
using test::Job;
using test::Options;
using test::TextOn;

// A job whose 直接工事費 holds one item of 100 at 10 with progress of 10 in
// every month up to 5.
struct BillJob : Job {
    // Kept so that tests can add further months to the item after the job is built.
    TNodeBase* item;
    BillJob()
    {
        item = AddItem(Table(0), "掘削", 100, 10);
        item->SetSpec("床付け");
        // Month 0 is the amount carried over, so up to month m the progress adds up to 10 times (m
        // + 1): 10 at month 0 and 60 at month 5.
        for (int m = 0; m <= 5; ++m)
            item->SetMonthQuantity(m, 10);
    }
};

// Hands the settings to the report and lays out its pages. The reference returned belongs to the
// report's printer, so the report has to outlive it.
const TQRPrinter& PrepareBill(TDekidakaReport& report, Job& job, int month, const UserSettings& settings)
{
    report.SetPrintData(job.Number(), month, job.doc, settings);
    report.Prepare();
    return *report.QRPrinter();
}

// The previous column holds the progress before the month and the cumulative one includes it:
// month 5 shows 50 and 60, while the month itself shows 10 in each case.
TEST(BillReport, HeadingsAndPreviousColumnsFollowTheMonth)
{
    Options options;
    struct Case {
        int month;
        const char *previousHeading, *thisHeading, *previousQuantity, *cumulativeQuantity;
    } cases[] = {
        {0, "", "繰り越し金額", nullptr, "10.000"},
        {1, "繰り越し金額", "今回出来高", "10.000", "20.000"},
        {5, "前回までの出来高", "今回出来高", "50.000", "60.000"},
    };
    for (const Case& c : cases) {
        BillJob job;
        TDekidakaReport report;
        const TQRPrinter& store = PrepareBill(report, job, c.month, options.store.Value());
        // Page 2, which holds the item, is read below, so a wrong page count has to stop the test
        // here.
        ASSERT_EQ(store.PageCount(), 3);
        EXPECT_EQ(TextOn(store, 2, "LbPrevious"), c.previousHeading) << c.month;
        EXPECT_EQ(TextOn(store, 2, "LbThisMonth"), c.thisHeading) << c.month;
        EXPECT_EQ(TextOn(store, 2, "YearLabel"), QString::fromStdString(job.doc.MonthCaption(c.month)));
        // A null expectation means that the cell is absent from the page, not that it prints a
        // zero.
        if (c.previousQuantity)
            EXPECT_EQ(TextOn(store, 2, "DTotalSuryo1Draw"), c.previousQuantity) << c.month;
        else
            EXPECT_TRUE(ColumnOn(store, 2, "DTotalSuryo1Draw").empty()) << "month 0 has no previous progress";
        EXPECT_EQ(TextOn(store, 2, "DTotalSuryo2Draw"), c.cumulativeQuantity) << c.month;
        EXPECT_EQ(TextOn(store, 2, "DSuryoDraw"), "10.000");
    }
    EXPECT_EQ(TextOn(
                  *[] {
                      // Static, because the pointer returned leads into the report and is read
                      // after the lambda has ended; the job is kept alive with it.
                      static BillJob job;
                      static TDekidakaReport report;
                      return &PrepareBill(report, job, 0, UserSettings());
                  }(),
                  1, "YearLabel"),
              "繰り越し");
}

TEST(BillReport, LongQuantitiesAreFittedAndAnOverlongOneMovesUp)
{
    Options options;
    struct Case {
        double quantity;
        const char* text;
        // Distance of the text from the top of its row: 3.5 is the normal place, 0.2 the raised
        // one.
        double top;
    } cases[] = {
        {12345, "12345.00", 3.5},         // 12345.000 loses one zero to fit 8 characters
        {1234567, "1234567", 3.5},        // the point goes too, and it fits
        {12345678.5, "12345678.5", 0.2},  // still too long: up it goes
        {123456789, "123456789", 0.2},   {1.5, "1.500", 3.5},
    };
    for (const Case& c : cases) {
        Job job;
        // The contract quantity of 1e10 is larger than every progress quantity tried here.
        TNodeBase* item = job.AddItem(job.Table(0), "鉄筋", 1e10, 1);
        item->SetMonthQuantity(3, c.quantity);
        // A second, short row shows whether the raised position leaks into the row after it.
        TNodeBase* next = job.AddItem(job.Table(0), "型枠", 10, 1);
        next->SetMonthQuantity(3, 1);
        TDekidakaReport report;
        const TQRPrinter& store = PrepareBill(report, job, 3, options.store.Value());
        const auto cells = store.Page(2).FindAll("DSuryoDraw");
        ASSERT_EQ(cells.size(), 2u) << c.quantity;
        EXPECT_EQ(cells[0]->text, c.text);
        // Taking off 36.9 leaves the offset within the first row, and taking off a further 7.94,
        // the row height, leaves the one within the second. A normal second cell therefore starts
        // at 36.9 + 7.94 + 3.5 = 48.34.
        EXPECT_NEAR(cells[0]->rect.top() - 36.9, c.top, 1e-9) << c.quantity;
        EXPECT_NEAR(cells[1]->rect.top() - 36.9 - 7.94, 3.5, 1e-9) << "the next row is back in place";
    }
}

TEST(BillReport, KikakuOptionContractorLineAndKinds)
{
    // Both options are tried in all four combinations, since the contractor line must follow only
    // the style and the name only the spec option.
    for (int style : {0, 1}) {
        for (bool specInName : {false, true}) {
            Options options;
            options.Change([&](UserSettings& s) {
                s.mitsumoriStyle = style;
                s.seikyuDispKikaku = specInName;
            });
            BillJob job;
            // This row prints between the item and the last row, so it is index 1 in the lists
            // below.
            test::AddRow(job.Table(0), kSyokeiNode);
            TDekidakaReport report;
            const TQRPrinter& store = PrepareBill(report, job, 2, options.store.Value());
            // The spec moves: with the option on it stands in brackets behind the name and its own
            // column is empty, otherwise the column has it once.
            EXPECT_EQ(ColumnOn(store, 2, "MeisyoDraw").front(), specInName ? "掘削 (床付け)" : "掘削");
            EXPECT_EQ(ColumnOn(store, 2, "KikakuLabel").size(), specInName ? 0u : 1u);
            // The contractor line has to be right on every page, not just on the one with the
            // items.
            for (int p = 1; p <= store.PageCount(); ++p)
                EXPECT_EQ(TextOn(store, p, "QRLabel24"), style == 1 ? "(株)ケルドラン組" : "") << style;
            const auto names = store.Page(2).FindAll("MeisyoDraw");
            ASSERT_EQ(names.size(), 3u);
            // The added row is set off from the item by size and weight, 10 points bold against 9
            // points, and its amount is bold as well.
            EXPECT_EQ(names[1]->font.pointSizeF(), 10);
            EXPECT_TRUE(names[1]->font.bold());
            EXPECT_EQ(names[0]->font.pointSizeF(), 9);
            const auto amounts = store.Page(2).FindAll("DMoneyDraw");
            ASSERT_EQ(amounts.size(), 3u);
            EXPECT_FALSE(amounts[0]->font.bold());
            EXPECT_TRUE(amounts[1]->font.bold());
        }
    }
}

TEST(BillReport, TheSettingsHandedOverWinOverThoseInForce)
{
    Options options(0);
    options.Change([](UserSettings& s) { s.seikyuDispKikaku = true; });
    BillJob job;
    TDekidakaReport report;
    // The store in force would put the spec into the name. The default settings handed over do
    // not, so the plain name and the filled spec column show which of the two the report used.
    const TQRPrinter& store = PrepareBill(report, job, 2, UserSettings());
    EXPECT_EQ(ColumnOn(store, 2, "MeisyoDraw").front(), "掘削");
    EXPECT_EQ(ColumnOn(store, 2, "KikakuLabel").front(), "床付け");
    EXPECT_EQ(TextOn(store, 2, "QRLabel24"), "(株)ケルドラン組") << "the contractor's form of the default settings";
}

// Takes the kind as a plain int, so that a test can also pass a value beyond the seven kinds. As
// with the bill, the reference lives only as long as the report.
const TQRPrinter& PrepareMonthly(TTukibetsuRep& report, Job& job, int first, int kind, const UserSettings& settings)
{
    report.SetPrintData(job.Number(), first, static_cast<sheets::monthly::ValueKind>(kind), job.doc, settings);
    report.Prepare();
    return *report.QRPrinter();
}

TEST(MonthlyReport, TitlesOfTheSevenKindsAndTheirValues)
{
    Options options;
    struct Case {
        int kind;
        const char* title;
        // Text expected in the third column, which is month 2 because the table starts at month 0.
        // Three months of 10 make 30 of the 100, so 70 remain; at a unit price of 10 that is 300
        // done, 700 left and 30.00%.
        const char* month2;
    } cases[] = {
        {0, "出来高 数量　月別表", "10.000"},     {1, "出来高 累計数量　月別表", "30.000"},
        {2, "出来高 金額　月別表", "100"},        {3, "出来高 累計金額　月別表", "300"},
        {4, "残数量　月別表", "70.000"},          {5, "残金額　月別表", "700"},
        {6, "出来高（累計％） 月別表", "30.00%"}, {7, "　月別表　", ""},
    };
    for (const Case& c : cases) {
        BillJob job;
        TTukibetsuRep report;
        const TQRPrinter& store = PrepareMonthly(report, job, 0, c.kind, options.store.Value());
        // Kind 7 is none of the seven and keeps only the bare title and no value, but its pages
        // are still laid out.
        for (int p = 1; p <= store.PageCount(); ++p)
            EXPECT_EQ(TextOn(store, p, "MainTitleLabel"), c.title);
        EXPECT_EQ(TextOn(store, 2, "Draw3"), c.month2) << c.kind;
    }
}

TEST(MonthlyReport, MonthsPastTheLastKeepCaptionsAndPrintNoValues)
{
    Options options;
    BillJob job;
    // Month 59 is the last one with values. A table that starts at 57 has it in the third column,
    // and the other three columns lie past the end.
    job.item->SetMonthQuantity(59, 1);
    job.item->SetMonthQuantity(57, 1);
    TTukibetsuRep report;
    const TQRPrinter& store = PrepareMonthly(report, job, 57, 0, options.store.Value());
    for (int k = 1; k <= 6; ++k) {
        const std::string field = "Draw" + std::to_string(k);
        // Columns 1 to 3 must print something, even month 58, for which no quantity is entered
        // here; columns 4 to 6 must have no cell at all.
        EXPECT_EQ(ColumnOn(store, 2, field.c_str()).empty(), k > 3) << field;
        const std::string label = "MonthLabel" + std::to_string(k);
        // Captions go on past the last month, so column 6 still shows the caption of month 62.
        EXPECT_EQ(TextOn(store, 2, label.c_str()), QString::fromStdString(job.doc.MonthCaption(57 + k - 1)));
        EXPECT_FALSE(TextOn(store, 2, label.c_str()).isEmpty());
    }
    EXPECT_EQ(TextOn(store, 2, "Draw1"), "1.000");
}

TEST(MonthlyReport, CaptionsFirstMonthPercentagesAndAnEmptyList)
{
    Options options;
    BillJob job;
    // An item with a unit price of 0 has an amount of 0, so there is nothing to take a percentage
    // of.
    TNodeBase* free = job.AddItem(job.Table(0), "無償", 1, 0);
    (void)free;
    TTukibetsuRep report;
    const TQRPrinter& store = PrepareMonthly(report, job, 0, 6, options.store.Value());
    EXPECT_EQ(TextOn(store, 1, "MonthLabel1"), "繰り越し");
    EXPECT_EQ(TextOn(store, 1, "YearLabel"), "繰り越し～6ヶ月");
    // The first page is the summary and has no number; the page of the table under it shows both
    // the table's name and its number.
    EXPECT_EQ(TextOn(store, 1, "UnderTitle"), "工事費 内訳書");
    EXPECT_EQ(TextOn(store, 1, "SyoruNoLabel"), "");
    EXPECT_EQ(TextOn(store, 2, "UnderTitle"), "直接工事費 内訳書");
    EXPECT_EQ(TextOn(store, 2, "SyoruNoLabel"), "内訳1号");
    const auto firstMonth = ColumnOn(store, 2, "Draw1");
    ASSERT_EQ(firstMonth.size(), 2u) << "the item at no cost prints no percentage";
    // Month 0 has 10 of the item's 100, which is 10.00%.
    EXPECT_EQ(firstMonth[0], "10.00%");
    EXPECT_EQ(TextOn(store, 2, "PageNumber"), "2");

    TTukibetsuRep empty;
    // No table numbers are handed over, so there are no rows and no name for the heading, yet the
    // form has to come out.
    empty.SetPrintData({}, 0, sheets::monthly::ValueKind::MonthQuantity, job.doc, options.store.Value());
    empty.Prepare();
    ASSERT_EQ(empty.QRPrinter()->PageCount(), 1) << "an empty list still prints its form";
    EXPECT_EQ(TextOn(*empty.QRPrinter(), 1, "LbCode"), "コード");
    EXPECT_EQ(TextOn(*empty.QRPrinter(), 1, "PageNumber"), "1");
    EXPECT_EQ(TextOn(*empty.QRPrinter(), 1, "UnderTitle"), "");
}

TEST(MonthlyReport, NameSpecAndKindFormatting)
{
    for (bool specInName : {false, true}) {
        Options options;
        options.Change([&](UserSettings& s) { s.seikyuDispKikaku = specInName; });
        BillJob job;
        // Added after the item, so the names print in the order item, title, total.
        test::AddRow(job.Table(0), kTytleNode, "見出し");
        TTukibetsuRep report;
        const TQRPrinter& store = PrepareMonthly(report, job, 1, 0, options.store.Value());
        const auto names = store.Page(2).FindAll("MeisyoDraw");
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(names[0]->text, specInName ? "掘削 (床付け)" : "掘削");
        // A title hangs out to the left by 0.8, from 20.6 to 19.8.
        EXPECT_NEAR(names[1]->rect.left(), 20.6 - 0.8, 1e-9) << "title";
        EXPECT_TRUE(names[1]->font.bold());
        EXPECT_EQ(names[2]->align, Qt::AlignHCenter) << "total";
        EXPECT_EQ(names[0]->pitchSpace, -1);
    }
}

}  // namespace
}  // namespace jq
