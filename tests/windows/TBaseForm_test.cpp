// The parts every sheet window shares, seen through the estimate window:
// the tree of tables, navigation between tables and the tree panel.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QMdiArea>
#include <map>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QResizeEvent>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

#include "TDekidakaForm.h"
#include "TFindDialog.h"
#include "TMitsumoriForm.h"
#include "TVRGrid.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

using test::App;

class BaseFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        context.services = recorded.Make();
        doc = test::MakeDocument();
        recorded.Watch(*doc);
        root = doc->GetRoot();
        direct = root->ChildNode(0);
        title = direct->InsertChild(CreateNodeByType(kTytleNode), 0);
        title->SetName("躯体工事");
        form = new TMitsumoriForm(doc.get(), context);
        form->resize(1200, 600);
        form->show();
    }
    void TearDown() override { delete form; }

    QTreeWidgetItem* Top() const { return form->treeView()->topLevelItem(0); }

    test::RecordedServices recorded;
    test::TestWindowContext context;
    std::unique_ptr<TJQData> doc;
    TNodeBase* root = nullptr;
    TNodeBase* direct = nullptr;
    TNodeBase* title = nullptr;
    TMitsumoriForm* form = nullptr;
};

TEST_F(BaseFormTest, TreeHoldsTablesAndTitleRows)
{
    form->FillTree();
    ASSERT_EQ(form->treeView()->topLevelItemCount(), 1);
    EXPECT_EQ(Top()->text(0), QStringLiteral("工事費"));
    // 直接工事費 (with the title row under it) and 間接工事費 (only its total
    // row, still a table with rows).
    ASSERT_EQ(Top()->childCount(), 2);
    EXPECT_EQ(Top()->child(0)->text(0), QStringLiteral("直接工事費"));
    ASSERT_EQ(Top()->child(0)->childCount(), 1);
    EXPECT_EQ(Top()->child(0)->child(0)->text(0), QStringLiteral("躯体工事"));
    EXPECT_EQ(Top()->child(1)->text(0), QStringLiteral("間接工事費"));

    root->SetName("本館工事");
    form->RefreshTreeItems();
    EXPECT_EQ(Top()->text(0), QStringLiteral("本館工事"));
}

// The tree asks for each kind's icons once, however often it is filled or
// refreshed, and a refresh touches only the items whose text changed.
TEST_F(BaseFormTest, TreeMakesIconsOnceAndRefreshesOnlyWhatChanged)
{
    std::map<int, int> drawn;
    TWindowServices services = recorded.Make();
    services.classIcon = [&drawn](int index) {
        ++drawn[index];
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return pixmap;
    };
    context.services = services;
    auto* fresh = new TMitsumoriForm(doc.get(), context);
    for (int i = 0; i < 3; ++i) {
        fresh->FillTree();
        fresh->RefreshTreeItems();
    }
    for (const auto& [index, count] : drawn)
        EXPECT_EQ(count, 1) << "icon " << index;
    EXPECT_FALSE(drawn.empty());

    int changes = 0;
    QObject::connect(fresh->treeView()->model(), &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
    fresh->RefreshTreeItems();
    EXPECT_EQ(changes, 0) << "nothing changed";
    title->SetName("基礎工事");
    fresh->RefreshTreeItems();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fresh->treeView()->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("基礎工事"));
    delete fresh;
}

TEST_F(BaseFormTest, RefreshAfterAnUnfollowedStructuralChangeRebuildsTheTree)
{
    form->FillTree();
    direct->DeleteChild(0);  // the title row's item now names a freed row
    form->RefreshTreeItems();
    EXPECT_EQ(Top()->child(0)->childCount(), 0);
}

// A removal the document tells of counts even when an insertion leaves
// every table with as many rows as before.
TEST_F(BaseFormTest, RefreshAfterARemovalAndAnInsertionOfAsManyRowsRebuildsTheTree)
{
    form->FillTree();
    ASSERT_TRUE(doc->RemoveRow(direct, 0));  // the title row
    TNodeBase* other = direct->InsertChild(CreateNodeByType(kTytleNode), 0);
    other->SetName("仕上工事");
    form->RefreshTreeItems();
    ASSERT_EQ(Top()->child(0)->childCount(), 1);
    EXPECT_EQ(Top()->child(0)->child(0)->text(0), QStringLiteral("仕上工事"));
}

TEST_F(BaseFormTest, ChoosingInTheTreeNavigates)
{
    form->FillTree();
    form->treeView()->setCurrentItem(Top()->child(0)->child(0));
    EXPECT_EQ(form->GetSheet(), direct);
    EXPECT_EQ(form->grid()->Row(), form->grid()->FixedRows() + 0);

    form->treeView()->setCurrentItem(Top()->child(1));
    EXPECT_EQ(form->GetSheet(), root->ChildNode(1));
}

TEST_F(BaseFormTest, NavigationRefusesMissingAndEmptyTargets)
{
    EXPECT_FALSE(form->GoUp());
    EXPECT_FALSE(form->OpenChild(2));  // a subtotal row has no rows
    EXPECT_FALSE(form->OpenChild(99));
    EXPECT_FALSE(form->OpenTable(nullptr));
    EXPECT_EQ(form->GetSheet(), root);

    EXPECT_TRUE(form->OpenChild(1));  // only its total row, still a table
    EXPECT_EQ(form->GetRowCount(), 1);
    EXPECT_TRUE(form->GoUp());
    EXPECT_EQ(form->GetSheet(), root);
    EXPECT_EQ(form->GetRowNode(0), direct);
    EXPECT_EQ(form->GetRowNode(-1), nullptr);
}

TEST_F(BaseFormTest, FolderUpSelectsTheTableJustLeft)
{
    form->OpenTable(root->ChildNode(1));
    form->folderUpButton()->click();
    EXPECT_EQ(form->GetSheet(), root);
    EXPECT_EQ(form->grid()->Row(), form->grid()->FixedRows() + 1);
    form->folderUpButton()->click();  // at the root: nothing
    EXPECT_EQ(form->GetSheet(), root);
}

// The panel comes back at the width it had when it was hidden: the one it
// opened with, or the one the user dragged it to.
TEST_F(BaseFormTest, HideAndShowTheTreePanel)
{
    const int opened = form->TreePanelWidth();
    ASSERT_GT(opened, TBaseForm::kHiddenTreeWidth);
    ASSERT_NE(opened, 300);
    for (int animation : {0, 1}) {
        for (int width : {opened, 300}) {
            SCOPED_TRACE(testing::Message() << "animation " << animation << " width " << width);
            recorded.Reset();
            TWindowServices services = recorded.Make();
            services.menuAnimations = [animation] { return animation; };
            context.services = services;
            for (QSplitter* splitter : form->findChildren<QSplitter*>()) {
                if (splitter->orientation() == Qt::Horizontal)
                    splitter->setSizes({width, splitter->width() - width});
            }
            ASSERT_EQ(form->TreePanelWidth(), width);
            form->hideShowViewButton()->click();
            EXPECT_EQ(form->TreePanelWidth(), TBaseForm::kHiddenTreeWidth);
            form->hideShowViewButton()->click();
            EXPECT_EQ(form->TreePanelWidth(), width);
        }
    }
}

TEST_F(BaseFormTest, RenamingATreeItemRenamesTheTable)
{
    form->FillTree();
    Top()->child(0)->setText(0, QStringLiteral("本体工事"));
    EXPECT_EQ(direct->Name(), "本体工事");
    EXPECT_EQ(recorded.modifiedPosts, 1);
}

// The last size a widget was given.
class SizeSpy : public QObject {
public:
    QSize last;
    int resizes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            last = static_cast<QResizeEvent*>(event)->size();
            ++resizes;
        }
        return false;
    }
};

TEST_F(BaseFormTest, ClosingShrinksTheWindowTheWayTheMenusAnimate)
{
    struct Case {
        int animation;
        bool width;
        bool height;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}, Case{3, false, true}}) {
        SCOPED_TRACE(c.animation);
        TWindowServices services = recorded.Make();
        services.menuAnimations = [&c] { return c.animation; };
        context.services = services;
        QMdiArea area;
        area.resize(1600, 1200);
        QMdiSubWindow* frame = area.addSubWindow(new TMitsumoriForm(doc.get(), context));
        area.show();
        frame->resize(1200, 1000);
        const QSize start = frame->size();
        SizeSpy spy;
        frame->installEventFilter(&spy);
        frame->close();
        // Five steps of a quarter each leave about 24 %.
        const QSize end = spy.resizes ? spy.last : start;
        EXPECT_EQ(end.width() < start.width() * 3 / 10, c.width) << end.width();
        EXPECT_EQ(end.height() < start.height() * 3 / 10, c.height) << end.height();
        if (!c.width) {
            EXPECT_EQ(end.width(), start.width());
        }
        if (!c.height) {
            EXPECT_EQ(end.height(), start.height());
        }
    }
}

// 検索 opens each time with the focus in its text, the text selected to be
// typed over, however it was closed the time before: in the estimate and
// the billing window.
TEST(FindDialogOpening, EachTimeWithTheFocusInItsTextSelected)
{
    App();
    for (const DocumentMode mode : {DocumentMode::Estimate, DocumentMode::Bill}) {
        SCOPED_TRACE(mode == DocumentMode::Bill ? "billing window" : "estimate window");
        test::RecordedServices recorded;
        test::TestWindowContext context;
        context.services = recorded.Make();
        std::unique_ptr<TJQData> doc = test::MakeDocument();
        doc->SetMode(mode);
        std::unique_ptr<TBaseForm> form;
        if (mode == DocumentMode::Bill)
            form = std::make_unique<TDekidakaForm>(doc.get(), context);
        else
            form = std::make_unique<TMitsumoriForm>(doc.get(), context);
        form->resize(1000, 500);
        form->show();

        form->Find();
        TFindDialog* find = form->findDialog();
        ASSERT_NE(find, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(find));
        EXPECT_EQ(QApplication::focusWidget(), find->textEdit());
        QTest::keyClicks(QApplication::focusWidget(), "kabe");
        EXPECT_EQ(find->FindText(), "kabe");

        QPushButton* cancel = nullptr;
        for (QPushButton* button : find->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("キャンセル"))
                cancel = button;
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        ASSERT_FALSE(find->isVisible());
        ASSERT_EQ(find->focusWidget(), cancel) << "the click left the focus on キャンセル";

        form->Find();
        ASSERT_TRUE(QTest::qWaitForWindowActive(find));
        EXPECT_EQ(QApplication::focusWidget(), find->textEdit());
        EXPECT_EQ(find->textEdit()->selectedText(), "kabe");
        QTest::keyClicks(QApplication::focusWidget(), "yuka");
        EXPECT_EQ(find->FindText(), "yuka") << "what is typed replaces the text";
        EXPECT_TRUE(find->isVisible()) << "nothing typed pressed キャンセル";
        // Enter presses 次を検索, not the キャンセル that had the focus.
        QStringList found;
        QObject::connect(find, &TFindDialog::find, [&found](const QString& text) { found << text; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(found, QStringList{QStringLiteral("yuka")});
        EXPECT_TRUE(find->isVisible()) << "Enter pressed キャンセル";

        // Opened again while it is open (Ctrl+F from the sheet).
        cancel->setFocus();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Find();
        ASSERT_TRUE(QTest::qWaitForWindowActive(find));
        EXPECT_EQ(QApplication::focusWidget(), find->textEdit());
        EXPECT_EQ(find->textEdit()->selectedText(), "yuka");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(found.size(), 2);
        EXPECT_TRUE(find->isVisible()) << "Enter pressed キャンセル";
        find->close();
    }
}

}  // namespace
}  // namespace jq
