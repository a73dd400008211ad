// A figure label, a view's figure cells, a grid's figure column and a bar's
// figure section that the widgets around them cut off: each shows on the
// screen its figure whole in the part in view, or the mark, and follows as
// that part narrows or moves while the place itself stays as it was.
#include "GridTestSupport.h"
#include "ScreenFigures.h"
#include "TFigureDelegate.h"
#include "TFigureLabel.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TVRGrid.h"
#include "WidgetPictures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

namespace jq {
namespace {

TEST(CutOffPlaces, ShowTheFigureWholeInThePartInViewOrTheMark)
{
    test::TestApp();
    const QString figure = QStringLiteral("1,999,999,800,000");
    QWidget window;
    window.resize(400, 200);
    // The places stay 300 wide; what is around them changes. It is opaque,
    // as a sub-window is: moved, its picture is shifted on the screen, not
    // painted afresh.
    auto* around = new QWidget(&window);
    around->setAutoFillBackground(true);
    auto* label = new TFigureLabel(around);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(0, 0, 300, 30);
    label->setText(figure);
    auto* view = new QTreeWidget(around);
    view->setColumnCount(2);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->header()->resizeSection(0, 40);
    view->setItemDelegateForColumn(1, new TFigureDelegate(view));
    auto* item = new QTreeWidgetItem(view, {QStringLiteral("金額"), figure});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    view->setGeometry(0, 40, 300, 60);
    // A sheet's grid: a fixed column of 40, then a column of figures.
    auto* grid = new TVRGrid(around);
    grid->SetColumnCount(2);
    grid->SetRowCount(2);
    grid->SetColWidths(0, 40);
    grid->SetColWidths(1, 240);
    grid->Columns()->GetItem(1)->SetFigures(true);
    grid->Columns()->GetItem(1)->SetAlignH(taRightJustify);
    grid->OnDrawCellText = [&figure](TVRGrid*, int col, int row, QRect&, TGridDrawState, QString& value, unsigned&,
                                     bool&) { value = col == 1 && row == 1 ? figure : QString(); };
    grid->setGeometry(0, 105, 300, 60);
    // The totals bar: a caption of 40, then a section of figures.
    test::TotalsBar totals(2, [](int section) { return section == 1; });
    totals.bar.setParent(around);
    totals.bar.resizeSection(0, 40);
    totals.bar.resizeSection(1, 260);
    totals.model.setHeaderData(1, Qt::Horizontal, figure);
    totals.model.setHeaderData(1, Qt::Horizontal, QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter),
                               Qt::TextAlignmentRole);
    totals.bar.setGeometry(0, 170, 300, 25);
    window.show();

    const int width = label->fontMetrics().horizontalAdvance(figure);
    struct Step {
        int left;       // of what is around the places, in the window
        int width;      // of what is around them
        int shown = 4;  // places that show a figure or the mark
    };
    // Narrowed on the right; then moved out past the window's right edge,
    // and past its left edge. Cut to a sliver too narrow for a digit (the
    // figure columns and section from 44 px, all at 4 px), a place shows
    // nothing.
    const Step steps[] = {{0, 300},
                          {0, width + 30},
                          {0, width - 10},
                          {0, 60},
                          {0, 44, 1},
                          {0, 4, 0},
                          {400 - width - 20, 300},
                          {400 - width + 30, 300},
                          {-300 + width + 20, 300},
                          {-300 + width - 20, 300}};
    int figures = 0;
    int marks = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "at " << step.left << ", " << step.width << " wide");
        around->setGeometry(step.left, 0, step.width, 200);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        const QImage screen = test::ScreenOf(window);
        test::ScreenFigures read;
        test::ReadScreenFigures(*label, {{label->rect(), figure}}, screen, read);
        test::ReadScreenFigures(*view->viewport(), test::FigureCells(*view, 1), screen, read);
        test::ReadScreenFigures(*grid->viewport(), {{grid->CellRect(1, 1), figure}}, screen, read);
        test::ReadScreenFigures(
            *totals.bar.viewport(),
            {{QRect(totals.bar.sectionViewportPosition(1), 0, totals.bar.sectionSize(1), totals.bar.height()), figure}},
            screen, read);
        EXPECT_TRUE(read.wrong.isEmpty()) << read.wrong.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(read.figures + read.marks, step.shown);
        figures += read.figures;
        marks += read.marks;
    }
    EXPECT_GT(figures, 0);
    EXPECT_GT(marks, 0);
}

// A figure label cut at its top or bottom by the widget around it shows,
// in the rows still in view, what the whole label shows there: its figure
// stays where it stands in the whole label, over its frame as before.
TEST(CutOffPlaces, AFigureLabelCutAtItsTopOrBottomShowsItsRowsInViewAsTheWholeLabelDoes)
{
    test::TestApp();
    enum class Cut { Top, Bottom };
    const struct {
        const char* name;
        bool framed;
        Cut cut;
    } cases[] = {
        {"framed, cut at the top", true, Cut::Top},
        {"framed, cut at the bottom", true, Cut::Bottom},
        {"plain, cut at the top", false, Cut::Top},
        {"plain, cut at the bottom", false, Cut::Bottom},
    };
    constexpr int kTop = 50;     // the label's top in the window
    constexpr int kHeight = 40;  // the label's height
    constexpr int kCut = 15;     // rows cut off
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(400, 200);
        // Opaque, as the panel of a dialog is.
        auto* around = new QWidget(&window);
        around->setAutoFillBackground(true);
        around->setGeometry(0, 0, 400, 200);
        auto* label = new TFigureLabel(around);
        if (c.framed)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(20, kTop, 300, kHeight);
        label->setText(QStringLiteral("1,234,567,890"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        test::LetPaint();
        const QImage whole = test::OnScreen(*label);

        // The label stays where it was on the screen; what is around it
        // now ends inside it.
        QRect inView(0, 0, 300, kHeight - kCut);
        if (c.cut == Cut::Top) {
            around->setGeometry(0, kTop + kCut, 400, 200 - kTop - kCut);
            label->move(20, -kCut);
            inView.moveTop(kCut);
        } else {
            around->setGeometry(0, 0, 400, kTop + kHeight - kCut);
        }
        test::LetPaint();
        const QImage cut = test::OnScreen(*label);
        ASSERT_GT(test::InkPixels(whole, inView), 0) << "the figure shows partly in the rows in view";
        EXPECT_EQ(cut.copy(inView), whole.copy(inView));
    }
}

}  // namespace
}  // namespace jq
