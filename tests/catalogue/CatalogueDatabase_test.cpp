// The unit-price catalogue on a temporary SQLite file: the money rules, the
// records in their order and categories, the category tree with its edits
// and its rewrite, and the starter catalogue.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "CatalogueCategories.h"
#include "CatalogueDatabase.h"
#include "CatalogueTestSupport.h"

namespace jq {
namespace {

// ---- money ----

TEST(CatalogueMoney, AmountRule)
{
    // The quantity is rounded to four decimals, multiplied by the price in ten-thousandths, and
    // the product is cut toward zero to four decimals. For 2.5 x 1234.5678 that is 25000 x
    // 12345678 = 308641950000, divided by 10000 to 30864195, so 3086.4195. An empty amount stands
    // for a result that cannot be given, which differs from 0.
    struct Case {
        double quantity;
        const char* price;
        std::optional<double> amount;
    };
    // The large rows sit on either side of the limit: 1e6 x 9000 multiplies 1e10 by 9e7 to 9e17,
    // which fits in 64 bits, while 1e7 x 1000000000 multiplies 1e11 by 1e13 to 1e24, which does
    // not.
    const Case cases[] = {
        {2.5, "1234.5678", 3086.4195},
        {0.00004, "1234.5678", 0.0},  // the quantity rounds to 0
        {-0.0001, "0.5", 0.0},        // -0.00005 truncates toward zero
        {1.0 / 3.0, "3", 0.9999},     // the quantity is cut to four decimals first
        {-2, "1.5", -3.0},
        {2.5, "0.0001", 0.0002},  // 2.5 ten-thousandths truncate to 2
        {0.00016, "1", 0.0002},   // 1.6 ten-thousandths round to 2
        {1e6, "9000", 9e9},
        {1e7, "1000000000", std::nullopt},  // the product leaves the 64-bit range
        {std::nan(""), "1", std::nullopt},
        {1e300, "1", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PriceUnits> price = ParsePrice(QString::fromUtf8(c.price));
        ASSERT_TRUE(price) << c.price;
        const std::optional<double> amount = CatalogueAmount(c.quantity, *price);
        // Presence is compared first, so the exact comparison below reads both values only when
        // both exist.
        ASSERT_EQ(amount.has_value(), c.amount.has_value()) << c.quantity << " x " << c.price;
        if (amount) {
            EXPECT_EQ(*amount, *c.amount) << c.quantity << " x " << c.price;
            // -0.0 compares equal to 0.0, so the comparison above cannot see the sign; the -0.0001
            // row is the one that could produce it.
            EXPECT_FALSE(std::signbit(*amount) && *amount == 0) << "no negative zero";
        }
    }
}

TEST(CatalogueMoney, PricesAreReadExactly)
{
    // Prices are whole ten-thousandths, so "1234.5678" is 12345678 units. An empty text is a price
    // of 0, while a text that forms no number, such as "1.2.3", gives no price at all.
    struct Case {
        const char* text;
        std::optional<PriceUnits> units;
    };
    // Digits past the fourth decimal round half to even: 0.00005 is 0.5 units and goes to 0,
    // 0.00015 is 1.5 and goes to 2, 0.00025 is 2.5 and goes to 2 again. The two longest texts are
    // the largest 64-bit value and one unit more, which must fail instead of wrapping.
    const Case cases[] = {
        {"1234.5678", 12345678},
        {"１，２３４", 12340000},  // full-width digits and comma
        {"-1.5", -15000},
        {"", 0},
        {".5", 5000},
        {"0.00005", 0},  // half to even
        {"0.00015", 2},
        {"0.000151", 2},
        {"0.00025", 2},
        {"922337203685477.5807", std::numeric_limits<int64_t>::max()},
        {"922337203685477.5808", std::nullopt},
        {"1e3", 10000000},
        {"abc", 0},  // the cleaning drops letters; a typed price is refused before
        {"1e", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePrice(QString::fromUtf8(c.text)), c.units) << c.text;

    // A double is scaled by 10000 as well, so 1e20 would need 1e24 units; that and infinity must
    // give no price, as converting them to an integer would be undefined.
    EXPECT_EQ(PriceFromDouble(1234.5678), 12345678);
    EXPECT_EQ(PriceFromDouble(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(PriceFromDouble(1e20), std::nullopt);
}

TEST(CatalogueMoney, PriceText)
{
    // Trailing zeros and a bare decimal point are dropped, so 10000 units read "1" and not
    // "1.0000". The smallest 64-bit value is included because its absolute value does not fit in
    // the same type, so simply negating it before formatting would overflow.
    const std::pair<PriceUnits, const char*> cases[] = {
        {12345678, "1,234.5678"},
        {10000, "1"},
        {-15000, "-1.5"},
        {0, "0"},
        {1, "0.0001"},
        {12345000000, "1,234,500"},
        {std::numeric_limits<int64_t>::min(), "-922,337,203,685,477.5808"},
    };
    for (const auto& [units, text] : cases)
        EXPECT_EQ(PriceText(units), QString::fromUtf8(text)) << units;
}

// ---- the database ----

class CatalogueTest : public ::testing::Test {
protected:
    // The application object must exist before the database is opened. Each test has its own
    // fixture object and so its own folder and file; a failed ASSERT here keeps the test body from
    // running on a closed database.
    void SetUp() override
    {
        test::App();
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<CatalogueDatabase>(dir.filePath(QStringLiteral("jq.db")));
        ASSERT_TRUE(db->Open()) << db->LastError().toStdString();
    }

    // Returns the new record's id, or 0 when the insert fails. A before of 0 puts the record last,
    // another value puts it in front of the record with that id. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    int64_t Add(const QString& type1, const QString& type2, const QString& name, double quantity = 1,
                PriceUnits price = 10000, int64_t before = 0)
    {
        CatalogueRecord record;
        record.type1 = type1;
        record.type2 = type2;
        record.name = name;
        record.suryo = quantity;
        record.tanka = price;
        const std::optional<int64_t> id = db->InsertRecord(record, before);
        EXPECT_TRUE(id) << db->LastError().toStdString();
        return id.value_or(0);
    }

    // The names come in the order the database returns them, so comparisons with this list check
    // position as well as content. The default filter takes the whole catalogue; level 1 matches
    // the first category text, level 2 both texts.
    QStringList Names(const CatalogueFilter& filter = {})
    {
        QStringList names;
        for (const CatalogueRecord& record : db->Records(filter))
            names << record.name;
        return names;
    }

    // The tree as "A[a,b] B[]".
    static QString Shape(const TStringTree& root)
    {
        // Only two levels are printed. A sub-category with an empty name leaves an empty place, as
        // in "A[,a]"; a category whose single child has an empty name prints "[]", the same as one
        // without children.
        QStringList parts;
        for (int i = 0; i < root.Count(); ++i) {
            QStringList subs;
            for (int j = 0; j < root.ChildTree(i)->Count(); ++j)
                subs << root.ChildTree(i)->ChildTree(j)->Text;
            parts << root.ChildTree(i)->Text + QLatin1Char('[') + subs.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        return parts.join(QLatin1Char(' '));
    }

    // The tree a dialog opened afresh would show.
    QString ReopenedShape()
    {
        // A second object has to read the file again, so edits that live only in the tree under
        // test do not show here.
        CatalogueCategories fresh(*db);
        fresh.Load();
        return Shape(fresh.Root());
    }

    // Members are destroyed in reverse order, so the database object goes before the folder that
    // holds its file. Keep dir declared above db.
    QTemporaryDir dir;
    std::unique_ptr<CatalogueDatabase> db;
};

TEST_F(CatalogueTest, RecordsKeepTheirAmountOrderAndFilter)
{
    const int64_t a = Add("A", "a1", "one", 2.5, 12345678);
    Add("A", "a2", "two");
    Add("B", "", "three");
    Add("A", "a1", "zero", 1, 10000, a);  // before "one"

    EXPECT_EQ(Names(), QStringList({"zero", "one", "two", "three"}));
    // The category texts in a filter count only up to its level: level 1 on "A" finds records of
    // both a1 and a2, level 2 narrows them to a1.
    EXPECT_EQ(Names({1, "A", ""}), QStringList({"zero", "one", "two"}));
    EXPECT_EQ(Names({2, "A", "a1"}), QStringList({"zero", "one"}));
    EXPECT_EQ(Names({2, "B", ""}), QStringList({"three"}));
    EXPECT_EQ(db->CountRecords({1, "A", ""}), 3);
    // Add never sets money, so this value was computed by the insert from quantity and price.
    EXPECT_EQ(db->Record(a)->money, 3086.4195);

    // An amount out of range is refused and nothing is written.
    CatalogueRecord huge;
    // 1e7 x 1000000000 leaves the 64-bit range, as in the amount rule. The update below fails the
    // same way, with 1e16 x 12345678 ten-thousandths; the old amount and the count of 4 show that
    // neither attempt left a trace.
    huge.suryo = 1e7;
    huge.tanka = ParsePrice(QStringLiteral("1000000000")).value();
    EXPECT_FALSE(db->InsertRecord(huge, 0));
    std::optional<CatalogueRecord> one = db->Record(a);
    one->suryo = 1e12;
    EXPECT_FALSE(db->UpdateRecord(*one));
    EXPECT_EQ(db->Record(a)->money, 3086.4195);
    EXPECT_EQ(db->CountRecords({}), 4);

    // Texts are capped at the field sizes.
    CatalogueRecord longText;
    // Both texts are longer than their limits. The insert succeeds and cuts them, it does not
    // refuse the record.
    longText.name = QString(300, QLatin1Char('x'));
    longText.tani = QString(100, QLatin1Char('u'));
    const int64_t id = db->InsertRecord(longText, 0).value();
    EXPECT_EQ(db->Record(id)->name.size(), kMaxCatalogueText);
    EXPECT_EQ(db->Record(id)->tani.size(), kMaxCatalogueUnit);
}

TEST_F(CatalogueTest, TextsAreStoredAndMatchedLiterally)
{
    // The quote would end an SQL string literal and "--" would start a comment if the text were
    // pasted into a statement. "%" and "_" are wildcards for LIKE, so a pattern match on "O%"
    // would find all three records instead of none.
    const QString tricky = QStringLiteral("O'x';--");
    Add(tricky, "%", "quote");
    Add("Ox", "a", "plain");
    Add("O_x", "%", "underscore");

    EXPECT_EQ(db->Record(db->Records({1, tricky, ""}).at(0).id)->type1, tricky);
    EXPECT_EQ(Names({1, tricky, ""}), QStringList({"quote"}));
    EXPECT_EQ(Names({2, "O_x", "%"}), QStringList({"underscore"}));
    EXPECT_EQ(Names({1, "O%", ""}), QStringList());

    // No second level means the whole first level, whatever the sub-category; an empty string
    // would name just the records without one. The result is the number of records removed, and
    // the rename below counts its records likewise.
    EXPECT_EQ(db->DeleteCategory(tricky, std::nullopt), 1);
    EXPECT_EQ(Names(), QStringList({"plain", "underscore"}));
    EXPECT_EQ(db->RenameFirstLevel(QStringLiteral("O_x"), tricky), 1);
    EXPECT_EQ(Names({2, tricky, "%"}), QStringList({"underscore"}));
}

TEST_F(CatalogueTest, RepositioningKeepsTheRecordAndRollsBackAsAWhole)
{
    const int64_t a = Add("A", "", "a");
    const int64_t b = Add("A", "", "b");
    const int64_t c = Add("A", "", "c");

    // The record c is placed before a. Since the move gives it a new id, callers must go on with
    // the returned one; c no longer names the record, which is why the later move targets *moved.
    const std::optional<int64_t> moved = db->MoveRecord(c, a);
    ASSERT_TRUE(moved);
    EXPECT_NE(*moved, c) << "a moved record is a new record";
    EXPECT_EQ(Names(), QStringList({"c", "a", "b"}));
    EXPECT_FALSE(db->MoveRecord(b, b)) << "onto itself: nothing moves";
    EXPECT_EQ(Names(), QStringList({"c", "a", "b"}));

    // A put-back that fails leaves the record where it was.
    {
        // A trigger is stored in the file, so one created over this second connection also applies
        // to the connection under test. It refuses just the name "b", which lets the move begin
        // and makes its insert fail.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("saboteur"));
        other.setDatabaseName(db->Path());
        ASSERT_TRUE(other.open());
        // ABORT undoes the failing statement but leaves the surrounding transaction open. The
        // record therefore stays only if the move itself rolls back what it did before the insert.
        QSqlQuery(other).exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"単価\" "
                           "WHEN NEW.Name = 'b' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        other.close();
    }
    // Qt wants no QSqlDatabase object left on a connection when it is removed, hence the inner
    // block that ends before this call.
    QSqlDatabase::removeDatabase(QStringLiteral("saboteur"));
    EXPECT_FALSE(db->MoveRecord(b, *moved));
    EXPECT_EQ(Names(), QStringList({"c", "a", "b"}));
    EXPECT_TRUE(db->Record(b)) << "the record keeps its id";
}

TEST_F(CatalogueTest, CategoryTreeComesFromTheTableAndTheRecords)
{
    // The repeated B/b1 pair is accepted here and must collapse when the tree is built. Its rows
    // are deliberately unsorted, so B before A shows that table order wins over the alphabet.
    ASSERT_TRUE(db->ReplaceCategoryRows({{"B", "b1"}, {"A", "a2"}, {"Empty", ""}, {"B", "b1"}}));
    // Both records share the pair A/a1, which the table lacks: it is added once, after a2. C
    // exists only through its record and so comes last.
    Add("A", "a1", "x");
    Add("A", "a1", "y");
    Add("C", "", "z");

    CatalogueCategories categories(*db);
    categories.Load();
    // Table order first, then the records' pairs sorted; never a duplicate
    // sibling; an empty second level of the table means no sub-category.
    EXPECT_EQ(Shape(categories.Root()), "B[b1] A[a2,a1] Empty[] C[]");
}

TEST_F(CatalogueTest, RewriteKeepsEveryCategory)
{
    // A/a1 is known only from the record, with no row in the category table; the save has to write
    // it out along with the two new categories.
    Add("A", "a1", "x");
    CatalogueCategories categories(*db);
    categories.Load();
    categories.AppendChild(&categories.Root());  // 新規分類1, no sub-categories
    TStringTree* a = categories.Root().FindChild("A");
    categories.AppendChild(a);  // 新規分類2 under A

    ASSERT_TRUE(categories.Save());
    EXPECT_EQ(ReopenedShape(), "A[a1,新規分類2] 新規分類1[]");
    ASSERT_TRUE(categories.Save());
    // The three rows are A/a1, A/新規分類2 and 新規分類1 with an empty second level. A category without
    // sub-categories needs that last kind of row, or it would vanish on the next load.
    EXPECT_EQ(db->CategoryRows().size(), 3u) << "a rewrite replaces, never adds";
}

TEST_F(CatalogueTest, RenameMergesAndTheOldNameDoesNotComeBack)
{
    // Loading also builds categories from the records, so a rename must change the records' texts
    // along with the tree. If r2 kept the pair X/b, b would be back as soon as the tree was read
    // again.
    ASSERT_TRUE(db->ReplaceCategoryRows({{"X", "a"}, {"X", "b"}, {"Y", "c"}, {"Z", "d"}}));
    Add("X", "a", "r1");
    Add("X", "b", "r2");
    Add("Y", "c", "r3");
    Add("Z", "d", "r4");
    CatalogueCategories categories(*db);
    categories.Load();
    TStringTree* x = categories.Root().FindChild("X");

    // The same name again changes nothing.
    EXPECT_EQ(categories.Rename(x->FindChild("a"), "a"), x->FindChild("a"));
    EXPECT_EQ(Shape(categories.Root()), "X[a,b] Y[c] Z[d]");

    // b takes the name of its sibling a: one category holds both records.
    TStringTree* renamed = categories.Rename(x->FindChild("b"), "a");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(Shape(categories.Root()), "X[a] Y[c] Z[d]");
    EXPECT_EQ(Names({2, "X", "a"}), QStringList({"r1", "r2"}));

    // A first-level rename merges the sub-categories too.
    ASSERT_NE(categories.Rename(categories.Root().FindChild("Z"), "Y"), nullptr);
    // The sub-category of the renamed Z comes first and Y's own c after it. The records keep their
    // order, r3 before r4, because a rename changes their texts and not their place.
    EXPECT_EQ(Shape(categories.Root()), "X[a] Y[d,c]");
    EXPECT_EQ(Names({1, "Y", ""}), QStringList({"r3", "r4"}));
    EXPECT_EQ(categories.Rename(categories.Root().FindChild("X"), ""), nullptr) << "a first level needs a name";

    ASSERT_TRUE(categories.Save());
    EXPECT_EQ(ReopenedShape(), "X[a] Y[d,c]");
}

TEST_F(CatalogueTest, DeleteRemovesTheCategoryAndOnlyItsRecords)
{
    // Each first level has one record without a second level and one with, so a delete that
    // ignored either text would take too many.
    Add("A", "", "blank2");
    Add("A", "a", "in a");
    Add("B", "", "other blank2");
    Add("B", "b", "in b");
    CatalogueCategories categories(*db);
    categories.Load();
    ASSERT_EQ(Shape(categories.Root()), "A[,a] B[,b]");

    // The empty-named second level of A takes only A's records without one.
    ASSERT_TRUE(categories.Delete(categories.Root().FindChild("A")->FindChild("")));
    EXPECT_EQ(Names(), QStringList({"in a", "other blank2", "in b"}));
    // A first level takes the records of all its sub-categories.
    ASSERT_TRUE(categories.Delete(categories.Root().FindChild("B")));
    // Deleting B took both "other blank2" and "in b", where the deletion before it took a single
    // pair.
    EXPECT_EQ(Names(), QStringList({"in a"}));
    EXPECT_EQ(Shape(categories.Root()), "A[a]");
    // The root stands for no category, so deleting it is refused; it must not be read as deleting
    // the whole catalogue.
    EXPECT_FALSE(categories.Delete(&categories.Root()));
}

TEST_F(CatalogueTest, MovingCategories)
{
    // Each step below starts from the shape left by the one before, so the order of the moves
    // matters. The record r-x travels from C to A and back to C, r-a2 from A to B.
    ASSERT_TRUE(db->ReplaceCategoryRows({{"A", "a1"}, {"A", "a2"}, {"A", "a3"}, {"B", "b1"}, {"C", "x"}}));
    Add("A", "a2", "r-a2");
    Add("C", "x", "r-x");
    CatalogueCategories categories(*db);
    categories.Load();
    TStringTree& root = categories.Root();

    // A first level goes before the target with its three sub-categories.
    ASSERT_NE(categories.MoveFirstLevel(root.FindChild("A"), root.FindChild("C")), nullptr);
    EXPECT_EQ(Shape(root), "B[b1] A[a1,a2,a3] C[x]");
    EXPECT_EQ(categories.MoveFirstLevel(root.FindChild("A"), root.FindChild("A")), nullptr);

    // A second level dropped on a first level goes last there; its records follow.
    ASSERT_NE(categories.MoveSecondLevel(root.FindChild("A")->FindChild("a2"), root.FindChild("B")), nullptr);
    // The place in the tree and the records change together: B gains a2 at its end, and r-a2 is
    // found under B at once, without a save.
    EXPECT_EQ(Shape(root), "B[b1,a2] A[a1,a3] C[x]");
    EXPECT_EQ(Names({2, "B", "a2"}), QStringList({"r-a2"}));

    // Dropped on a second level it goes right before it.
    ASSERT_NE(categories.MoveSecondLevel(root.FindChild("C")->FindChild("x"), root.FindChild("A")->FindChild("a3")),
              nullptr);
    // C stays although its last sub-category has left; a move never removes the emptied first
    // level here.
    EXPECT_EQ(Shape(root), "B[b1,a2] A[a1,x,a3] C[]");
    EXPECT_EQ(Names({2, "A", "x"}), QStringList({"r-x"}));

    // Within its own first level it only changes place.
    ASSERT_NE(categories.MoveSecondLevel(root.FindChild("A")->FindChild("a3"), root.FindChild("A")->FindChild("a1")),
              nullptr);
    EXPECT_EQ(Shape(root), "B[b1,a2] A[a3,a1,x] C[]");

    // Onto a first level that has one of the same name: the two merge.
    root.FindChild("C")->FindOrAdd("x");
    ASSERT_NE(categories.MoveSecondLevel(root.FindChild("A")->FindChild("x"), root.FindChild("C")), nullptr);
    EXPECT_EQ(Shape(root), "B[b1,a2] A[a3,a1] C[x]");
    EXPECT_EQ(Names({2, "C", "x"}), QStringList({"r-x"}));

    ASSERT_TRUE(categories.Save());
    // The order is compared too. B stands before A, which the records' sorted pairs alone would
    // not give, so it must come from the saved rows.
    EXPECT_EQ(ReopenedShape(), "B[b1,a2] A[a3,a1] C[x]");
}

TEST_F(CatalogueTest, RecordsMoveIntoACategory)
{
    const int64_t id = Add("A", "a", "r");
    CatalogueCategories categories(*db);
    categories.Load();
    // B/b is made in the tree alone, with no row in the table and no record. Moving a record there
    // needs nothing but the two names, which PairOf takes from the node and its parent.
    categories.Root().FindOrAdd("B")->FindOrAdd("b");

    ASSERT_TRUE(categories.MoveRecordTo(id, categories.Root().FindChild("B")->FindChild("b")));
    EXPECT_EQ(CatalogueCategories::PairOf(categories.Root().FindChild("B")->FindChild("b")), (CategoryPair{"B", "b"}));
    EXPECT_EQ(db->Record(id)->type1, "B");
    EXPECT_EQ(db->Record(id)->type2, "b");
    ASSERT_TRUE(categories.MoveRecordTo(id, categories.Root().FindChild("A")));
    EXPECT_EQ(db->Record(id)->type1, "A");
    EXPECT_EQ(db->Record(id)->type2, "") << "a first level empties the second";
    // The root gives no first-level name to write into the record, so the move is refused.
    EXPECT_FALSE(categories.MoveRecordTo(id, &categories.Root()));
}

TEST_F(CatalogueTest, NewNamesCountUpAndSkipTakenOnes)
{
    // The tree is filled by hand without a Load, as the file is empty and only the naming is of
    // interest.
    CatalogueCategories categories(*db);
    TStringTree& root = categories.Root();
    root.FindOrAdd("A");
    EXPECT_EQ(categories.AppendChild(root.FindChild("A"))->Text, "新規分類1");
    EXPECT_EQ(categories.AppendChild(root.FindChild("A"))->Text, "新規分類2");
    root.FindOrAdd("新規分類3");
    // The new first level becomes 新規分類4: 3 is taken by a first-level category, and 1 and 2 are not
    // used again although they stand on the other level, under A.
    TStringTree* inserted = categories.InsertBefore(root.FindChild("A"));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->Text, "新規分類4");
    EXPECT_EQ(Shape(root), "新規分類4[] A[新規分類1,新規分類2] 新規分類3[]");
    EXPECT_EQ(categories.AppendChild(root.FindChild("A")->FindChild("新規分類1")), nullptr) << "no third level";
    EXPECT_EQ(categories.InsertBefore(&root), nullptr);
}

TEST_F(CatalogueTest, TwoProgramsOnOneFileKeepEachOthersCategories)
{
    // Each CatalogueCategories holds its own tree from the time of its Load, so the two drift
    // apart with the first edit. A save must apply just the edits made in its own tree to what the
    // file holds by then.
    ASSERT_TRUE(db->ReplaceCategoryRows({{"A", "a1"}, {"B", "b1"}}));
    Add("A", "a1", "r-a1");
    Add("B", "b1", "r-b1");
    CatalogueDatabase otherFile(db->Path());
    ASSERT_TRUE(otherFile.Open());
    CatalogueCategories mine(*db), theirs(otherFile);
    ASSERT_TRUE(mine.Load());
    ASSERT_TRUE(theirs.Load());

    // One adds a category; the other, closed without a change, writes nothing.
    ASSERT_NE(mine.AppendChild(&mine.Root()), nullptr);
    ASSERT_TRUE(mine.Save());
    // Without changes Save succeeds but must not write: this tree lacks 新規分類1, and writing it out
    // would remove that category from the file.
    EXPECT_FALSE(theirs.HasChanges());
    ASSERT_TRUE(theirs.Save());
    EXPECT_EQ(ReopenedShape(), "A[a1] B[b1] 新規分類1[]");

    // The other renames and deletes, not knowing of the new category.
    ASSERT_NE(theirs.Rename(theirs.Root().FindChild("A")->FindChild("a1"), "a9"), nullptr);
    ASSERT_TRUE(theirs.Delete(theirs.Root().FindChild("B")));
    ASSERT_TRUE(theirs.Save());
    EXPECT_EQ(ReopenedShape(), "A[a9] 新規分類1[]");

    // The first, still holding a1 and B, adds under A: what the other
    // removed stays removed, its rename stays, nothing is lost.
    ASSERT_NE(mine.AppendChild(mine.Root().FindChild("A")), nullptr);
    ASSERT_TRUE(mine.Save());
    const std::vector<CategoryPair> rows = db->CategoryRows();
    // The new category is 新規分類2 because the first tree already has a 新規分類1. On saving, a1 and B
    // are dropped from that tree since the file no longer has them, and a9 is taken in from the
    // file. The rows are compared directly because building a tree would hide duplicates.
    const std::vector<CategoryPair> expected = {{"A", "新規分類2"}, {"A", "a9"}, {"新規分類1", ""}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Shape(mine.Root()), "A[新規分類2,a9] 新規分類1[]") << "a save reads the tree afresh";
}

TEST_F(CatalogueTest, FailuresSayWhatFailedInJapaneseWithTheDriversText)
{
    Add("A", "a", "r");
    // The message has three parts: what failed, the likely cause with advice, and after an empty
    // line the driver's own English text. The whole string is compared, so a change in wording or
    // line breaks shows up.
    const QString busy = QStringLiteral(
        "データベースに書き込めませんでした。\n他のプログラムがデータベースを使用中です。"
        "しばらくしてからやり直してください。\n\ndatabase is locked");
    const QString readOnly = QStringLiteral(
        "データベースに書き込めませんでした。\nデータベースのファイルまたはフォルダが読み取り専用です。"
        "\n\nattempt to write a readonly database");
    // This program's own connection, told to refuse writes, stands for a
    // file the user may only read (permissions do not stop every user).
    auto ownConnection = [] {
        for (const QString& name : QSqlDatabase::connectionNames())
            if (name.startsWith(QStringLiteral("jq_catalogue_")))
                return QSqlDatabase::database(name, false);
        return QSqlDatabase();
    };
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        other.setDatabaseName(db->Path());
        ASSERT_TRUE(other.open());
        // BEGIN IMMEDIATE takes the write lock at once without changing anything. Other
        // connections can still read but not write until the rollback below.
        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
        EXPECT_FALSE(db->ReplaceCategoryRows({{"A", "b"}}));
        EXPECT_EQ(db->LastError(), busy);
        EXPECT_EQ(db->CountRecords({}), 1) << "reading goes on while another program writes";
        other.rollback();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    ASSERT_TRUE(QSqlQuery(ownConnection()).exec(QStringLiteral("PRAGMA query_only = 1")));
    // -1 marks a failure and is distinct from 0, which would mean that no record matched.
    EXPECT_EQ(db->DeleteCategory(QStringLiteral("A"), std::nullopt), -1);
    EXPECT_EQ(db->LastError(), readOnly);
    // Reading still works under query_only. The record is handed back unchanged, and the update
    // must still report the refused write.
    std::optional<CatalogueRecord> record = db->Record(db->Records({}).at(0).id);
    EXPECT_FALSE(db->UpdateRecord(*record));
    EXPECT_EQ(db->LastError(), readOnly);
}

TEST_F(CatalogueTest, EmptyAndDamagedFilesAreRefusedWithAMessage)
{
    // Enough records that the records table spans many pages.
    std::vector<CatalogueRecord> records(300);
    for (CatalogueRecord& record : records) {
        record.type1 = QStringLiteral("A");
        record.name = QString(120, QLatin1Char('n'));
    }
    ASSERT_TRUE(db->AppendRecords(records));
    // Closing first leaves a complete file at rest, so the copy holds all records.
    db->Close();
    const QString damaged = dir.filePath(QStringLiteral("damaged.db"));
    ASSERT_TRUE(QFile::copy(db->Path(), damaged));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 8 * 4096);
        // Bytes 24576 to 28671 are replaced. The file header at the start stays intact, so the
        // copy still looks like a database and the damage shows only when its pages are checked.
        file.seek(6 * 4096);  // a page of records overwritten
        file.write(QByteArray(4096, '\x5a'));
    }
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    // SQLite takes a file of zero bytes for a new database and would open it without complaint, so
    // Open has to refuse it by its own check. A path with no file yet is different: SetUp opens
    // one successfully.
    QFile(empty).open(QIODevice::WriteOnly);

    struct Case {
        QString path;
        QString startsWith;
    };
    const Case cases[] = {
        {damaged, "データベースを開くことができません。\nデータベースのファイルが壊れています。\n"},
        {empty, "データベースを開くことができません。\nデータベースのファイルが空です。\n"},
    };
    for (const Case& c : cases) {
        CatalogueDatabase broken(c.path);
        EXPECT_FALSE(broken.Open()) << c.path.toStdString();
        EXPECT_TRUE(broken.FileDamaged());
        EXPECT_TRUE(broken.LastError().startsWith(c.startsWith)) << broken.LastError().toStdString();
        EXPECT_TRUE(broken.LastError().contains(c.path)) << "says which file";
        EXPECT_FALSE(broken.IsOpen());
    }
    EXPECT_EQ(QFileInfo(empty).size(), 0) << "a refused file is left as it was";
    ASSERT_TRUE(db->Open());
    EXPECT_FALSE(db->FileDamaged());
    EXPECT_EQ(db->CountRecords({}), 300);
}

// ---- the starter catalogue ----

TEST(CatalogueSeed, StarterCatalogueSeedsTheUsersFileOnce)
{
    test::App();
    QTemporaryDir dir;
    const QString seed = dir.filePath(QStringLiteral("seed.tsv"));
    {
        // The block ends before the file is read, since the QFile destructor closes it and so
        // writes out its buffer.
        QFile file(seed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "Type1\tType2\tName\tKikaku\tTani\tSuryo\tTanka\tSansyo\n"
            "仮設\t足場\t枠組足場\tW900\tm2\t2.5\t1,234.5678\t標準\r\n"
            "too\tfew\tfields\n"
            "仮設\t足場\tbad price\t\tm2\t1\t1.2.3\t\n"
            "仮設\t\t清掃\t\t式\t\t30000\t\n");
    }
    const std::vector<CatalogueRecord> records = ReadSeedRecords(seed);
    // Two of the four data lines count: the one with three fields and the one priced "1.2.3" are
    // left out without stopping the rest. The first good line ends in CR LF, and the CR must not
    // stick to its last field. An empty quantity reads as 0.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].tanka, 12345678);
    EXPECT_EQ(records[0].sansyo, "標準");
    EXPECT_EQ(records[1].suryo, 0);

    // The folders user and DB do not exist yet; seeding has to create them.
    const QString path = dir.filePath(QStringLiteral("user/DB/jq.db"));
    ASSERT_TRUE(SeedCatalogue(path, seed));
    {
        CatalogueDatabase db(path);
        ASSERT_TRUE(db.Open());
        ASSERT_EQ(db.CountRecords({}), 2);
        EXPECT_EQ(db.Records({}).at(0).money, 3086.4195);
        const std::vector<CategoryPair> order = {{"仮設", "足場"}, {"仮設", ""}};
        EXPECT_EQ(db.CategoryRows(), order) << "the categories in the starter catalogue's order";
        // The empty second level takes only 清掃 and leaves one record. That makes the next check
        // meaningful: a second seeding would change the count from 1.
        db.DeleteCategory(QStringLiteral("仮設"), QStringLiteral(""));
    }
    ASSERT_TRUE(SeedCatalogue(path, seed));
    {
        CatalogueDatabase db(path);
        ASSERT_TRUE(db.Open());
        EXPECT_EQ(db.CountRecords({}), 1) << "an existing catalogue is never seeded again";
    }

    // An empty file holds no catalogue: it is made afresh.
    QFile emptied(path);
    ASSERT_TRUE(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
    emptied.close();
    // Opening a file of zero bytes is refused, so seeding must recognise it and fill it again
    // instead of treating it as the user's catalogue.
    ASSERT_TRUE(SeedCatalogue(path, seed));
    CatalogueDatabase db(path);
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
    EXPECT_EQ(db.CountRecords({}), 2);

    // A seed file too large to be ours gives nothing.
    QFile big(seed);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(kMaxSeedBytes + 1, 'x'));
    big.close();
    EXPECT_TRUE(ReadSeedRecords(seed).empty());
}

// A starter catalogue beyond a mebibyte is read whole, a line at a time;
// one beyond the bounds makes no catalogue and says why, never an empty
// catalogue without a word.
TEST(CatalogueSeed, LargeStarterCataloguesAreReadOrRefusedWithAReason)
{
    test::App();
    QTemporaryDir dir;
    const QByteArray line = "仮設\t足場\t" + QByteArray(200, 'n') + "\t\tm2\t1\t1200\t標準\n";
    struct Case {
        const char* what;
        QByteArray body;
        int records;          // -1: refused
        const char* refusal;  // what the refusal says besides the file's name
    };
    const Case cases[] = {
        {"over a mebibyte", line.repeated(int((qint64{5} << 18) / line.size())), int((qint64{5} << 18) / line.size()),
         ""},
        {"a line beyond its bound", line + "仮設\t足場\t" + QByteArray(kMaxSeedLineBytes, 'n') + "\t\tm2\t1\t1\t\n", -1,
         "の 3 行目が長すぎます（64 KB まで）。"},
        {"beyond the file bound", QByteArray(kMaxSeedBytes + 1, '\n'), -1, "が大きすぎます（32 MB まで）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString seed = dir.filePath(QStringLiteral("seed.tsv"));
        QFile file(seed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Type1\tType2\tName\tKikaku\tTani\tSuryo\tTanka\tSansyo\n" + c.body);
        file.close();
        // The seed file is overwritten for each case but the database path is not shared, as an
        // existing catalogue would keep the next case from being seeded. The case's name becomes a
        // file name, so it must be valid as one.
        const QString path = dir.filePath(QString::fromUtf8(c.what) + QStringLiteral(".db"));
        QString refusal;
        const bool seeded = SeedCatalogue(path, seed, &refusal);
        EXPECT_EQ(seeded, c.records >= 0);
        if (c.records < 0) {
            EXPECT_EQ(refusal, QStringLiteral("初期データのファイル「%1」").arg(QDir::toNativeSeparators(seed)) +
                                   QString::fromUtf8(c.refusal))
                << refusal.toStdString();
            EXPECT_FALSE(QFileInfo::exists(path)) << "no empty catalogue is made";
            continue;
        }
        CatalogueDatabase db(path);
        ASSERT_TRUE(db.Open());
        EXPECT_EQ(db.CountRecords({}), c.records);
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces. The thousands of records share one pair and give a single row.
        EXPECT_EQ(db.CategoryRows(), (std::vector<CategoryPair>{{"仮設", "足場"}}));
    }
}

TEST(CatalogueSeed, ShippedStarterCatalogueIsWhole)
{
    const QString shipped = QStringLiteral(JQ_SOURCE_DIR "/DB/jq.tsv");
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Trimming removes the final line end, which would otherwise count as one more line; the
    // header is the 1 subtracted below. The reader leaves out bad lines silently, so comparing
    // counts is what reveals them.
    const int lines = QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char('\n')).size();
    const std::vector<CatalogueRecord> records = ReadSeedRecords(shipped);
    EXPECT_EQ(static_cast<int>(records.size()), lines - 1) << "every line of the starter catalogue is read";
    for (const CatalogueRecord& record : records)
        EXPECT_FALSE(record.type1.isEmpty() || record.name.isEmpty()) << record.name.toStdString();
}

TEST(CatalogueSeed, RegistrationNoteClosesItsParenthesis)
{
    const QString note = RegistrationNote(QStringLiteral("本社ビル新築工事"), QDate(2026, 4, 1));
    EXPECT_TRUE(note.startsWith(QStringLiteral("本社ビル新築工事("))) << note.toStdString();
    EXPECT_TRUE(note.endsWith(QStringLiteral(":登録)"))) << note.toStdString();
    // The digits 26 match a year written in two or in four digits, so the exact date format stays
    // open.
    EXPECT_TRUE(note.contains(QStringLiteral("26"))) << note.toStdString();
}

}  // namespace
}  // namespace jq
