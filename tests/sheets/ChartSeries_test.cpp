// The charts' figures as data: which rows are charted, the bars of the
// months before the chosen one, the pies of a table or of the table a row
// stands in, and the small slices gathered into "その他".

#include "ChartSeries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChartJob.h"
#include "DocTestSupport.h"

namespace jq::charts {
namespace {

using test::ChartJob;
using Job = ChartJob;

TEST(ChartSeriesTest, ChartedRowsAreFiguresAndTables)
{
    const struct {
        uint8_t kind;
        bool charted;
    } cases[] = {
        {kNode, true},       {kIssikiNode, true},  {kSyukeiNode, true},  {kUtiwakeNode, true}, {kKeihiNode, true},
        {kGokeiNode, false}, {kSyokeiNode, false}, {kRuikeiNode, false}, {kTytleNode, false},  {kVoidNode, false},
    };
    // Each row is created on its own, outside a document, so the answer has to come from the row
    // itself and not from where it stands.
    for (const auto& c : cases)
        EXPECT_EQ(IsCharted(*CreateNodeByType(c.kind)), c.charted) << "kind " << int(c.kind);
    Job job;
    // The vectors hold pointers, so this checks for the very same rows in the same order. The
    // extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ChartedChildren(*job.table), (std::vector<const TNodeBase*>{job.item, job.lump}))
        << "the rows in order, titles, blanks and totals left out";
}

TEST(ChartSeriesTest, BarsShowTheContractAndTheMonthsBeforeTheChosenOne)
{
    Job job;
    // The month labels come from the job, so the expected bars follow its labels and don't repeat
    // them as text.
    const std::string m0 = job.Month(0), m1 = job.Month(1), m2 = job.Month(2);
    struct Case {
        const char* what;
        BarChart chart;
        TNodeBase* Job::*row;
        int month;
        std::vector<BarSeries> expected;
    };
    // The item bills 2,000 in month 1 and 3,000 in month 2, hence cumulative bars of 0, 2,000 and
    // 5,000; month 3 itself is not drawn. Remainders are the contract less those bars: 10,000 -
    // 2,000 = 8,000, then 5,000. The lump sum bills 1,000 in month 2, which leaves 2,000 of its
    // 3,000. The closing flag of a series is true only where a single item is charted.
    const Case cases[] = {
        {"a table in month 0: the contract bars alone",
         BarChart::Progress,
         &Job::table,
         0,
         {{"型枠", {{kContractLabel, 10000}}, false}, {"仮設", {{kContractLabel, 3000}}, false}}},
        {"a table in month 3: cumulative progress of months 0 to 2",
         BarChart::Progress,
         &Job::table,
         3,
         {{"型枠", {{kContractLabel, 10000}, {m0, 0}, {m1, 2000}, {m2, 5000}}, false},
          {"仮設", {{kContractLabel, 3000}, {m0, 0}, {m1, 0}, {m2, 1000}}, false}}},
        {"an item is one series with its values shown",
         BarChart::Progress,
         &Job::item,
         3,
         {{"型枠", {{kContractLabel, 10000}, {m0, 0}, {m1, 2000}, {m2, 5000}}, true}}},
        {"an item's remainder includes the carry-over",
         BarChart::Remaining,
         &Job::item,
         3,
         {{"型枠", {{kContractLabel, 10000}, {m0, 10000}, {m1, 8000}, {m2, 5000}}, true}}},
        {"a table's remainders start at month 1",
         BarChart::Remaining,
         &Job::table,
         3,
         {{"型枠", {{kContractLabel, 10000}, {m1, 8000}, {m2, 5000}}, false},
          {"仮設", {{kContractLabel, 3000}, {m1, 3000}, {m2, 2000}}, false}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarChartSeries(c.chart, *job.doc, *(job.*c.row), c.month), c.expected) << c.what;
}

TEST(ChartSeriesTest, PiesShowTheNonZeroFiguresOfTheTable)
{
    Job job;
    struct Case {
        const char* what;
        PieChart chart;
        TNodeBase* Job::*row;
        int month;
        PieSlices expected;
    };
    // A month pie takes that month's progress alone, so month 2 gives the item 3,000 and not its
    // cumulative 5,000. Passing the item or the lump sum gives the pie of the whole table they
    // stand in, under the table's title. The estimate pie has no slice for the lump sum, since
    // only non-zero figures are drawn.
    const Case cases[] = {
        {"month 2's progress", PieChart::MonthProgress, &Job::table, 2, {"躯体", {{"型枠", 3000}, {"仮設", 1000}}}},
        {"an item shows its table; rows without progress are left out",
         PieChart::MonthProgress,
         &Job::item,
         1,
         {"躯体", {{"型枠", 2000}}}},
        {"the contract", PieChart::Contract, &Job::lump, 0, {"躯体", {{"型枠", 10000}, {"仮設", 3000}}}},
        {"the estimate before the change", PieChart::Estimate, &Job::table, 0, {"躯体", {{"型枠", 8000}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PieChartSlices(c.chart, *job.doc, *(job.*c.row), c.month), c.expected) << c.what;
    // The root table has a title of its own for its pies; only that title is checked here.
    EXPECT_EQ(PieChartSlices(PieChart::Contract, *job.doc, *job.doc->GetRoot(), 0).title, "工事費");
}

TEST(ChartSeriesTest, SlicesBelowFivePercentBecomeOneOtherSlice)
{
    struct Case {
        const char* what;
        std::vector<ChartPoint> slices;
        std::vector<ChartPoint> expected;
    };
    // The limit is strict: 5 of 100 stays, while the four slices of 1 are gathered into 4. A
    // discount of -2 beside 100 and 20 is small by its absolute size, yet keeps its sign in the
    // gathered slice. That slice goes last, so "b" moves up before it. An empty pie must come back
    // empty, with no total to take shares of.
    const Case cases[] = {
        {"one large and four small",
         {{"a", 96}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}},
         {{"a", 96}, {kOthersLabel, 4}}},
        {"exactly five percent stays", {{"a", 95}, {"b", 5}}, {{"a", 95}, {"b", 5}}},
        {"a small discount counts by its size",
         {{"a", 100}, {"値引き", -2}, {"b", 20}},
         {{"a", 100}, {"b", 20}, {kOthersLabel, -2}}},
        {"nothing to group", {{"a", 50}, {"b", 50}}, {{"a", 50}, {"b", 50}}},
        {"an empty pie", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupSmallSlices(c.slices), c.expected) << c.what;
}

}  // namespace
}  // namespace jq::charts
