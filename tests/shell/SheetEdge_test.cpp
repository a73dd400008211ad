// A new job's estimate window maximised in a 1366 × 768 main window: where
// its right edge leaves a sliver of a figure column, too narrow for
// one digit, neither the sheet nor the totals bar shows a sliver of the
// overflow mark there (down the whole sheet it reads as an error), and what
// the screen shows as the sheet scrolls sideways is what a fresh paint
// shows.

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>

#include <gtest/gtest.h>

#include "DrawnTexts.h"
#include "FigureFit.h"
#include "ScrollSteps.h"
#include "ShellTestSupport.h"
#include "TMainForm.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TMitsumoriForm.h"
#include "TVRGrid.h"

namespace jq {
namespace {

using SheetEdge = test::JobFormFixture;

// Drags the splitter between the tree and the sheet until the grid's edge
// leaves sliver pixels of the column in view, scrolling the sheet a column
// on where the tree can give no more room.
void CutColumnTo(QSplitter& splitter, TVRGrid& grid, int col, int sliver)
{
    for (int tries = 0; tries < 8; ++tries) {
        const QRect cut = grid.CellRect(col, grid.FixedRows());
        const int width = grid.viewport()->width();
        if (!cut.isEmpty() && width - cut.left() == sliver)
            return;
        // Past the edge, the column starts after the one before it.
        const int start = cut.isEmpty() ? grid.CellRect(col - 1, grid.FixedRows()).right() + 2 : cut.left();
        const int move = start + sliver - width;
        QList<int> sizes = splitter.sizes();
        sizes[0] -= move;
        sizes[1] += move;
        splitter.setSizes(sizes);
        test::LetPaint();
        if (grid.viewport()->width() == width)
            grid.SetLeftCol(grid.LeftCol() + 1);
        test::LetPaint();
    }
}

TEST_F(SheetEdge, ASliverOfAFigureColumnShowsNoMarkInTheSheetOrTheBar)
{
    auto form = MakeForm();
    form_ = form.get();
    form->SetSettings(&settings_, nullptr);
    form->resize(1366, 768);
    form->show();
    form->Action(CommandId::FileNew)->trigger();
    test::LetPaint();
    QMdiSubWindow* sub = form->MdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(sub->isMaximized());
    auto* estimate = qobject_cast<TMitsumoriForm*>(sub->widget());
    ASSERT_NE(estimate, nullptr);
    TVRGrid* grid = estimate->grid();
    QWidget* footer = estimate->gridFooter()->viewport();
    QSplitter* splitter = estimate->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->orientation(), Qt::Horizontal);
    const int digit = DigitWidth(QFontMetrics(grid->font()));

    // The first amount column, with a figure on every row, and the first
    // column of the next group, under the contract's total in the bar.
    int amount = grid->FixedCols();
    while (amount < grid->ColCount() && grid->Columns()->GetItem(amount)->Title() != QStringLiteral("金額"))
        ++amount;
    ASSERT_LT(amount + 1, grid->ColCount());

    // The edge leaves some pixels of the column, as the splitter between
    // the tree and the sheet is dragged by a pixel or two: from one to the
    // cell's margins (three pixels either side of its text) and a digit
    // less one.
    for (const int col : {amount, amount + 1}) {
        for (const int sliver : {1, 3, 6 + digit - 1}) {
            SCOPED_TRACE(::testing::Message() << sliver << " pixels of column " << col << " in view");
            CutColumnTo(*splitter, *grid, col, sliver);
            const QRect cut = grid->CellRect(col, grid->FixedRows());
            ASSERT_FALSE(cut.isEmpty());
            ASSERT_EQ(grid->viewport()->width() - cut.left(), sliver);

            for (QWidget* shown : {grid->viewport(), footer}) {
                for (const auto& [text, whole] : test::RegionPieces(*shown))
                    EXPECT_FALSE(text.contains(QLatin1Char('*')))
                        << shown->parentWidget()->metaObject()->className() << " shows " << text.toStdString();
                EXPECT_EQ(test::StalePixels(*shown, QStringLiteral("sheet_edge_%1_%2").arg(col).arg(sliver)), 0);
            }
            // One column right and back: the sheet and the bar show what a
            // fresh paint shows.
            QScrollBar* across = grid->horizontalScrollBar();
            for (const int step : {1, -1}) {
                across->setValue(across->value() + step);
                for (QWidget* shown : {grid->viewport(), footer})
                    EXPECT_EQ(
                        test::StalePixels(*shown, QStringLiteral("sheet_edge_%1_%2_scrolled").arg(col).arg(sliver)), 0)
                        << shown->parentWidget()->metaObject()->className() << " after a step of " << step;
            }
        }
    }
}

}  // namespace
}  // namespace jq
