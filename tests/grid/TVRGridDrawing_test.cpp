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

// Decided by the text, not the column's type: the sheets and dialogs hold
// many of their figures as text, and wrapped columns never break a figure.
TEST_F(GridDrawing, FiguresThatDoNotFitBecomeAsterisks)
{
    const QImage stars = CellPicture(dtString, false, QString(48, u'*'));
    for (const char* wide : {"1234567890123456", "1,999,999,800,000", "△40,499,985,950,001", "¥1,999,999,800",
                             "-99,999,999.000", "12,345,678,901.5%", "別解除=40,499,985,950,001"}) {
        for (const TColumnDataType type : {dtString, dtInt, dtDouble}) {
            for (const bool wrap : {false, true}) {
                SCOPED_TRACE(std::string(wide) + ", type " + std::to_string(type) + (wrap ? ", wrapped" : ""));
                EXPECT_EQ(CellPicture(type, wrap, QString::fromUtf8(wide)), stars);
            }
        }
    }
    EXPECT_NE(CellPicture(dtDouble, false, QStringLiteral("12")), stars) << "a figure that fits is shown";
    EXPECT_NE(CellPicture(dtString, true, QStringLiteral("1,234")), stars);
    for (const char* text : {"令和 8年12月 令和 8年12月", "鉄筋コンクリート造 型枠", "L=1,234,567,890 t=12"})
        EXPECT_NE(CellPicture(dtString, false, QString::fromUtf8(text)), stars) << text << ": a text is clipped";
}

TEST_F(GridDrawing, AFigureCutAtTheGridsRightEdgeBecomesAsterisks)
{
    TVRGrid grid;
    grid.resize(300, 200);
    const QString figure = QStringLiteral("1,234,567");
    grid.Columns()->GetItem(kCol)->SetAlignH(taRightJustify);
    grid.OnDrawCellText = [&](TVRGrid*, int, int, QRect&, TGridDrawState, QString& value, unsigned&, bool&) {
        value = figure;
    };
    // The cell runs 20 pixels past the edge, with room in view for the
    // figure (the first picture lays the grid out).
    grid.SetColWidths(kCol, 600);
    grid.viewport()->grab();
    const int inView = grid.viewport()->width() - grid.CellRect(kCol, kRow).left();
    grid.SetColWidths(kCol, inView + 20);
    ASSERT_GT(inView, QFontMetrics(grid.font()).horizontalAdvance(figure) + 10);
    const QImage cut = grid.viewport()->grab().toImage().copy(grid.CellRect(kCol, kRow));
    grid.OnDrawCellText = [&](TVRGrid*, int, int, QRect&, TGridDrawState, QString& value, unsigned&, bool&) {
        value = QString(48, u'*');
    };
    EXPECT_EQ(cut, grid.viewport()->grab().toImage().copy(grid.CellRect(kCol, kRow)));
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
