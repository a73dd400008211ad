// Figures at the edge of their view: after every step of a sideways
// scroll or a column's resize, the screen shows what a fresh paint shows
// (a view moves the pixels it drew, and a figure laid out against the old
// edge must not stay cut), and a figure cell the edge cuts to less than one
// digit shows nothing, in the grid, an item view and the totals bar alike.
#include "DrawnTexts.h"
#include "FigureFit.h"
#include "GridTestSupport.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TFigureDelegate.h"
#include "TFigureHeader.h"
#include "TVRGrid.h"
#include "ScrollSteps.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

namespace jq {
namespace {

constexpr int kRows = 12;
constexpr int kCols = 6;

// Different in every cell, so that a picture moved from another cell shows.
QString FigureAt(int row, int col)
{
    return QStringLiteral("%1,%2,392.5").arg(100 + row * 7 + col).arg(900 + col * 11 + row);
}

std::unique_ptr<QStandardItemModel> FiguresModel()
{
    auto model = std::make_unique<QStandardItemModel>(kRows, kCols);
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            auto* item = new QStandardItem(col == 0 ? QStringLiteral("名称 %1").arg(row) : FigureAt(row, col));
            item->setTextAlignment(col == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            model->setItem(row, col, item);
        }
    return model;
}

// The catalogue's grid, the month list and the figures panels are such
// views; the figure columns are cut at the right edge as they scroll.
TEST(FiguresAtTheEdge, AViewWithTheFigureDelegateShowsEachStepAsAFreshPaint)
{
    test::TestApp();
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<QAbstractItemView>()> make;
        std::function<QHeaderView*(QAbstractItemView&)> header;
    } kinds[] = {
        {"table by columns", [] { return std::make_unique<QTableView>(); },
         [](QAbstractItemView& v) { return static_cast<QTableView&>(v).horizontalHeader(); }},
        {"table by pixels",
         [] {
             auto view = std::make_unique<QTableView>();
             view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
             return view;
         },
         [](QAbstractItemView& v) { return static_cast<QTableView&>(v).horizontalHeader(); }},
        {"tree",
         [] {
             auto view = std::make_unique<QTreeView>();
             view->setRootIsDecorated(false);
             return view;
         },
         [](QAbstractItemView& v) { return static_cast<QTreeView&>(v).header(); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto model = FiguresModel();
        const std::unique_ptr<QAbstractItemView> view = kind.make();
        view->setModel(model.get());
        view->setItemDelegate(
            new TFigureDelegate(view.get(), [](const QModelIndex& index) { return index.column() > 0; }));
        QHeaderView* header = kind.header(*view);
        header->setStretchLastSection(false);
        header->resizeSection(0, 90);
        for (int col = 1; col < kCols; ++col)
            header->resizeSection(col, 100);
        view->resize(300, 190);
        view->show();
        const auto resize = [header](int delta) { header->resizeSection(0, header->sectionSize(0) + delta); };
        test::ExpectEachStepShownAsPaintedAfresh(
            *view->viewport(), test::SidewaysSteps(*view, resize),
            QString::fromLatin1(kind.name).replace(QLatin1Char(' '), QLatin1Char('_')));
    }
}

TEST(FiguresAtTheEdge, TheGridShowsEachStepAsAFreshPaint)
{
    test::TestApp();
    TVRGrid grid;
    grid.SetColumnCount(kCols + 1);
    grid.SetRowCount(kRows + 1);
    for (int col = 1; col <= kCols; ++col) {
        grid.Columns()->GetItem(col)->SetDataType(col == 1 ? dtString : dtDouble);
        grid.Columns()->GetItem(col)->SetAlignH(col == 1 ? taLeftJustify : taRightJustify);
        grid.SetColWidths(col, col == 1 ? 90 : 100);
    }
    grid.OnDrawCellText = [](TVRGrid*, int col, int row, QRect&, TGridDrawState, QString& value, unsigned&, bool&) {
        value = col == 1 ? QStringLiteral("名称 %1").arg(row) : FigureAt(row, col);
    };
    grid.resize(340, 190);
    grid.show();
    const auto resize = [&grid](int delta) { grid.SetColWidths(1, grid.ColWidths(1) + delta); };
    test::ExpectEachStepShownAsPaintedAfresh(*grid.viewport(), test::SidewaysSteps(grid, resize),
                                             QStringLiteral("grid"));
}

// The estimate's totals bar does not scroll: its sections follow the
// sheet's columns as the sheet scrolls, the figure sections cut at its edge.
TEST(FiguresAtTheEdge, TheBarShowsEachStepOfTheSheetsScrollAsAFreshPaint)
{
    test::TestApp();
    test::TotalsBar totals(4, [](int section) { return section >= 1; });
    QStandardItemModel& model = totals.model;
    TFigureHeader& bar = totals.bar;
    for (int section = 0; section < 4; ++section) {
        model.setHeaderData(section, Qt::Horizontal,
                            section == 0 ? QStringLiteral("工事費") : FigureAt(section, section));
        model.setHeaderData(section, Qt::Horizontal, QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter),
                            Qt::TextAlignmentRole);
        bar.resizeSection(section, 100);
    }
    bar.resize(290, 25);
    bar.show();
    std::vector<test::ScrollStep> steps;
    // The sheet scrolled a column at a time: the first section narrows,
    // then the next, as the columns under them go out of view.
    for (const int width : {70, 40, 0})
        steps.push_back(
            {QStringLiteral("first section %1").arg(width), [&bar, width] { bar.resizeSection(0, width); }});
    for (const int width : {60, 20})
        steps.push_back(
            {QStringLiteral("second section %1").arg(width), [&bar, width] { bar.resizeSection(1, width); }});
    steps.push_back({QStringLiteral("scrolled back"), [&bar] {
                         bar.resizeSection(1, 100);
                         bar.resizeSection(0, 100);
                     }});
    test::ExpectEachStepShownAsPaintedAfresh(*bar.viewport(), steps, QStringLiteral("bar"));
}

// ---- a sliver of a figure cell at the edge --------------------------------

using Pieces = std::vector<std::pair<QString, bool>>;

// A figure place whose text has room pixels in view, cut by its view's
// edge (the rest of the place past it) or whole (the view going on past
// it); what it paints.
using PlaceShowing = std::function<Pieces(const QString& figure, int room, Qt::Alignment align, bool cut)>;
constexpr int kPastTheEdge = 40;

Pieces GridShowing(const QString& figure, int room, Qt::Alignment align, bool cut)
{
    constexpr int kCol = 2;
    constexpr int kRow = 2;
    constexpr int kMargins = 6;  // the grid's three pixels either side of a cell's text
    TVRGrid grid;
    grid.resize(400, 200);
    TColumnItem* item = grid.Columns()->GetItem(kCol);
    item->SetDataType(dtDouble);
    item->SetAlignH(align & Qt::AlignLeft ? taLeftJustify : align & Qt::AlignRight ? taRightJustify : taCenter);
    grid.OnDrawCellText = [&](TVRGrid*, int col, int row, QRect&, TGridDrawState, QString& value, unsigned&, bool&) {
        value = col == kCol && row == kRow ? figure : QString();
    };
    grid.SetColWidths(kCol, room + kMargins + (cut ? kPastTheEdge : 0));
    grid.viewport()->grab();
    const int left = grid.CellRect(kCol, kRow).left();
    const int end = left + room + kMargins + (cut ? 0 : kPastTheEdge);
    grid.resize(grid.width() + end - grid.viewport()->width(), grid.height());
    grid.viewport()->grab();
    EXPECT_EQ(grid.viewport()->width(), end);
    return test::RegionPieces(*grid.viewport(), grid.CellRect(kCol, kRow));
}

Pieces ViewShowing(const QString& figure, int room, Qt::Alignment align, bool cut)
{
    QStandardItemModel model(1, 3);
    model.setItem(0, 1, new QStandardItem(figure));
    model.item(0, 1)->setTextAlignment(align | Qt::AlignVCenter);
    QTreeView view;
    view.setModel(&model);
    view.setRootIsDecorated(false);
    view.setHeaderHidden(true);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setItemDelegate(new TFigureDelegate(&view));
    // A view's cell keeps the focus frame's margin and a pixel either side
    // of its text.
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    QHeaderView* header = view.header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->resizeSection(0, 50);
    header->resizeSection(1, room + margins + (cut ? kPastTheEdge : 0));
    header->resizeSection(2, 100);
    view.resize(200, 60);
    view.grab();
    const int end = 50 + room + margins + (cut ? 0 : kPastTheEdge);
    view.resize(view.width() + end - view.viewport()->width(), view.height());
    view.grab();
    EXPECT_EQ(view.viewport()->width(), end);
    return test::RegionPieces(*view.viewport(), view.visualRect(model.index(0, 1)) & view.viewport()->rect());
}

Pieces BarShowing(const QString& figure, int room, Qt::Alignment align, bool cut)
{
    test::TotalsBar totals(3, [](int section) { return section == 1; });
    TFigureHeader& bar = totals.bar;
    totals.model.setHeaderData(1, Qt::Horizontal, figure);
    totals.model.setHeaderData(1, Qt::Horizontal, QVariant::fromValue(align | Qt::AlignVCenter), Qt::TextAlignmentRole);
    const int margins = 2 * bar.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &bar);
    bar.resizeSection(0, 50);
    bar.resizeSection(1, room + margins + (cut ? kPastTheEdge : 0));
    bar.resizeSection(2, 100);
    bar.resize(50 + room + margins + (cut ? 0 : kPastTheEdge), 25);
    return test::RegionPieces(*bar.viewport());
}

int WidestDigit(const QFontMetrics& metrics)
{
    int widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

// Too narrow for one digit, the part in view shows nothing, not a sliver
// of the mark down the column; from one digit's width up, the figure whole
// or the mark. A place narrower than a digit but not cut still shows that
// its figure does not fit.
TEST(FiguresAtTheEdge, ACutTooNarrowForOneDigitShowsNothingAWiderOneTheFigureOrTheMark)
{
    test::TestApp();
    const int digit = WidestDigit(QFontMetrics(QApplication::font()));
    ASSERT_GT(digit, 3);
    const QString mark = FigureOverflowText();
    enum Shown { Nothing, Whole, Mark };
    struct Case {
        int room;
        const char* figure;
        bool cut;
        Shown shown;
    } cases[] = {
        {0, "0", true, Nothing},
        {1, "0", true, Nothing},
        {3, "1,234", true, Nothing},
        {digit - 1, "0", true, Nothing},
        {digit - 1, "1,234,567", true, Nothing},
        {digit, "0", true, Whole},
        {digit, "1,234", true, Mark},
        {digit + 2, "5", true, Whole},
        {2 * digit + 1, "12", true, Whole},
        {2 * digit + 1, "123", true, Mark},
        {digit - 1, "0", false, Mark},
        {digit - 1, "1,234", false, Mark},
        {digit, "0", false, Whole},
    };
    const struct {
        const char* name;
        PlaceShowing show;
    } places[] = {{"the grid", GridShowing}, {"an item view", ViewShowing}, {"the bar", BarShowing}};
    for (const auto& place : places) {
        for (const Qt::Alignment align : {Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << place.name << ", aligned " << align << ", " << c.figure << " in "
                                                  << c.room << " pixels, " << (c.cut ? "cut" : "whole"));
                const Pieces pieces = place.show(QString::fromUtf8(c.figure), c.room, align, c.cut);
                QStringList shown;
                for (const auto& [text, whole] : pieces)
                    shown << (text == mark ? QStringLiteral("the mark") : text) +
                                 (whole ? QString() : QStringLiteral(" (cut)"));
                const QString expected = c.shown == Nothing ? QString()
                                         : c.shown == Whole ? QString::fromUtf8(c.figure)
                                                            : QStringLiteral("the mark (cut)");
                EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), expected.toStdString());
            }
        }
    }
}

}  // namespace
}  // namespace jq
