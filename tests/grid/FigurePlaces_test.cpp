// The places of figures outside the grid: a figure label, a bar's figure
// sections, an item view's figure cells. Each shows its figure whole or a
// row of asterisks, never the digits that happen to fit; the places of text
// beside them show their texts as they always did.
#include "DrawnTexts.h"
#include "FigureFit.h"
#include "GridTestSupport.h"
#include "TFigureDelegate.h"
#include "TFigureHeader.h"
#include "TFigureLabel.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTreeWidget>

namespace jq {
namespace {

QImage Shown(QLabel& label, const QString& text)
{
    label.setText(text);
    return label.grab().toImage();
}

TEST(FigurePlaces, AFigureLabelShowsItsFigureWholeOrAsterisks)
{
    test::TestApp();
    TFigureLabel label;
    label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label.resize(120, 24);
    QLabel plain;
    plain.setFrameStyle(label.frameStyle());
    plain.setAlignment(label.alignment());
    plain.resize(label.size());

    const QImage asterisks = Shown(label, FigureOverflowText());
    for (const char* wide : {"999,999,999,999,999,980,000,000.0", "12345678901234567890123", "12.0 1,234,567,890"}) {
        ASSERT_GT(label.fontMetrics().horizontalAdvance(QString::fromUtf8(wide)), 120);
        EXPECT_EQ(Shown(label, QString::fromUtf8(wide)), asterisks) << wide << ": a wide figure shows its tail";
    }
    EXPECT_NE(Shown(label, QString()), asterisks);
    const QString fits = QStringLiteral("1,234.0");
    EXPECT_EQ(Shown(label, fits), Shown(plain, fits)) << "a figure that fits is shown as a label shows it";
}

// Around the width of its figure a figure label shows the figure whole
// inside its frame and margin or the mark, never the figure run under the
// frame or past the edge: the frame, the margin and the indent QLabel
// gives a framed text all take their room. The right-aligned labels the
// windows use show the figure at just the widths a plain label shows it
// whole there.
TEST(FigurePlaces, AFigureLabelNearItsFiguresWidthShowsItWholeOrTheMark)
{
    test::TestApp();
    const QString figure = QStringLiteral("40,499,985,950,001");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const struct Case {
        const char* name;
        bool framed;
        int margin;
        int indent;
        Qt::Alignment alignment;
    } cases[] = {
        {"framed", true, 0, -1, right},
        {"framed, margin 1", true, 1, -1, right},
        {"framed, margin 5", true, 5, -1, right},
        {"framed, indent 4", true, 0, 4, right},
        {"unframed", false, 0, -1, right},
        {"unframed, margin 2", false, 2, -1, right},
        {"framed, to the left", true, 0, -1, Qt::AlignLeft | Qt::AlignVCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFigureLabel label;
        QLabel plain;
        for (QLabel* l : {static_cast<QLabel*>(&label), &plain}) {
            l->setFrameStyle(c.framed ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
            l->setMargin(c.margin);
            l->setIndent(c.indent);
            l->setAlignment(c.alignment);
            l->setText(figure);
        }
        const int width = label.fontMetrics().horizontalAdvance(figure);
        int wholes = 0;
        int marks = 0;
        for (int extra = -3; extra <= 16; ++extra) {
            SCOPED_TRACE(width + extra);
            label.resize(width + extra, 24);
            plain.resize(label.size());
            const auto pieces = test::PlacedPieces(label);
            ASSERT_EQ(pieces.size(), 1u);
            const QRectF inside = QRectF(label.contentsRect()).adjusted(c.margin - 0.5, 0, 0.5 - c.margin, 0);
            const bool shown = pieces[0].text == figure;
            if (shown) {
                ++wholes;
                EXPECT_TRUE(inside.left() <= pieces[0].box.left() && pieces[0].box.right() <= inside.right())
                    << "the figure runs from " << pieces[0].box.left() << " to " << pieces[0].box.right()
                    << ", its frame and margin hold " << inside.left() << " to " << inside.right();
            } else {
                ++marks;
                EXPECT_EQ(pieces[0].text, FigureOverflowText());
            }
            if (c.alignment & Qt::AlignRight) {
                const QRectF plainBox = test::PlacedPieces(plain).at(0).box;
                const bool plainWhole = inside.left() <= plainBox.left() && plainBox.right() <= inside.right();
                EXPECT_EQ(shown, plainWhole) << "a plain label shows it " << (plainWhole ? "whole" : "cut");
            }
        }
        EXPECT_GT(wholes, 0);
        EXPECT_GT(marks, 0);
    }
}

// The estimate's totals bar: its caption sections show their texts as a
// header does; its figure sections the figure whole in the part in view,
// or the mark.
TEST(FigurePlaces, ABarShowsItsFiguresWholeInThePartInViewOrAsterisks)
{
    test::TestApp();
    test::TotalsBar totals(3, [](int section) { return section >= 1; });
    QStandardItemModel& model = totals.model;
    TFigureHeader& bar = totals.bar;
    bar.resize(300, 25);
    bar.resizeSection(0, 60);
    bar.resizeSection(1, 100);
    bar.resizeSection(2, 400);  // its 140 pixels in view, the rest past the bar's edge
    for (int section = 0; section < 3; ++section)
        model.setHeaderData(section, Qt::Horizontal, QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter),
                            Qt::TextAlignmentRole);
    const QString mark = FigureOverflowText();
    struct Case {
        int section;
        const char* text;
        const char* shown;  // null: the text itself, whole
        bool whole;
    } cases[] = {
        {1, "1,234", nullptr, true},
        {1, "1,999,999,800,000", "*", false},
        {2, "0", nullptr, true},
        {2, "1,999,999,999", nullptr, true},
        {2, "1,999,999,800,000,000,000", "*", false},
        // A caption, however like a figure, is no figure.
        {0, "工事費", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (int section = 0; section < 3; ++section)
            model.setHeaderData(section, Qt::Horizontal, section == c.section ? QString::fromUtf8(c.text) : QString());
        const auto pieces = test::RegionPieces(*bar.viewport());
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].first, c.shown ? mark : QString::fromUtf8(c.text));
        EXPECT_EQ(pieces[0].second, c.whole) << "within the bar";
    }
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("1,234,567,890"));
    model.setHeaderData(2, Qt::Horizontal, QString());
    const auto caption = test::RegionPieces(*bar.viewport());
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_NE(caption[0].first, mark) << "a caption section shows its text as a header does";
}

// The figures panels, the catalogue's record and the month list: a view's
// figure cells show whole or the mark (a quantity with its unit too), its
// text cells as the view shows them.
TEST(FigurePlaces, AViewsFigureCellsShowWholeOrAsterisksItsTextCellsTheirText)
{
    test::TestApp();
    QTreeWidget panel;
    panel.setColumnCount(2);
    panel.setHeaderHidden(true);
    panel.setRootIsDecorated(false);
    panel.header()->setStretchLastSection(false);
    panel.header()->resizeSection(0, 40);
    panel.header()->resizeSection(1, 90);
    panel.resize(160, 80);
    panel.setItemDelegateForColumn(1, new TFigureDelegate(&panel, [](const QModelIndex& index) {
                                       return index.siblingAtColumn(0).data().toString() == QStringLiteral("数量");
                                   }));
    auto* figure = new QTreeWidgetItem(&panel, {QStringLiteral("数量")});
    auto* text = new QTreeWidgetItem(&panel, {QStringLiteral("規格")});
    for (QTreeWidgetItem* item : {figure, text})
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    const QString mark = FigureOverflowText();
    auto shown = [&](QTreeWidgetItem* item, const char* value) {
        figure->setText(1, QString());
        text->setText(1, QString());
        item->setText(1, QString::fromUtf8(value));
        auto pieces = test::RegionPieces(*panel.viewport());
        std::erase_if(
            pieces, [&](const auto& piece) { return piece.first == figure->text(0) || piece.first == text->text(0); });
        return pieces;
    };
    for (const char* wide : {"999,999,999,999,999,980", "12.0 1,234,567", "12345678901234.000 m2"}) {
        SCOPED_TRACE(wide);
        ASSERT_GT(panel.fontMetrics().horizontalAdvance(QString::fromUtf8(wide)), 90);
        const auto pieces = shown(figure, wide);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].first, mark) << "a wide figure is cut or elided";
    }
    for (const char* fits : {"1,234", "12.0 m2"}) {
        const auto pieces = shown(figure, fits);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0], std::make_pair(QString::fromUtf8(fits), true));
    }
    for (const char* like : {"12345678901234567890123", "1,234,567,890,123"}) {
        const auto pieces = shown(text, like);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_NE(pieces[0].first, mark) << like << ": a text is shown as the view shows it";
    }

    // Narrowed, the view cuts the figure's column at its edge: the figure
    // stands in the part in view.
    panel.resize(110, 80);
    const auto cut = shown(figure, "1,234");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], std::make_pair(QStringLiteral("1,234"), true));
}

}  // namespace
}  // namespace jq
