// One text per cell: what a sheet window paints in a cell, what its copy
// puts on the clipboard and what its sheet definition gives agree, for the
// estimate, billing and monthly windows, every column they show and both
// settings of the 規格 text in the name. They part only where the program's
// rules say: the kind column's row count and page-break mark are painted,
// never copied, and a billing quantity of the month is copied as the
// unrounded figure its editor opens with.

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "BillingSheet.h"
#include "DrawnTexts.h"
#include "EstimateSheet.h"
#include "MonthlySheet.h"
#include "QtTestEnvironment.h"
#include "TDekidakaForm.h"
#include "TMitsumoriForm.h"
#include "TTukibetsuForm.h"
#include "TVRGrid.h"
#include "TestWindowContext.h"
#include "WindowTestSupport.h"

// Failures show the texts, not their bytes.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace jq {
namespace {

struct SheetKind {
    const char* name;
    DocumentMode mode;  // the document's mode the window is opened in
    std::function<TBaseForm*(TJQData*, const WindowContext&)> open;
    std::function<TVRGrid*(TBaseForm*)> grid;
    const sheets::SheetDefinition& sheet;
    int nameColumn;
    const char* nameWithSpec;  // 型枠's name cell when the setting asks for the 規格 text
    // The columns copied as the figure their editor opens with, and that
    // figure on each row of the table (型枠, 鉄筋, 仮設, the total).
    std::vector<int> unroundedColumns;
    std::vector<const char*> unroundedCopies;
};

template <class Form>
SheetKind Kind(const char* name, DocumentMode mode, const sheets::SheetDefinition& sheet, int nameColumn,
               const char* nameWithSpec, std::vector<int> unrounded = {}, std::vector<const char*> copies = {})
{
    return {name,
            mode,
            [](TJQData* doc, const WindowContext& context) -> TBaseForm* { return new Form(doc, context); },
            [](TBaseForm* form) { return static_cast<Form*>(form)->grid(); },
            sheet,
            nameColumn,
            nameWithSpec,
            std::move(unrounded),
            std::move(copies)};
}

// Every text painted in the cell, read off the grid's picture of that cell alone.
QString PaintedText(TVRGrid& grid, int col, int row)
{
    grid.SetLeftCol(std::max(col, grid.FixedCols()));
    const QRect cell = grid.CellRect(col, row);
    if (cell.isEmpty())
        return QStringLiteral("<not in view>");
    const QStringList texts = test::DrawnTexts(grid.viewport()->size(), [&](QPainter& painter) {
        grid.viewport()->render(&painter, QPoint(), QRegion(cell), QWidget::DrawChildren);
    });
    return texts.join(QString());
}

QString CopiedText(TBaseForm& form, TVRGrid& grid, int col, int row)
{
    QGuiApplication::clipboard()->clear();
    grid.SetSelection({col, row, col, row});
    form.Copy();
    return QGuiApplication::clipboard()->text();
}

TEST(CellTexts, PaintedCopiedAndDefinedTextsAgreeInEverySheetWindow)
{
    test::App();
    test::RecordedServices recorded;
    test::TestWindowContext context;
    context.services = recorded.Make();
    context.services.today = [] { return TYearMonth(2020, 6, 17); };  // month column 3

    const SheetKind kinds[] = {
        Kind<TMitsumoriForm>("estimate", DocumentMode::Estimate, sheets::EstimateSheet(), sheets::estimate::kName,
                             "型枠"),
        Kind<TDekidakaForm>("billing", DocumentMode::Bill, sheets::BillingSheet(), sheets::billing::kName,
                            "型枠 (t=12)", {sheets::billing::kMonthQuantity, sheets::billing::kCumulativeQuantity},
                            {"1.25", "0", "", ""}),
        Kind<TTukibetsuForm>("monthly", DocumentMode::Bill,
                             sheets::MonthlySheet(sheets::monthly::ValueKind::MonthQuantity), sheets::monthly::kName,
                             "型枠 (t=12)"),
    };
    for (const SheetKind& kind : kinds) {
        for (const bool specInName : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (specInName ? ", 規格 in the name" : ""));
            context.settings.seikyuDispKikaku = specInName;

            std::unique_ptr<TJQData> doc = test::MakeDocument();
            doc->SetMode(kind.mode);
            doc->SetStartMonth(TYearMonth(2020, 4));
            TNodeBase* direct = doc->GetRoot()->ChildNode(0);
            TNodeBase* item = direct->ChildNode(0);  // 型枠
            item->SetSpec("t=12");
            item->SetUnit("m2");
            ASSERT_TRUE(item->SetMonthQuantity(3, 1.25));
            direct->ChildNode(1)->TogglePageBreak();  // 鉄筋
            doc->Recompute();

            std::unique_ptr<TBaseForm> form(kind.open(doc.get(), context));
            form->resize(1400, 700);
            form->show();
            form->OpenTable(direct);
            form->RefreshView();
            TVRGrid& grid = *kind.grid(form.get());
            grid.SetFixedCols(1);  // every column after the row number can be selected and copied

            sheets::SheetContext ctx;
            ctx.data = doc.get();
            ctx.month = form->GetMonth();
            ctx.formats = sheets::NumberFormats::FromModel();
            ctx.display.specInName = specInName;

            const QString name = QString::fromStdString(kind.sheet.Text(kind.nameColumn, *item, 0, ctx));
            EXPECT_EQ(name, QString::fromUtf8(specInName ? kind.nameWithSpec : "型枠"));
            for (int index = 0; index < form->GetRowCount(); ++index) {
                const TNodeBase& node = *form->GetRowNode(index);
                const int row = index + grid.FixedRows();
                for (int col = 1; col < kind.sheet.ShownColumnCount(); ++col) {
                    SCOPED_TRACE("row " + std::to_string(index) + ", column " + std::to_string(col));
                    const QString defined = QString::fromStdString(kind.sheet.Text(col, node, index, ctx));
                    QString painted = defined;
                    QString copied = defined;
                    if (col == 1) {
                        painted = index == 1 ? QStringLiteral("改") : QString();
                        copied.clear();
                    }
                    const bool unrounded = std::count(kind.unroundedColumns.begin(), kind.unroundedColumns.end(), col);
                    if (unrounded)
                        copied = QString::fromUtf8(kind.unroundedCopies.at(static_cast<std::size_t>(index)));
                    EXPECT_EQ(PaintedText(grid, col, row), painted);
                    EXPECT_EQ(CopiedText(*form, grid, col, row), copied);
                    EXPECT_EQ(form->DrawnText(col, row), painted);
                    EXPECT_EQ(form->EditorText(col, row), copied);
                }
            }
        }
    }
}

}  // namespace
}  // namespace jq
