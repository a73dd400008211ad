// The catalogue dialog over a small catalogue: the category tree and the
// records it filters, inserting into and registering from an estimate
// through the entry functions, the questions before deletes, moves, and
// the category list written when the dialog hides.

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "ComposingInputMethod.h"
#include "PrivateMessageEvent.h"
#include "ScrollSteps.h"
#include "TDataBaseDialog.h"
#include "TJQData.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

// Runs the catalogue dialog on a real SQLite file in a temporary directory, filled with five
// records before the dialog is built. The helpers find category nodes by their text, call the
// dialog's own click and menu handlers, and read names back from the record model. Questions and
// message boxes go to recorded services that answer at once, so none blocks a test. Edits to the
// category list reach the file when the dialog hides, so tests that check the stored list show and
// hide it first. The later tests send keys and compositions to the focused widget and need an
// active window.
class DataBaseDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App();
        TWindowServices services = recorded.Make();
        // Reads the answer member at the time of the question, so a test can decline once and then
        // accept. Caption and text are joined with a bar to let one string show both.
        services.confirm = [this](QWidget*, const QString& text, const QString& caption) {
            questions.push_back(caption + QLatin1Char('|') + text);
            return answer;
        };
        context.services = services;
        path = dir.filePath(QStringLiteral("jq.db"));
        {
            // The block ends this database object before the dialog is built on the same file.
            CatalogueDatabase db(path);
            ASSERT_TRUE(db.Open());
            // 鉄筋 is left out on purpose: a record below carries it, which lets the tests see a
            // category that comes from records alone.
            ASSERT_TRUE(db.ReplaceCategoryRows({{"仮設", "足場"}, {"仮設", "養生"}, {"型枠", "普通"}}));
            std::vector<CatalogueRecord> records;
            auto add = [&records](const char* t1, const char* t2, const char* name, double quantity, int yen) {
                CatalogueRecord r;
                r.type1 = QString::fromUtf8(t1);
                r.type2 = QString::fromUtf8(t2);
                r.name = QString::fromUtf8(name);
                r.tani = QStringLiteral("m2");
                r.suryo = quantity;
                // Prices are whole numbers with four decimal places built in: 1200 yen is kept as
                // 12,000,000, just as 14,500.5 is 145005000.
                r.tanka = yen * kPriceScale;
                records.push_back(r);
            };
            // The order of these calls is the order the grid shows, and tests refer to records by
            // that row.
            add("仮設", "足場", "枠組足場", 1, 1200);
            add("仮設", "足場", "単管足場", 1, 950);
            add("仮設", "養生", "床養生", 2.5, 450);
            add("型枠", "普通", "型枠加工組立", 1, 4800);
            add("鉄筋", "加工", "異形鉄筋", 1, 85000);
            ASSERT_TRUE(db.AppendRecords(records));
        }
        // Building the dialog does not open the catalogue. A test calls OpenCatalogue() or one of
        // the Execute functions for that.
        dialog = std::make_unique<TDataBaseDialog>(context, nullptr, path);
        doc = test::MakeDocument();
        recorded.Watch(*doc);
    }

    // Read from the model, not from the view, so it works while the dialog is hidden. A record
    // just inserted appears as an empty name.
    QStringList GridNames() const
    {
        QStringList names;
        for (int row = 0; row < dialog->RecordModel()->rowCount(); ++row)
            names << dialog->RecordModel()->RecordAt(row)->name;
        return names;
    }

    // Gives null when either level is missing, which lets a test check that a category is gone.
    // Without a second text it returns the first-level item.
    QTreeWidgetItem* Item(const char* first, const char* second = nullptr) const
    {
        const TStringTree* node = dialog->Categories().Root().FindChild(QString::fromUtf8(first));
        if (node && second)
            node = node->FindChild(QString::fromUtf8(second));
        return node ? dialog->ItemOf(node) : nullptr;
    }

    // Makes the item current and then calls the click handler, which filters the records or, while
    // a move is pending, completes the move onto this item.
    void Choose(QTreeWidgetItem* item) const
    {
        dialog->View->setCurrentItem(item);
        dialog->ViewClick(item);
    }

    // The popup handler is given a position, not an item, so the tree needs a layout by then. The
    // tests show the dialog before they first use this.
    void OpenMenuOn(QTreeWidgetItem* item) const
    {
        dialog->PopupMenu1Popup(dialog->View->visualItemRect(item).center());
    }

    // Declared first and so destroyed last: the dialog lets go of its database before the
    // directory is removed.
    QTemporaryDir dir;
    QString path;
    test::RecordedServices recorded;
    test::TestWindowContext context;
    std::vector<QString> questions;
    bool answer = true;
    std::unique_ptr<TDataBaseDialog> dialog;
    std::unique_ptr<TJQData> doc;
};

TEST_F(DataBaseDialogTest, TreeChoosesTheRecordsShown)
{
    ASSERT_TRUE(dialog->OpenCatalogue());
    ASSERT_EQ(dialog->View->topLevelItemCount(), 1);
    QTreeWidgetItem* all = dialog->View->topLevelItem(0);
    EXPECT_EQ(all->text(0), "すべて");
    ASSERT_EQ(all->childCount(), 3) << "the table's categories, then those only the records carry";
    EXPECT_EQ(all->child(2)->text(0), "鉄筋");

    // What choosing one item must give: the records in the grid and the path in the right-hand
    // panel. The count in the left-hand panel follows from the names.
    struct Case {
        QTreeWidgetItem* item;
        QStringList names;
        QString path;
    };
    // The path is the parent's text, an equals sign and the item's text. A first-level category
    // has the root as its parent, hence nothing before the sign in =仮設.
    const Case cases[] = {
        {Item("仮設"), {"枠組足場", "単管足場", "床養生"}, "=仮設"},
        {Item("仮設", "足場"), {"枠組足場", "単管足場"}, "仮設=足場"},
        {Item("仮設", "養生"), {"床養生"}, "仮設=養生"},
        {all, {"枠組足場", "単管足場", "床養生", "型枠加工組立", "異形鉄筋"}, ""},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.item, nullptr);
        Choose(c.item);
        EXPECT_EQ(GridNames(), c.names) << c.item->text(0).toStdString();
        EXPECT_EQ(dialog->LTopPanel->text(), QString::number(c.names.size()));
        EXPECT_EQ(dialog->RTopPanel->text(), c.path);
    }
    // The record panel shows the current record, the amount computed.
    Choose(Item("仮設", "養生"));
    EXPECT_EQ(dialog->cxDBVerticalGrid1->topLevelItem(0)->text(1), "床養生");
    // 床養生 has 2.5 units at 450 yen: 2.5 × 450 = 1125, shown with a grouping comma.
    EXPECT_EQ(dialog->cxDBVerticalGrid1->topLevelItem(5)->text(1), "1,125");
}

TEST_F(DataBaseDialogTest, AnUnopenableCatalogueShowsTheErrorAndReportsNothing)
{
    // A plain file stands where the path needs a directory, so SQLite can neither find nor create
    // the database below it.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TDataBaseDialog broken(context, nullptr, dir.filePath(QStringLiteral("file/jq.db")));
    EXPECT_FALSE(broken.OpenCatalogue());
    ASSERT_EQ(recorded.boxes.size(), 1u);
    EXPECT_EQ(recorded.boxes[0].caption, "データベースエラー");
    EXPECT_EQ(recorded.boxes[0].text,
              "データベースが開くことができません。\n\rおそらく、他のソフトが使用中だと思われます。");
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    EXPECT_FALSE(broken.ExecuteInsert(doc.get(), direct, 0));
    EXPECT_EQ(recorded.boxes.size(), 2u) << "every command tries again";
    // No timer is set to close the dialog here, so a null table or a null row list has to be
    // turned down before the modal loop starts, or the test would hang.
    EXPECT_FALSE(dialog->ExecuteInsert(doc.get(), nullptr, 0));
    EXPECT_FALSE(dialog->ExecuteRegister(doc.get(), nullptr));
}

TEST_F(DataBaseDialogTest, InsertPutsTheSelectedRecordsIntoTheTableAndSaysSo)
{
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    const int before = direct->Count();
    int inserted = -1;
    // ExecuteInsert() does not return until the dialog closes. The timer is set beforehand and
    // fires inside that modal loop, acts as the user would and then closes the dialog.
    QTimer::singleShot(0, dialog.get(), [&] {
        Choose(Item("仮設"));
        dialog->Grid->selectionModel()->clearSelection();
        // Row 2 is selected before row 0, so the expected order below shows that records go in by
        // their place in the grid and not by the order of selection.
        dialog->Grid->selectRow(2);
        dialog->Grid->selectionModel()->select(dialog->RecordModel()->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        inserted = dialog->InsertBtnClick();
        dialog->reject();
    });
    // True although the dialog ends with reject(): the result tells whether rows were inserted.
    // Two records from index 1 fill places 1 and 2, so the next insertion index is 1 + 2 = 3, and
    // the tree is told once for both.
    EXPECT_TRUE(dialog->ExecuteInsert(doc.get(), direct, 1));
    EXPECT_EQ(inserted, 2);
    ASSERT_EQ(direct->Count(), before + 2);
    EXPECT_EQ(direct->ChildNode(1)->NameText(), "枠組足場") << "in the grid's order";
    EXPECT_EQ(direct->ChildNode(2)->NameText(), "床養生");
    EXPECT_EQ(direct->ChildNode(2)->Quantity(), 2.5);
    EXPECT_EQ(dialog->InsertIndex(), 3);
    EXPECT_EQ(recorded.treePosts, 1);

    // Closed without inserting: false.
    QTimer::singleShot(0, dialog.get(), [&] { dialog->reject(); });
    EXPECT_FALSE(dialog->ExecuteInsert(doc.get(), direct, 0));

    // An aggregate table refuses: nothing inserted, the reason shown, false.
    std::unique_ptr<TNodeBase> aggregate(CreateNodeByType(kSyukeiNode));
    // The variable still holds 2 from the first run, so the 0 expected below must come from this
    // click.
    QTimer::singleShot(0, dialog.get(), [&] {
        inserted = dialog->InsertBtnClick();
        dialog->reject();
    });
    EXPECT_FALSE(dialog->ExecuteInsert(doc.get(), aggregate.get(), 0));
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(recorded.boxes.size(), 1u);
}

TEST_F(DataBaseDialogTest, RegisterAddsPricedRowsToTheChosenCategory)
{
    doc->ConstructionName = "本社新築";
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    // The total row is put between two priced rows, so skipping it must not end the loop or
    // disturb the order of the others.
    TPNodeBaseArray rows = {direct->ChildNode(0), direct->ChildNode(direct->Count() - 1), direct->ChildNode(1)};
    int registered = -1;
    QTimer::singleShot(0, dialog.get(), [&] {
        // The category has to be chosen before registering, since the new records take both of its
        // texts and go in before its current record.
        Choose(Item("型枠", "普通"));
        registered = dialog->DbInsertBtnClick();
        dialog->reject();
    });
    EXPECT_TRUE(dialog->ExecuteRegister(doc.get(), &rows));
    EXPECT_EQ(registered, 2) << "the total row is no record";
    EXPECT_EQ(GridNames(), QStringList({"型枠", "鉄筋", "型枠加工組立"})) << "before the current record";
    const CatalogueRecord* first = dialog->RecordModel()->RecordAt(0);
    EXPECT_EQ(first->type1, "型枠");
    EXPECT_EQ(first->type2, "普通");
    // Just the start and the end of the reference are compared. What stands between them is left
    // open.
    EXPECT_TRUE(first->sansyo.startsWith("本社新築(")) << first->sansyo.toStdString();
    EXPECT_TRUE(first->sansyo.endsWith(":登録)")) << first->sansyo.toStdString();
    EXPECT_EQ(first->money, 10000);
}

TEST_F(DataBaseDialogTest, DeletingACategoryAsksAndTakesTheItemTheMenuWasOpenedOn)
{
    ASSERT_TRUE(dialog->OpenCatalogue());
    dialog->show();
    Choose(Item("仮設", "足場"));  // selected, yet the menu is opened on 養生
    OpenMenuOn(Item("仮設", "養生"));
    // Declining comes first, on the same item, so that the five records counted afterwards show
    // that the question is asked before anything is deleted.
    answer = false;
    dialog->DeleteBunruiItemClick();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains("養生")) << questions[0].toStdString();
    EXPECT_NE(Item("仮設", "養生"), nullptr) << "declined: nothing goes";
    EXPECT_EQ(dialog->Database().CountRecords({}), 5);

    OpenMenuOn(Item("仮設", "養生"));
    answer = true;
    dialog->DeleteBunruiItemClick();
    EXPECT_EQ(Item("仮設", "養生"), nullptr);
    EXPECT_NE(Item("仮設", "足場"), nullptr);
    // 養生 held one record, which goes with its category: 5 - 1 = 4. The two under 足場, the category
    // still selected in the tree, stay.
    EXPECT_EQ(dialog->Database().CountRecords({}), 4);
    EXPECT_EQ(dialog->Database().CountRecords({2, "仮設", "足場"}), 2);
    dialog->hide();
}

TEST_F(DataBaseDialogTest, NavigatorInsertsBeforeAndDeletesAfterAsking)
{
    ASSERT_TRUE(dialog->OpenCatalogue());
    Choose(Item("仮設", "足場"));
    // With row 1 current, the new record takes index 1, 単管足場 moves down to 2, and the new record
    // becomes the current one.
    dialog->Grid->setCurrentIndex(dialog->RecordModel()->index(1, 1));
    dialog->NavigatorInsert();
    EXPECT_EQ(GridNames(), QStringList({"枠組足場", "", "単管足場"}));
    EXPECT_EQ(dialog->Grid->currentIndex().row(), 1);

    // Typing into the grid posts at once, with the amount recomputed.
    CatalogueRecordModel* model = dialog->RecordModel();
    EXPECT_TRUE(model->setData(model->index(1, CatalogueRecordModel::ColName), "新品目", Qt::EditRole));
    // Typed numbers may use full-width digits, and the price below has a grouping comma. Both are
    // read as plain numbers: 2.5 × 1234.5678 = 3086.4195, which four decimals hold exactly.
    EXPECT_TRUE(model->setData(model->index(1, CatalogueRecordModel::ColSuryo), "２．５", Qt::EditRole));
    EXPECT_TRUE(model->setData(model->index(1, CatalogueRecordModel::ColTanka), "1,234.5678", Qt::EditRole));
    EXPECT_EQ(model->RecordAt(1)->money, 3086.4195);
    EXPECT_EQ(model->index(1, CatalogueRecordModel::ColMoney).data().toString(), "3,086.4195");
    // A refused value leaves the record as it was, in the model and in the file. The stored amount
    // is looked up by id below to check the file itself.
    EXPECT_FALSE(model->setData(model->index(1, CatalogueRecordModel::ColSuryo), "1e15", Qt::EditRole));
    EXPECT_EQ(recorded.boxes.size(), 1u) << "an amount out of range is refused with a message";
    EXPECT_EQ(dialog->Database().Record(model->RecordAt(1)->id)->money, 3086.4195);

    // A category typed into a record joins the tree.
    EXPECT_TRUE(model->setData(model->index(1, CatalogueRecordModel::ColType2), "枠組", Qt::EditRole));
    // The record now belongs to 枠組 while the grid is filtered on 足場, yet it stays in view: three
    // rows are still counted after the declined delete below.
    EXPECT_NE(Item("仮設", "枠組"), nullptr);

    answer = false;
    dialog->NavigatorDelete();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(GridNames().size(), 3);
    answer = true;
    dialog->NavigatorDelete();
    EXPECT_EQ(GridNames(), QStringList({"枠組足場", "単管足場"}));
}

TEST_F(DataBaseDialogTest, RecordsMoveToAPlaceOrACategory)
{
    ASSERT_TRUE(dialog->OpenCatalogue());
    // The top item shows all five records, so the row numbers below are places in the whole
    // catalogue.
    Choose(dialog->View->topLevelItem(0));
    // Marked, then the same record clicked: nothing moves.
    dialog->Grid->setCurrentIndex(dialog->RecordModel()->index(3, 1));
    dialog->DataMoveItemClick();
    // The mode tells what is being moved: 3 is a record, 1 a first-level category, 2 a
    // second-level one, and 0 means that no move is pending.
    EXPECT_EQ(dialog->MoveMode(), 3);
    dialog->GridCellClick(dialog->RecordModel()->index(3, 1));
    EXPECT_EQ(dialog->MoveMode(), 0);
    EXPECT_EQ(GridNames().at(3), "型枠加工組立");

    dialog->DataMoveItemClick();
    // The marked record takes the place of the one clicked, and the rows from there move down by
    // one: from row 3 to row 0 here.
    dialog->GridCellClick(dialog->RecordModel()->index(0, 1));
    EXPECT_EQ(GridNames(), QStringList({"型枠加工組立", "枠組足場", "単管足場", "床養生", "異形鉄筋"}));

    // Onto a second-level category: both texts change.
    dialog->Grid->setCurrentIndex(dialog->RecordModel()->index(4, 1));
    dialog->DataMoveItemClick();
    // This one click both ends the move and filters the grid, so the moved record is seen among
    // those of its new category.
    Choose(Item("仮設", "養生"));
    EXPECT_EQ(GridNames(), QStringList({"床養生", "異形鉄筋"}));
    EXPECT_EQ(dialog->MoveMode(), 0);
}

TEST_F(DataBaseDialogTest, CategoryMovesAndRenamesReachTheListWhenTheDialogHides)
{
    ASSERT_TRUE(dialog->OpenCatalogue());
    dialog->show();
    OpenMenuOn(Item("型枠"));
    dialog->GoToItemClick();
    EXPECT_EQ(dialog->MoveMode(), 1);
    // A first-level category dropped on another goes in front of it, so 型枠 becomes the first child
    // of the top item.
    Choose(Item("仮設"));
    EXPECT_EQ(dialog->View->topLevelItem(0)->child(0)->text(0), "型枠");

    OpenMenuOn(Item("仮設", "養生"));
    dialog->GoToItemClick();
    EXPECT_EQ(dialog->MoveMode(), 2);
    // A second-level category dropped on a first-level one becomes its child. Its records must
    // change their first text too, or the filter would no longer find them.
    Choose(Item("鉄筋"));
    EXPECT_EQ(dialog->Database().CountRecords({2, "鉄筋", "養生"}), 1) << "its records follow";

    // Setting the text stands for editing the item in place. Pending events are then run before
    // the renamed category's records are counted.
    Item("型枠", "普通")->setText(0, "合板");
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->Database().CountRecords({2, "型枠", "合板"}), 1);

    dialog->hide();
    const std::vector<CategoryPair> rows = dialog->Database().CategoryRows();
    // 加工 was in no stored row at the start, only in a record. Saving writes the whole tree, so it
    // is now part of the list.
    const std::vector<CategoryPair> expected = {{"型枠", "合板"}, {"仮設", "足場"}, {"鉄筋", "加工"}, {"鉄筋", "養生"}};
    EXPECT_EQ(rows, expected);

    // Appended sub-categories take the next new names.
    OpenMenuOn(Item("鉄筋"));
    EXPECT_TRUE(dialog->AppendChildItem->isEnabled());
    dialog->AppendChildItemClick();
    OpenMenuOn(Item("鉄筋"));
    dialog->AppendChildItemClick();
    EXPECT_NE(Item("鉄筋", "新規分類1"), nullptr);
    EXPECT_NE(Item("鉄筋", "新規分類2"), nullptr);
    // Two levels are the limit: the command is enabled on a first-level item and disabled on a
    // second-level one.
    OpenMenuOn(Item("鉄筋", "加工"));
    EXPECT_FALSE(dialog->AppendChildItem->isEnabled()) << "no third level";
}

TEST_F(DataBaseDialogTest, TheHighlightedCategoryIsTheOneShown)
{
    ASSERT_TRUE(dialog->OpenCatalogue());
    dialog->show();
    using Path = std::pair<const char*, const char*>;
    // The items are looked up when the step runs, not when the table is built, because the earlier
    // cases change the tree.
    auto moveOnto = [this](Path moving, Path target) {
        return [this, moving, target] {
            OpenMenuOn(Item(moving.first, moving.second));
            dialog->GoToItemClick();
            Choose(Item(target.first, target.second));
        };
    };
    // Takes the command as a pointer to a member function, so that one helper serves both ways of
    // adding a category.
    auto menuOn = [this](const char* first, void (TDataBaseDialog::*command)()) {
        return [this, first, command] {
            OpenMenuOn(Item(first));
            (dialog.get()->*command)();
        };
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        QString highlighted;
        QStringList names;
    };
    // The cases share one dialog and depend on their order: the category inserted by the third
    // takes the number 1, so the one added by the fourth is given 2.
    const Case cases[] = {
        {"first level moved", moveOnto({"型枠", nullptr}, {"仮設", nullptr}), "型枠", {"型枠加工組立"}},
        {"second level moved", moveOnto({"仮設", "養生"}, {"型枠", nullptr}), "養生", {"床養生"}},
        {"category inserted", menuOn("鉄筋", &TDataBaseDialog::InsertBunruiItemClick), "新規分類1", {}},
        {"sub-category added", menuOn("鉄筋", &TDataBaseDialog::AppendChildItemClick), "新規分類2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a category that is none of the expected ones makes a highlight or filter
        // that was not updated show up as a failure.
        Choose(Item("鉄筋", "加工"));
        c.act();
        // Tree items carry their category node as a plain pointer in the user role, so the cast
        // must name the type that was stored.
        const TStringTree* shown =
            static_cast<TStringTree*>(dialog->View->currentItem()->data(0, Qt::UserRole).value<void*>());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Text, c.highlighted);
        // The filter behind the grid must agree with the highlighted node in its level and both
        // texts. Otherwise the tree would name one category while the grid lists another.
        const CatalogueFilter& filter = dialog->RecordModel()->Filter();
        const CategoryPair pair = CatalogueCategories::PairOf(shown);
        EXPECT_EQ(filter.level, shown->Level());
        EXPECT_EQ(filter.type1, pair.type1);
        EXPECT_EQ(filter.type2, pair.type2);
        EXPECT_EQ(GridNames(), c.names);
        EXPECT_EQ(dialog->RTopPanel->text(),
                  pair.type1.isEmpty() ? QString() : shown->ParentTree()->Text + "=" + shown->Text);
        // "+" puts the new record where the user looks.
        dialog->NavigatorInsert();
        // The new record has to take the filter's category, or it would be missing from the grid.
        // It is deleted again, with the default answer of yes, before the next case.
        EXPECT_EQ(GridNames().size(), c.names.size() + 1);
        dialog->NavigatorDelete();
    }
    dialog->hide();
}

TEST_F(DataBaseDialogTest, TwoDialogsOnOneFileKeepEachOthersCategories)
{
    TDataBaseDialog other(context, nullptr, path);
    ASSERT_TRUE(dialog->OpenCatalogue());
    // Both dialogs read the list before either changes it, so the second holds an older copy from
    // here on.
    ASSERT_TRUE(other.OpenCatalogue());
    dialog->show();
    other.show();
    OpenMenuOn(Item("鉄筋"));
    dialog->AppendChildItemClick();
    dialog->hide();
    // If hiding wrote the list without checking for changes, this older copy would overwrite the
    // sub-category the first dialog has just stored.
    other.hide();  // closed without a change
    const std::vector<CategoryPair> expected = {
        {"仮設", "足場"}, {"仮設", "養生"}, {"型枠", "普通"}, {"鉄筋", "加工"}, {"鉄筋", "新規分類1"}};
    EXPECT_EQ(dialog->Database().CategoryRows(), expected);

    // Shown again, the other sees it.
    ASSERT_TRUE(other.OpenCatalogue());
    // Opening again reads the stored list anew. Both the node and its tree item are checked, as
    // either could be missing without the other.
    const TStringTree* first = other.Categories().Root().FindChild("鉄筋");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->FindChild("新規分類1"), nullptr);
    EXPECT_NE(other.ItemOf(first->FindChild("新規分類1")), nullptr);
    EXPECT_TRUE(recorded.boxes.empty());
}

TEST_F(DataBaseDialogTest, ALockedCatalogueTroublesOnlyThoseWhoChangedSomething)
{
    ASSERT_TRUE(dialog->OpenCatalogue());
    {
        // A second connection takes SQLite's write lock. With BEGIN IMMEDIATE others can still
        // read, but a write fails until the rollback.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(path);
        ASSERT_TRUE(holder.open());
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")));
        dialog->show();
        dialog->hide();
        EXPECT_TRUE(recorded.boxes.empty()) << "nothing changed, nothing written";

        dialog->show();
        OpenMenuOn(Item("鉄筋"));
        dialog->AppendChildItemClick();
        // Hiding now has a change to write and meets the lock, which gives the single message box.
        dialog->hide();
        ASSERT_EQ(recorded.boxes.size(), 1u);
        EXPECT_EQ(recorded.boxes[0].caption, "データベースエラー");
        EXPECT_TRUE(recorded.boxes[0].text.startsWith("データベースに書き込めませんでした。\n他のプログラムが"))
            << recorded.boxes[0].text.toStdString();
        // SQLite's English stays out of the main text, as the box's detail.
        EXPECT_FALSE(recorded.boxes[0].text.contains("database is locked")) << recorded.boxes[0].text.toStdString();
        EXPECT_EQ(recorded.boxes[0].detail, "database is locked");
        holder.rollback();
        holder.close();
    }
    // Qt wants a connection removed after the last object using it is gone. That is why the holder
    // lives in the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // Kept for the next try, which succeeds.
    ASSERT_TRUE(dialog->OpenCatalogue());
    EXPECT_NE(Item("鉄筋", "新規分類1"), nullptr);
    dialog->show();
    dialog->hide();
    // The unsaved category outlived the failed write and the reopening, and is now the last row
    // stored. The box count stays at 1, so the second try raised no message.
    EXPECT_EQ(dialog->Database().CategoryRows().back(), (CategoryPair{"鉄筋", "新規分類1"}));
    EXPECT_EQ(recorded.boxes.size(), 1u);
}

// Stands in for the main window: keeps the hints it is told.
class HintLine : public QObject {
public:
    // Takes status tips alone and returns true to mark them handled. Other events go on to
    // QObject, which needs them for its own work.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::StatusTip)
            return QObject::event(event);
        hints << static_cast<QStatusTipEvent*>(event)->tip();
        return true;
    }
    QStringList hints;
};

TEST_F(DataBaseDialogTest, OpeningMakesTheCatalogueAndSaysWhatItDoes)
{
    const QString seed = dir.filePath(QStringLiteral("seed.tsv"));
    QFile seedFile(seed);
    ASSERT_TRUE(seedFile.open(QIODevice::WriteOnly));
    // One line of column names and one record, with tabs between the fields. Two neighbouring tabs
    // leave a field empty.
    seedFile.write("Type1\tType2\tName\tKikaku\tTani\tSuryo\tTanka\tSansyo\n仮設\t足場\t枠組足場\t\tm2\t1\t1200\t\n");
    seedFile.close();
    const QString emptied = dir.filePath(QStringLiteral("emptied.db"));
    // Opening for writing creates the file, and the temporary object closes it at once, leaving a
    // file of zero bytes.
    QFile(emptied).open(QIODevice::WriteOnly);
    const QString damaged = dir.filePath(QStringLiteral("damaged.db"));
    QFile damagedFile(damaged);
    ASSERT_TRUE(damagedFile.open(QIODevice::WriteOnly));
    // These bytes do not begin with SQLite's file header, so the file exists and has a size but is
    // no database.
    damagedFile.write(QByteArray(8192, 'x'));
    damagedFile.close();

    HintLine line;
    // The receiver is shared by the whole program and points at a local object. Results are kept
    // in variables and the receiver is reset before the first assertion, because a failed ASSERT
    // returns at once and would leave the pointer dangling.
    SetPrivateMessageReceiver(&line);
    TDataBaseDialog made(context, nullptr, emptied, seed);
    const bool opened = made.OpenCatalogue();
    TDataBaseDialog refused(context, nullptr, damaged, seed);
    const bool damagedOpened = refused.OpenCatalogue();
    SetPrivateMessageReceiver(nullptr);

    ASSERT_TRUE(opened);
    EXPECT_EQ(made.RecordModel()->rowCount(), 1) << "an empty file is made from the starter catalogue";
    // The emptied file goes through initializing and loading. The damaged one stops after
    // initializing, so its loading hint is missing, but its hint is cleared as well.
    EXPECT_EQ(line.hints, QStringList({"データベース初期化中", "データベース読込中", "", "データベース初期化中", ""}));
    EXPECT_FALSE(damagedOpened);
    ASSERT_EQ(recorded.boxes.size(), 1u);
    EXPECT_TRUE(recorded.boxes[0].text.startsWith(
        "データベースを開くことができません。\nデータベースのファイルが壊れています。"))
        << recorded.boxes[0].text.toStdString();
    EXPECT_TRUE(recorded.boxes[0].text.contains(damaged)) << "says which file";
    EXPECT_FALSE(recorded.boxes[0].detail.isEmpty()) << "what SQLite found";
    EXPECT_FALSE(recorded.boxes[0].text.contains(recorded.boxes[0].detail)) << recorded.boxes[0].text.toStdString();
    // A damaged catalogue must not be replaced by the starter one, as the user may still recover
    // something from it. An empty file has nothing to lose and is filled.
    EXPECT_EQ(QFileInfo(damaged).size(), 8192) << "left as it was";
}

TEST_F(DataBaseDialogTest, AStarterCatalogueThatCannotBeReadIsToldAndMakesNoCatalogue)
{
    const QString seed = dir.filePath(QStringLiteral("big.tsv"));
    QFile seedFile(seed);
    ASSERT_TRUE(seedFile.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that must be refused.
    seedFile.write(QByteArray(kMaxSeedBytes + 1, '\n'));
    seedFile.close();
    const QString made = dir.filePath(QStringLiteral("made.db"));
    TDataBaseDialog opening(context, nullptr, made, seed);
    EXPECT_FALSE(opening.OpenCatalogue());
    ASSERT_EQ(recorded.boxes.size(), 1u);
    EXPECT_EQ(recorded.boxes[0].caption, "データベースエラー");
    EXPECT_TRUE(recorded.boxes[0].text.contains(QDir::toNativeSeparators(seed))) << recorded.boxes[0].text.toStdString();
    // No file may remain after the failure, since a later start could take it for a finished
    // catalogue.
    EXPECT_FALSE(QFileInfo::exists(made));
}

TEST_F(DataBaseDialogTest, NumberColumnsShowWholeNumbersAndTakeThemWithoutTheInputMethod)
{
    CatalogueRecord wide;
    wide.type1 = QStringLiteral("鉄筋");
    wide.type2 = QStringLiteral("加工");
    wide.name = QStringLiteral("幅広");
    wide.suryo = 1234.5;
    wide.tanka = 145005000;  // 14,500.5
    ASSERT_TRUE(dialog->OpenCatalogue());
    // The record comes after 異形鉄筋 in the same category, so it is row 1 in the grid below.
    ASSERT_TRUE(dialog->Database().InsertRecord(wide, 0));
    dialog->show();
    Choose(Item("鉄筋", "加工"));
    using M = CatalogueRecordModel;
    CatalogueRecordModel* model = dialog->RecordModel();
    // A number cut short could be misread, so these columns grow to fit: 1234.5 × 14,500.5 =
    // 17,900,867.25 needs the room. They do not shrink below their standard width, and the name
    // column keeps its own.
    for (const int col : {M::ColSuryo, M::ColTanka, M::ColMoney}) {
        const QModelIndex index = model->index(1, col);
        EXPECT_GE(dialog->Grid->columnWidth(col), dialog->Grid->sizeHintForIndex(index).width())
            << index.data().toString().toStdString() << " is cut short";
        EXPECT_GE(dialog->Grid->columnWidth(col), M::ColumnWidth(col));
    }
    EXPECT_EQ(model->index(1, M::ColTanka).data().toString(), "14,500.5");
    EXPECT_EQ(dialog->Grid->columnWidth(M::ColName), M::ColumnWidth(M::ColName));

    for (const int col : {M::ColName, M::ColSuryo, M::ColTanka, M::ColTani}) {
        SCOPED_TRACE(col);
        const bool text = !M::IsNumberColumn(col);
        dialog->Grid->setCurrentIndex(model->index(0, col));
        // The platform asks the grid this before it sends keys to an input method. The answer has
        // to follow the current cell: yes for text, no for numbers.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(dialog->Grid, &query);
        EXPECT_EQ(query.value(Qt::ImEnabled).toBool(), text);
        dialog->Grid->edit(model->index(0, col));
        auto* editor = dialog->Grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->testAttribute(Qt::WA_InputMethodEnabled), text);
        // Emitting the delegate's signal ends the edit as the delegate itself would. The editor is
        // deleted later, so that deletion is forced, or the next search could find the old editor.
        emit dialog->Grid->itemDelegateForIndex(model->index(0, col))->closeEditor(editor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    dialog->hide();
}

TEST_F(DataBaseDialogTest, ACompositionEndsInTheCellWhereItBegan)
{
    using M = CatalogueRecordModel;
    struct Case {
        const char* name;
        std::function<void(TDataBaseDialog&, test::ComposingInputMethod&)> act;
        const char* stored;  // what the name of the first record keeps
    };
    // The focused widget is looked up at each press, because an open editor may hold the focus
    // instead of the grid.
    auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    auto click = [](TDataBaseDialog& d, int row, int col) {
        const QRect cell = d.Grid->visualRect(d.RecordModel()->index(row, col));
        QTest::mouseClick(d.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    const Case cases[] = {
        {"converting and typing on",
         [key](TDataBaseDialog&, test::ComposingInputMethod& im) {
             // The converted 床 is committed as typing goes on, and い and た follow it, so the cell
             // must end up with 床いた and lose neither part.
             im.Compose(QStringLiteral("ゆか"));
             im.Convert(QStringLiteral("床"));
             im.CommitAndCompose(QStringLiteral("い"));
             im.Compose(QStringLiteral("た"));
             im.Commit();
             key(Qt::Key_Down);
         },
         "床いた"},
        {"Escape gives the old text back",
         [key](TDataBaseDialog&, test::ComposingInputMethod& im) {
             // Cancelling drops the composition before anything is stored, so leaving the cell
             // keeps the old name.
             im.Compose(QStringLiteral("ゆか"));
             im.Cancel();
             key(Qt::Key_Down);
         },
         "枠組足場"},
        {"a click on another text cell",
         [click](TDataBaseDialog& d, test::ComposingInputMethod& im) {
             // The composition is still open when the click lands. It has to be committed to the
             // cell it began in, not dropped and not carried to the cell clicked.
             im.Compose(QStringLiteral("ゆか"));
             click(d, 1, M::ColName);
         },
         "ゆか"},
        {"a click on a number cell",
         [click](TDataBaseDialog& d, test::ComposingInputMethod& im) {
             im.Compose(QStringLiteral("ゆか"));
             // The target takes no input method, so the text must be committed before the method
             // is switched off for the new cell.
             click(d, 1, M::ColSuryo);
         },
         "ゆか"},
        {"the focus going to the tree",
         [](TDataBaseDialog& d, test::ComposingInputMethod& im) {
             im.Compose(QStringLiteral("ゆか"));
             d.View->setFocus(Qt::MouseFocusReason);
         },
         "ゆか"},
    };
    ASSERT_TRUE(dialog->OpenCatalogue());
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    Choose(Item("仮設", "足場"));
    CatalogueRecordModel* model = dialog->RecordModel();
    ASSERT_EQ(GridNames(), QStringList({"枠組足場", "単管足場"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change the first record's name, so each one starts by putting it back.
        model->setData(model->index(0, M::ColName), QStringLiteral("枠組足場"), Qt::EditRole);
        dialog->Grid->setCurrentIndex(model->index(0, M::ColName));
        dialog->Grid->setFocus();
        QApplication::processEvents();
        {
            // The simulated input method lives only while the case acts, so nothing of it is left
            // when the results are read.
            test::ComposingInputMethod im;
            c.act(*dialog, im);
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialog->Grid->viewport()->findChild<QLineEdit*>(), nullptr) << "the editor stayed open";
        EXPECT_EQ(model->RecordAt(0)->name, QString::fromUtf8(c.stored));
        EXPECT_EQ(model->RecordAt(1)->name, QStringLiteral("単管足場")) << "another cell took text";
        // The quantity next door is still 1, which shows that the number cell took nothing from
        // the composition.
        EXPECT_EQ(model->RecordAt(1)->suryo, 1);
    }
    dialog->hide();
}

// However a number cell is reached, the input method stays off and every
// key typed reaches the cell: the minus stays a minus, the first digit is
// kept. Keys are typed as Mozc sends them where it is on.
TEST_F(DataBaseDialogTest, NumberCellsTakeEveryKeyWithTheInputMethodOffHoweverReached)
{
    using M = CatalogueRecordModel;
    using Width = test::ComposingInputMethod::Width;
    ASSERT_TRUE(dialog->OpenCatalogue());
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    Choose(Item("仮設", "足場"));
    CatalogueRecordModel* model = dialog->RecordModel();
    QTableView* grid = dialog->Grid;
    auto focusKey = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    auto clickCell = [grid](const QModelIndex& index) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
    };
    // A way to arrive at a cell that is already current. The index is passed for those that have
    // to click it.
    struct Way {
        const char* name;
        std::function<void(const QModelIndex&)> reach;
    };
    const Way ways[] = {
        {"a click", [&](const QModelIndex& index) { clickCell(index); }},
        {"Enter after a value",
         [&](const QModelIndex&) {
             // A value is entered and ended first, so the keys typed afterwards meet a cell that
             // has just been edited and must replace the 5.
             QTest::keyClicks(QApplication::focusWidget(), "5");
             focusKey(Qt::Key_Return);
         }},
        {"Escape after a value",
         [&](const QModelIndex&) {
             QTest::keyClicks(QApplication::focusWidget(), "5");
             focusKey(Qt::Key_Escape);
         }},
        {"F2", [&](const QModelIndex&) { focusKey(Qt::Key_F2); }},
        {"F2 and Escape",
         [&](const QModelIndex&) {
             focusKey(Qt::Key_F2);
             focusKey(Qt::Key_Escape);
         }},
        {"the record panel and back",
         [&](const QModelIndex& index) {
             // The focus goes to another widget and returns by a click, so the setting for number
             // cells has to be applied again.
             QTreeWidget* panel = dialog->cxDBVerticalGrid1;
             QTest::mouseClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier,
                               panel->visualItemRect(panel->topLevelItem(0)).center());
             clickCell(index);
         }},
        {"the grid made editable again",
         [&](const QModelIndex&) {
             // Disabling a widget takes its focus away and enabling does not give it back, hence
             // the explicit setFocus().
             grid->setEnabled(false);
             grid->setEnabled(true);
             grid->setFocus();
         }},
    };
    struct Typed {
        const char* keys;
        Width width;
        double quantity;  // what the cell keeps (a price in yen)
    };
    // The minus is tried in both forms the input method could turn it into, and plain digits show
    // whether the first key is lost.
    const Typed typings[] = {{"34", Width::LongVowelMark, 34},
                             {"-1000", Width::LongVowelMark, -1000},
                             {"-1000", Width::FullWidth, -1000}};
    for (const int col : {M::ColSuryo, M::ColTanka}) {
        for (const Way& way : ways) {
            for (const Typed& typed : typings) {
                SCOPED_TRACE(std::string(way.name) + ", column " + std::to_string(col) + ", " + typed.keys);
                const QModelIndex index = model->index(0, col);
                // Each round starts from 1. What is typed must replace it, also in an editor
                // opened by F2: 34 is expected, not 134.
                model->setData(index, QStringLiteral("1"), Qt::EditRole);
                grid->setCurrentIndex(index);
                grid->setFocus();
                QApplication::processEvents();
                test::ComposingInputMethod im;
                way.reach(index);
                QApplication::processEvents();
                EXPECT_FALSE(test::ComposingInputMethod::Accepting()) << "the input method is on";
                // Enter and Escape must leave the same cell current, or the keys below would go to
                // another record.
                EXPECT_EQ(grid->currentIndex(), index);
                im.TypeWithInputMethodOn(QString::fromUtf8(typed.keys), typed.width);
                focusKey(Qt::Key_Return);
                QApplication::processEvents();
                const CatalogueRecord* record = model->RecordAt(0);
                // The price is held as a scaled whole number and is turned back into yen before it
                // is compared with what was typed.
                const double kept = col == M::ColSuryo ? record->suryo : PriceToDouble(record->tanka);
                EXPECT_EQ(kept, typed.quantity);
            }
        }
    }
    dialog->hide();
}

// Enter on the grid ends the cell's edit, or opens it, and goes no
// further: in either use of the dialog no button is pressed by it (ﾍﾙﾌﾟ
// was, as the first push button) and the dialog stays open. Japanese is
// typed as Mozc sends it: the Enter that commits is the input method's, the
// next one is the grid's.
TEST_F(DataBaseDialogTest, EnterOnTheGridPressesNoButton)
{
    using M = CatalogueRecordModel;
    auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    // Null when no editor is open, so it serves to check both that Enter opened one and that the
    // next Enter closed it.
    auto editor = [this] { return dialog->Grid->viewport()->findChild<QLineEdit*>(); };
    struct Case {
        const char* name;
        std::function<void(test::ComposingInputMethod&)> type;
        const char* stored;  // what the first record's name keeps
    };
    const Case cases[] = {
        {"Enter opens the editor, Enter again closes it",
         [&](test::ComposingInputMethod&) {
             // The first Enter opens the editor and the second ends it without a change, so the
             // old name is expected.
             enter();
             EXPECT_NE(editor(), nullptr) << "Enter opened no editor";
             enter();
         },
         "枠組足場"},
        {"a composition committed on the grid",
         [&](test::ComposingInputMethod& im) {
             im.Compose(QStringLiteral("てすと"));
             // The committing Enter belongs to the input method and is simulated by this call. The
             // real key press after it ends the cell's edit.
             im.Commit();
             enter();
         },
         "てすと"},
        {"a composition committed in the editor F2 opened",
         [&](test::ComposingInputMethod& im) {
             QTest::keyClick(dialog->Grid, Qt::Key_F2);
             im.Compose(QStringLiteral("てすと"));
             im.Commit();
             enter();
         },
         "てすと"},
    };
    for (const bool inserting : {true, false}) {
        // Each use in a dialog of its own, as the default is chosen when
        // the dialog first shows.
        dialog = std::make_unique<TDataBaseDialog>(context, nullptr, path);
        ASSERT_TRUE(dialog->OpenCatalogue());
        int pressed = 0;
        // One counter is tied to all push buttons of the dialog, so a button pressed by Enter is
        // noticed whichever it is.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            QObject::connect(button, &QPushButton::clicked, dialog.get(), [&pressed] { ++pressed; });
        CatalogueRecordModel* model = dialog->RecordModel();
        // Sets up the panels as for inserting or registering. This comes before show(), when the
        // default button is chosen.
        dialog->FromPanel->setVisible(inserting);
        dialog->ToPanel->setVisible(!inserting);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        Choose(Item("仮設", "足場"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(inserting ? "inserting, " : "registering, ") + c.name);
            model->setData(model->index(0, M::ColName), QStringLiteral("枠組足場"), Qt::EditRole);
            dialog->Grid->setCurrentIndex(model->index(0, M::ColName));
            dialog->Grid->setFocus();
            QApplication::processEvents();
            {
                test::ComposingInputMethod im;
                c.type(im);
            }
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(pressed, 0) << "a button was pressed";
            EXPECT_TRUE(recorded.helpContexts.empty()) << "help opened";
            EXPECT_TRUE(dialog->isVisible()) << "the dialog closed";
            EXPECT_EQ(editor(), nullptr) << "the editor stayed open";
            EXPECT_EQ(model->RecordAt(0)->name, QString::fromUtf8(c.stored));
            // Clears what a failed case left behind, and shows the dialog again if it closed, so
            // the next case is judged on its own.
            pressed = 0;
            recorded.helpContexts.clear();
            if (!dialog->isVisible())
                dialog->show();
        }
    }
}

TEST_F(DataBaseDialogTest, HelpButtonsOpenTheCataloguesHelp)
{
    // Both panels have a help button, found by its exact half-width text. The two clicks must ask
    // for the same help page, hence the number twice below.
    for (QWidget* panel : {dialog->FromPanel, dialog->ToPanel}) {
        QPushButton* help = nullptr;
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("ﾍﾙﾌﾟ"))
                help = button;
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isEnabled());
        help->click();
    }
    EXPECT_EQ(recorded.helpContexts, std::vector<int>({3600, 3600}));
}

// The name column widened, then the scroll bar's arrows: the amounts cut
// at the grid's right edge show as a fresh paint shows them, never the tail
// of the mark with the figure's last digits ("**********2.5").
TEST_F(DataBaseDialogTest, TheGridShowsEachStepOfASidewaysScrollAsAFreshPaint)
{
    using M = CatalogueRecordModel;
    ASSERT_TRUE(dialog->OpenCatalogue());
    // Prices large enough to make amounts too wide for a narrow column. With the two records
    // already there the category holds five.
    for (const int yen : {48770157, 39990001, 1234567}) {
        CatalogueRecord wide;
        wide.type1 = QStringLiteral("仮設");
        wide.type2 = QStringLiteral("足場");
        wide.name = QStringLiteral("高所作業車");
        wide.suryo = 2.5;
        wide.tanka = yen * kPriceScale;  // 48,770,157 × 2.5 = 121,925,392.5
        ASSERT_TRUE(dialog->Database().InsertRecord(wide, 0));
    }
    dialog->show();
    Choose(Item("仮設", "足場"));
    ASSERT_EQ(dialog->RecordModel()->rowCount(), 5);
    QHeaderView* header = dialog->Grid->horizontalHeader();
    // Widening the name pushes the amount column across the right edge of the grid. The assertion
    // below makes sure there is something to scroll, as the test would prove nothing otherwise.
    header->resizeSection(M::ColName, header->sectionSize(M::ColName) + 260);
    QCoreApplication::processEvents();
    ASSERT_GT(dialog->Grid->horizontalScrollBar()->maximum(), 0) << "the grid does not scroll sideways";
    // Changes the width relative to the present one, so the steps can widen the column and narrow
    // it again.
    const auto resizeName = [header](int delta) {
        header->resizeSection(M::ColName, header->sectionSize(M::ColName) + delta);
    };
    test::ExpectEachStepShownAsPaintedAfresh(*dialog->Grid->viewport(), test::SidewaysSteps(*dialog->Grid, resizeName),
                                             QStringLiteral("catalogue"));
    dialog->hide();
}

TEST_F(DataBaseDialogTest, Screenshot)
{
    // The picture is made on request: without the variable the test is skipped, not failed.
    const QByteArray out = qgetenv("JQ_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "JQ_SCREENSHOT_DIR names where to put the picture";
    ASSERT_TRUE(dialog->OpenCatalogue());
    // Leaves the panel for inserting in the picture, as in that use of the dialog.
    dialog->ToPanel->hide();
    dialog->show();
    Choose(dialog->View->topLevelItem(0));
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog->grab().save(QDir(QString::fromLocal8Bit(out)).filePath(QStringLiteral("catalogue.png"))));
}

}  // namespace
}  // namespace jq
