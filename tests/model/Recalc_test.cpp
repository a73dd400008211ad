// The sheet recalculation: tables, subtotals, running totals and expense
// rows, in both value columns and over the month columns.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JobFigures.h"
#include "NodeFixtures.h"
#include "PlainNodes.h"
#include "TIssikiNode.h"
#include "TJQData.h"
#include "TKeihiNode.h"
#include "TNode.h"
#include "Tables.h"

using namespace jq;

namespace {

// Inserts at Count() - 1 because a table's last row is its total row. A new TUtiwakeNode already
// holds that row, so the first lump goes to index 0, the next to 1, and rows end up in call order
// with the total below them. The table owns the row; the returned pointer is for setting and
// checking it.
TNodeBase* AddLump(TNodeBase& table, double current, double previous)
{
    TNodeBase* lump = table.InsertChild(std::make_unique<TIssikiNode>(), table.Count() - 1);
    lump->SetAmount(current);
    lump->SetPrevAmount(previous);
    return lump;
}

TNodeBase* AddRow(TNodeBase& table, std::unique_ptr<TNodeBase> row)
{
    return table.InsertChild(std::move(row), table.Count() - 1);
}

// An expense row keeps its rate, in percent, in the quantity field, and the rate of the previous
// column in the previous quantity. A rate of 10 on a base of 350 gives 35.
TNodeBase* AddExpense(TNodeBase& table, double rate, double previousRate)
{
    TNodeBase* expense = AddRow(table, std::make_unique<TKeihiNode>());
    expense->SetQuantity(rate);
    expense->SetPrevQuantity(previousRate);
    return expense;
}

}  // namespace

// Current column: X adds 100 + 200 = 300, and Y adds the 50 after it to reach 350. E takes 10 % of
// that, 35. Z starts again after X and holds 50 + 35 = 85, so Y in between adds nothing. The table
// is 350 + 35 = 385. In the previous column the rate is 8 % of 340 = 27.2, which gives 77.2 and
// 367.2.
TEST(Recalc, WorkedExampleInBothColumns)
{
    TUtiwakeNode table;
    AddLump(table, 100, 90);
    AddLump(table, 200, 200);
    TNodeBase* x = AddRow(table, std::make_unique<TSyokeiNode>());
    AddLump(table, 50, 50);
    TNodeBase* y = AddRow(table, std::make_unique<TRuikeiNode>());
    auto* e = static_cast<TKeihiNode*>(AddExpense(table, 10, 8));
    TNodeBase* z = AddRow(table, std::make_unique<TSyokeiNode>());
    TNodeBase* total = table.ChildNode(table.Count() - 1);

    for (int run = 0; run < 2; ++run) {  // a second run gives the same figures
        table.RecalcChildren();
        struct Case {
            const char* what;
            double got, current, previous;
        } cases[] = {
            {"X", x->Amount(0), 300, 290},
            {"Y", y->Amount(0), 350, 340},
            {"E.base", e->Base(0), 350, 340},
            {"E", e->Amount(0), 35, 27.2},
            {"Z", z->Amount(0), 85, 77.2},
            {"table", table.Amount(0), 385, 367.2},
            {"total row", total->Amount(0), 385, 367.2},
        };
        // Paired with the case table by position, so a new case needs its entry here at the same
        // index and a larger bound in the loop below.
        const double previous[] = {x->Amount(1), y->Amount(1),    e->Base(1),      e->Amount(1),
                                   z->Amount(1), table.Amount(1), total->Amount(1)};
        for (int i = 0; i < 7; ++i) {
            EXPECT_DOUBLE_EQ(cases[i].got, cases[i].current) << cases[i].what << " run " << run;
            EXPECT_DOUBLE_EQ(previous[i], cases[i].previous) << cases[i].what << " previous, run " << run;
        }
    }
}

// The nested table has no row but its total, so it must come out as 0 in the last month column,
// 59, as well, and leave the root at the 10 of its lump sum.
TEST(Recalc, EmptyTableCountsAsZero)
{
    TUtiwakeNode root;
    AddLump(root, 10, 0);
    TNodeBase* empty = AddRow(root, std::make_unique<TUtiwakeNode>());
    empty->SetMonthAmount(1, 5.0);  // refused: a table has no month input
    root.RecalcChildren();
    EXPECT_EQ(empty->Amount(0), 0);
    EXPECT_EQ(empty->CumulativeAmount(59), 0);
    EXPECT_EQ(root.Amount(0), 10);
}

// The base of an expense row is the sum of what stands above it, earlier expense rows included.
// The first row has nothing above it, so its base is 0. The next takes 5 % of 1,234,567 =
// 61,728.35. The last has the base 1,234,567 + 61,728.35 = 1,296,295.35.
TEST(Recalc, ExpenseRowTakesTheRowsAboveIt)
{
    TUtiwakeNode table;
    auto* first = static_cast<TKeihiNode*>(AddExpense(table, 5, 0));
    AddLump(table, 1234567, 0);
    auto* below = static_cast<TKeihiNode*>(AddExpense(table, 5, 0));
    auto* second = static_cast<TKeihiNode*>(AddExpense(table, 10, 0));
    table.RecalcChildren();
    EXPECT_EQ(first->Base(0), 0);
    EXPECT_EQ(first->Amount(0), 0);
    EXPECT_EQ(below->Base(0), 1234567);
    EXPECT_DOUBLE_EQ(below->Amount(0), 61728.35);
    EXPECT_DOUBLE_EQ(second->Base(0), 1296295.35);
    {
        // The stored figures keep their fractions and the texts show whole numbers. An expense row
        // shows its base in the unit-price column. The block ends the guard's life after these two
        // checks.
        test::FormatGuard formats("0.000", "0.0", "#,##0");
        EXPECT_EQ(below->AmountText(), "61,728");
        EXPECT_EQ(second->UnitPriceText(), "1,296,295");
    }
}

// A subtotal starts again after the subtotal before it, while a running total goes on from the
// top. With 100 above and 20 below the first pair, the second pair reads 20 and 120. Neither kind
// is itself added to a later sum, or the table would exceed 120.
TEST(Recalc, RunningTotalRunsAcrossSubtotals)
{
    TUtiwakeNode table;
    AddLump(table, 100, 0);
    TNodeBase* s1 = AddRow(table, std::make_unique<TSyokeiNode>());
    TNodeBase* r1 = AddRow(table, std::make_unique<TRuikeiNode>());
    AddLump(table, 20, 0);
    TNodeBase* s2 = AddRow(table, std::make_unique<TSyokeiNode>());
    TNodeBase* r2 = AddRow(table, std::make_unique<TRuikeiNode>());
    AddRow(table, std::make_unique<TTytleNode>());
    AddRow(table, std::make_unique<TVoidNode>());
    table.RecalcChildren();
    EXPECT_EQ(s1->Amount(0), 100);
    EXPECT_EQ(r1->Amount(0), 100);
    EXPECT_EQ(s2->Amount(0), 20);
    EXPECT_EQ(r2->Amount(0), 120);
    EXPECT_EQ(table.Amount(0), 120) << "plain rows add nothing";
}

// A month amount of a unit-priced item is its month quantity times the unit price: 1 × 100 and 2 ×
// 100. The total quantity of 10 plays no part in the month columns.
TEST(Recalc, MonthColumns)
{
    TUtiwakeNode table;
    TNodeBase* item = AddRow(table, std::make_unique<TNode>());
    item->SetUnitPrice(100.0);
    item->SetQuantity(10.0);
    item->SetMonthQuantity(1, 1.0);
    item->SetMonthQuantity(2, 2.0);
    TNodeBase* subtotal = AddRow(table, std::make_unique<TSyokeiNode>());
    table.RecalcChildren();
    EXPECT_EQ(table.MonthAmount(1), 100);
    EXPECT_EQ(table.MonthAmount(2), 200);
    EXPECT_EQ(table.CumulativeAmount(1), 100);
    EXPECT_EQ(table.CumulativeAmount(2), 300);
    // Months without input carry the last cumulative figure on, so 100 + 200 stays 300 to the end.
    for (int m = 3; m < kMonthCount; ++m)
        EXPECT_EQ(table.CumulativeAmount(m), 300) << m;
    EXPECT_EQ(subtotal->CumulativeAmount(59), 300);
    EXPECT_EQ(subtotal->MonthAmount(2), 200);
}

TEST(Recalc, NestedTableCountsAsOneRow)
{
    TUtiwakeNode root;
    TNodeBase* nested = AddRow(root, std::make_unique<TUtiwakeNode>());
    for (int i = 0; i < 2; ++i) {
        TNodeBase* item = AddRow(*nested, std::make_unique<TNode>());
        item->SetUnitPrice(1000.0);
        item->SetQuantity(1.0);
    }
    TNodeBase* subtotal = AddRow(root, std::make_unique<TSyokeiNode>());
    TNodeBase* running = AddRow(root, std::make_unique<TRuikeiNode>());
    AddLump(root, 5, 0);
    root.RecalcChildren();
    // Two items of 1000 × 1 put the nested total at index 2. The root then takes the nested table
    // as one row of 2000, not its items once more, and the lump sum of 5 comes after both sums.
    EXPECT_EQ(nested->ChildNode(2)->Amount(0), 2000) << "the nested total row";
    EXPECT_EQ(subtotal->Amount(0), 2000);
    EXPECT_EQ(running->Amount(0), 2000);
    EXPECT_EQ(root.Amount(0), 2005);
}

namespace {

// A job whose first sheet holds items, lump sums, subtotals, a running total
// with an expense row after it, and a breakdown table of its own (with an
// expense row); billed in several months.
void BuildJob(TJQData& doc)
{
    // The edits in the test below find rows by index, so the order here matters. Items stand at 0,
    // 2, 4 and 6, lump sums at 1, 3, 5 and 7, then the subtotal at 8, the inner table at 9, the
    // running total at 10, the expense at 11, a lump sum at 12 and the last subtotal at 13.
    TNodeBase* sheet = doc.GetRoot()->ChildNode(0);
    TNodeBase* other = doc.GetRoot()->ChildNode(1);
    // The round with i = 0 gives a lump sum of zero and a previous quantity of zero, so zero rows
    // take part as well.
    for (int i = 0; i < 4; ++i) {
        auto item = std::make_unique<TNode>();
        item->SetUnitPrice(1234.5 + i);
        item->SetQuantity(1.005 * (i + 1));
        item->SetPrevUnitPrice(1000);
        item->SetPrevQuantity(i);
        for (int m = 1; m < 4; ++m)
            item->SetMonthQuantity(m, 0.15 * (m + i));
        AddRow(*sheet, std::move(item));
        AddLump(*sheet, 333.5 * i, 300)->SetMonthAmount(2, 10.5 * i);
    }
    AddRow(*sheet, std::make_unique<TSyokeiNode>());
    TNodeBase* inner = AddRow(*sheet, std::make_unique<TUtiwakeNode>());
    AddLump(*inner, 1000, 900)->SetMonthAmount(1, 250);
    AddExpense(*inner, 12.5, 10);
    AddRow(*sheet, std::make_unique<TRuikeiNode>());
    AddExpense(*sheet, 7, 6);
    AddLump(*sheet, 50, 40);
    AddRow(*sheet, std::make_unique<TSyokeiNode>());
    AddLump(*other, 777, 700)->SetMonthAmount(3, 77);
    doc.SetTaxRate(10);
    // The job must have its figures before an edit, since RecomputeChanged is then given just the
    // edited row.
    doc.Recompute();
}

}  // namespace

// An edit recomputed from its row gives the figures of a whole recomputation,
// for each row kind, both value columns, months, an expense row after a
// running total and rows inside a nested table.
TEST(Recalc, ChangedRowsGiveTheWholeRecomputation)
{
    struct Case {
        const char* what;
        std::vector<int> path;  // child indexes from the root
        std::function<void(TNodeBase&)> edit;
    } cases[] = {
        {"item quantity", {0, 0}, [](TNodeBase& r) { r.SetQuantity(2.5); }},
        {"item previous price", {0, 2}, [](TNodeBase& r) { r.SetPrevUnitPrice(1.15); }},
        {"item month", {0, 4}, [](TNodeBase& r) { r.SetMonthQuantity(3, 10.005); }},
        {"lump sum amount", {0, 1}, [](TNodeBase& r) { r.SetAmount(1e6 + 0.5); }},
        {"lump sum previous", {0, 3}, [](TNodeBase& r) { r.SetPrevAmount(-25); }},
        {"lump sum month", {0, 5}, [](TNodeBase& r) { r.SetMonthAmount(1, 99.5); }},
        {"nested lump sum", {0, 9, 0}, [](TNodeBase& r) { r.SetAmount(12345); }},
        {"nested expense rate", {0, 9, 1}, [](TNodeBase& r) { r.SetPrevQuantity(3.3); }},
        {"expense after running total", {0, 11}, [](TNodeBase& r) { r.SetQuantity(15); }},
        {"row after the expense", {0, 12}, [](TNodeBase& r) { r.SetMonthAmount(4, 5); }},
        {"other sheet", {1, 0}, [](TNodeBase& r) { r.SetAmount(1); }},
        {"root lump sum", {4}, [](TNodeBase& r) { r.SetAmount(5000); }},
        {"nested table's rows", {0, 9}, [](TNodeBase& r) { AddLump(r, 40, 30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJQData changed("a"), whole("b");
        BuildJob(changed);
        BuildJob(whole);
        // Walks the child indexes from the root, so the same path finds the matching row in both
        // documents.
        auto at = [&c](TJQData& doc) {
            TNodeBase* node = doc.GetRoot();
            for (int i : c.path)
                node = node->ChildNode(i);
            return node;
        };
        // Stops the case when the path leads to no row, before the edit dereferences the pointer.
        ASSERT_TRUE(at(changed));
        c.edit(*at(changed));
        c.edit(*at(whole));
        // The row handed over is the one the path names. For the added lump sum that is the nested
        // table which received it, not the new row.
        changed.RecomputeChanged({at(changed)});
        whole.Recompute();
        EXPECT_EQ(test::JobFigures(changed), test::JobFigures(whole));
        // Without this check an edit that changes nothing would pass the comparison above, even if
        // RecomputeChanged did no work.
        EXPECT_NE(test::JobFigures(changed), [] {
            TJQData fresh("c");
            BuildJob(fresh);
            return test::JobFigures(fresh);
        }()) << "the edit changes some figure";
    }
}
