// What the grid paints around the owner's handler: the figures whole or the
// asterisks, side lines, and the canvas state a handler leaves behind.
#include "DrawnTexts.h"
#include "FigureFit.h"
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

// Gets the application before each test body runs, since the grids made there are widgets.
class GridDrawing : public ::testing::Test {
protected:
    QApplication& app = test::TestApp();
};

// Stops at the first match. An empty image has no match, so a test that expects false needs a
// region with some size.
bool HasPixel(const QImage& image, const std::function<bool(QColor)>& test)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

// The texts one cell of the grid draws, with whether each showed whole
// inside the grid's client area.
std::vector<std::pair<QString, bool>> CellPieces(TVRGrid& grid, int col, int row)
{
    // The painting has to come first: CellRect is read after it, so that it reflects the widths
    // and sizes set just before.
    grid.viewport()->grab();  // lays the grid out
    return test::RegionPieces(*grid.viewport(), grid.CellRect(col, row));
}

// Spaces are dropped because a wrapped text may lose them at its line breaks; the text it is
// compared with is stripped the same way.
QString Joined(const std::vector<std::pair<QString, bool>>& pieces)
{
    QString joined;
    for (const auto& piece : pieces)
        joined += piece.first;
    return joined.remove(QLatin1Char(' '));
}

// Whether a cell holds a figure is the place's to say (the column's type
// or declaration, or the owner for a cell), never read off the text: the
// sheets and dialogs hold many figures as texts, and codes, specs and
// names may look like figures.
TEST_F(GridDrawing, AFigurePlaceShowsItsFigureWholeOrTheMarkATextPlaceItsText)
{
    // figure tells whether the place is expected to show the mark for a figure that does not fit.
    // SetFigures outweighs the data type, and the answer of OnFigureCell outweighs the column, in
    // either direction.
    struct Place {
        const char* name;
        std::function<void(TVRGrid&, TColumnItem&)> declare;
        bool figure;
    } places[] = {
        {"a text column", [](TVRGrid&, TColumnItem&) {}, false},
        {"a column of doubles", [](TVRGrid&, TColumnItem& item) { item.SetDataType(dtDouble); }, true},
        {"a column of integers", [](TVRGrid&, TColumnItem& item) { item.SetDataType(dtInt); }, true},
        {"a text column of figures", [](TVRGrid&, TColumnItem& item) { item.SetFigures(true); }, true},
        {"a column of doubles said to hold texts",
         [](TVRGrid&, TColumnItem& item) {
             item.SetDataType(dtDouble);
             // dtDouble alone would make this a column of figures, as the second place shows; the
             // explicit false overrules it.
             item.SetFigures(false);
         },
         false},
        {"a figure cell in a text column",
         [](TVRGrid& grid, TColumnItem&) {
             // Answers for every cell of the grid, so just the one at (kCol, kRow) becomes a
             // figure cell.
             grid.OnFigureCell = [](TVRGrid*, int col, int row, bool& figure) { figure = col == kCol && row == kRow; };
         },
         true},
        {"a caption cell in a column of figures",
         [](TVRGrid& grid, TColumnItem& item) {
             item.SetFigures(true);
             grid.OnFigureCell = [](TVRGrid*, int, int, bool& figure) { figure = false; };
         },
         false},
    };
    // All wider than the cell.
    const char* const wide[] = {"1234567890123456",          "1,999,999,800,000",       "△40,499,985,950,001",
                                "別解除=40,499,985,950,001", "12345678901234567890123", "1.10.2.3.4.5.6.7.8",
                                "(1) 仮設工事の足場",        "2024,12,01,2024",         "厚=12 mm 厚=12 mm",
                                "100 V 100 V 100 V"};
    for (const Place& place : places) {
        for (const bool wrap : {false, true}) {
            // A new grid for each place and wrap setting, so that no declaration or handler is
            // carried over.
            TVRGrid grid;
            grid.resize(400, 200);
            TColumnItem* item = grid.Columns()->GetItem(kCol);
            item->SetWordWrap(wrap);
            item->SetAlignH(taRightJustify);
            grid.SetColWidths(kCol, 70);
            place.declare(grid, *item);
            QString text;
            // Captures text by reference: assigning it and painting again is enough to change what
            // the cells show.
            grid.OnDrawCellText = [&](TVRGrid*, int, int, QRect&, TGridDrawState, QString& value, unsigned&, bool&) {
                value = text;
            };
            for (const char* shown : wide) {
                text = QString::fromUtf8(shown);
                SCOPED_TRACE(std::string(place.name) + (wrap ? ", wrapped: " : ": ") + shown);
                // 64 is the column's 70 pixels less the three kept free at each side, so each of
                // these texts is too wide for the cell.
                ASSERT_GT(QFontMetrics(grid.font()).horizontalAdvance(text), 64);
                const auto pieces = CellPieces(grid, kCol, kRow);
                if (place.figure) {
                    // One piece even with word wrap on: a figure must not be broken over lines,
                    // where each part would read as a smaller number.
                    ASSERT_EQ(pieces.size(), 1u);
                    EXPECT_EQ(pieces[0].first, QString(48, u'*'));
                } else {
                    // Clipped, or wrapped onto the lines the row has room for.
                    const QString joined = Joined(pieces);
                    // Needed for the next check, as every text starts with the empty one.
                    EXPECT_FALSE(joined.isEmpty());
                    // Only a prefix is asked for, since the end may be clipped or fall on a line
                    // the row has no room for.
                    EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).startsWith(joined))
                        << joined.toStdString() << ": a text shows as it is";
                }
            }
            // Fits in the cell, so here the figure places and the text places must agree.
            text = QStringLiteral("1,234");
            const auto pieces = CellPieces(grid, kCol, kRow);
            ASSERT_EQ(pieces.size(), 1u) << place.name;
            EXPECT_EQ(pieces[0], std::make_pair(text, true)) << place.name << ": what fits shows whole";
        }
    }
}

// A figure's cell cut by the grid's right edge is as wide as its part in
// view: the figure stands whole there by its alignment, or the mark does.
TEST_F(GridDrawing, AFigureCutByTheGridsEdgeShowsInThePartInView)
{
    const QString figure = QStringLiteral("1,234,567");
    const QString mark(48, u'*');
    // With inView at -4 the part in view is four pixels too narrow, so the mark is due however
    // wide the rest of the cell is. With pastTheEdge at 400, a right-aligned figure placed by the
    // whole cell would be out of sight.
    struct Case {
        TAlignment align;
        int pastTheEdge;  // pixels of the cell past the client's edge
        int inView;       // room for the figure in view, beyond its width
        bool whole;
    } cases[] = {
        {taRightJustify, 40, 20, true}, {taRightJustify, 400, 20, true}, {taLeftJustify, 40, 20, true},
        {taCenter, 40, 20, true},       {taRightJustify, 0, 20, true},   {taRightJustify, 40, -4, false},
        {taLeftJustify, 40, -4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "alignment " << c.align << ", " << c.pastTheEdge << " past the edge, "
                                          << c.inView << " to spare");
        TVRGrid grid;
        grid.resize(400, 200);
        grid.Columns()->GetItem(kCol)->SetDataType(dtDouble);
        grid.Columns()->GetItem(kCol)->SetAlignH(c.align);
        grid.OnDrawCellText = [&](TVRGrid*, int, int, QRect&, TGridDrawState, QString& value, unsigned&, bool&) {
            value = figure;
        };
        grid.viewport()->grab();
        const int width = QFontMetrics(grid.font()).horizontalAdvance(figure);
        // The cell's text keeps three pixels from its edges, and from the
        // client's edge.
        const int shown = width + 6 + c.inView;
        grid.SetColWidths(kCol, shown + c.pastTheEdge);
        // Just `shown` pixels of the cell in view.
        const int left = grid.CellRect(kCol, kRow).left();
        // The viewport can be narrower than the grid, so the grid is resized by the amount its
        // viewport is off. For a left of 150 and 86 to show, the viewport has to become 236 wide.
        grid.resize(grid.width() + left + shown - grid.viewport()->width(), grid.height());
        grid.viewport()->grab();
        // Makes sure the layout came out as planned, since a change of size can also change what
        // surrounds the viewport.
        ASSERT_EQ(grid.viewport()->width() - grid.CellRect(kCol, kRow).left(), shown);
        const auto pieces = CellPieces(grid, kCol, kRow);
        ASSERT_EQ(pieces.size(), 1u);
        // The second value is false for the mark because its 48 asterisks are themselves cut off
        // in so narrow a part.
        EXPECT_EQ(pieces[0], std::make_pair(c.whole ? figure : mark, c.whole));
    }
}

// The width a column is made for a figure is the narrowest at which the
// figure shows whole, in the font the column draws it with.
TEST_F(GridDrawing, AColumnAsWideAsItsFigureAsksShowsItWholeAPixelLessTheMark)
{
    const QString mark = FigureOverflowText();
    struct Case {
        const char* name;
        const char* figure;
        std::function<void(TVRGrid&, TColumnItem&)> font;
    } cases[] = {
        {"the grid's font", "999,999,999,999(10%)", [](TVRGrid&, TColumnItem&) {}},
        {"a larger font of the grid's", "98,765,432,109",
         [](TVRGrid& grid, TColumnItem&) {
             QFont font = grid.font();
             font.setPointSize(18);
             grid.setFont(font);
         }},
        {"a larger font of the column's own", "98,765,432,109",
         [](TVRGrid&, TColumnItem& item) {
             // Starts from the column's font and changes the size alone. Switching ParentFont off
             // is part of the case, as the column is to draw with its own font and not the grid's.
             QFont font = item.Font();
             font.setPointSize(18);
             item.SetFont(font);
             item.SetParentFont(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString figure = QString::fromUtf8(c.figure);
        TVRGrid grid;
        grid.resize(600, 200);
        TColumnItem* item = grid.Columns()->GetItem(kCol);
        // Makes the column one of figures; a text column would clip the text a pixel short instead
        // of showing the mark.
        item->SetFigures(true);
        // The font has to be set before ColWidthShowing is called, as the width it returns depends
        // on it.
        c.font(grid, *item);
        grid.OnDrawCellText = [&](TVRGrid*, int, int, QRect&, TGridDrawState, QString& value, unsigned&, bool&) {
            value = figure;
        };
        // Tested from both sides: at this width the figure is whole, and one pixel less brings the
        // mark. A width with slack would fail the second check and one too small the first.
        const int width = grid.ColWidthShowing(kCol, figure);
        grid.SetColWidths(kCol, width);
        EXPECT_EQ(CellPieces(grid, kCol, kRow), (std::vector<std::pair<QString, bool>>{{figure, true}}));
        grid.SetColWidths(kCol, width - 1);
        const auto narrower = CellPieces(grid, kCol, kRow);
        ASSERT_EQ(narrower.size(), 1u);
        EXPECT_EQ(narrower[0].first, mark);
    }
}

TEST_F(GridDrawing, SideLinesAreDrawnForWidthsFromZero)
{
    TVRGrid grid;
    grid.resize(300, 200);
    // Zero is a width that draws a line, and -1 is what turns the line off.
    grid.Columns()->GetItem(kCol)->SetLineLeft(0);
    grid.Columns()->GetItem(kCol)->SetLineRight(1);
    grid.Columns()->GetItem(kCol + 1)->SetLineLeft(-1);
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.CellRect(kCol, kRow);
    const QRect next = grid.CellRect(kCol + 1, kRow);
    // Half way down the cell, clear of the lines along its top and bottom.
    const int y = cell.center().y();
    EXPECT_EQ(image.pixelColor(cell.left(), y), QColor(Qt::black));
    // left() + width() is one pixel past QRect::right(). The next cell's own left edge is checked
    // not to be black, so this line lies between the two cells.
    EXPECT_EQ(image.pixelColor(cell.left() + cell.width(), y), QColor(Qt::black)) << "right line on the exclusive edge";
    EXPECT_NE(image.pixelColor(next.left(), y), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(next.left() + 1, y), QColor(Qt::white)) << "the column colour fills the cell";
}

TEST_F(GridDrawing, SideLinesOfAHighlightedCellTakeTheHighlightTextColour)
{
    // An unusual colour, so that a match cannot come from the default palette.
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
        // The cell looked at is selected in both runs; goDrawFocusSelected alone decides whether
        // its side line leaves black for the highlight text colour.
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
        // For the other cells the arguments stay as the grid passed them, so they still get their
        // OnDrawCell call.
        if (col != kCol || row != kRow)
            return;
        GridCanvas* canvas = sender->Canvas();
        // A failed ASSERT returns from this handler only, not from the test; it can be used here
        // because the handler returns nothing.
        ASSERT_NE(canvas, nullptr);
        // Colour and font are set on the grid's canvas and not restored here: the grid draws the
        // text after the handler with what it finds there.
        canvas->FontColor() = Qt::blue;
        canvas->Font().setBold(true);
        value = QStringLiteral("■■■■");
        format = DT_CENTER | DT_SINGLELINE | DT_VCENTER;
        rect.setRight(rect.right() + 40);  // the text may run into the next cell
        swDrawCell = false;
    };
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.CellRect(kCol, kRow);
    // Looks for clearly blue pixels rather than pure blue, since smoothed edges mix the text
    // colour with the background.
    EXPECT_TRUE(HasPixel(image.copy(cell), [](QColor c) { return c.blue() > 200 && c.red() < 80; }));
    // Near the corner, away from the centred text: the column's colour must still fill the cell
    // after the handler changed the font and the rectangle.
    EXPECT_EQ(image.pixelColor(cell.topLeft() + QPoint(2, 2)), QColor(0xFF, 0xFF, 0xEE));
    EXPECT_EQ(std::count(drawCell.begin(), drawCell.end(), std::make_pair(kCol, kRow)), 0)
        << "SwDrawCell cleared suppresses OnDrawCell only";
    // Exactly one call for the neighbour, so clearing the flag for one cell does not carry over to
    // the next.
    EXPECT_EQ(std::count(drawCell.begin(), drawCell.end(), std::make_pair(kCol + 1, kRow)), 1);
    EXPECT_EQ(std::count(drawCell.begin(), drawCell.end(), std::make_pair(kCol, 0)), 1) << "title cells too";
}

TEST_F(GridDrawing, TitleOfAColumnWithoutItemIsEmpty)
{
    TVRGrid grid;
    grid.resize(300, 200);
    grid.Columns()->GetItem(1)->SetTitle(QStringLiteral("名称"));
    // Holds a single column, so after SetColumns the grid has an item for column 0 only while
    // column 3 can still be drawn.
    TColumns fewer(&grid);
    fewer.Add()->SetTitle(QStringLiteral("No"));
    grid.SetColumns(fewer);
    ASSERT_EQ(grid.Columns()->Count(), 1);
    const QImage image = grid.viewport()->grab().toImage();
    // Two pixels are cut from each side to leave out the cell's borders, which would count as a
    // second colour.
    const QImage title = image.copy(grid.CellRect(3, 0).adjusted(2, 2, -2, -2));
    // The first pixel gives the fill, whatever colour titles have; a pixel that differs from it
    // would be part of a text.
    const QColor fill = title.pixelColor(0, 0);
    EXPECT_FALSE(HasPixel(title, [&](QColor c) { return c != fill; }));
}

}  // namespace
}  // namespace jq
