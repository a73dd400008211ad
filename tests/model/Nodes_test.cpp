// Rows of every kind: captions, capability flags, texts, setters and their
// messages, change-contract and month operations, tables and nesting.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "NodeFixtures.h"
#include "PlainNodes.h"
#include "TIssikiNode.h"
#include "TKeihiNode.h"
#include "TNode.h"
#include "Tables.h"

using namespace jq;
using jq::test::FormatGuard;
using jq::test::RawRow;

namespace {

// The factory gives null for kind 0, so the base class is built directly; the other kinds go
// through the factory, which may also return null.
std::unique_ptr<TNodeBase> Make(uint8_t kind)
{
    return kind == 0 ? std::make_unique<TNodeBase>() : CreateNodeByType(kind);
}

// The billed total with its unit stands between this piece and kBilledTail. Blanks and line breaks
// count, since the tests compare the whole message.
const std::string kBilledQuantity = "この項目は、既に合計 \n";
const std::string kBilledTail = "の請求があります。　数量変更には注意してください。";
const std::string kUnitPriceWarning =
    "既に請求書が入力されています。このまま、単価を変更すれば、すでに入力済みの請求書の金額もこの単価に合わせて"
    "変更されます。注意してください";

}  // namespace

TEST(Nodes, FactoryNamesAndCaptions)
{
    struct Case {
        uint8_t kind;
        const char* cls;
        const char* caption;
    } cases[] = {
        {0, "TNodeBase", "継承基本クラス"}, {1, "TNode", "単価つき項目"}, {2, "TIssikiNode", "一式項目"},
        {3, "TGokeiNode", "合計"},          {4, "TSyokeiNode", "小計"},   {5, "TRuikeiNode", "累計"},
        {6, "TTytleNode", "タイトル"},      {7, "TVoidNode", "空白"},     {8, "TSyukeiNode", "集計表"},
        {9, "TUtiwakeNode", "内訳表"},      {10, "TKeihiNode", "経費"},
    };
    for (const auto& c : cases) {
        auto node = Make(c.kind);
        ASSERT_TRUE(node) << int(c.kind);
        EXPECT_EQ(node->GetKind(), c.kind);
        EXPECT_STREQ(node->ClassName(), c.cls);
        EXPECT_EQ(node->KindName(), c.caption);
        // The two table kinds, 8 and 9, are created with their total row already in place; other
        // kinds start without children.
        EXPECT_EQ(node->Count(), (c.kind == 8 || c.kind == 9) ? 1 : 0) << c.cls;
        // Both copies belong to the caller and are therefore held in unique_ptr. Clone returns the
        // tree base type, while CloneValues returns a TNodeBase, which is why the checks differ.
        if (c.kind > 0) {
            std::unique_ptr<TTree> clone(node->Clone());
            std::unique_ptr<TNodeBase> values(node->CloneValues());
            EXPECT_STREQ(clone->ClassName(), c.cls);
            EXPECT_EQ(values->GetKind(), c.kind);
        }
    }
    // Valid kinds run from 1 to 10; the values on either side, and the largest a uint8_t can hold,
    // give null instead of a default row.
    EXPECT_EQ(CreateNodeByType(0), nullptr);
    EXPECT_EQ(CreateNodeByType(11), nullptr);
    EXPECT_EQ(CreateNodeByType(255), nullptr);
}

TEST(Nodes, CapabilityFlags)
{
    // One column per kind 0..10.
    using Flag = bool (TNodeBase::*)() const;
    // The character at position k of `kinds` is the expected answer for kind k. In "nynnnnnnnnn"
    // the y stands at position 1, so TNode alone allows the edit. A new kind needs one more
    // character in each string and a wider loop.
    struct Case {
        const char* name;
        Flag flag;
        const char* kinds;
    } cases[] = {
        {"CanEditCode", &TNodeBase::CanEditCode, "nyyyyyynyyy"},
        {"CanEditName", &TNodeBase::CanEditName, "nyynyyynyyy"},
        {"CanEditSpec", &TNodeBase::CanEditSpec, "nyynyyynyyy"},
        {"CanEditUnit", &TNodeBase::CanEditUnit, "nynnnnnnnnn"},
        {"CanEditRemarks", &TNodeBase::CanEditRemarks, "nyynyynnyyy"},
        {"CanEditQuantity", &TNodeBase::CanEditQuantity, "nynnnnnnnny"},
        {"CanEditPrevQuantity", &TNodeBase::CanEditPrevQuantity, "nynnnnnnnny"},
        {"CanEditUnitPrice", &TNodeBase::CanEditUnitPrice, "nynnnnnnnnn"},
        {"CanEditPrevUnitPrice", &TNodeBase::CanEditPrevUnitPrice, "nynnnnnnnnn"},
        {"CanEditAmount", &TNodeBase::CanEditAmount, "nnynnnnnnnn"},
        {"CanEditPrevAmount", &TNodeBase::CanEditPrevAmount, "nnynnnnnnnn"},
        {"CanEditMonthQuantity", &TNodeBase::CanEditMonthQuantity, "nynnnnnnnnn"},
        {"CanEditCumulativeQuantity", &TNodeBase::CanEditCumulativeQuantity, "nynnnnnnnnn"},
        {"CanEditMonthAmount", &TNodeBase::CanEditMonthAmount, "nyynnnnnnny"},
        {"CanEditCumulativeAmount", &TNodeBase::CanEditCumulativeAmount, "nyynnnnnnny"},
        {"CanHoldUnitPriceItems", &TNodeBase::CanHoldUnitPriceItems, "nnnnnnnnnyn"},
        {"CanHoldLumpSumItems", &TNodeBase::CanHoldLumpSumItems, "nnnnnnnnyyn"},
        {"CanHoldAggregateTables", &TNodeBase::CanHoldAggregateTables, "nnnnnnnnynn"},
        {"CanHoldBreakdownTables", &TNodeBase::CanHoldBreakdownTables, "nnnnnnnnyyn"},
        {"CanHoldPlainRows", &TNodeBase::CanHoldPlainRows, "nnnnnnnnyyn"},
        {"CanHoldExpenseRows", &TNodeBase::CanHoldExpenseRows, "nnnnnnnnyyn"},
    };
    for (uint8_t kind = 0; kind <= 10; ++kind) {
        auto node = Make(kind);
        // Calling the member pointer through the base type still reaches the override of the
        // actual row kind.
        for (const auto& c : cases)
            EXPECT_EQ((node.get()->*c.flag)(), c.kinds[kind] == 'y') << c.name << " of kind " << int(kind);
        EXPECT_TRUE(node->CanTogglePageBreak());
    }
}

// ---- base row ----

TEST(Nodes, BaseMonthGettersOutsideTheMonths)
{
    // RawRow opens the protected fields, so month and cumulative figures can be set independently
    // of each other, which the setters would not allow.
    RawRow row;
    row.amount_ = {1000, 0};
    row.monthAmount_[0] = 5;
    row.cumulativeAmount_[59] = 400;
    EXPECT_EQ(row.MonthAmountText(60), "");
    EXPECT_EQ(row.MonthAmountText(-1), "");
    EXPECT_EQ(row.MonthAmount(60), 0);
    EXPECT_EQ(row.MonthAmount(0), 5);
    // Before the first column nothing has been billed, so the full 1000 remains; past the last
    // column the answer is 0. At 59 it is 1000 - 400 = 600.
    EXPECT_EQ(row.RemainingAmount(-1), 1000);
    EXPECT_EQ(row.RemainingAmountText(-1), "");
    EXPECT_EQ(row.RemainingAmount(60), 0);
    EXPECT_EQ(row.RemainingAmount(59), 600);
    EXPECT_EQ(row.Amount(2), 0) << "no element past the pair";
}

TEST(Nodes, IsOverContract)
{
    // Billing counts as over the contract from an excess of 0.05; 0.04 is still accepted. For a
    // negative contract the direction turns round, so -500.05 exceeds -500. A month outside the
    // columns is not over, and a contract of zero is exceeded by 0.05.
    struct Case {
        double amount, cumulative;
        int32_t month;
        bool over;
    } cases[] = {
        {1000, 1000.04, 3, false}, {1000, 1000.05, 3, true}, {-500, -500.05, 3, true},
        {-500, -500.04, 3, false}, {1000, 5000, 60, false},  {0, 0.05, 0, true},
    };
    for (const auto& c : cases) {
        RawRow row;
        row.amount_[0] = c.amount;
        // The case for month 60 must not write past the array; it asks the question with nothing
        // billed.
        if (IsValidMonth(c.month))
            row.cumulativeAmount_[c.month] = c.cumulative;
        EXPECT_EQ(row.IsOverContract(c.month), c.over) << c.amount << " / " << c.cumulative;
    }
}

TEST(Nodes, BaseCarryOverAndMonthClearing)
{
    RawRow row;
    for (int m = 0; m < kMonthCount; ++m) {
        row.monthAmount_[m] = m + 1;
        // The cumulative figures are deliberately not the sums of the months. Carrying over to
        // month 5 must give the stored 60, whereas adding up months 0 to 5 would give 21.
        row.cumulativeAmount_[m] = 10 * (m + 1);
    }
    const RawRow before = row;
    EXPECT_FALSE(row.CarryOverTo(0));
    EXPECT_FALSE(row.CarryOverTo(60));
    EXPECT_EQ(row.monthAmount_, before.monthAmount_);
    // The cumulative amount of the month becomes both the carried amount and the new contract
    // amount.
    EXPECT_TRUE(row.CarryOverTo(5));
    EXPECT_EQ(row.monthAmount_[0], 60);
    EXPECT_EQ(row.amount_[0], 60);

    row.ClearMonths();
    EXPECT_EQ(row.monthAmount_[0], 60) << "the carry-over column stays";
    EXPECT_EQ(row.monthAmount_[1], 0);
    EXPECT_EQ(row.monthAmount_[59], 0);
    // Clearing months leaves the cumulative figures as they were, so a caller who needs them has
    // to recalculate.
    EXPECT_EQ(row.cumulativeAmount_, before.cumulativeAmount_);
    row.ClearCarryOver();
    EXPECT_EQ(row.monthAmount_[0], 0);
}

TEST(Nodes, PageBreakAssignAndDifference)
{
    RawRow row;
    row.TogglePageBreak();
    EXPECT_TRUE(row.IsPageBreak());
    row.TogglePageBreak();
    EXPECT_FALSE(row.IsPageBreak());

    row.amount_ = {1200, 1000};
    // The second element receives current less previous: 1200 - 1000 = 200. KeepPrevious then
    // copies the current amount over it.
    EXPECT_TRUE(row.MakeDifference());
    EXPECT_EQ(row.amount_, (ValuePair{1200, 200}));
    EXPECT_TRUE(row.KeepPrevious());
    EXPECT_EQ(row.amount_, (ValuePair{1200, 1200}));

    RawRow source;
    source.SetCode("c");
    source.SetName("n");
    source.SetSpec("s");
    source.SetRemarks("r");
    source.amount_ = {3, 4};
    // Assign takes over the sheet number and the page break along with the texts and amounts, so
    // they are given values that differ from a new row's.
    source.sheetNumber_ = 7;
    source.TogglePageBreak();
    TUtiwakeNode table;
    TNodeBase* target = table.InsertChild(std::make_unique<TIssikiNode>(), 0);
    target->Assign(source);
    EXPECT_EQ(target->Code() + target->Name() + target->Spec() + target->Remarks(), "cnsr");
    EXPECT_EQ(target->Amount(1), 4);
    EXPECT_EQ(target->SheetNumber(), 7);
    EXPECT_TRUE(target->IsPageBreak());
    // A row's place in the tree is not one of its values: after Assign the target still belongs to
    // its table, and a table keeps its rows.
    EXPECT_EQ(target->Parent(), &table) << "Assign leaves the parent";
    table.Assign(source);
    EXPECT_EQ(table.Count(), 2) << "Assign leaves the rows";
}

TEST(Nodes, NumberSheetsDepthFirst)
{
    // Two levels are needed to see the order: a and b lie side by side below the root, and a1 lies
    // inside a.
    TSyukeiNode root;
    auto* a = root.InsertChild(std::make_unique<TUtiwakeNode>(), 0);
    auto* a1 = a->InsertChild(std::make_unique<TUtiwakeNode>(), 0);
    auto* b = root.InsertChild(std::make_unique<TSyukeiNode>(), 1);
    ASSERT_TRUE(a && a1 && b);
    TPNodeBaseArray rows;
    // Sheet numbers go down into a table before moving to its neighbour, so a, a1 and b get 1, 2
    // and 3. The root keeps 0 and has no label. The label's prefix depends on the kind of table.
    root.NumberSheets(rows);
    EXPECT_EQ(root.SheetNumber(), 0);
    EXPECT_EQ(root.SheetLabel(), "");
    EXPECT_EQ(a->SheetNumber(), 1);
    EXPECT_EQ(a1->SheetNumber(), 2);
    EXPECT_EQ(b->SheetNumber(), 3);
    EXPECT_EQ(a1->SheetLabel(), "内訳2号");
    EXPECT_EQ(b->SheetLabel(), "集計3号");
    // root: A, B, total; A: A1, total; A1: total; B: total.
    const TPNodeBaseArray expected = {a, b, root.ChildNode(2), a1, a->ChildNode(1), a1->ChildNode(0), b->ChildNode(0)};
    EXPECT_EQ(rows, expected);
    // A second run must not continue from the 3 already reached.
    TPNodeBaseArray again;
    root.NumberSheets(again);
    EXPECT_EQ(b->SheetNumber(), 3) << "numbering from the root starts again";
}

TEST(Nodes, CollectUnchangedListsOnlyItems)
{
    TUtiwakeNode root;
    auto* lump = root.InsertChild(std::make_unique<TIssikiNode>(), 0);
    lump->SetAmount(100.0);
    lump->SetPrevAmount(100.0);
    auto* item = root.InsertChild(std::make_unique<TNode>(), 1);
    // The item changes from 1 x 90 = 90 to 1 x 100 = 100, so it is left out, while the lump sum
    // with 100 on both sides is listed.
    item->SetQuantity(1.0);
    item->SetUnitPrice(100.0);
    item->SetPrevQuantity(1.0);
    item->SetPrevUnitPrice(90.0);
    // Gives the subtotal two equal amounts, so it is its kind and not its figures that keeps it
    // out of the list. The table's total row is left out as well.
    RawRow hundred;
    hundred.amount_ = {100, 100};
    root.InsertChild(std::make_unique<TSyokeiNode>(), 2)->Assign(hundred);
    TPNodeBaseArray rows;
    root.CollectUnchanged(rows);
    EXPECT_EQ(rows, TPNodeBaseArray{lump});
}

// ---- plain rows ----

TEST(Nodes, SubtotalAndRunningTotalKeepAGivenName)
{
    // These two kinds start with a name of their own, whereas the total, title and blank rows
    // start with an empty one.
    EXPECT_EQ(TSyokeiNode().Name(), "小計");
    EXPECT_EQ(TRuikeiNode().Name(), "累計");
    for (uint8_t kind : {kGokeiNode, kTytleNode, kVoidNode})
        EXPECT_EQ(Make(kind)->Name(), "");
    for (uint8_t kind : {kSyokeiNode, kRuikeiNode}) {
        // A changed name has to survive both ways of copying; a copy that went back to the default
        // would show 小計 or 累計 again.
        auto row = Make(kind);
        row->SetName("材料計");
        std::unique_ptr<TNodeBase> clone(static_cast<TNodeBase*>(row->Clone()));
        std::unique_ptr<TNodeBase> values(row->CloneValues());
        EXPECT_EQ(clone->Name(), "材料計") << "Clone keeps the name of kind " << int(kind);
        EXPECT_EQ(values->Name(), "材料計");
    }
}

TEST(Nodes, TotalRowShowsItsTable)
{
    FormatGuard formats("0.000", "0.0", "#,##0");
    TUtiwakeNode table;
    table.SetName("直接工事費");
    auto* lump = table.InsertChild(std::make_unique<TIssikiNode>(), 0);
    lump->SetAmount(1500.0);
    lump->SetMonthAmount(2, 500.0);
    // The total row reads its figures from the table above it, so they must be rolled up before
    // the row is asked.
    table.RecalcChildren();
    TNodeBase* total = table.ChildNode(1);
    EXPECT_EQ(total->NameText(), "直接工事費 合計");
    EXPECT_EQ(total->AmountText(), "1,500");
    EXPECT_EQ(total->Amount(0), 1500);
    EXPECT_EQ(total->MonthAmountText(2), "500");
    EXPECT_EQ(total->CumulativeAmount(5), 500);
    // 500 of 1,500 is billed in month 2, so 1,000 remains there, while month 1 still has the full
    // 1,500.
    EXPECT_EQ(total->RemainingAmountText(2), "1,000");
    EXPECT_EQ(total->RemainingAmount(1), 1500);

    total->SetCode("G1");
    EXPECT_EQ(total->Code(), "G1") << "the code is stored";
    EXPECT_EQ(total->CodeText(), "") << "and never shown";

    // Without a table above it the total row has nothing to read: it shows its plain caption,
    // empty texts and an amount of 0.
    TGokeiNode detached;
    EXPECT_EQ(detached.NameText(), "合計");
    EXPECT_EQ(detached.AmountText(), "");
    EXPECT_EQ(detached.MonthAmountText(1), "");
    EXPECT_EQ(detached.Amount(0), 0);
}

TEST(Nodes, TitleAndBlankRowsShowNoAmounts)
{
    // All values are filled in, so an empty answer below comes from the kind of row and not from a
    // lack of data.
    RawRow filled;
    filled.SetCode("T1");
    filled.SetName("見出し");
    filled.SetSpec("規格");
    filled.SetRemarks("摘要");
    filled.amount_ = {10, 20};
    filled.monthAmount_[1] = 5;
    filled.cumulativeAmount_[1] = 5;
    for (uint8_t kind : {kTytleNode, kVoidNode}) {
        auto row = Make(kind);
        row->Assign(filled);
        const bool title = kind == kTytleNode;
        EXPECT_EQ(row->CodeText(), title ? "T1" : "");
        EXPECT_EQ(row->NameText(), title ? "見出し" : "");
        EXPECT_EQ(row->SpecText(), "規格");
        EXPECT_EQ(row->RemarksText(), "");
        // Joined into one string, the texts are empty exactly when each of them is, so one check
        // covers three getters.
        EXPECT_EQ(row->AmountText() + row->PrevAmountText() + row->AmountDiffText(), "");
        EXPECT_EQ(row->MonthAmountText(1) + row->CumulativeAmountText(1) + row->RemainingAmountText(1), "");
        EXPECT_EQ(row->MonthAmount(1) + row->CumulativeAmount(1) + row->RemainingAmount(1), 0);
    }
}

// ---- unit-priced item ----

TEST(Nodes, ItemAmountsRoundOnce)
{
    struct Case {
        // The unit price is rounded before it is stored, then the product is rounded: 2.5 x 1000.4
        // becomes 2.5 x 1000 = 2500, not 2501. Halves go away from zero, so 7.5 gives 8 and -7.5
        // gives -8.
        double quantity, unitPrice, storedPrice, amount;
    } cases[] = {
        {2.5, 1000.4, 1000, 2500},
        {2.5, 3, 3, 8},
        {-2.5, 3, 3, -8},
        {0.15, 10, 10, 2},
    };
    for (const auto& c : cases) {
        TNode item;
        EXPECT_TRUE(item.SetUnitPrice(c.unitPrice));
        EXPECT_TRUE(item.SetQuantity(c.quantity));
        EXPECT_EQ(item.UnitPrice(), c.storedPrice);
        EXPECT_EQ(item.Amount(0), c.amount) << c.quantity << " x " << c.unitPrice;
    }
}

TEST(Nodes, ItemBilledWarnings)
{
    FormatGuard formats("0.000", "0.0", "#,##0");
    TNode item;
    item.SetUnit("m");
    item.SetUnitPrice(100.0);
    EXPECT_EQ(LastMessage, "");
    EXPECT_TRUE(item.SetQuantity(3.0));
    EXPECT_EQ(LastMessage, "");

    // The carried column 0 counts as billed just like an ordinary month. Each round works on a
    // fresh copy, so the other month's billing does not add to the total shown in the message.
    for (int32_t month : {0, 7}) {
        TNode billed(item);
        ASSERT_TRUE(billed.SetMonthQuantity(month, 0.5));
        // The warning does not stop the change: the setter returns true and the new quantity is
        // stored.
        EXPECT_TRUE(billed.SetQuantity(4.0));
        EXPECT_EQ(LastMessage, kBilledQuantity + "0.500m\n" + kBilledTail) << "month " << month;
        EXPECT_EQ(billed.Quantity(), 4.0);
        EXPECT_TRUE(billed.SetUnitPrice(120.0));
        EXPECT_EQ(LastMessage, kUnitPriceWarning);
        EXPECT_TRUE(billed.SetPrevQuantity(9.0));
        EXPECT_EQ(LastMessage, "");
        // A leftover text shows that a setter with nothing to report clears the message instead of
        // leaving it alone.
        LastMessage = "old";
        EXPECT_TRUE(billed.SetPrevUnitPrice(9.0));
        EXPECT_EQ(LastMessage, "");
    }
}

TEST(Nodes, NumericTextSetters)
{
    // `value` is what the field holds afterwards, so refused input leaves the 7 set beforehand.
    // Empty or blank text means 0, △ marks a negative number, full-width digits are read, and
    // commas must stand at thousands: "12,345円" passes, "12,5" does not. A number too small for a
    // double, such as 1e-400, is reported as not being a number.
    struct Case {
        const char* text;
        int32_t month;
        bool stored;
        double value;
        const char* message;
    } cases[] = {
        {"", 1, true, 0, ""},
        {"abc", 1, false, 7, kNotNumberMessage},
        {"12m2", 1, false, 7, kNotNumberMessage},
        {"△1000", 1, true, -1000, ""},
        {"１，２５０", 1, true, 1250, ""},
        {"1e1", 1, true, 10, ""},
        {"12,345円", 1, true, 12345, ""},
        {"  ", 1, true, 0, ""},
        {"12,5", 1, false, 7, kNotNumberMessage},
        {"1.000,50", 1, false, 7, kNotNumberMessage},
        {"12 34", 1, false, 7, kNotNumberMessage},
        {"5円5", 1, false, 7, kNotNumberMessage},
        {"1 e 5", 1, false, 7, kNotNumberMessage},
        {"¥", 1, false, 7, kNotNumberMessage},
        {"1-2", 1, false, 7, kNotNumberMessage},
        {"E", 1, false, 7, kNotNumberMessage},
        {"E", 60, false, 7, kNotNumberMessage},
        {"1e309", 1, false, 7, kTooLargeMessage},
        {"-1E+400", 1, false, 7, kTooLargeMessage},
        {"1e-400", 1, false, 7, kNotNumberMessage},
        {"3", 60, false, 7, kBadMonthMessage},
        {"3", -1, false, 7, kBadMonthMessage},
    };
    for (const auto& c : cases) {
        TNode item;
        item.SetUnitPrice(1.0);
        // With a contract of 1,000,000 against a largest accepted input of 12345, the
        // over-contract warning cannot take the place of the message under test.
        item.SetQuantity(1e6);  // a contract no input passes
        item.SetPrevQuantity(7.0);
        item.SetMonthQuantity(1, 7.0);
        // The previous quantity has no month, so the rows that test a bad month are skipped here.
        if (c.month == 1) {
            EXPECT_EQ(item.SetPrevQuantity(std::string_view(c.text)), c.stored) << c.text;
            EXPECT_EQ(item.PrevQuantity(), c.value) << c.text;
            EXPECT_EQ(LastMessage, c.message) << c.text;
        }
        // The text is judged before the month: "E" in month 60 is reported as not a number, while
        // "3" there is reported as a bad month.
        EXPECT_EQ(item.SetMonthQuantity(c.month, std::string_view(c.text)), c.stored) << c.text;
        EXPECT_EQ(LastMessage, c.message) << c.text << " month " << c.month;
        // Input for a bad month must not spill into month 1, which still holds its 7.
        EXPECT_EQ(item.MonthQuantity(1), c.month == 1 ? c.value : 7.0) << c.text;
    }
}

TEST(Nodes, BaseNumberSettersRefuseSilently)
{
    TTytleNode title;
    // A text planted here must survive: these refusals leave the message untouched, unlike
    // successful setters, which clear it.
    LastMessage = "kept";
    EXPECT_FALSE(title.SetQuantity(1.0));
    EXPECT_FALSE(title.SetMonthAmount(1, 1.0));
    EXPECT_EQ(LastMessage, "kept");
    EXPECT_TRUE(title.SetName("x"));
    EXPECT_FALSE(title.SetUnit("m"));

    // The text forms of a kind without the value refuse as silently, typed
    // number or not; the kinds that take the value judge the text.
    TIssikiNode lumpSum;
    TKeihiNode expense;
    struct Case {
        const char* what;
        // The lambdas capture the rows by reference and wrap setters with differing parameters
        // into one signature, so a single loop can run them.
        std::function<bool()> set;
    } silent[] = {
        {"title quantity", [&] { return title.SetQuantity(std::string_view("abc")); }},
        {"title quantity number", [&] { return title.SetQuantity(std::string_view("5")); }},
        {"title month amount", [&] { return title.SetMonthAmount(1, std::string_view("5")); }},
        {"title month amount bad month", [&] { return title.SetMonthAmount(60, std::string_view("x")); }},
        {"lump sum quantity", [&] { return lumpSum.SetQuantity(std::string_view("x")); }},
        {"lump sum month quantity", [&] { return lumpSum.SetMonthQuantity(1, std::string_view("2")); }},
        {"expense unit price", [&] { return expense.SetUnitPrice(std::string_view("x")); }},
        {"expense amount", [&] { return expense.SetAmount(std::string_view("7")); }},
    };
    for (const Case& c : silent) {
        LastMessage = "kept";
        EXPECT_FALSE(c.set()) << c.what;
        EXPECT_EQ(LastMessage, "kept") << c.what;
    }
    LastMessage = "kept";
    // A lump sum treats a unit price as its amount, and an expense row treats a quantity as its
    // rate. Both take the value, so bad text is reported here rather than silently refused.
    EXPECT_FALSE(lumpSum.SetUnitPrice(std::string_view("1-2")));
    EXPECT_EQ(LastMessage, kNotNumberMessage);
    EXPECT_FALSE(expense.SetQuantity(std::string_view("1-2")));
    EXPECT_EQ(LastMessage, kNotNumberMessage);
}

TEST(Nodes, ItemProgressInput)
{
    TNode item;
    item.SetUnitPrice(250.0);
    EXPECT_TRUE(item.SetCumulativeQuantity(0, 10.0));
    EXPECT_EQ(item.MonthQuantity(0), 10);
    EXPECT_TRUE(item.SetMonthQuantity(1, 5.0));
    // Cumulative input is turned into the month's own share: 12 less the 10 of column 0 leaves 2,
    // replacing the 5 entered before. In the same way 20 in month 59 gives 20 - 12 = 8.
    EXPECT_TRUE(item.SetCumulativeQuantity(1, 12.0));
    EXPECT_EQ(item.MonthQuantity(1), 2);
    EXPECT_EQ(item.CumulativeQuantity(1), 12);
    EXPECT_EQ(item.CumulativeQuantity(59), 12);
    EXPECT_TRUE(item.SetCumulativeQuantity(59, 20.0));
    EXPECT_EQ(item.MonthQuantity(59), 8);

    // The amount is rounded before it is divided by the unit price: 1000.5 becomes 1001, and 1001
    // / 250 = 4.004. Dividing first would give 4.002.
    EXPECT_TRUE(item.SetMonthAmount(3, 1000.5));
    EXPECT_DOUBLE_EQ(item.MonthQuantity(3), 4.004);
    EXPECT_EQ(item.MonthAmount(3), 1001);
    // Again the difference is stored: 500 more than month 3 gives a month amount of 500, which is
    // 2 units at 250.
    EXPECT_TRUE(item.SetCumulativeAmount(4, item.CumulativeAmount(3) + 500));
    EXPECT_EQ(item.MonthAmount(4), 500);
    EXPECT_FALSE(item.SetCumulativeAmount(60, 1.0));
    EXPECT_EQ(LastMessage, kBadMonthMessage);
    EXPECT_EQ(item.MonthQuantity(60), 0) << "reading outside the months is safe";

    TNode free;
    // Without a unit price an amount cannot be turned into a quantity. The call still succeeds, so
    // its return value does not tell the caller that nothing was recorded.
    EXPECT_TRUE(free.SetMonthAmount(3, 1000.0));
    EXPECT_EQ(free.MonthQuantity(3), 0) << "no unit price: the amount is dropped";
}

TEST(Nodes, ItemOverContract)
{
    // Going past the contract warns but does not refuse, hence the TRUE on each setter call. For
    // the contract of -1000 the warning comes when billing goes below it, at -1001. With a
    // contract of zero, billing 1 is already over.
    struct Case {
        double quantity, billed;
        bool warns;
    } cases[] = {
        {1, 1000, false}, {1, 1001, true}, {-1, -1000, false}, {-1, -1001, true}, {0, 1, true},
    };
    for (const auto& c : cases) {
        TNode item;
        item.SetUnitPrice(1000.0);
        item.SetQuantity(c.quantity);
        EXPECT_TRUE(item.SetMonthAmount(2, c.billed));
        EXPECT_EQ(LastMessage, c.warns ? kOverContractMessage : "") << c.quantity << " billed " << c.billed;
    }
}

TEST(Nodes, ItemRemainingQuantity)
{
    FormatGuard formats("0.000", "0.0", "#,##0");
    TNode item;
    item.SetUnitPrice(3.0);
    item.SetQuantity(0.3);
    item.SetMonthQuantity(1, 0.1);
    item.SetMonthQuantity(2, 0.2);
    // 0.1 + 0.2 is slightly more than 0.3 in a double, so the plain difference is a tiny negative
    // number. The text must still read "0.000", without a minus sign.
    EXPECT_EQ(item.RemainingQuantityText(2), "0.000");
    EXPECT_EQ(item.RemainingQuantityText(1), "0.200");
    EXPECT_EQ(item.RemainingQuantityText(60), "");
    // As with amounts, the whole quantity remains before the first column and 0 is returned past
    // the last one.
    EXPECT_DOUBLE_EQ(item.RemainingQuantity(-1), 0.3);
    EXPECT_EQ(item.RemainingQuantity(60), 0);
    EXPECT_EQ(item.MonthQuantityText(60), "");
}

TEST(Nodes, ItemAssignAndChangeContract)
{
    TNode item;
    item.SetRemarks("既設");
    item.SetUnitPrice(110.0);
    item.SetQuantity(12.0);
    item.SetPrevUnitPrice(100.0);
    item.SetPrevQuantity(10.0);
    TNode same(item);
    TIssikiNode lump;
    lump.SetAmount(5.0);
    same.Assign(lump);
    // 12 x 110 = 1320 is still there: an item takes over values from another item but not from a
    // lump sum.
    EXPECT_EQ(same.Amount(0), 1320) << "Assign from another kind copies nothing";

    // The quantity difference is 12 - 10 = 2 at the new price of 110, but the amount is the
    // difference of the two contracts, 1320 - 1000 = 320, and not 2 x 110 = 220. Because the
    // prices differ, a note is appended to the existing remarks.
    EXPECT_TRUE(item.MakeDifference());
    EXPECT_EQ(item.Remarks(), "既設単価変更");
    EXPECT_EQ(item.PrevQuantity(), 2);
    EXPECT_EQ(item.PrevUnitPrice(), 110);
    EXPECT_EQ(item.Amount(1), 320);

    TNode equalPrices;
    equalPrices.SetUnitPrice(100.0);
    equalPrices.SetQuantity(2.0);
    equalPrices.SetPrevUnitPrice(100.0);
    // With equal prices no note is added to the remarks.
    equalPrices.MakeDifference();
    EXPECT_EQ(equalPrices.Remarks(), "");

    TNode carried;
    carried.SetUnitPrice(10.0);
    carried.SetQuantity(5.0);
    carried.SetMonthQuantity(2, 3.0);
    EXPECT_FALSE(carried.CarryOverTo(0));
    EXPECT_FALSE(carried.CarryOverTo(60));
    EXPECT_EQ(carried.Quantity(), 5);
    // The quantity billed up to month 4 becomes both the contract quantity and column 0, so the 5
    // ordered drops to 3 and the amount to 3 x 10 = 30.
    EXPECT_TRUE(carried.CarryOverTo(4));
    EXPECT_EQ(carried.Quantity(), 3);
    EXPECT_EQ(carried.MonthQuantity(0), 3);
    EXPECT_EQ(carried.Amount(0), 30);
    // The months and the carry-over are cleared by separate calls; both are needed before the item
    // counts as unbilled.
    carried.ClearMonths();
    EXPECT_EQ(carried.MonthQuantity(2), 0);
    EXPECT_EQ(carried.MonthQuantity(0), 3);
    carried.ClearCarryOver();
    EXPECT_TRUE(carried.IsUnbilled());
}

// ---- lump sum and expense row ----

TEST(Nodes, LumpSumAmounts)
{
    struct Case {
        // Amounts are rounded to whole units with halves away from zero, so -0.5 is stored as -1
        // and 2.4999 as 2.
        double typed, stored;
    } cases[] = {{2.5, 3}, {-0.5, -1}, {2.4999, 2}, {-2.5, -3}};
    for (const auto& c : cases) {
        TIssikiNode lump;
        EXPECT_TRUE(lump.SetAmount(c.typed));
        EXPECT_EQ(lump.Amount(0), c.stored) << c.typed;
        TIssikiNode byPrice;
        EXPECT_TRUE(byPrice.SetUnitPrice(c.typed));
        EXPECT_EQ(byPrice.Amount(0), c.stored) << "a unit price is the amount";
        EXPECT_TRUE(byPrice.SetPrevUnitPrice(std::string_view("7")));
        EXPECT_EQ(byPrice.Amount(1), 7);
    }
}

TEST(Nodes, LumpSumBilledWarningAndShares)
{
    FormatGuard formats("0.000", "0.0", "#,##0");
    TIssikiNode lump;
    EXPECT_TRUE(lump.SetAmount(1000.0));
    EXPECT_EQ(LastMessage, "");
    lump.SetMonthAmount(1, 300.0);
    lump.SetMonthAmount(2, 200.0);
    // The warning names the total billed so far, 300 + 200 = 500, and the new amount is stored all
    // the same. Setting the unit price gives the same warning, since it changes the same amount.
    EXPECT_TRUE(lump.SetAmount(1000000.0));
    EXPECT_EQ(LastMessage, "この項目は、既に合計 ¥500 -" + kBilledTail);
    EXPECT_TRUE(lump.SetUnitPrice(1000000.0));
    EXPECT_EQ(LastMessage, "この項目は、既に合計 ¥500 -" + kBilledTail);

    TIssikiNode quarter;
    quarter.SetAmount(1000000.0);
    // Quantities of a lump sum are shares of its amount: 250,000 of 1,000,000 shows as 0.250,
    // leaving 0.750. Month 4 adds nothing, so its cumulative share stays at 0.250.
    quarter.SetMonthAmount(3, 250000.0);
    EXPECT_EQ(quarter.UnitText(), "式");
    EXPECT_EQ(quarter.QuantityText(), "1");
    EXPECT_EQ(quarter.MonthQuantityText(3), "0.250");
    EXPECT_EQ(quarter.CumulativeQuantityText(4), "0.250");
    EXPECT_EQ(quarter.RemainingQuantityText(3), "0.750");
    EXPECT_EQ(quarter.MonthQuantityText(60), "");
    // With an amount of zero there is no share to work out, so the three texts are empty instead
    // of the result of a division by zero.
    quarter.SetAmount(0.0);
    EXPECT_EQ(quarter.MonthQuantityText(3) + quarter.CumulativeQuantityText(3) + quarter.RemainingQuantityText(3), "");
}

TEST(Nodes, ExpenseRowRatesAndWarnings)
{
    FormatGuard formats("0.000", "0.0", "#,##0");
    TKeihiNode expense;
    // The quantity of an expense row is its percentage rate and is shown in the second format,
    // hence "8.0" and not "8.000".
    EXPECT_TRUE(expense.SetQuantity(8.0));
    EXPECT_EQ(LastMessage, "");
    EXPECT_EQ(expense.UnitText(), "％");
    EXPECT_EQ(expense.QuantityText(), "8.0");
    expense.SetMonthAmount(1, 1234.0);
    EXPECT_TRUE(expense.SetQuantity(std::string_view("９")));
    // The message reports the billed amount of 1,234 here, with a blank where an item would show
    // its unit.
    EXPECT_EQ(LastMessage, kBilledQuantity + "1,234 \n" + kBilledTail);
    EXPECT_EQ(expense.Rate(0), 9);
    EXPECT_TRUE(expense.SetPrevQuantity(5.0));
    EXPECT_EQ(LastMessage, "");

    TKeihiNode other(expense);
    // A rate is copied, not subtracted: the previous rate turns from 5 into 9, where a difference
    // would give 4.
    other.MakeDifference();
    EXPECT_EQ(other.Rate(1), 9) << "MakeDifference copies the rate";
    TNode item;
    item.SetUnitPrice(1.0);
    item.SetQuantity(1.0);
    // An expense row ignores values from an item, so the 1,234 stays; the lump sum below does
    // accept the values of an expense row.
    other.Assign(item);
    EXPECT_EQ(other.MonthAmount(1), 1234) << "Assign from an item copies nothing";
    TIssikiNode lump;
    lump.Assign(expense);
    EXPECT_EQ(lump.MonthAmount(1), 1234) << "a lump sum takes the base values of any kind";
}

TEST(Nodes, ExpenseRowCarryOverWarning)
{
    struct Case {
        double contract;
        bool warns;
    } cases[] = {{100.02, false}, {99.94, true}};
    for (const auto& c : cases) {
        RawRow above;
        above.amount_ = {c.contract, 0};
        TKeihiNode expense;
        // At a rate of 100 percent the expense equals the amount above it, so `contract` is the
        // limit the carried amount is checked against.
        expense.SetQuantity(100.0);
        expense.ApplyExpense(above);
        // The rounded amount is what counts: 99.6 becomes 100, which is 0.06 above 99.94 and
        // warns, though 99.6 itself would fit. Against 100.02 the stored 100 is within the
        // contract.
        EXPECT_TRUE(expense.SetMonthAmount(0, 99.6));
        EXPECT_EQ(expense.MonthAmount(0), 100);
        EXPECT_EQ(LastMessage, c.warns ? kOverContractMessage : "") << c.contract;
    }
}

// ---- tables ----

TEST(Nodes, NewTableHoldsItsTotalRow)
{
    for (uint8_t kind : {kSyukeiNode, kUtiwakeNode}) {
        auto table = Make(kind);
        ASSERT_EQ(table->Count(), 1);
        EXPECT_EQ(table->ChildNode(0)->GetKind(), kGokeiNode);
        // Deleting by position or range spares the total row, so the count stays at 1.
        // ClearChildren takes it away too, and deleting from the then empty table has no effect.
        table->DeleteChild(0);
        table->DeleteChildren(0, 0);
        EXPECT_EQ(table->Count(), 1);
        table->ClearChildren();
        EXPECT_EQ(table->Count(), 0);
        table->DeleteChild(0);
        table->DeleteChildren(-1, 5);
    }
}

TEST(Nodes, InsertChildPositions)
{
    struct Case {
        int32_t index;
        // A and B are titles, T is the total row and X the new row. An index past the end is taken
        // as the end and a negative one as the start. Index 3 places the row behind the total row,
        // so a caller who wants it above must pass 2 or less.
        const char* order;
    } cases[] = {
        {2, "ABXT"}, {3, "ABTX"}, {7, "ABTX"}, {-1, "XABT"}, {0, "XABT"},
    };
    for (const auto& c : cases) {
        TUtiwakeNode table;
        table.InsertChild(std::make_unique<TTytleNode>(), 0)->SetName("A");
        table.InsertChild(std::make_unique<TTytleNode>(), 1)->SetName("B");
        table.ChildNode(2)->SetCode("T");
        auto fresh = std::make_unique<TVoidNode>();
        // The plain pointer is taken before the row is handed over, since `fresh` is null after
        // the move.
        TNodeBase* x = fresh.get();
        x->SetSpec("X");
        EXPECT_EQ(table.InsertChild(std::move(fresh), c.index), x);
        std::string order;
        for (int32_t i = 0; i < table.Count(); ++i) {
            const TNodeBase* row = table.ChildNode(i);
            // Each row carries its letter in just one of the three fields, so joining them yields
            // exactly one letter per row.
            order += row->Name() + row->Spec() + row->Code();
        }
        EXPECT_EQ(order, c.order) << "index " << c.index;
    }
}

TEST(Nodes, NestingMatrix)
{
    const std::string aggregate = "集計表の中には作ることができません";
    const std::string breakdown = "内訳書の中に集計表は作ることができません";
    // Kinds 1..10: accepted by the aggregate and by the breakdown table.
    const char* syukei = "nyyyyyyyyn";
    const char* utiwake = "yyyyyyynyy";
    for (uint8_t tableKind : {kSyukeiNode, kUtiwakeNode}) {
        const char* accepts = tableKind == kSyukeiNode ? syukei : utiwake;
        const std::string& refusal = tableKind == kSyukeiNode ? aggregate : breakdown;
        for (uint8_t kind = 1; kind <= 10; ++kind) {
            auto table = Make(tableKind);
            // Reset before each question, so an accepted row must have cleared the message and a
            // refused one must have set its own.
            LastMessage = "old";
            std::unique_ptr<TNodeBase> row = CreateNodeByType(kind);
            // Kept to compare addresses: on success the table returns the very row it was given,
            // not a copy.
            TNodeBase* made = row.get();
            const bool accepted = accepts[kind - 1] == 'y';
            // The question is answered before anything is handed over.
            EXPECT_EQ(table->CanInsertChild(*row), accepted) << "kind " << int(kind) << " into " << int(tableKind);
            EXPECT_EQ(LastMessage, accepted ? "" : refusal) << "kind " << int(kind) << " into " << int(tableKind);
            LastMessage = "old";
            TNodeBase* result = table->InsertChild(std::move(row), 0);
            EXPECT_EQ(result, accepted ? made : nullptr) << "kind " << int(kind) << " into " << int(tableKind);
            EXPECT_EQ(LastMessage, accepted ? "" : refusal) << "kind " << int(kind) << " into " << int(tableKind);
            if (accepted)
                EXPECT_EQ(result->Parent(), table.get());
            else
                EXPECT_EQ(table->Count(), 1);
        }
        auto table = Make(tableKind);
        TNodeBase base;
        EXPECT_FALSE(table->CanInsertChild(base)) << "kind 0";
        // The base kind is refused with the message of the table it was offered to. A null pointer
        // is refused too, and in both cases the total row remains the single child.
        EXPECT_EQ(table->InsertChild(std::make_unique<TNodeBase>(), 0), nullptr) << "kind 0";
        EXPECT_EQ(LastMessage, refusal);
        EXPECT_EQ(table->InsertChild(nullptr, 0), nullptr);
        EXPECT_EQ(table->Count(), 1);
    }
    TNode item;
    TVoidNode blank;
    EXPECT_FALSE(item.CanInsertChild(blank)) << "a row holds no rows";
    EXPECT_EQ(item.InsertChild(std::make_unique<TVoidNode>(), 0), nullptr) << "a row holds no rows";
}

TEST(Nodes, DeleteChildrenSparesTheTotalRow)
{
    struct Case {
        // Rows 0 to 3 are blank and row 4 is the total. A range is cut to the rows that exist, and
        // a negative `last` means up to the end: 2..-1 removes rows 2 and 3 and leaves 3 of 5.
        // When `last` lies before `first`, as in 3..1, nothing goes.
        int32_t first, last;
        int32_t left;
    } cases[] = {
        {1, 4, 2}, {4, 4, 5}, {-2, 1, 3}, {0, 100, 1}, {2, -1, 3}, {3, 1, 5},
    };
    for (const auto& c : cases) {
        TUtiwakeNode table;
        for (int i = 0; i < 4; ++i)
            table.InsertChild(std::make_unique<TVoidNode>(), i);
        ASSERT_EQ(table.Count(), 5);
        table.DeleteChildren(c.first, c.last);
        EXPECT_EQ(table.Count(), c.left) << c.first << ".." << c.last;
        EXPECT_EQ(table.ChildNode(table.Count() - 1)->GetKind(), kGokeiNode);
    }
    TUtiwakeNode table;
    table.InsertChild(std::make_unique<TVoidNode>(), 0);
    // Row 1 is the total row here, so the call changes nothing.
    table.DeleteChild(1);
    EXPECT_EQ(table.Count(), 2);
    table.DeleteChild(0);
    EXPECT_EQ(table.Count(), 1);
}

TEST(Nodes, TableCloneAndCloneValues)
{
    TUtiwakeNode table;
    table.SetName("仮設工事");
    table.SetCode("K");
    table.InsertChild(std::make_unique<TIssikiNode>(), 0)->SetAmount(100.0);
    table.InsertChild(std::make_unique<TIssikiNode>(), 1)->SetAmount(200.0);
    table.RecalcChildren();
    std::unique_ptr<TNodeBase> clone(static_cast<TNodeBase*>(table.Clone()));
    ASSERT_EQ(clone->Count(), 3);
    EXPECT_EQ(clone->ChildNode(1)->Amount(0), 200);
    // The children of a clone must point to the clone. The copied total row reads its figures from
    // its parent, so a pointer to the old table would tie its 300 to that table.
    EXPECT_EQ(clone->ChildNode(2)->Parent(), clone.get());
    EXPECT_EQ(clone->ChildNode(2)->Amount(0), 300) << "the copied total row shows the copy";
    // CloneValues copies the table's own texts and amounts but not its rows. The amount stays 300
    // although just a new total row is inside.
    std::unique_ptr<TNodeBase> values(table.CloneValues());
    ASSERT_EQ(values->Count(), 1);
    EXPECT_EQ(values->ChildNode(0)->GetKind(), kGokeiNode);
    EXPECT_EQ(values->Name(), "仮設工事");
    EXPECT_EQ(values->Code(), "K");
    EXPECT_EQ(values->Amount(0), 300);
}

TEST(Nodes, TableWalksReachEveryRow)
{
    TSyukeiNode root;
    // The lump sum sits two levels below the root, so a walk that stopped at the direct children
    // would miss it.
    auto* aggregate = root.InsertChild(std::make_unique<TSyukeiNode>(), 0);
    auto* lump = aggregate->InsertChild(std::make_unique<TIssikiNode>(), 0);
    ASSERT_TRUE(lump);
    lump->SetAmount(1000.0);
    lump->SetMonthAmount(0, 100.0);
    lump->SetMonthAmount(3, 200.0);
    root.RecalcChildren();

    // A refused month must leave the rows below unchanged as well, not just the root.
    EXPECT_FALSE(root.CarryOverTo(0));
    EXPECT_FALSE(root.CarryOverTo(60));
    EXPECT_EQ(lump->Amount(0), 1000);
    EXPECT_EQ(lump->MonthAmount(0), 100);

    root.ClearCarryOver();
    EXPECT_EQ(lump->MonthAmount(0), 0);
    EXPECT_EQ(lump->MonthAmount(3), 200);
    EXPECT_EQ(aggregate->MonthAmount(0), 0);

    // Carrying over takes the cumulative figures, so they are rolled up again after the carried
    // 100 was cleared. What remains up to month 5 is the 200 of month 3.
    root.RecalcChildren();
    EXPECT_TRUE(root.CarryOverTo(5));
    EXPECT_EQ(lump->Amount(0), 200);
    EXPECT_EQ(lump->MonthAmount(0), 200);
    root.ClearMonths();
    EXPECT_EQ(lump->MonthAmount(3), 0);
    EXPECT_EQ(lump->MonthAmount(0), 200);

    // KeepPrevious stores 200 as the previous amount. Raising the current one to 250 makes the
    // difference 50, and RestorePrevious then copies that 50 back as the current amount.
    EXPECT_TRUE(root.KeepPrevious());
    EXPECT_EQ(lump->Amount(1), 200);
    lump->SetAmount(250.0);
    EXPECT_TRUE(root.MakeDifference());
    EXPECT_EQ(lump->Amount(1), 50);
    EXPECT_TRUE(root.RestorePrevious());
    EXPECT_EQ(lump->Amount(0), 50);
}

TEST(Nodes, MonthSettersRefuseMonthsOutsideTheColumns)
{
    using Setter = bool (TNodeBase::*)(int32_t, double);
    // The order matters: the first two setters take quantities, which the loop below skips for
    // lump sums and expense rows.
    const Setter setters[] = {&TNodeBase::SetMonthQuantity, &TNodeBase::SetCumulativeQuantity,
                              &TNodeBase::SetMonthAmount, &TNodeBase::SetCumulativeAmount};
    for (uint8_t kind : {kNode, kIssikiNode, kKeihiNode}) {
        auto row = Make(kind);
        // An item needs a unit price to turn the amounts into quantities; without it the 5 would
        // be dropped. The other kinds make their own use of the call or refuse it.
        row->SetUnitPrice(10.0);
        for (int s = 0; s < 4; ++s) {
            if (kind != kNode && s < 2)
                continue;  // only items bill quantities
            for (int32_t month : {-1, 60, 1000}) {
                LastMessage.clear();
                EXPECT_FALSE((row.get()->*setters[s])(month, 5.0)) << "kind " << int(kind) << " setter " << s;
                EXPECT_EQ(LastMessage, kBadMonthMessage);
            }
            // Month 59 is the last valid column and must be accepted right after 60 was refused.
            EXPECT_TRUE((row.get()->*setters[s])(59, 5.0));
        }
        // If a refused month had been moved to a valid column, its amount would show up in one of
        // the earlier months.
        for (int32_t m = 0; m < 59; ++m)
            EXPECT_EQ(row->MonthAmount(m), 0) << "kind " << int(kind);
    }
}

TEST(Nodes, FiguresBeyondTheLimitAreRefusedAndTheRowStaysAsItWas)
{
    // Each row starts at quantity 2 and unit price 3 (amount 6), or at the
    // amount or rate 6, with 1 billed in month 3.
    struct Case {
        const char* what;
        uint8_t kind;
        std::function<bool(TNodeBase&)> set;
    };
    // Some figures pass on their own but not as a product: a quantity of 5e99 at price 3 makes
    // 1.5e100, and a price of 1e100 for quantity 2 makes 2e100. The setter must check the
    // resulting amount before storing either factor.
    const Case cases[] = {
        {"quantity", kNode, [](TNodeBase& r) { return r.SetQuantity(1e308); }},
        {"typed quantity", kNode, [](TNodeBase& r) { return r.SetQuantity(std::string_view("1E101")); }},
        {"unit price", kNode, [](TNodeBase& r) { return r.SetUnitPrice(-1e308); }},
        {"quantity whose amount is too large", kNode, [](TNodeBase& r) { return r.SetQuantity(5e99); }},
        {"unit price whose amount is too large", kNode, [](TNodeBase& r) { return r.SetUnitPrice(1e100); }},
        {"previous quantity", kNode, [](TNodeBase& r) { return r.SetPrevQuantity(1e200); }},
        {"previous unit price", kNode, [](TNodeBase& r) { return r.SetPrevUnitPrice(1e200); }},
        {"month quantity", kNode, [](TNodeBase& r) { return r.SetMonthQuantity(3, 1e101); }},
        {"month amount", kNode, [](TNodeBase& r) { return r.SetMonthAmount(3, 1e150); }},
        {"cumulative amount", kNode, [](TNodeBase& r) { return r.SetCumulativeAmount(5, -1e150); }},
        {"lump sum", kIssikiNode, [](TNodeBase& r) { return r.SetAmount(1e308); }},
        {"previous lump sum", kIssikiNode, [](TNodeBase& r) { return r.SetPrevAmount(std::string_view("1e300")); }},
        {"lump sum month amount", kIssikiNode, [](TNodeBase& r) { return r.SetMonthAmount(3, 1e101); }},
        {"expense rate", kKeihiNode, [](TNodeBase& r) { return r.SetQuantity(1e300); }},
        {"expense month amount", kKeihiNode, [](TNodeBase& r) { return r.SetCumulativeAmount(4, 1e300); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto row = Make(c.kind);
        if (c.kind == kNode) {
            row->SetQuantity(2.0);
            row->SetUnitPrice(3.0);
            // One third at a price of 3 gives the 1 billed in month 3.
            row->SetMonthQuantity(3, 1.0 / 3.0);
        } else {
            // A lump sum refuses the quantity and an expense row refuses the amount, each without
            // a message, so the same lines set up both kinds.
            row->SetQuantity(6.0);
            row->SetAmount(6.0);
            row->SetMonthAmount(3, 1.0);
        }
        // Taken as a copy before the refused call; a reference to the row would change along with
        // it.
        const std::unique_ptr<TNodeBase> before(row->CloneValues());
        EXPECT_FALSE(c.set(*row));
        EXPECT_EQ(LastMessage, kTooLargeMessage);
        EXPECT_EQ(row->QuantityText(), before->QuantityText());
        EXPECT_EQ(row->UnitPriceText(), before->UnitPriceText());
        EXPECT_EQ(row->Amount(0), before->Amount(0));
        EXPECT_EQ(row->Amount(1), before->Amount(1));
        // A month figure runs on into the later columns, so each of them is compared and not just
        // the month that was set.
        for (int32_t m = 0; m < kMonthCount; ++m)
            ASSERT_EQ(row->CumulativeAmount(m), before->CumulativeAmount(m)) << m;
    }
}

TEST(Nodes, LargeFiguresWithinTheLimitAreKept)
{
    TNode item;
    EXPECT_TRUE(item.SetQuantity(1e12));
    // Long typed numbers must pass as well as numeric arguments; the product with 1e12 is large
    // but within the limit.
    EXPECT_TRUE(item.SetUnitPrice(std::string_view("999999999999")));
    EXPECT_EQ(item.Amount(0), 999999999999e12);  // 24 digits
    TIssikiNode lump;
    // The limit itself is still accepted; refusal starts above it.
    EXPECT_TRUE(lump.SetAmount(kMaxFigure));
    EXPECT_EQ(lump.Amount(0), kMaxFigure);
}
