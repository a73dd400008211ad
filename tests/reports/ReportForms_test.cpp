// The printed forms: paging, captions, per-row formatting and options, read
// back from the page store.

#include <gtest/gtest.h>

#include "DekidakaREP.h"
#include "HanyoREP.h"
#include "HenkoREP.h"
#include "MitsumoriREP.h"
#include "NodeFixtures.h"
#include "ReportTestSupport.h"
#include "TukibetsuReport.h"

namespace jq {
namespace {

using test::ColumnOn;
using test::Job;
using test::TextOn;

// Builds a small job, prints it through one of three forms and checks the pages held in the form's
// TQRPrinter, without a printer or a file. A test fills the job's tables, passes job.Number() to
// SetPrintData, calls Prepare and then looks items up by page number and component name.
// PrepareEstimate takes these steps for the estimate form, while the tests of the other two forms
// take them inline. The store it returns is reached through the report, so the report must stay
// alive while the store is read.
const TQRPrinter& PrepareEstimate(TMitaumoriReport& report, Job& job, bool noMoney = false, bool est = true,
                                  bool rev = true)
{
    // Number() recomputes the job and rebuilds its row list, so rows added or marked after this
    // call are not in the print. It has to come after the last edit of the job.
    report.SetPrintData(job.Number(), {.noMoney = noMoney, .printEstimate = est, .printRevision = rev});
    report.Prepare();
    return *report.QRPrinter();
}

// Names of the rows printed on each page.
std::vector<std::vector<QString>> NamesByPage(const TQRPrinter& store)
{
    // Pages count from 1 in the store and from 0 here: pages[0] is page 1.
    std::vector<std::vector<QString>> pages;
    for (int p = 1; p <= store.PageCount(); ++p) {
        // Every row prints its code cell, even when empty: count the band by
        // the name cell of rows that have one and the total rows' amounts.
        pages.push_back(ColumnOn(store, p, "MeisyoDraw"));
    }
    return pages;
}

// A table starts a page of its own, and a page takes 19 rows. A mark on a row that already stands
// first on its page must not open a second one; if it did, the two marks set here would push the
// count past 4.
TEST(EstimateReport, PagesOpenAtTablesAndMarksNineteenRowsAPage)
{
    Job job;
    job.AddItems(job.Table(0), 19);                // 20 rows with the total: one spills
    job.Table(1).ChildNode(0)->TogglePageBreak();  // a first row with a mark
    job.Root().ChildNode(0)->TogglePageBreak();    // the list's first row
    TMitaumoriReport report;
    const TQRPrinter& store = PrepareEstimate(report, job);
    // Root (6 rows), 直接工事費 19 + 1, 間接工事費 1.
    ASSERT_EQ(store.PageCount(), 4);
    EXPECT_EQ(store.Page(1).FindAll("CodeDraw").size() + 0, 0u) << "codes are empty and print nothing";
    EXPECT_EQ(ColumnOn(store, 1, "TaniDraw").size(), 1u) << "諸経費 prints its unit 式";
    const auto pages = NamesByPage(store);
    EXPECT_EQ(pages[0].front(), "直接工事費");
    EXPECT_EQ(pages[1].size(), 19u) << "a full page holds 19 rows";
    // The table has 19 items and a total row, 20 in all, so the total alone goes over to page 3.
    ASSERT_EQ(pages[2].size(), 1u);
    EXPECT_EQ(pages[2][0], "直接工事費 合計");
    // Row k of a page starts 36.9 + 7.94 k; the name sits 0.3 mm into it.
    const auto names = store.Page(2).FindAll("MeisyoDraw");
    // The last row has k = 18: 36.9 + 142.92 + 0.3 = 180.12 mm. On the next page k starts again at
    // 0, which puts the spilled total at 37.2 mm.
    EXPECT_NEAR(names[18]->rect.top(), 36.9 + 7.94 * 18 + 0.3, 1e-9);
    EXPECT_NEAR(store.Page(3).Find("MeisyoDraw")->rect.top(), 36.9 + 0.3, 1e-9);
}

// Table 0 has 20 rows and fills page 2 with one row left for page 3; Table 1 has 3 rows and takes
// page 4. Page 3 holds nothing but a total row, so its caption shows that the table is known even
// where no item is printed.
TEST(EstimateReport, CaptionsComeFromTheTableOnThePageSpilledPagesIncluded)
{
    Job job;
    job.AddItems(job.Table(0), 19);
    job.AddItems(job.Table(1), 2);
    TMitaumoriReport report;
    const TQRPrinter& store = PrepareEstimate(report, job);
    ASSERT_EQ(store.PageCount(), 4);
    EXPECT_EQ(TextOn(store, 1, "UnderTitle"), "") << "the root table has no label";
    EXPECT_EQ(TextOn(store, 2, "UnderTitle"), "内訳1号　直接工事費");
    EXPECT_EQ(TextOn(store, 3, "UnderTitle"), "内訳1号　直接工事費")
        << "the page a full page spilled onto belongs to the table it continues";
    EXPECT_EQ(TextOn(store, 4, "UnderTitle"), "内訳2号　間接工事費");
    for (int p = 1; p <= 4; ++p) {
        // The number follows a full-width space that is part of the text, so a comparison with the
        // bare digit would fail.
        EXPECT_EQ(TextOn(store, p, "PageNumber"), "　" + QString::number(p));
        EXPECT_EQ(TextOn(store, p, "Title"), "見 積 内 訳 書 ");
    }
}

// Unmarked, the job takes 3 pages: the root and its two tables. Each mark adds one page, except a
// mark on row 0, which already opens the table's page. With {0, 2, 3} the table splits into rows
// 0-1, row 2, and row 3 with the total, so 3 + 2 = 5 pages.
TEST(EstimateReport, PageBreakMarksOpenOnePageEach)
{
    struct Case {
        std::vector<int> marked;  // rows of 直接工事費 with a mark
        int pages;
    } cases[] = {{{}, 3}, {{2}, 4}, {{0}, 3}, {{0, 2, 3}, 5}};
    for (const Case& c : cases) {
        // Job and report are made anew for each case, since TogglePageBreak would otherwise carry
        // marks over into the next one.
        Job job;
        job.AddItems(job.Table(0), 4);
        for (int r : c.marked)
            job.Table(0).ChildNode(r)->TogglePageBreak();
        TMitaumoriReport report;
        EXPECT_EQ(PrepareEstimate(report, job).PageCount(), c.pages) << c.marked.size() << " marks";
    }
}

// A title row is bold and hangs 2.1 mm to the left, subtotal and total are bold and centred, and
// items are plain. Items stand before and after the subtotal to show that its bold and centring do
// not stick to the row that follows.
TEST(EstimateReport, RowsAreFormattedByTheirKind)
{
    Job job;
    test::AddRow(job.Table(0), kTytleNode, "見出し");
    job.AddItem(job.Table(0), "鉄筋");
    test::AddRow(job.Table(0), kSyokeiNode);
    job.AddItem(job.Table(0), "型枠");
    TMitaumoriReport report;
    const TQRPrinter& store = PrepareEstimate(report, job);
    const auto names = store.Page(2).FindAll("MeisyoDraw");
    ASSERT_EQ(names.size(), 5u);
    struct Expect {
        const char* name;
        double left;
        bool bold;
        Qt::Alignment align;
    } expected[] = {
        {"見出し", 30.2 - 2.1, true, Qt::AlignLeft},
        {"鉄筋", 30.2, false, Qt::AlignLeft},
        {"小計", 30.2, true, Qt::AlignHCenter},
        {"型枠", 30.2, false, Qt::AlignLeft},
        {"直接工事費 合計", 30.2, true, Qt::AlignHCenter},
    };
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i]->text, QString::fromUtf8(expected[i].name));
        // This is the left edge of the item's rectangle, not of the ink, so the centred rows are
        // expected at 30.2 like the plain ones.
        EXPECT_NEAR(names[i]->rect.left(), expected[i].left, 1e-9) << i;
        EXPECT_EQ(names[i]->font.bold(), expected[i].bold) << i;
        EXPECT_EQ(names[i]->align, expected[i].align) << i;
    }
    const auto amounts = store.Page(2).FindAll("MoneyDraw");
    // Without an amount on the title row these indexes run one behind the names: amounts[0]
    // belongs to 鉄筋, which is names[1].
    ASSERT_EQ(amounts.size(), 4u) << "the title row has no amount";
    EXPECT_FALSE(amounts[0]->font.bold());
    EXPECT_TRUE(amounts[1]->font.bold()) << "subtotal";
    EXPECT_FALSE(amounts[2]->font.bold()) << "the next item is back to normal";
    EXPECT_TRUE(amounts[3]->font.bold()) << "table total";
    // Numbers keep their right edge whatever their width.
    for (const PageItem* a : amounts)
        EXPECT_NEAR(a->rect.right(), 265.4, 1e-9);
}

// Fields with a 2 in their name follow the estimate option, the others the revision option.
// Without money the revision goes as a whole, quantity included, so {true, true, true} leaves just
// Suryo2Draw.
TEST(EstimateReport, OptionsChooseTheColumnsAndNoMoneyDropsRevision)
{
    struct Case {
        bool noMoney, est, rev;
        const char* printed;  // fields with a text on the item row
    } cases[] = {
        {false, true, true, "Suryo2Draw Tanka2Draw Money2Draw SuryoDraw TankaDraw MoneyDraw"},
        {true, true, true, "Suryo2Draw"},
        {false, true, false, "Suryo2Draw Tanka2Draw Money2Draw"},
        {false, false, true, "SuryoDraw TankaDraw MoneyDraw"},
        {false, false, false, ""},
    };
    // The order matters: the printed names are joined in this order and compared with the case's
    // string.
    const char* numberFields[] = {"Suryo2Draw", "Tanka2Draw", "Money2Draw", "SuryoDraw", "TankaDraw", "MoneyDraw"};
    for (const Case& c : cases) {
        Job job;
        TNodeBase* item = job.AddItem(job.Table(1), "足場", 2, 300);
        // The kept values equal the current ones here, so both sets of columns have something to
        // print and an empty one is due to the options alone.
        item->KeepPrevious();
        TMitaumoriReport report;
        const TQRPrinter& store = PrepareEstimate(report, job, c.noMoney, c.est, c.rev);
        EXPECT_EQ(report.PrintRevision, c.rev && !c.noMoney);
        QStringList printed;
        for (const char* field : numberFields) {
            const auto texts = ColumnOn(store, 3, field);
            // The item row is the first of its page; totals print amounts.
            const PageItem* first = store.Page(3).Find(field);
            // The second row starts at 36.9 + 7.94 = 44.84 mm. An item found below that belongs to
            // the total row, and the field then counts as not printed for the item.
            if (first && first->rect.top() < 36.9 + 7.94)
                printed << field;
            (void)texts;
        }
        EXPECT_EQ(printed.join(' '), c.printed) << c.noMoney << c.est << c.rev;
        EXPECT_EQ(TextOn(store, 3, "MeisyoDraw"), "足場") << "names print with any option";
    }
}

// The table's own remarks come first, then a space and the reference. The space stays when there
// are no remarks, which is why the second text begins with one.
TEST(EstimateReport, RemarksCarryTheSheetReference)
{
    Job job;
    job.Table(0).SetRemarks("A");
    TMitaumoriReport report;
    const TQRPrinter& store = PrepareEstimate(report, job);
    const auto remarks = ColumnOn(store, 1, "BikoDraw");
    ASSERT_GE(remarks.size(), 2u);
    EXPECT_EQ(remarks[0], "A 内訳1号参照");
    EXPECT_EQ(remarks[1], " 内訳2号参照");
}

TEST(EstimateReport, PreparingTwiceGivesTheSamePages)
{
    Job job;
    job.AddItems(job.Table(0), 30);
    TMitaumoriReport report;
    PrepareEstimate(report, job);
    // This is a copy, not a reference, so that the pages of the first run are still there to
    // compare after the second Prepare. The 31 rows of the table make sure a spilled page is part
    // of the comparison.
    const TQRPrinter first = *report.QRPrinter();
    report.Prepare();
    EXPECT_TRUE(first == *report.QRPrinter());
}

TEST(EstimateReport, APortraitPageGetsItsShapeBack)
{
    Job job;
    TMitaumoriReport report;
    // Portrait measures are set before Prepare, which must bring back 297 x 210 landscape by
    // itself.
    report.Page.PaperWidth = 210;
    report.Page.PaperLength = 297;
    const TQRPrinter& store = PrepareEstimate(report, job);
    EXPECT_TRUE(store.Landscape());
    EXPECT_EQ(store.PaperSize, QSizeF(297, 210));
}

// Without money the unit price and amount columns are empty on the whole page, total row included,
// while the quantity still prints. The title row hangs 5.3 mm to the left here, against 2.1 mm in
// the estimate.
TEST(GeneralFormReport, QuantityAlwaysMoneyByOptionTitleFurtherLeft)
{
    for (bool noMoney : {false, true}) {
        Job job;
        test::AddRow(job.Table(0), kTytleNode, "見出し");
        job.AddItem(job.Table(0), "鉄筋", 3, 500)->KeepPrevious();
        THanyoReport report;
        report.SetPrintData(job.Number(), noMoney);
        report.Prepare();
        const TQRPrinter& store = *report.QRPrinter();
        const auto names = store.Page(2).FindAll("MeisyoDraw");
        ASSERT_EQ(names.size(), 3u);
        EXPECT_NEAR(names[0]->rect.left(), 35.7 - 5.3, 1e-9);
        EXPECT_TRUE(names[0]->font.bold());
        // The title row prints no quantity, so the first text of this column is the item's.
        EXPECT_EQ(ColumnOn(store, 2, "Suryo2Draw").front(), "3.0");
        EXPECT_EQ(ColumnOn(store, 2, "Tanka2Draw").empty(), noMoney);
        EXPECT_EQ(ColumnOn(store, 2, "Money2Draw").empty(), noMoney);
        const PageItem* number = store.Page(2).Find("PageNumber");
        ASSERT_TRUE(number);
        EXPECT_EQ(number->text, "2");
        EXPECT_TRUE(number->font.underline());
        EXPECT_NEAR(number->rect.right(), 281.8, 1e-9);
        EXPECT_EQ(store.Page(2).Find("Title"), nullptr);
        EXPECT_EQ(TextOn(store, 2, "UnderTitle"), "内訳1号　直接工事費");
    }
}

// The differences are the revised less the kept values: 5.0 - 2.0 = 3.0 in quantity, and 3 x 100 =
// 300 in money. The change numbers 2 and 12 show that the heading takes one digit or two.
TEST(ChangeContractReport, HeadingNamesTheChangeAndAmountsFollowTheKind)
{
    struct Case {
        int change;
        const char* heading;
    } cases[] = {{2, "変更契約 （第2回）"}, {12, "変更契約 （第12回）"}};
    for (const Case& c : cases) {
        Job job;
        TNodeBase* item = job.AddItem(job.Table(0), "鉄筋", 2, 100);
        // KeepPrevious must come between the two quantities: it holds the 2 for the Suryo2Draw
        // column before SetQuantity puts 5 in its place.
        item->KeepPrevious();
        item->SetQuantity(5.0);
        test::AddRow(job.Table(0), kSyokeiNode);
        job.AddItem(job.Table(0), "型枠", 1, 10);
        THenkoReport report;
        report.SetPrintData(job.Number(), c.change);
        report.Prepare();
        const TQRPrinter& store = *report.QRPrinter();
        for (int p = 1; p <= store.PageCount(); ++p)
            EXPECT_EQ(TextOn(store, p, "LbHenkoIndex"), c.heading);
        EXPECT_EQ(ColumnOn(store, 2, "Suryo2Draw").front(), "2.0");
        EXPECT_EQ(ColumnOn(store, 2, "SuryoDraw").front(), "5.0");
        EXPECT_EQ(ColumnOn(store, 2, "SuryoSaDraw").front(), "3.0");
        EXPECT_EQ(ColumnOn(store, 2, "MoneySaDraw").front(), "300");
        const auto diff = store.Page(2).FindAll("MoneySaDraw");
        // The rows are 鉄筋, the subtotal and 型枠 in that order, and all three need a difference for
        // the indexes below to fit.
        ASSERT_GE(diff.size(), 3u);
        EXPECT_FALSE(diff[0]->font.bold());
        EXPECT_TRUE(diff[1]->font.bold()) << "subtotal";
        EXPECT_FALSE(diff[2]->font.bold()) << "the next item";
        const auto names = store.Page(2).FindAll("MeisyoDraw");
        EXPECT_EQ(names[1]->align, Qt::AlignHCenter);
    }
}

}  // namespace
}  // namespace jq
