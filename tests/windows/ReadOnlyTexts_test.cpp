// The read-only texts of the windows and dialogs, one of each kind, take no
// Japanese typed with Mozc on ("tesuto" and Enter): the invoice wizard's
// guidance texts and read-only figures, the grids' read-only cells and the
// figures panel keep what they show. An editable text of each kind beside
// them still takes 「てすと」.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>

#include "BillingSheet.h"
#include "ComposingInputMethod.h"
#include "MonthlySheet.h"
#include "NumberBoxWays.h"
#include "RichTextEditor.h"
#include "TDekidakaForm.h"
#include "TKanjyos.h"
#include "TMultiEditDialog.h"
#include "TNumEdit.h"
#include "TSyogenDialog.h"
#include "TTukibetsuForm.h"
#include "TVRGrid.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

const std::string kTyped = "てすと";

// The guidance text on one page of the wizard.
QPlainTextEdit* GuidanceOn(TSyogenDialog& wizard, const char* tab)
{
    // The page is found by its caption, so the order of the tabs does not matter. The result is
    // null when no tab has that caption or its page holds no plain text box, which the test
    // asserts against before using it.
    QTabWidget* pages = wizard.pageControl();
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i) == QString::fromUtf8(tab))
            return pages->widget(i)->findChild<QPlainTextEdit*>();
    return nullptr;
}

class ReadOnlyTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App();
        context.services = recorded.Make();
        job = test::MakeDocument();
        job->SetStartMonth(TYearMonth(2024, 4));
        job->SetMode(DocumentMode::Bill);
        wizard = std::make_unique<TSyogenDialog>(*job, context);
        wizard->SetMonth(2);
        billing = std::make_unique<TDekidakaForm>(job.get(), context);
        monthly = std::make_unique<TTukibetsuForm>(job.get(), context);
        // The casts give both pointers one type, which the braced list needs for its element type
        // to be deduced.
        for (TBaseForm* form : {static_cast<TBaseForm*>(billing.get()), static_cast<TBaseForm*>(monthly.get())}) {
            form->resize(1200, 600);
            form->show();
            form->OpenTable(job->GetRoot()->ChildNode(0));
            form->RefreshView();
        }
        twoLines = std::make_unique<TMultiEditDialog>(nullptr);
    }

    test::RecordedServices recorded;
    test::TestWindowContext context;
    // The job is declared before the windows built on it, and members are destroyed in reverse
    // order, so the windows go first and never outlive the job.
    std::unique_ptr<TJQData> job;
    std::unique_ptr<TSyogenDialog> wizard;
    std::unique_ptr<TDekidakaForm> billing;
    std::unique_ptr<TTukibetsuForm> monthly;
    std::unique_ptr<TMultiEditDialog> twoLines;
};

TEST_F(ReadOnlyTexts, TakeNoInputMethodTextWhereEditableOnesDo)
{
    // Each kind of widget gives out its text in its own way, so text is a function, called once
    // before the typing and once after. The cell is used for a TVRGrid only and stays empty for
    // the others.
    struct Target {
        const char* name;
        QWidget* widget;
        QPoint cell;  // in a grid: the cell typed into
        std::function<QString()> text;
        bool readOnly;
    };
    TSyogenDialog& w = *wizard;
    QPlainTextEdit* taxGuidance = GuidanceOn(w, "消費税と保留金");
    QPlainTextEdit* accountGuidance = GuidanceOn(w, "勘定科目");
    ASSERT_NE(taxGuidance, nullptr);
    ASSERT_NE(accountGuidance, nullptr);
    const int firstAccount = 1;
    // The account rows start at 1 and there are kRows of them, so the total row comes right after,
    // at 1 + kRows.
    const int accountTotal = firstAccount + TKanjyoNode::kRows;
    constexpr int kDescription = 6;
    QTreeWidget* panel = billing->infoPanel();
    // The panel's text function reads currentItem(), which is null until an item is made current.
    panel->setCurrentItem(panel->topLevelItem(0), 1);
    const Target targets[] = {
        {"wizard's guidance, 消費税と保留金", taxGuidance, {}, [=] { return taxGuidance->toPlainText(); }, true},
        {"wizard's guidance, 勘定科目", accountGuidance, {}, [=] { return accountGuidance->toPlainText(); }, true},
        {"wizard's 当月出来高", w.monthAmountEdit(), {}, [&w] { return w.monthAmountEdit()->text(); }, true},
        {"wizard's account total row",
         w.accountGrid(),
         {kDescription, accountTotal},
         [&w, accountTotal] { return w.AccountCellText(kDescription, accountTotal, false); },
         true},
        {"billing window's name",
         billing->grid(),
         {sheets::billing::kName, 1},
         [this] { return billing->DrawnText(sheets::billing::kName, 1); },
         true},
        {"monthly table's name",
         monthly->grid(),
         {sheets::monthly::kName, 1},
         [this] { return monthly->DrawnText(sheets::monthly::kName, 1); },
         true},
        {"billing window's figures panel", panel, {}, [panel] { return panel->currentItem()->text(1); }, true},
        {"wizard's 工事ｺｰﾄﾞ", w.constructionCodeEdit(), {}, [&w] { return w.constructionCodeEdit()->text(); }, false},
        {"wizard's company block", w.companyEditor(), {}, [&w] { return w.companyEditor()->toPlainText(); }, false},
        {"wizard's account description",
         w.accountGrid(),
         {kDescription, firstAccount},
         [&w, firstAccount] { return w.AccountCellText(kDescription, firstAccount, false); },
         false},
        {"two-line editor", twoLines->memo(), {}, [this] { return twoLines->memo()->toPlainText(); }, false},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        auto* grid = qobject_cast<TVRGrid*>(t.widget);
        // A selection whose left and right, and top and bottom, are equal is one cell, the one the
        // typing is meant for. It is set before the focus moves.
        if (grid)
            grid->SetSelection({t.cell.x(), t.cell.y(), t.cell.x(), t.cell.y()});
        test::FocusEntry(t.widget);
        const std::string before = t.text().toStdString();
        // If the kana were there already, the check of an editable text would pass with nothing
        // typed.
        ASSERT_EQ(before.find(kTyped), std::string::npos);
        EXPECT_EQ(test::ComposingInputMethod::Accepting(), !t.readOnly) << "whether the input method is offered";
        {
            // The kana come one at a time, as in real typing, and are committed together. The
            // block ends the input method before the late commit and the closing key are sent.
            test::ComposingInputMethod im;
            for (const char* kana : {"て", "す", "と"})
                im.Compose(QString::fromUtf8(kana));
            im.Commit();
        }
        if (t.readOnly) {
            // An input method that commits late, or asks nothing, is refused too.
            QInputMethodEvent late;
            late.setCommitString(QString::fromStdString(kTyped));
            // sendEvent hands the commit straight to the focused object, without asking first
            // whether it accepts input.
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &late);
        }
        // A grid keeps what its editor took once it closes.
        if (grid && grid->EditorMode())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        // A read-only text must be exactly what it was; an editable one only has to contain the
        // kana, since its earlier text may remain around them.
        if (t.readOnly)
            EXPECT_EQ(t.text().toStdString(), before);
        else
            EXPECT_NE(t.text().toStdString().find(kTyped), std::string::npos) << t.text().toStdString();
    }
}

}  // namespace
}  // namespace jq
