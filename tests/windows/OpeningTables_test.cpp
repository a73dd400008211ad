// Opening another table, every way a user can, in the estimate and billing
// windows: the selection made in the table left behind does not come
// along, so a command on the selection touches the current row only.

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "BillingSheet.h"
#include "DocTestSupport.h"
#include "EstimateSheet.h"
#include "TDekidakaForm.h"
#include "TMitsumoriForm.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

constexpr int kMonth = 3;  // the billing window opens on it (today below)

// The priced job with rows in 間接工事費 too: 足場, the title 仮設計画 (規格
// 夜間) and 清掃. Every item's contract price differs from its estimate
// price and every item has progress in the month.
std::unique_ptr<TJQData> TwoTablesJob(DocumentMode mode)
{
    auto doc = test::MakeDocument();
    doc->SetStartMonth(TYearMonth(2020, 4));
    TNodeBase* indirect = doc->GetRoot()->ChildNode(1);
    for (const char* name : {"足場", "清掃"}) {
        TNodeBase* row = test::AddRow(*indirect, kNode, name);
        row->SetQuantity(4);
        row->SetPrevQuantity(4);
        row->SetPrevUnitPrice(2000);
    }
    TNodeBase* title = indirect->InsertChild(CreateNodeByType(kTytleNode), 1);
    title->SetName("仮設計画");
    title->SetSpec("夜間");
    for (TNodeBase* table : {doc->GetRoot()->ChildNode(0), indirect}) {
        for (int i = 0; i < table->Count(); ++i) {
            TNodeBase* row = table->ChildNode(i);
            if (row->GetKind() != kNode)
                continue;
            row->SetUnitPrice(row->PrevUnitPrice() + 300);
            row->SetMonthQuantity(kMonth, 1.0);
        }
    }
    doc->SetMode(mode);
    doc->Recompute();
    return doc;
}

// What a command on the selection could change in a row.
std::string Figures(const TNodeBase& row)
{
    return std::to_string(row.UnitPrice()) + " / " + row.MonthQuantityText(kMonth);
}

std::map<const TNodeBase*, std::string> EveryRowsFigures(const TNodeBase& table)
{
    std::map<const TNodeBase*, std::string> figures;
    for (int i = 0; i < table.Count(); ++i) {
        const TNodeBase* row = table.ChildNode(i);
        figures.emplace(row, Figures(*row));
        figures.merge(EveryRowsFigures(*row));
    }
    return figures;
}

// One sheet window: how it is made, its 規格 column and the command of its
// that acts on the selected rows (右へコピー, 削除).
struct Sheet {
    const char* name;
    DocumentMode mode;
    int specColumn;
    CommandId onSelection;
    std::function<std::unique_ptr<TBaseForm>(TJQData*, const WindowContext&)> make;
    std::function<TVRGrid*(TBaseForm&)> grid;
};

template <class Form>
Sheet MakeSheet(const char* name, DocumentMode mode, int specColumn, CommandId onSelection)
{
    return {name,
            mode,
            specColumn,
            onSelection,
            [](TJQData* data, const WindowContext& context) { return std::make_unique<Form>(data, context); },
            [](TBaseForm& form) { return static_cast<Form&>(form).grid(); }};
}

enum class Table { Root, Direct, Indirect };

TNodeBase* TableOf(TJQData& doc, Table table)
{
    switch (table) {
        case Table::Direct:
            return doc.GetRoot()->ChildNode(0);
        case Table::Indirect:
            return doc.GetRoot()->ChildNode(1);
        default:
            return doc.GetRoot();
    }
}

enum class Select { WholeRows, KindColumn, SpecColumn };

// One way of opening another table: the table it starts from, rows 1-2
// selected there, the user's move, and the table it lands on. Each leaves
// row 2 current (the table row or title chosen, or the row as it stood).
struct Way {
    const char* name;
    Table from;
    Select select;
    std::function<void(TBaseForm&, TVRGrid&)> open;
    Table to;
    bool estimateOnly = false;
};

void ChooseInTree(TBaseForm& form, const char* text)
{
    const QList<QTreeWidgetItem*> items =
        form.treeView()->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    form.treeView()->setCurrentItem(items.front());
}

const Way kWays[] = {
    {"a table in the tree", Table::Direct, Select::WholeRows,
     [](TBaseForm& form, TVRGrid&) { ChooseInTree(form, "間接工事費"); }, Table::Indirect},
    {"a title row in the tree", Table::Direct, Select::WholeRows,
     [](TBaseForm& form, TVRGrid&) { ChooseInTree(form, "仮設計画"); }, Table::Indirect},
    {"a double-click on a table row", Table::Root, Select::WholeRows,
     [](TBaseForm&, TVRGrid& grid) { grid.OnDblClick(&grid); }, Table::Indirect},
    {"a key in a table row's kind cell", Table::Root, Select::KindColumn,
     [](TBaseForm&, TVRGrid& grid) { QTest::keyClick(&grid, Qt::Key_F2); }, Table::Indirect, true},
    {"the folder-up button", Table::Indirect, Select::WholeRows,
     [](TBaseForm& form, TVRGrid&) { form.folderUpButton()->click(); }, Table::Root},
    {"find", Table::Direct, Select::SpecColumn,
     [](TBaseForm& form, TVRGrid&) { form.FindDialogFind(QStringLiteral("夜間"), true); }, Table::Indirect},
};

TEST(OpeningTables, TheSelectionOfTheTableLeftDoesNotComeAlong)
{
    test::App();
    test::RecordedServices recorded;
    test::TestWindowContext context;
    context.services = recorded.Make();
    context.services.today = [] { return TYearMonth(2020, 6, 17); };
    const Sheet sheets[] = {
        MakeSheet<TMitsumoriForm>("estimate", DocumentMode::Estimate, sheets::estimate::kSpec, CommandId::CopyToRight),
        MakeSheet<TDekidakaForm>("billing", DocumentMode::Bill, sheets::billing::kSpec, CommandId::EditClear),
    };
    for (const Sheet& sheet : sheets) {
        for (const Way& way : kWays) {
            if (way.estimateOnly && sheet.mode != DocumentMode::Estimate)
                continue;
            SCOPED_TRACE(std::string(sheet.name) + ", " + way.name);
            std::unique_ptr<TJQData> doc = TwoTablesJob(sheet.mode);
            std::unique_ptr<TBaseForm> form = sheet.make(doc.get(), context);
            form->resize(1400, 700);
            form->show();
            QApplication::setActiveWindow(form.get());
            if (sheet.mode == DocumentMode::Bill) {
                ASSERT_EQ(form->GetMonth(), kMonth);
            }
            TVRGrid& grid = *sheet.grid(*form);
            ASSERT_TRUE(form->OpenTable(TableOf(*doc, way.from)));
            form->RefreshView();
            switch (way.select) {
                case Select::WholeRows:  // by the row numbers
                    grid.SetSelection({grid.FixedCols(), 1, grid.ColCount() - 1, 2});
                    break;
                case Select::KindColumn:
                    grid.SetSelection({1, 1, 1, 2});
                    break;
                case Select::SpecColumn:
                    grid.SetSelection({sheet.specColumn, 1, sheet.specColumn, 2});
                    break;
            }
            grid.setFocus();
            const std::map<const TNodeBase*, std::string> before = EveryRowsFigures(*doc->GetRoot());

            way.open(*form, grid);
            if (form->GetSheet() != TableOf(*doc, way.to)) {
                ADD_FAILURE() << "another table opened";
                continue;
            }
            EXPECT_EQ(grid.Row(), grid.FixedRows() + 1) << "the current row";
            EXPECT_EQ(grid.Selection(), (TGridRect{grid.Col(), grid.Row(), grid.Col(), grid.Row()}))
                << "the selection is the current cell only";

            if (form->Enabled(sheet.onSelection))
                form->Run(sheet.onSelection);
            const TNodeBase* current = form->GetRowNode(grid.Row() - grid.FixedRows());
            ASSERT_NE(current, nullptr);
            for (const auto& [row, figures] : before) {
                if (!current->IsDescendant(row)) {
                    EXPECT_EQ(Figures(*row), figures) << row->NameText() << " changed";
                }
            }
        }
    }
}

}  // namespace
}  // namespace jq
