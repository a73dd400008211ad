// The estimate sheet as data: commits of typed texts for each row kind and
// column with the outcome the window turns into its boxes, the cell texts
// and values, the edit gates and the header captions.

#include "EstimateSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DocTestSupport.h"
#include "TJQData.h"
#include "Values.h"

namespace jq::sheets {
namespace {

using namespace estimate;
using Status = CommitOutcome::Status;

// These names serve only the failure traces; a kind without a label still prints, as "?".
const char* KindLabel(uint8_t kind)
{
    switch (kind) {
        case kNode:
            return "unit-priced item";
        case kIssikiNode:
            return "lump sum";
        case kKeihiNode:
            return "expense row";
        case kTytleNode:
            return "title";
        case kVoidNode:
            return "blank";
        case kSyokeiNode:
            return "subtotal";
        case kUtiwakeNode:
            return "breakdown table";
        case kGokeiNode:
            return "total row";
        default:
            return "?";
    }
}

// Each test gets a new document, but within a test every call of Row adds to the same one, so rows
// pile up from case to case. ctx.formats keeps its default patterns, which is why the expected
// figures end in one decimal unless a test sets another pattern.
class EstimateSheetTest : public ::testing::Test {
protected:
    EstimateSheetTest() : doc(std::make_unique<TJQData>("job.jq6")) { ctx.data = doc.get(); }

    // A fresh row of the kind in the root table; billed rows carry progress
    // in month 1 so the current-contract setters warn.
    TNodeBase* Row(uint8_t kind, bool billed = false)
    {
        // A total row is not added but fetched: the root table already has one as its last child.
        // This works only while newly added rows go in before it.
        if (kind == kGokeiNode)
            return doc->GetRoot()->ChildNode(doc->GetRoot()->Count() - 1);
        TNodeBase* row = test::AddRow(*doc->GetRoot(), kind);
        if (!row)
            return nullptr;
        // The unit is set for every kind, also for those that don't show it. A lump sum still
        // shows "式", and the billed item's warning prints this "m" after its quantity.
        row->SetUnit("m");
        if (billed) {
            // A unit-priced row is billed by quantity, 2 m of 10 m, and the other kinds by amount,
            // 3,000 of 50,000. The warnings quote the progress in the same terms: "2.000m" for the
            // first, "3,000.0" for the others.
            if (kind == kNode) {
                row->SetUnitPrice(1000.0);
                row->SetQuantity(10.0);
                row->SetMonthQuantity(1, 2.0);
            } else {
                row->SetAmount(50000.0);
                row->SetQuantity(10.0);
                row->SetMonthAmount(1, 3000.0);
            }
            doc->Recompute();
        }
        return row;
    }

    std::unique_ptr<TJQData> doc;
    SheetContext ctx;
    const SheetDefinition& sheet = EstimateSheet();
};

TEST_F(EstimateSheetTest, CommitOutcomesForEachRowKindAndColumn)
{
    const std::string notNumber = kNotNumberMessage;
    struct Case {
        uint8_t kind;
        bool billed;
        int col;
        const char* text;
        Status status;
        std::string message;
        WarningNotice notice;
        AfterCommit after;
        // For a refused or read-only cell this is the text it had before, which shows that nothing
        // was written.
        const char* shown;  // the cell's text after the commit
    };
    // Text columns only mark the document as modified, while figure columns ask for a
    // recalculation, even when the typed text is refused. A row's amount can be typed only on a
    // lump sum; unit-priced and expense rows refuse it, though both take a quantity. A lone "E" is
    // no number, although it could begin an exponent. On billed rows the warning does not hold the
    // change back: 12, 900, 60,000 and 8 are all stored.
    const Case cases[] = {
        // Texts of every row that has them; the unit only on priced rows.
        {kNode, false, kCode, "0101", Status::Stored, "", WarningNotice::None, AfterCommit::Modified, "0101"},
        {kNode, false, kName, "型枠", Status::Stored, "", WarningNotice::None, AfterCommit::Modified, "型枠"},
        {kNode, false, kUnit, "m2", Status::Stored, "", WarningNotice::None, AfterCommit::Modified, "m2"},
        {kTytleNode, false, kSpec, "仕様", Status::Stored, "", WarningNotice::None, AfterCommit::Modified, "仕様"},
        {kSyokeiNode, false, kCode, "9", Status::Stored, "", WarningNotice::None, AfterCommit::Modified, "9"},
        {kVoidNode, false, kRemarks, "メモ", Status::NotEditable, "", WarningNotice::None, AfterCommit::None, ""},
        {kTytleNode, false, kUnit, "m", Status::NotEditable, "", WarningNotice::None, AfterCommit::None, ""},
        {kIssikiNode, false, kUnit, "m", Status::NotEditable, "", WarningNotice::None, AfterCommit::None, "式"},
        // Figures: full-width digits and grouping are typed numbers.
        {kNode, false, kQuantity, "１２.５", Status::Stored, "", WarningNotice::None, AfterCommit::Recalc, "12.5"},
        {kNode, false, kUnitPrice, "1,234,567", Status::Stored, "", WarningNotice::None, AfterCommit::Recalc,
         "1,234,567.0"},
        {kNode, false, kPrevQuantity, "3", Status::Stored, "", WarningNotice::None, AfterCommit::Recalc, "3.0"},
        {kNode, false, kQuantity, "1-2", Status::Refused, notNumber, WarningNotice::None, AfterCommit::Recalc, "0.0"},
        {kNode, false, kPrevUnitPrice, "E", Status::Refused, notNumber, WarningNotice::None, AfterCommit::Recalc,
         "0.0"},
        {kNode, false, kAmount, "100", Status::NotEditable, "", WarningNotice::None, AfterCommit::None, "0.0"},
        {kIssikiNode, false, kAmount, "50000", Status::Stored, "", WarningNotice::None, AfterCommit::Recalc,
         "50,000.0"},
        {kIssikiNode, false, kUnitPrice, "7", Status::NotEditable, "", WarningNotice::None, AfterCommit::None, ""},
        {kKeihiNode, false, kQuantity, "5", Status::Stored, "", WarningNotice::None, AfterCommit::Recalc, "5.0"},
        {kKeihiNode, false, kAmount, "5", Status::NotEditable, "", WarningNotice::None, AfterCommit::None, "0.0"},
        {kTytleNode, false, kQuantity, "1", Status::NotEditable, "", WarningNotice::None, AfterCommit::None, ""},
        {kGokeiNode, false, kName, "x", Status::NotEditable, "", WarningNotice::None, AfterCommit::None, "工事費 合計"},
        {kUtiwakeNode, false, kQuantity, "1", Status::NotEditable, "", WarningNotice::None, AfterCommit::None, ""},
        // Billed rows: current-contract changes warn, previous ones do not.
        {kNode, true, kQuantity, "12", Status::StoredWithWarning,
         "この項目は、既に合計 \n2.000m\nの請求があります。　数量変更には注意してください。",
         WarningNotice::Exclamation, AfterCommit::Recalc, "12.0"},
        {kNode, true, kUnitPrice, "900", Status::StoredWithWarning,
         "既に請求書が入力されています。このまま、単価を変更すれば、すでに入力済みの請求書の金額もこの単価に"
         "合わせて変更されます。注意してください",
         WarningNotice::Exclamation, AfterCommit::Recalc, "900.0"},
        {kNode, true, kPrevQuantity, "12", Status::Stored, "", WarningNotice::None, AfterCommit::Recalc, "12.0"},
        {kIssikiNode, true, kAmount, "60000", Status::StoredWithWarning,
         "この項目は、既に合計 ¥3,000.0 -の請求があります。　数量変更には注意してください。", WarningNotice::Plain,
         AfterCommit::Recalc, "60,000.0"},
        {kKeihiNode, true, kQuantity, "8", Status::StoredWithWarning,
         "この項目は、既に合計 \n3,000.0 \nの請求があります。　数量変更には注意してください。",
         WarningNotice::Exclamation, AfterCommit::Recalc, "8.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KindLabel(c.kind)) + " col " + std::to_string(c.col) + " \"" + c.text + "\"");
        TNodeBase* row = Row(c.kind, c.billed);
        ASSERT_NE(row, nullptr);
        // LastMessage is shared state that outlives a commit. Filling it beforehand shows that an
        // old message doesn't leak into the outcome of a commit that has none of its own.
        LastMessage = "left over";
        const CommitOutcome outcome = sheet.Commit(c.col, *row, c.text, ctx);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.message, c.status == Status::NotEditable ? std::string() : c.message);
        EXPECT_EQ(outcome.notice, c.notice);
        EXPECT_EQ(outcome.after, c.after);
        // Changed covers both stored outcomes, so a warning counts as a change, but a refusal does
        // not.
        EXPECT_EQ(outcome.Changed(), c.status == Status::Stored || c.status == Status::StoredWithWarning);
        // CanEdit has to agree with Commit about which cells take input. A refused text still
        // belongs to an editable cell, as the text is at fault and not the column.
        EXPECT_EQ(sheet.CanEdit(c.col, *row, ctx), c.status != Status::NotEditable);
        EXPECT_EQ(sheet.Text(c.col, *row, 0, ctx), c.shown);
    }
}

TEST_F(EstimateSheetTest, CurrentAmountWarningIsShownOnlyInTheFirstContract)
{
    for (int change : {0, 1, 3}) {
        SCOPED_TRACE(change);
        // The change number is set before the row is built and billed, so the row's whole setup
        // happens under that contract.
        doc->SetChangeNumber(change);
        TNodeBase* row = Row(kIssikiNode, true);
        const CommitOutcome outcome = sheet.Commit(kAmount, *row, "70000", ctx);
        EXPECT_EQ(outcome.status, Status::StoredWithWarning);
        // The status stays StoredWithWarning for every change number and only the notice differs.
        // A caller that goes by the status alone would show a box for later contracts too.
        EXPECT_EQ(outcome.notice, change == 0 ? WarningNotice::Plain : WarningNotice::None);
    }
}

TEST_F(EstimateSheetTest, EditorOpensOnlyOutsideBillMode)
{
    TNodeBase* row = Row(kNode);
    // The same cell opens in the new document's mode, so the refusal after SetMode comes from bill
    // mode alone.
    EXPECT_TRUE(sheet.CanOpenEditor(kQuantity, *row, ctx));
    doc->SetMode(DocumentMode::Bill);
    EXPECT_FALSE(sheet.CanOpenEditor(kQuantity, *row, ctx));
    // Still editable by kind: the input colour stays.
    EXPECT_TRUE(sheet.CanEdit(kQuantity, *row, ctx));
    // The list mixes difference columns, which are computed, with -1 and kColumnCount, the values
    // just outside the column range. Those two must give false and must not reach into the column
    // table.
    for (int col : {int(kRowNumber), int(kKind), int(kQuantityDiff), int(kAmountDiff), -1, int(kColumnCount)})
        EXPECT_FALSE(sheet.CanEdit(col, *row, ctx)) << col;
}

TEST_F(EstimateSheetTest, CellValuesCarryTheNumberAndItsPattern)
{
    TNodeBase* row = Row(kNode);
    row->SetPrevQuantity(2.0);
    row->SetPrevUnitPrice(1500.0);
    row->SetQuantity(3.5);
    row->SetUnitPrice(1234567.0);
    row->SetCode("A1");
    // Only the money pattern is changed. Amounts and prices must pick it up, while quantities keep
    // their "0.0".
    ctx.formats.money = "#,##0";
    struct Case {
        int col;
        CellValue value;
    };
    // Row index 4 is shown as number 5. The amount is 3.5 × 1,234,567 = 4,320,984.5, rounded up to
    // the whole 4,320,985. The previous amount is 2 × 1,500 = 3,000, so the difference is
    // 4,317,985, taken from the rounded amount. The spec was never set and gives an empty value.
    // No Recompute runs after the setters, so these figures have to be right without it.
    const Case cases[] = {
        {kRowNumber, CellValue::Number(5, "0")},
        {kKind, CellValue::Empty()},
        {kCode, CellValue::Text("A1")},
        {kSpec, CellValue::Empty()},
        {kPrevQuantity, CellValue::Number(2.0, "0.0")},
        {kPrevAmount, CellValue::Number(3000.0, "#,##0")},
        {kUnitPrice, CellValue::Number(1234567.0, "#,##0")},
        {kAmount, CellValue::Number(4320985.0, "#,##0")},
        {kQuantityDiff, CellValue::Number(1.5, "0.0")},
        {kAmountDiff, CellValue::Number(4317985.0, "#,##0")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet.Value(c.col, *row, 4, ctx), c.value) << c.col;
    EXPECT_EQ(sheet.Text(kRowNumber, *row, 4, ctx), "5");
    // A title shows no figures: its values are empty, not zero.
    TNodeBase* title = Row(kTytleNode);
    EXPECT_EQ(sheet.Value(kAmount, *title, 0, ctx), CellValue::Empty());
}

TEST_F(EstimateSheetTest, KindCellShowsTheRowCountAndPageBreak)
{
    TNodeBase* item = Row(kNode);
    TNodeBase* table = Row(kUtiwakeNode);
    // Two rows are added, but the count shown is 3, because the table's own total row is counted
    // with them.
    test::AddRow(*table, kNode);
    test::AddRow(*table, kNode);
    EXPECT_EQ(sheet.DrawnText(kKind, *item, 0, ctx), "");
    EXPECT_EQ(sheet.DrawnText(kKind, *table, 0, ctx), "3");  // with its total row
    table->TogglePageBreak();
    EXPECT_EQ(sheet.DrawnText(kKind, *table, 0, ctx), "3改");
    EXPECT_EQ(sheet.Text(kKind, *table, 0, ctx), "") << "drawn only, never copied";
}

TEST_F(EstimateSheetTest, GroupCaptionsFollowTheChangeNumber)
{
    struct Case {
        int change;
        std::string prev, current;
    };
    // Change number 0 has captions of its own; any other number tried here switches both groups
    // and is written into the current one. The 12 shows that two digits are printed whole.
    const Case cases[] = {
        {0, "見積明細", "改定明細"}, {2, "前契約", "変更契約(第2回)"}, {12, "前契約", "変更契約(第12回)"}};
    for (const Case& c : cases) {
        doc->SetChangeNumber(c.change);
        EXPECT_EQ(sheet.GroupCaption(0, ctx), "");
        EXPECT_EQ(sheet.GroupCaption(2, ctx), c.prev);
        EXPECT_EQ(sheet.GroupCaption(3, ctx), c.current);
        EXPECT_EQ(sheet.GroupCaption(4, ctx), "増減");
        EXPECT_EQ(sheet.GroupCaption(5, ctx), "");
    }
    // Every column lies in the group that claims it.
    for (int g = 0; g < sheet.GroupCount(); ++g)
        for (int col = sheet.Group(g)->first; col <= sheet.Group(g)->last; ++col)
            EXPECT_EQ(sheet.At(col)->group, g) << col;
}

TEST_F(EstimateSheetTest, WidestFiguresFollowTheContextFormats)
{
    // The sample figures are formatted with the same patterns as the cells, so the room they claim
    // matches what is drawn. The difference column's sample carries a minus sign, as a difference
    // can be negative and then needs one more character.
    EXPECT_EQ(sheet.WidestText(kAmount, ctx), "99,999,999.0");
    EXPECT_EQ(sheet.WidestText(kQuantity, ctx), "9999999.9");
    EXPECT_EQ(sheet.WidestText(kAmountDiff, ctx), "-99,999,999.0");
    // The code column has a fixed sample that no number pattern touches, and the name column has
    // none.
    EXPECT_EQ(sheet.WidestText(kCode, ctx), "0101");
    EXPECT_EQ(sheet.WidestText(kName, ctx), "");
    // The sheet must read the pattern again at each call: after this change the sample loses its
    // decimal, from 99,999,999.0 to 99,999,999.
    ctx.formats.money = "#,##0";
    EXPECT_EQ(sheet.WidestText(kUnitPrice, ctx), "99,999,999");
}

}  // namespace
}  // namespace jq::sheets
