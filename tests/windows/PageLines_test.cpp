// The page line (where a printed page ends) runs across the whole row of
// every sheet window, the fixed item columns included.

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

#include "TDekidakaForm.h"
#include "TMitsumoriForm.h"
#include "TTukibetsuForm.h"
#include "WidgetPictures.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

// Black pixels of the picture's line y from x to x + width - 1.
int BlackPixels(const QImage& image, int y, int x, int width)
{
    int black = 0;
    for (int at = x; at < x + width; ++at) {
        const QColor c = image.pixelColor(at, y);
        black += c.red() + c.green() + c.blue() < 150;
    }
    return black;
}

// Opens a window of class Form on a job whose second row carries the
// page-break mark and checks the line along that row's top.
template <class Form>
void ExpectPageLineAcrossTheRow(const char* name, DocumentMode mode)
{
    SCOPED_TRACE(name);
    std::unique_ptr<TJQData> doc = test::MakeDocument();
    doc->SetMode(mode);
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    direct->ChildNode(1)->TogglePageBreak();
    test::TestWindowContext context;
    Form form(doc.get(), context);
    form.resize(1200, 600);
    form.show();
    form.OpenTable(direct);
    form.RefreshView();
    QCoreApplication::processEvents();
    TVRGrid* grid = form.grid();
    const QImage picture = grid->viewport()->grab().toImage();
    test::KeepScreenshot(*grid, QStringLiteral("page_line_") + QString::fromUtf8(name));
    // The line lies on the grid line above the row.
    const int row = grid->FixedRows() + 1;
    ASSERT_GE(grid->FixedCols(), 1);
    for (int col = 0; col < grid->FixedCols(); ++col) {
        const QRect cell = grid->CellRect(col, row);
        ASSERT_FALSE(cell.isEmpty()) << "column " << col;
        EXPECT_GE(BlackPixels(picture, cell.top() - 1, cell.left(), cell.width() + 1), cell.width())
            << "fixed column " << col << " has no page line";
    }
    // The scrolling columns have it too, and the row before has none.
    const QRect data = grid->CellRect(grid->LeftCol(), row);
    EXPECT_GE(BlackPixels(picture, data.top() - 1, data.left(), data.width() + 1), data.width() + 1);
    const QRect before = grid->CellRect(grid->LeftCol(), row - 1);
    EXPECT_LT(BlackPixels(picture, before.top() - 1, before.left(), before.width()), before.width() / 2);
}

TEST(PageLines, RunAcrossTheFixedColumnsOfEverySheetWindow)
{
    test::App();
    ExpectPageLineAcrossTheRow<TMitsumoriForm>("estimate", DocumentMode::Estimate);
    ExpectPageLineAcrossTheRow<TDekidakaForm>("billing", DocumentMode::Bill);
    ExpectPageLineAcrossTheRow<TTukibetsuForm>("monthly", DocumentMode::Bill);
}

}  // namespace
}  // namespace jq
