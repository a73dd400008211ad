// What the grid paints around the owner's handler: the asterisks for numbers
// that do not fit, side lines, and the canvas state a handler leaves behind.
#include "GridCanvas.h"
#include "GridTestSupport.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TVRGrid.h"

#include <gtest/gtest.h>

#include <QImage>

namespace jq {
namespace {

constexpr int kCol = 2;
constexpr int kRow = 2;

class GridDrawing : public ::testing::Test {
protected:
    // Picture of cell (2, 2) of a fresh grid whose column 2 has the type and
    // word wrap given and shows the text given.
    QImage CellPicture(TColumnDataType type, bool wordWrap, const QString& text)
    {
        TVRGrid grid;
        grid.resize(300, 200);
        TColumnItem* item = grid.Columns()->GetItem(kCol);
        item->SetDataType(type);
        item->SetWordWrap(wordWrap);
        grid.OnDrawCellText = [&](TVRGrid*, int, int, QRect&, TGridDrawState, QString& value, unsigned&, bool&) {
            value = text;
        };
        return grid.viewport()->grab().toImage().copy(grid.CellRect(kCol, kRow));
    }

    QApplication& app = test::TestApp();
};

bool HasPixel(const QImage& image, const std::function<bool(QColor)>& test)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

TEST_F(GridDrawing, NumbersThatDoNotFitBecomeAsterisks)
{
    const QString wide = QStringLiteral("1234567890123456");
    const QImage stars = CellPicture(dtString, false, QString(48, u'*'));
    EXPECT_EQ(CellPicture(dtDouble, false, wide), stars);
    EXPECT_EQ(CellPicture(dtInt, false, wide), stars);
    EXPECT_NE(CellPicture(dtString, false, wide), stars) << "text columns are clipped instead";
    EXPECT_NE(CellPicture(dtDouble, true, wide), stars) << "wrapped columns show the number";
    EXPECT_NE(CellPicture(dtDouble, false, QStringLiteral("12")), stars) << "a number that fits is shown";
}

TEST_F(GridDrawing, SideLinesAreDrawnForWidthsFromZero)
{
    TVRGrid grid;
    grid.resize(300, 200);
    grid.Columns()->GetItem(kCol)->SetLineLeft(0);
    grid.Columns()->GetItem(kCol)->SetLineRight(1);
    grid.Columns()->GetItem(kCol + 1)->SetLineLeft(-1);
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.CellRect(kCol, kRow);
    const QRect next = grid.CellRect(kCol + 1, kRow);
    const int y = cell.center().y();
    EXPECT_EQ(image.pixelColor(cell.left(), y), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(cell.left() + cell.width(), y), QColor(Qt::black)) << "right line on the exclusive edge";
    EXPECT_NE(image.pixelColor(next.left(), y), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(next.left() + 1, y), QColor(Qt::white)) << "the column colour fills the cell";
}

TEST_F(GridDrawing, SideLinesOfAHighlightedCellTakeTheHighlightTextColour)
{
    const QColor highlightText(0x12, 0xEE, 0x34);
    for (const bool drawFocusSelected : {false, true}) {
        TVRGrid grid;
        grid.resize(300, 200);
        QPalette palette = grid.palette();
        palette.setColor(QPalette::HighlightedText, highlightText);
        grid.setPalette(palette);
        if (drawFocusSelected)
            grid.SetOptions(grid.Options() | goDrawFocusSelected);
        grid.Columns()->GetItem(kCol)->SetLineLeft(0);
        grid.SetSelection({kCol, kRow, kCol, kRow + 1});
        const QImage image = grid.viewport()->grab().toImage();
        const QRect cell = grid.CellRect(kCol, kRow);
        const QColor expected = drawFocusSelected ? highlightText : QColor(Qt::black);
        EXPECT_EQ(image.pixelColor(cell.left(), cell.center().y()), expected) << drawFocusSelected;
    }
}

TEST_F(GridDrawing, TextIsDrawnWithWhatTheHandlerLeft)
{
    TVRGrid grid;
    grid.resize(300, 200);
    grid.Columns()->GetItem(kCol)->SetColor(QColor(0xFF, 0xFF, 0xEE));
    std::vector<std::pair<int, int>> drawCell;
    grid.OnDrawCell = [&](TVRGrid*, int col, int row, const QRect&, TGridDrawState) { drawCell.push_back({col, row}); };
    grid.OnDrawCellText = [&](TVRGrid* sender, int col, int row, QRect& rect, TGridDrawState, QString& value,
                              unsigned& format, bool& swDrawCell) {
        if (col != kCol || row != kRow)
            return;
        GridCanvas* canvas = sender->Canvas();
        ASSERT_NE(canvas, nullptr);
        canvas->FontColor() = Qt::blue;
        canvas->Font().setBold(true);
        value = QStringLiteral("■■■■");
        format = DT_CENTER | DT_SINGLELINE | DT_VCENTER;
        rect.setRight(rect.right() + 40);  // the text may run into the next cell
        swDrawCell = false;
    };
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.CellRect(kCol, kRow);
    EXPECT_TRUE(HasPixel(image.copy(cell), [](QColor c) { return c.blue() > 200 && c.red() < 80; }));
    EXPECT_EQ(image.pixelColor(cell.topLeft() + QPoint(2, 2)), QColor(0xFF, 0xFF, 0xEE));
    EXPECT_EQ(std::count(drawCell.begin(), drawCell.end(), std::make_pair(kCol, kRow)), 0)
        << "SwDrawCell cleared suppresses OnDrawCell only";
    EXPECT_EQ(std::count(drawCell.begin(), drawCell.end(), std::make_pair(kCol + 1, kRow)), 1);
    EXPECT_EQ(std::count(drawCell.begin(), drawCell.end(), std::make_pair(kCol, 0)), 1) << "title cells too";
}

TEST_F(GridDrawing, TitleOfAColumnWithoutItemIsEmpty)
{
    TVRGrid grid;
    grid.resize(300, 200);
    grid.Columns()->GetItem(1)->SetTitle(QStringLiteral("名称"));
    TColumns fewer(&grid);
    fewer.Add()->SetTitle(QStringLiteral("No"));
    grid.SetColumns(fewer);
    ASSERT_EQ(grid.Columns()->Count(), 1);
    const QImage image = grid.viewport()->grab().toImage();
    const QImage title = image.copy(grid.CellRect(3, 0).adjusted(2, 2, -2, -2));
    const QColor fill = title.pixelColor(0, 0);
    EXPECT_FALSE(HasPixel(title, [&](QColor c) { return c != fill; }));
}

}  // namespace
}  // namespace jq
