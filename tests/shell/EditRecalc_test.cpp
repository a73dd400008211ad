// A value typed into the estimate or billing window, and a row command or
// its undo, works out only the tables it changed, and gives every figure of
// the job, the tree of tables and the rows the windows show that a whole
// recomputation gives.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../model/JobFigures.h"
#include "BillingSheet.h"
#include "ByteStream.h"
#include "CommandId.h"
#include "DocumentWindowFactory.h"
#include "EstimateSheet.h"
#include "ProgramWindowContext.h"
#include "SettingsStore.h"
#include "ShellTestSupport.h"
#include "TBaseForm.h"
#include "TDekidakaForm.h"
#include "TIssikiNode.h"
#include "TJQData.h"
#include "TJQDataDocument.h"
#include "TKeihiNode.h"
#include "TMainForm.h"
#include "TMitsumoriForm.h"
#include "PlainNodes.h"
#include "TNode.h"
#include "TPasteSpecialDialog.h"
#include "TVRGrid.h"
#include "Values.h"
#include "TWindowServices.h"
#include "Tables.h"

namespace jq {
namespace {

namespace est = sheets::estimate;
namespace bill = sheets::billing;

// Counts the whole recomputations, the incremental ones aside.
class CountingDocument : public TJQDataDocument {
public:
    using TJQDataDocument::TJQDataDocument;
    void Recompute() override
    {
        // Counts the calls made on the document itself. BuildJob recomputes the TJQData directly,
        // which leaves this count alone: the NotedRows cases build their job first and can still
        // expect 0 afterwards.
        ++wholeRecomputes;
        TJQDataDocument::Recompute();
    }
    int wholeRecomputes = 0;
};

// Inserts the row just before the table's last child, which is its total row, so the total stays
// last and rows stand in the order of the calls. The table must already have that last child: with
// none, the index would be -1. The table takes ownership, and the returned pointer only refers to
// the row.
TNodeBase* AddRow(TNodeBase& table, std::unique_ptr<TNodeBase> row)
{
    return table.InsertChild(std::move(row), table.Count() - 1);
}

// Bills a quarter of the amount in month column 2, so a lump sum of 50 has 12.5 there. That is the
// column the fixed date in SetUp makes current, so billing windows have lump sum figures to show.
TNodeBase* AddLump(TNodeBase& table, double amount)
{
    TNodeBase* lump = AddRow(table, std::make_unique<TIssikiNode>());
    lump->SetAmount(amount);
    lump->SetMonthAmount(2, amount / 4);
    return lump;
}

// An expense row takes its rate in the quantity, which is why the expense cases further down type
// into the quantity column. No amount is given here.
TNodeBase* AddExpense(TNodeBase& table, double rate)
{
    TNodeBase* expense = AddRow(table, std::make_unique<TKeihiNode>());
    expense->SetQuantity(rate);
    return expense;
}

// The first sheet: 0-7 items and lump sums by turns, 8 a subtotal, 9 a
// breakdown table (a lump sum and an expense row), 10 a running total,
// 11 an expense row, 12 a lump sum, 13 a subtotal; the second sheet holds
// one lump sum. Billed in months 1 to 3.
void BuildJob(TJQData& doc, DocumentMode mode)
{
    // April 2024 is month column 0, so the June date that SetUp fixes falls in column 2. Changing
    // either date alone moves the billing cases to another month.
    doc.SetStartMonth(TYearMonth(2024, 4));
    TNodeBase* sheet = doc.GetRoot()->ChildNode(0);
    // Each pass adds an item and then a lump sum, so items take the even rows and lump sums the
    // odd ones. For i = 2 the item is row 4, with unit price 1236.5, quantity 4.5 and month
    // quantities 0.75, 1 and 1.25; the lump sum is row 5, with 1001.
    for (int i = 0; i < 4; ++i) {
        auto item = std::make_unique<TNode>();
        item->SetUnitPrice(1234.5 + i);
        item->SetQuantity(1.5 * (i + 1));
        for (int m = 1; m < 4; ++m)
            item->SetMonthQuantity(m, 0.25 * (m + i));
        AddRow(*sheet, std::move(item));
        AddLump(*sheet, 333.5 * (i + 1));
    }
    // The order of these calls fixes rows 8 to 13, and the case tables address rows by number. A
    // row added in between shifts the later ones and makes those cases edit something else.
    AddRow(*sheet, std::make_unique<TSyokeiNode>());
    TNodeBase* inner = AddRow(*sheet, std::make_unique<TUtiwakeNode>());
    AddLump(*inner, 1000);
    AddExpense(*inner, 12.5);
    AddRow(*sheet, std::make_unique<TRuikeiNode>());
    AddExpense(*sheet, 7);
    AddLump(*sheet, 50);
    AddRow(*sheet, std::make_unique<TSyokeiNode>());
    AddLump(*doc.GetRoot()->ChildNode(1), 777);
    // The tax rate and mode are set before the recomputation, so the figures a test takes as its
    // starting point already include both.
    doc.SetTaxRate(10);
    doc.SetMode(mode);
    doc.Recompute();
}

// Runs real document windows over the built job. A test calls Open for each case, edits through
// window_, delivers the posted work and compares the figures, then drops form_ before the next
// case.
class EditRecalcTest : public test::MainFormFixture {
protected:
    void SetUp() override
    {
        settings_.Load();
        // Fixes the date so that the month a billing window shows does not depend on the day the
        // tests run.
        services_->today = [] { return TYearMonth(2024, 6, 3); };  // month column 2
        // Answers yes to every question, so a command that asks first goes on without a dialog
        // waiting for the user.
        services_->confirm = [](QWidget*, const QString&, const QString&) { return true; };
        // The notes about billed rows are expected; a refused value is not.
        services_->messageBox = [](QWidget*, const QString& text, const QString& caption, QMessageBox::Icon) {
            // Only the caption of the input error fails the test; other messages are dropped.
            // Without this check a refused value would show up merely as figures that did not
            // change.
            if (caption == QStringLiteral("入力エラー"))
                ADD_FAILURE() << text.toStdString();
        };
    }

    // The main window over a built job, with the window of the mode open on
    // the root and a second one on the table to edit in.
    void Open(DocumentMode mode, TNodeBase* (*table)(TJQData&))
    {
        // The table function runs only after this factory has built the job, which is why Open
        // takes a function and not a node. The document has to be a CountingDocument, since Doc()
        // casts to it without a check.
        documentFactory_ = [mode](const QString& path) {
            auto document = std::make_unique<CountingDocument>(path);
            BuildJob(*document->Data(), mode);
            return document;
        };
        windowFactory_ = [this](DocumentMode m) { return CreateDocumentWindow(Data(), m, ProgramWindowContext()); };
        form_ = MakeForm();
        form_->SetSettings(&settings_, nullptr);
        form_->Action(CommandId::FileNew)->trigger();
        // In estimate mode the window that the new job opens with serves as the one on the root.
        // For another mode a window of that kind is added, so three are open there instead of two.
        if (mode != DocumentMode::Estimate)
            form_->AddDocumentWindow(CreateDocumentWindow(Data(), mode, ProgramWindowContext()));
        form_->AddDocumentWindow(CreateDocumentWindow(Data(), mode, ProgramWindowContext()));
        // Relies on the window added last being the active one.
        window_ = dynamic_cast<TBaseForm*>(form_->ActiveDocumentWindow());
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(window_->OpenTable(table(*Data())));
        window_->RefreshView();
        // Work posted while the windows opened is delivered before the count is cleared. The other
        // way round, a recomputation caused by opening could be charged to the edit under test.
        test::DeliverPosted();
        Doc().wholeRecomputes = 0;
    }

    TJQData* Data() const { return Doc().Data(); }
    CountingDocument& Doc() const { return *static_cast<CountingDocument*>(form_->Document()); }
    TVRGrid* Grid() const
    {
        if (auto* estimate = dynamic_cast<TMitsumoriForm*>(window_))
            return estimate->grid();
        return static_cast<TDekidakaForm*>(window_)->grid();
    }
    // Finds the first other open window on the same job, or null when there is none. Comparing the
    // data keeps out windows of other jobs, because the list is not limited to this form.
    TBaseForm* RootWindow() const
    {
        for (TBaseForm* window : TBaseForm::OpenWindows())
            if (window != window_ && window->GetData() == Data())
                return window;
        return nullptr;
    }

    // Types the text into the cell and commits it with Enter.
    void Type(int col, int dataRow, const QString& text)
    {
        TVRGrid* grid = Grid();
        grid->setFocus();
        // Data rows count from 0 below the fixed rows, while the grid counts those too, so with
        // one fixed row data row 3 is grid row 4. The selection is a single cell, given twice as
        // its two corners.
        grid->SetSelection({col, dataRow + grid->FixedRows(), col, dataRow + grid->FixedRows()});
        // The target is looked up again for each key, because typing opens the editor: the first
        // character goes to the grid and those after it to the editor. The text has to be Latin-1,
        // as digits and the decimal point are.
        for (QChar c : text)
            QTest::keyClick(KeyTarget(), c.toLatin1());
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
        // An editor still open means that the value was not committed. The assertion leaves only
        // this helper, so the calling test goes on to its own checks.
        ASSERT_FALSE(grid->EditorMode());
    }
    QWidget* KeyTarget() const
    {
        return Grid()->EditorMode() ? static_cast<QWidget*>(Grid()->InplaceEditor()) : Grid();
    }

    // The job as it would read from its file, worked out whole.
    std::string WholeFigures() const
    {
        // Going through the bytes gives a separate job that takes over only what the file format
        // stores. The whole recomputation then runs on that copy, so neither the tested job nor
        // its count is touched.
        ByteStream stream;
        // These are EXPECT checks because the function returns a value, and a gtest ASSERT works
        // only in functions returning void.
        EXPECT_TRUE(Data()->WriteTo(stream));
        TJQData copy("copy.jq6");
        EXPECT_TRUE(copy.LoadFromBytes(stream.View()));
        copy.Recompute();
        return test::JobFigures(copy);
    }

    SettingsStore settings_;
    test::ProgramServicesForTest services_;
    // Declared after the settings and services so that it is destroyed before them; the form holds
    // a pointer to settings_.
    std::unique_ptr<TMainForm> form_;
    // Not owned here. Open sets it for each case, and it must not be used once form_ has been
    // reset.
    TBaseForm* window_ = nullptr;
};

// These lookups are plain functions so that a case table can store their addresses and apply them
// to a job that is built later.
TNodeBase* FirstSheet(TJQData& doc)
{
    return doc.GetRoot()->ChildNode(0);
}
TNodeBase* SecondSheet(TJQData& doc)
{
    return doc.GetRoot()->ChildNode(1);
}
TNodeBase* Breakdown(TJQData& doc)
{
    // Row 9 is the breakdown table only as BuildJob leaves the sheet. After an insertion or
    // deletion above it, the index names another row.
    return doc.GetRoot()->ChildNode(0)->ChildNode(9);
}

TEST_F(EditRecalcTest, AnEditWorksOutItsTablesAsAWholeRecomputationWould)
{
    const struct Case {
        const char* what;
        DocumentMode mode;
        TNodeBase* (*table)(TJQData&);
        int row, col;
        const char* text;
        bool deleteRow;  // the row is deleted before the main window's flush
    } kCases[] = {
        {"item quantity", DocumentMode::Estimate, FirstSheet, 0, est::kQuantity, "2.5", false},
        {"item unit price", DocumentMode::Estimate, FirstSheet, 2, est::kUnitPrice, "1500", false},
        {"lump sum", DocumentMode::Estimate, FirstSheet, 1, est::kAmount, "1000000.5", false},
        {"expense rate after the running total", DocumentMode::Estimate, FirstSheet, 11, est::kQuantity, "15", false},
        {"lump sum after the expense row", DocumentMode::Estimate, FirstSheet, 12, est::kAmount, "60", false},
        {"lump sum in the breakdown table", DocumentMode::Estimate, Breakdown, 0, est::kAmount, "12345", false},
        {"expense rate in the breakdown table", DocumentMode::Estimate, Breakdown, 1, est::kQuantity, "3.3", false},
        {"other sheet", DocumentMode::Estimate, SecondSheet, 0, est::kAmount, "1", false},
        {"month quantity", DocumentMode::Bill, FirstSheet, 0, bill::kMonthQuantity, "3.5", false},
        {"month quantity, last item", DocumentMode::Bill, FirstSheet, 6, bill::kMonthQuantity, "0.75", false},
        {"lump sum month amount", DocumentMode::Bill, FirstSheet, 3, bill::kMonthAmount, "99", false},
        {"month amount in the breakdown table", DocumentMode::Bill, Breakdown, 0, bill::kMonthAmount, "250", false},
        {"item quantity, then its row deleted", DocumentMode::Estimate, FirstSheet, 2, est::kQuantity, "7", true},
        {"breakdown lump sum, then its row deleted", DocumentMode::Estimate, Breakdown, 0, est::kAmount, "5", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Open(c.mode, c.table);
        // Taken before the typing, so the check further down can tell an edit that took effect
        // from one that did nothing. Without it, comparing with the whole recomputation would pass
        // for an ignored key as well.
        const std::string before = test::JobFigures(*Data());
        // Kept to compare addresses. After a deletion the row may no longer exist, so the pointer
        // is compared but not followed.
        TNodeBase* edited = window_->GetRowNode(c.row);
        ASSERT_NE(edited, nullptr);
        Type(c.col, c.row, QString::fromLatin1(c.text));
        if (c.deleteRow) {
            // The selection spans the full width of the row. The deletion comes before
            // DeliverPosted, so the note left by the edit is still waiting when its row goes.
            Grid()->SetSelection({0, c.row + Grid()->FixedRows(), Grid()->ColCount() - 1, c.row + Grid()->FixedRows()});
            ASSERT_TRUE(window_->Run(CommandId::DeleteRows));
            ASSERT_NE(window_->GetRowNode(c.row), edited) << "the row is gone";
        }
        // Runs the recomputation that the edit posted. Until then the figures and the windows may
        // still be the old ones.
        test::DeliverPosted();

        const std::string after = test::JobFigures(*Data());
        EXPECT_NE(after, before) << "the edit changes some figure";
        EXPECT_EQ(after, WholeFigures());
        // A row deleted after the edit takes its note along; its table is
        // worked out as the delete's own.
        EXPECT_EQ(Doc().wholeRecomputes, 0);
        // The totals shown follow: the table's total row here, the sheet's
        // figure in the window on the root.
        const int totalRow = window_->GetRowCount() - 1;
        const int amountCol = c.mode == DocumentMode::Estimate ? est::kAmount : bill::kCumulativeAmount;
        // Compares the text drawn on screen with the model's figure in the money format. Correct
        // figures in a window that was not repainted fail here.
        const QString shownTotal = window_->DrawnText(amountCol, totalRow + Grid()->FixedRows());
        const double total = c.mode == DocumentMode::Estimate
                                 ? window_->GetSheet()->Amount(0)
                                 : window_->GetSheet()->CumulativeAmount(window_->GetMonth());
        EXPECT_EQ(shownTotal, QString::fromStdString(FormatFloat(MoneyFormat, total)));
        // In billing mode the first other window may be of either kind, so the footer is checked
        // in estimate mode only.
        if (auto* root = dynamic_cast<TMitsumoriForm*>(RootWindow()); root && c.mode == DocumentMode::Estimate)
            EXPECT_EQ(root->FooterText(3), QString::fromStdString(Data()->GetRoot()->AmountText()))
                << "the window on the root shows the job's new total";
        form_.reset();
    }
}

// Noted rows are worked out only while they surely stand in this tree:
// a row that left it, a row of another job or a paste of many rows makes
// the whole recomputation, and its figures are right.
TEST(NotedRows, AnythingTheNotedRowsCannotCoverMakesAWholeRecomputation)
{
    // The number is the count of whole recomputations expected. The final comparison of figures is
    // the same for 0 and 1, so a case of either kind must end up right.
    const struct Case {
        const char* what;
        std::function<void(CountingDocument& doc, TJQData& other)> run;
        int whole;
    } kCases[] = {
        {"an edited row",
         [](CountingDocument& doc, TJQData&) {
             // The value is changed directly in the model, and the note is what tells the document
             // which row to work from.
             TNodeBase* row = FirstSheet(*doc.Data())->ChildNode(0);
             row->SetQuantity(9);
             doc.NoteChangedRows({row});
         },
         0},
        {"an edited row, then deleted",
         [](CountingDocument& doc, TJQData&) {
             TNodeBase* sheet = FirstSheet(*doc.Data());
             sheet->ChildNode(2)->SetQuantity(9);
             doc.NoteChangedRows({sheet->ChildNode(2)});
             // The noted row leaves the tree through the job before the note is used, and this
             // still costs no whole recomputation.
             doc.Data()->RemoveRow(sheet, 2);
         },
         0},
        {"a table deleted with its edited row",
         [](CountingDocument& doc, TJQData&) {
             TNodeBase* inner = Breakdown(*doc.Data());
             inner->ChildNode(0)->SetAmount(9);
             doc.NoteChangedRows({inner->ChildNode(0)});
             // Removes the table that holds the noted row, not the row itself, so the note must
             // lapse for rows further down as well.
             doc.Data()->RemoveRow(FirstSheet(*doc.Data()), 9);
         },
         0},
        {"a row of another job",
         [](CountingDocument& doc, TJQData& other) {
             FirstSheet(*doc.Data())->ChildNode(0)->SetQuantity(9);
             // The edit is in this job but the note names a row of the other one. Working from the
             // note would miss the edit, so only a whole recomputation gives the right figures.
             doc.NoteChangedRows({FirstSheet(other)->ChildNode(0)});
         },
         1},
        {"more rows than a paste worth working out by rows",
         [](CountingDocument& doc, TJQData&) {
             TNodeBase* row = FirstSheet(*doc.Data())->ChildNode(0);
             row->SetQuantity(9);
             // Repeats one row to get one entry over the limit. The length of the list decides,
             // not the number of different rows in it.
             doc.NoteChangedRows(std::vector<TNodeBase*>(TJQDataDocument::kMaxNotedRows + 1, row));
         },
         1},
        {"the job read again",
         [](CountingDocument& doc, TJQData&) {
             // The noted row belongs to the tree as it was before loading, which then brings in a
             // job with quantity 9 in that row.
             doc.NoteChangedRows({FirstSheet(*doc.Data())->ChildNode(0)});
             ByteStream stream;
             TJQData changed("changed.jq6");
             BuildJob(changed, DocumentMode::Estimate);
             FirstSheet(changed)->ChildNode(0)->SetQuantity(9);
             ASSERT_TRUE(changed.WriteTo(stream));
             ASSERT_TRUE(doc.Data()->LoadFromBytes(stream.View()));
         },
         1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A document without windows: nothing is posted, and the noted rows are worked out by the
        // direct call below.
        CountingDocument doc(QStringLiteral("job.jq6"));
        TJQData other("other.jq6");
        BuildJob(*doc.Data(), DocumentMode::Estimate);
        BuildJob(other, DocumentMode::Estimate);
        c.run(doc, other);
        std::vector<TNodeBase*> moved;
        doc.RecomputeNoted(moved);
        EXPECT_EQ(doc.wholeRecomputes, c.whole);
        // The figures are kept as text before the same job is recomputed whole in place; taken
        // later, they would be compared with themselves.
        const std::string figures = test::JobFigures(*doc.Data());
        doc.Data()->Recompute();
        EXPECT_EQ(figures, test::JobFigures(*doc.Data()));
    }
}

// ---- row commands ----

// The tree of tables as it stands: depth, row and text of every item.
using TreeShape = std::vector<std::tuple<int, TNodeBase*, std::string>>;

TreeShape ShownTree(const TBaseForm& window)
{
    TreeShape shape;
    // A lambda cannot name itself, so it is handed to itself as the first argument in order to
    // recurse.
    auto walk = [&shape](auto&& self, QTreeWidgetItem* item, int depth) -> void {
        // The node's address goes into the shape, so two trees with equal texts still differ when
        // an item points at another row.
        shape.emplace_back(depth, static_cast<TNodeBase*>(item->data(0, Qt::UserRole).value<void*>()),
                           item->text(0).toStdString());
        // A collapsed branch is a failure too, but an item without children passes, as it has
        // nothing to expand.
        EXPECT_TRUE(item->childCount() == 0 || item->isExpanded()) << item->text(0).toStdString();
        for (int i = 0; i < item->childCount(); ++i)
            self(self, item->child(i), depth + 1);
    };
    if (window.treeView()->topLevelItemCount() > 0)
        walk(walk, window.treeView()->topLevelItem(0), 0);
    return shape;
}

// The rows a window shows, as its copy of everything gives them.
QString ShownRows(TBaseForm& window)
{
    // Leaves everything selected and replaces the clipboard. Steps that run afterwards have to
    // make their own selection and copy again.
    EXPECT_TRUE(window.Run(CommandId::EditSelectAll));
    EXPECT_TRUE(window.Run(CommandId::EditCopy));
    return QGuiApplication::clipboard()->mimeData()->text();
}

void SelectRows(TBaseForm& window, TVRGrid& grid, int first, int last)
{
    (void)window;
    // Both first and last are data rows and are included, so 1 to 3 selects three rows. The fixed
    // rows are added and the fixed columns left out.
    grid.SetSelection({grid.FixedCols(), first + grid.FixedRows(), grid.ColCount() - 1, last + grid.FixedRows()});
    grid.SetRow(first + grid.FixedRows());
}

// Each row command and its undo, in the window on the first sheet while a
// second window shows the root: figures as the file read back and worked
// out whole gives them, no whole recomputation, and both windows' trees
// and rows as a whole refresh builds them.
TEST_F(EditRecalcTest, RowCommandsAndTheirUndoWorkOutOnlyTheTablesTheyChange)
{
    // Answers the paste dialog with row insertion, so a paste adds rows and does not wait for a
    // choice.
    services_->choosePasteFormat = [](QWidget*) { return TPasteSpecialDialog::kInsertRows; };
    using Step = std::function<void(TMitsumoriForm & window, TVRGrid & grid)>;
    // Returns a step to be run later, once its window exists. The numbers are captured by value
    // because these parameters are gone by then.
    const auto run = [](int first, int last, CommandId id) -> Step {
        return [=](TMitsumoriForm& window, TVRGrid& grid) {
            SelectRows(window, grid, first, last);
            ASSERT_TRUE(window.Run(id));
        };
    };
    const auto copyAndPaste = [](int first, int last, int at) -> Step {
        return [=](TMitsumoriForm& window, TVRGrid& grid) {
            SelectRows(window, grid, first, last);
            ASSERT_TRUE(window.Run(CommandId::EditCopy));
            // The selection moves to the target only after the copy, since both commands work on
            // the current selection.
            SelectRows(window, grid, at, at);
            ASSERT_TRUE(window.Run(CommandId::EditPasteSpecial));
        };
    };
    const auto changeKind = [](int row, uint8_t kind) -> Step {
        return [=](TMitsumoriForm& window, TVRGrid& grid) {
            SelectRows(window, grid, row, row);
            window.ChangeKind(kind);
        };
    };
    const struct Case {
        const char* what;
        TNodeBase* (*table)(TJQData&);
        Step step;
    } kCases[] = {
        {"an item inserted", FirstSheet, run(2, 2, CommandId::InsertItem)},
        {"three lump sums inserted", FirstSheet, run(1, 3, CommandId::InsertLumpSum)},
        {"a breakdown table inserted", FirstSheet, run(4, 4, CommandId::InsertBreakdown)},
        {"a title inserted", FirstSheet, run(0, 0, CommandId::InsertTitle)},
        {"an expense row inserted after the running total", FirstSheet, run(11, 11, CommandId::InsertExpense)},
        {"two rows deleted", FirstSheet, run(1, 2, CommandId::DeleteRows)},
        {"the breakdown table deleted", FirstSheet, run(9, 9, CommandId::DeleteRows)},
        {"a row deleted in the breakdown table", Breakdown, run(0, 0, CommandId::DeleteRows)},
        {"two rows pasted", FirstSheet, copyAndPaste(0, 1, 4)},
        {"the breakdown table pasted", FirstSheet, copyAndPaste(9, 9, 2)},
        {"an item made a lump sum", FirstSheet, changeKind(0, kIssikiNode)},
        {"a lump sum made an item", FirstSheet, changeKind(1, kNode)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Open(DocumentMode::Estimate, c.table);
        auto& window = static_cast<TMitsumoriForm&>(*window_);
        TBaseForm* root = RootWindow();
        ASSERT_NE(root, nullptr);
        // Taken once, outside the loop, so the undo pass is compared with the job before the
        // command and not with the command's result.
        const std::string before = test::JobFigures(*Data());
        for (const bool undo : {false, true}) {
            SCOPED_TRACE(undo ? "undone" : "done");
            if (undo)
                ASSERT_TRUE(window.Run(CommandId::EditUndo));
            else
                c.step(window, *Grid());
            test::DeliverPosted();

            const std::string figures = test::JobFigures(*Data());
            EXPECT_EQ(figures, WholeFigures());
            // One check covers both passes: done must differ from the start, where undo is false,
            // and undone must equal it, where undo is true.
            EXPECT_EQ(figures == before, undo) << "the command changes the job and its undo takes it back";
            EXPECT_EQ(Doc().wholeRecomputes, 0);
            // Both windows are read before the recomputation below, which would otherwise hide a
            // stale row or tree.
            std::vector<std::pair<TreeShape, QString>> shown;
            for (TBaseForm* w : {static_cast<TBaseForm*>(&window), root})
                shown.emplace_back(ShownTree(*w), ShownRows(*w));
            // What a whole recomputation and rebuild shows.
            Data()->Recompute();
            for (TBaseForm* w : {static_cast<TBaseForm*>(&window), root}) {
                w->RefreshAll();
                // The comparison serves as the index: false is 0 for the sheet window and true is
                // 1 for the root window, matching the order in which they were stored.
                const auto& [tree, rows] = shown[w == root];
                EXPECT_EQ(tree, ShownTree(*w)) << (w == root ? "root window" : "sheet window");
                EXPECT_EQ(rows, ShownRows(*w)) << (w == root ? "root window" : "sheet window");
            }
            // The undo pass starts from zero, so what the comparison itself set off is not charged
            // to it.
            Doc().wholeRecomputes = 0;
        }
        form_.reset();
    }
}

}  // namespace
}  // namespace jq
