// Catalogue records into an estimate table and estimate rows into the
// catalogue, on the small test estimate.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "CatalogueHandOver.h"
#include "TJQData.h"
#include "CatalogueTestSupport.h"

namespace jq {
namespace {

// The price text must be one ParsePrice accepts, since value() throws on an empty result.
CatalogueRecord Item(const char* name, double quantity, const char* price)
{
    CatalogueRecord record;
    record.name = QString::fromUtf8(name);
    record.kikaku = QStringLiteral("規格");
    record.tani = QStringLiteral("m2");
    record.suryo = quantity;
    record.tanka = ParsePrice(QString::fromUtf8(price)).value();
    record.money = 999;  // never carried over: the row computes its own
    return record;
}

QStringList RowNames(const TNodeBase& table)
{
    QStringList names;
    for (int i = 0; i < table.Count(); ++i)
        names << QString::fromStdString(table.ChildNode(i)->NameText());
    return names;
}

TEST(CatalogueHandOver, RecordsBecomeItemsAtTheIndex)
{
    test::App();
    auto doc = test::MakeDocument();
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    const int before = direct->Count();

    // Index 1 is the place after 型枠, and the records keep the order they are given in. The return
    // value is the number of rows inserted.
    ASSERT_EQ(InsertCatalogueRecords(*doc, direct, 1, {Item("足場", 2.5, "1234.5678"), Item("養生", 1, "450")}), 2);
    ASSERT_EQ(direct->Count(), before + 2);
    EXPECT_EQ(RowNames(*direct).mid(0, 4), QStringList({"型枠", "足場", "養生", "鉄筋"}));
    const TNodeBase* scaffold = direct->ChildNode(1);
    EXPECT_EQ(scaffold->GetKind(), kNode);
    EXPECT_EQ(scaffold->SpecText(), "規格");
    EXPECT_EQ(scaffold->UnitText(), "m2");
    EXPECT_EQ(scaffold->Quantity(), 2.5);
    EXPECT_EQ(scaffold->UnitPrice(), 1235) << "the row keeps a unit price as if typed";
    EXPECT_EQ(doc->UndoKind, kUndoInsert);
    EXPECT_EQ(doc->UndoRows.size(), 2u) << "one undo entry per record";

    // Past the end they still stand before the table's total row.
    ASSERT_EQ(InsertCatalogueRecords(*doc, direct, 99, {Item("清掃", 1, "30000")}), 1);
    EXPECT_EQ(direct->ChildNode(direct->Count() - 2)->NameText(), "清掃");
    EXPECT_EQ(direct->ChildNode(direct->Count() - 1)->GetKind(), kGokeiNode);

    // A single Undo is expected to remove all three rows, those of both insert calls.
    doc->Undo();
    EXPECT_EQ(direct->Count(), before) << "undo takes every inserted row out";
}

TEST(CatalogueHandOver, AnAggregateTableRefusesAndNothingIsCounted)
{
    test::App();
    auto doc = test::MakeDocument();
    // This node is not part of the document's tree, so the test owns it and frees it itself.
    std::unique_ptr<TNodeBase> aggregate(CreateNodeByType(kSyukeiNode));
    const int before = aggregate->Count();
    // Two records are offered and the result is 0, so the count tells the rows really inserted and
    // not the records passed in. A null table gives 0 as well.
    EXPECT_EQ(InsertCatalogueRecords(*doc, aggregate.get(), 0, {Item("a", 1, "1"), Item("b", 1, "1")}), 0);
    EXPECT_EQ(aggregate->Count(), before);
    EXPECT_EQ(InsertCatalogueRecords(*doc, nullptr, 0, {Item("a", 1, "1")}), 0);
}

TEST(CatalogueHandOver, OnlyPricedRowsAreRegisteredInTheirOrder)
{
    test::App();
    auto doc = test::MakeDocument();
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    TPNodeBaseArray rows;
    for (int i = 0; i < direct->Count(); ++i)
        rows.push_back(direct->ChildNode(i));  // 型枠, 鉄筋, 仮設 and the total row
    // The title goes in at the front of the root after direct was fetched; from here on
    // ChildNode(0) of the root is the title and no longer that table.
    TNodeBase* title = doc->GetRoot()->InsertChild(CreateNodeByType(kTytleNode), 0);
    title->SetName("見出し");
    rows.insert(rows.begin(), title);

    const QString note = RegistrationNote(QStringLiteral("工事"), QDate(2026, 4, 1));
    std::vector<CatalogueRecord> records = RecordsOfRows(rows, {"躯体", "型枠"}, note);
    // Five rows go in: the title, 型枠, 鉄筋, 仮設 and the total. The three in the middle become
    // records.
    ASSERT_EQ(records.size(), 3u) << "titles and totals are no records";

    QTemporaryDir dir;
    CatalogueDatabase db(dir.filePath(QStringLiteral("jq.db")));
    ASSERT_TRUE(db.Open());
    CatalogueRecord first = Item("p", 1, "1");
    CatalogueRecord current = Item("q", 1, "1");
    db.InsertRecord(first, 0);
    db.InsertRecord(current, 0);
    // current.id is filled in by InsertRecord, so the record has to be stored before it can serve
    // as the position.
    ASSERT_TRUE(db.InsertRecordsBefore(records, current.id));

    const std::vector<CatalogueRecord> stored = db.Records({});
    QStringList names;
    for (const CatalogueRecord& record : stored)
        names << record.name;
    EXPECT_EQ(names, QStringList({"p", "型枠", "鉄筋", "仮設", "q"})) << "in the rows' order, before the current";
    // The ids run against the displayed order, so a record's place must not be derived from its
    // id; Records gives the order.
    EXPECT_GT(stored[1].id, stored[3].id) << "registered from the last row to the first";

    const CatalogueRecord& formwork = stored[1];
    EXPECT_EQ(formwork.type1, "躯体");
    EXPECT_EQ(formwork.type2, "型枠");
    EXPECT_EQ(formwork.suryo, 10);
    // The row's unit price of 1000 is stored scaled to price units, while quantity and amount are
    // plain numbers: 10 x 1000 = 10000.
    EXPECT_EQ(formwork.tanka, 1000 * kPriceScale);
    EXPECT_EQ(formwork.money, 10000);
    EXPECT_EQ(formwork.sansyo, note);
    const CatalogueRecord& lump = stored[3];
    EXPECT_EQ(lump.tani, "式");
    EXPECT_EQ(lump.suryo, 1);
    EXPECT_EQ(lump.money, 3000) << "a lump sum keeps its amount";
}

}  // namespace
}  // namespace jq
