// The extraction list: its rows and total, the copy text, deleting lines,
// and rows or a whole document going while they are listed.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TJQData.h"
#include "OwnedDialog.h"
#include "TNodeBase.h"
#include "TVRGrid.h"
#include "TVRcopyDialog.h"
#include "Values.h"
#include "WidgetPictures.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

class VRcopyDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App();
        dialog_ = std::make_unique<TVRcopyDialog>();
        doc_ = test::MakeDocument();
        table_ = doc_->GetRoot()->ChildNode(0);
        doc_->SetMode(DocumentMode::Bill);
        // Month 3: 型枠 1 of 10 (1,000), 鉄筋 1 of 2 (500) and 仮設 2,500 of 3,000;
        // month 2 before it gave 型枠 another 2.
        row(0)->SetCode("0101");
        row(0)->SetMonthQuantity(2, 2.0);
        row(0)->SetMonthQuantity(3, 1.0);
        row(1)->SetMonthQuantity(3, 1.0);
        row(2)->SetCode("0301");
        row(2)->SetMonthAmount(3, 2500.0);
        doc_->Recompute();
    }

    TNodeBase* row(int i) const { return table_->ChildNode(i); }

    std::unique_ptr<TJQData> doc_;
    TNodeBase* table_ = nullptr;
    std::unique_ptr<TVRcopyDialog> dialog_;
};

TEST_F(VRcopyDialogTest, RowsTotalAndDuplicates)
{
    dialog_->AddRows(doc_.get(), {row(0), row(2), row(0)}, 3);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(dialog_->grid()->RowCount(), 5);  // title, three rows, total
    EXPECT_EQ(dialog_->MonthCaption(), QString::fromStdString(doc_->MonthCaption(3)));
    struct Case {
        int row;
        const char* number;
        const char* name;
        const char* amount;
        const char* code;
    };
    const Case cases[] = {
        {1, "1", "型枠", "1,000.0", "0101"},
        {2, "2", "仮設", "2,500.0", "0301"},
        {3, "3", "型枠", "1,000.0", "0101"},
        {4, "", "　　＜合計＞", "4,500.0", ""},
        {5, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(dialog_->CellText(0, c.row), QString::fromUtf8(c.number));
        EXPECT_EQ(dialog_->CellText(1, c.row), QString::fromUtf8(c.name));
        EXPECT_EQ(dialog_->CellText(2, c.row), QString::fromUtf8(c.amount));
        EXPECT_EQ(dialog_->CellText(3, c.row), QString());
        EXPECT_EQ(dialog_->CellText(4, c.row), QString::fromUtf8(c.code));
    }
    EXPECT_EQ(dialog_->CellText(1, 0), QString());
}

TEST_F(VRcopyDialogTest, ShowsTheMonthAmountAndCopiesTheCumulativeAmount)
{
    EXPECT_EQ(dialog_->ContractorFormLines(), QString());
    dialog_->AddRows(doc_.get(), {row(0), row(1)}, 3);
    dialog_->CopyBtnClick();
    // 型枠 shows its month's 1,000 but copies the 3,000 billed by month 3.
    EXPECT_EQ(dialog_->CellText(2, 1), QStringLiteral("1,000.0"));
    const QString expected = QStringLiteral("型枠\t3,000.0\t\t0101\n鉄筋\t500.0\t\t\n");
    EXPECT_EQ(dialog_->ContractorFormLines(), expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    // Another month changes the figures of the whole list.
    dialog_->AddRows(doc_.get(), {}, 2);
    EXPECT_EQ(dialog_->CellText(2, 1), QStringLiteral("2,000.0"));
    EXPECT_EQ(dialog_->ContractorFormLines(), QStringLiteral("型枠\t2,000.0\t\t0101\n鉄筋\t0.0\t\t\n"));
}

TEST_F(VRcopyDialogTest, DeleteLineMovesTheRestUpAndIgnoresTheTotal)
{
    dialog_->AddRows(doc_.get(), {row(0), row(1), row(2)}, 3);
    // The total row is no entry.
    dialog_->grid()->SetRow(4);
    ASSERT_EQ(dialog_->grid()->Row(), 4);
    dialog_->DeleteLineBtnClick();
    EXPECT_EQ(dialog_->Items().size(), 3u);
    dialog_->grid()->SetRow(1);
    dialog_->DeleteLineBtnClick();
    EXPECT_EQ(dialog_->Items(), (std::vector<TNodeBase*>{row(1), row(2)}));
    EXPECT_EQ(dialog_->grid()->RowCount(), 4);
}

TEST_F(VRcopyDialogTest, HidingEmptiesTheListAndKeepsTheMonth)
{
    dialog_->AddRows(doc_.get(), {row(0)}, 3);
    dialog_->OKBtnClick();
    EXPECT_FALSE(dialog_->isVisible());
    dialog_->show();
    EXPECT_TRUE(dialog_->Items().empty());
    EXPECT_EQ(dialog_->grid()->RowCount(), 2);
    EXPECT_EQ(dialog_->Month(), 3);
}

TEST_F(VRcopyDialogTest, RowsDeletedWhileListedLeaveTheList)
{
    // A breakdown table with one row of its own, listed beside plain rows.
    TNodeBase* breakdown = table_->InsertChild(CreateNodeByType(kUtiwakeNode), 3);
    TNodeBase* inner = breakdown->InsertChild(CreateNodeByType(kNode), 0);
    dialog_->AddRows(doc_.get(), {row(0), inner, row(1), row(0)}, 3);

    ASSERT_TRUE(doc_->RemoveRow(table_, 0));  // 型枠, listed twice
    EXPECT_EQ(dialog_->Items(), (std::vector<TNodeBase*>{inner, table_->ChildNode(0)}));
    ASSERT_TRUE(doc_->RemoveRow(table_, 2));  // the breakdown with its row
    ASSERT_EQ(dialog_->Items().size(), 1u);
    EXPECT_EQ(dialog_->CellText(1, 1), QStringLiteral("鉄筋"));
    EXPECT_EQ(dialog_->grid()->RowCount(), 3);
}

TEST_F(VRcopyDialogTest, AReplacedDocumentTakesItsRowsAlong)
{
    dialog_->AddRows(doc_.get(), {row(0), row(1)}, 3);
    const QString oldCaption = dialog_->findChild<QLabel*>(QStringLiteral("TopPanel"))->text();
    doc_.reset();
    // At once, before anything asks: the title row and the total only, and
    // no caption of the old job.
    EXPECT_EQ(dialog_->grid()->RowCount(), 2);
    EXPECT_NE(dialog_->findChild<QLabel*>(QStringLiteral("TopPanel"))->text(), oldCaption);
    EXPECT_TRUE(dialog_->Items().empty());
    EXPECT_EQ(dialog_->ContractorFormLines(), QString());
    EXPECT_EQ(dialog_->CellText(1, 1), QStringLiteral("　　＜合計＞"));

    // Rows of the next document start a new list.
    doc_ = test::MakeDocument();
    table_ = doc_->GetRoot()->ChildNode(0);
    dialog_->AddRows(doc_.get(), {row(2)}, 0);
    EXPECT_EQ(dialog_->Items(), (std::vector<TNodeBase*>{row(2)}));
    EXPECT_EQ(dialog_->MonthCaption(), QStringLiteral("繰り越し"));
}

TEST_F(VRcopyDialogTest, Picture)
{
    dialog_->AddRows(doc_.get(), {row(0), row(1), row(2)}, 3);
    ASSERT_FALSE(dialog_->grab().toImage().isNull());
    test::KeepScreenshot(*dialog_, QStringLiteral("extraction_list"));
}

TEST_F(VRcopyDialogTest, LoadingOverTheDocumentEmptiesTheList)
{
    const QTemporaryDir folder;
    doc_->SetFileName(folder.filePath(QStringLiteral("vrcopy.jq6")).toStdString());
    ASSERT_TRUE(doc_->Save());
    dialog_->AddRows(doc_.get(), {row(0)}, 3);
    ASSERT_TRUE(doc_->Load());
    EXPECT_TRUE(dialog_->Items().empty());
}

}  // namespace
}  // namespace jq

namespace jq {
namespace {

TEST(VRcopyDialogInstance, OneListPerTopLevelWindow)
{
    test::App();
    QWidget mainWindow;
    QWidget child(&mainWindow);
    TVRcopyDialog& first = OwnedDialog<TVRcopyDialog>(&child);
    EXPECT_EQ(&OwnedDialog<TVRcopyDialog>(&mainWindow), &first);
    EXPECT_EQ(first.parentWidget(), &mainWindow) << "it goes with the window that keeps it";
    EXPECT_EQ(first.windowTitle(), QStringLiteral("VR用ﾃﾞｰﾀ抽出"));
    // Above the main window as its tool window, yet below the program's
    // own modal dialogs: no stay-on-top hint.
    EXPECT_EQ(first.windowType(), Qt::Tool);
    EXPECT_FALSE(first.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QWidget other;
    EXPECT_NE(&OwnedDialog<TVRcopyDialog>(&other), &first);
}

}  // namespace
}  // namespace jq
