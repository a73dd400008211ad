// A figure label shows its figure while it fits and a row of asterisks
// once it does not, never the digits that happen to fit.
#include "DrawnTexts.h"
#include "GridTestSupport.h"
#include "TFigureLabel.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTreeWidget>

namespace jq {
namespace {

// Compares what is painted, since text() would return the full figure either way. The parameter is
// a QLabel so that the plain label goes through the same steps; setText is not virtual, so the
// asterisks cannot depend on an override of it.
QImage Shown(QLabel& label, const QString& text)
{
    label.setText(text);
    return label.grab().toImage();
}

TEST(FigureLabel, FiguresAreToldFromOtherTexts)
{
    // Close pairs mark the border. A unit after a space is accepted ("1.000 式") but not one joined
    // on ("12m2"). Brackets after a number may hold a percentage or blanks, but not a word
    // ("12(本)"). A label before "=" passes with "別解除" but not with "t". Dates, phone numbers and
    // two numbers in a row are no figures.
    struct Case {
        const char* text;
        bool figure;
    } cases[] = {
        {"1,999,999,800,000", true},
        {"40499985950001.000", true},
        {"-1,234.5", true},
        {"△1,000", true},
        {"▲250", true},
        {"¥5,000", true},
        {"△¥5,000", true},
        {"1,234円", true},
        {"95.5%", true},
        {"(1,234)", true},
        {"１，２３４", true},
        {"1.2e+20", true},
        {" 42 ", true},
        {"別解除=40,499,985,950,001", true},
        {"40,499,985,950,001(100%)", true},
        {"0(  )", true},
        {"1,000 (10.5%)", true},
        {"12345678901234567890.0 m2", true},
        {"1.000 式", true},
        {"0.0 ㎥", true},
        {"", false},
        {"-", false},
        {"令和 8年12月", false},
        {"第3回", false},
        {"型枠 (t=12)", false},
        {"t=12", false},
        {"12m2", false},
        {"2026/04/01", false},
        {"03-0000-0000", false},
        {"合計", false},
        {"(株)", false},
        {"12(本)", false},
        {"2 号棟 3 階", false},
        {"12 34", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsAsFigure(QString::fromUtf8(c.text)), c.figure) << c.text;
}

TEST(FigureLabel, AFigureTooWideShowsAsAsterisks)
{
    // Qt needs its application object before the first widget is made.
    test::TestApp();
    TFigureLabel label;
    label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label.resize(120, 24);
    // An ordinary label with the same frame, alignment and size, so that a difference between the
    // two images comes from TFigureLabel alone.
    QLabel plain;
    plain.setFrameStyle(label.frameStyle());
    plain.setAlignment(label.alignment());
    plain.resize(label.size());

    const QString wide = QStringLiteral("999,999,999,999,999,980,000,000.0");
    // The premise of the test: in a very narrow font the figure might fit, and the comparison
    // below would then fail for the wrong reason.
    ASSERT_GT(label.fontMetrics().horizontalAdvance(wide), 120);
    const QImage asterisks = Shown(label, FigureOverflowText());
    EXPECT_EQ(Shown(label, wide), asterisks) << "a wide figure shows its tail";
    // Without this, a label that paints nothing for either text would pass the comparison above.
    EXPECT_NE(Shown(label, QString()), asterisks);
    const QString fits = QStringLiteral("1,234.0");
    EXPECT_EQ(Shown(label, fits), Shown(plain, fits)) << "a figure that fits is shown as a label shows it";
    const QString words = QStringLiteral("鉄筋コンクリート造の倉庫新築工事");
    EXPECT_EQ(Shown(label, words), Shown(plain, words)) << "a text that is no figure shows as a label shows it";
}

// The bars of figures under a grid: a figure wider than the part of its
// section in view shows as asterisks, not elided nor run off the edge.
TEST(FigureLabel, AFigureTooWideForABarsSectionShowsAsAsterisks)
{
    test::TestApp();
    QStandardItemModel model(0, 3);
    TFigureHeader bar(Qt::Horizontal);
    bar.setModel(&model);
    // A stretched last section would be resized to fit the bar and no longer run past its edge.
    bar.setStretchLastSection(false);
    bar.setSectionResizeMode(QHeaderView::Fixed);
    bar.resize(200, 25);
    // The sections start at 0, 40 and 140. The bar is 200 wide, so only 60 of the last section's
    // 200 pixels are in view.
    bar.resizeSection(0, 40);
    bar.resizeSection(1, 100);
    bar.resizeSection(2, 200);  // runs past the bar's right edge
    // A section without header data shows its number, which would turn up among the recorded
    // texts.
    for (int section = 0; section < 3; ++section)
        model.setHeaderData(section, Qt::Horizontal, QString());
    auto shown = [&](int section, const QString& text) {
        model.setHeaderData(section, Qt::Horizontal, text);
        model.setHeaderData(section, Qt::Horizontal, QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter),
                            Qt::TextAlignmentRole);
        // Records the texts painted for the whole bar. The other sections are blank, so once the
        // empty texts are removed what remains belongs to the section under test.
        QStringList texts = test::DrawnTexts(bar.size(), [&](QPainter& p) { bar.viewport()->render(&p); });
        // Blanked again so that the next call does not find this text.
        model.setHeaderData(section, Qt::Horizontal, QString());
        texts.removeAll(QString());
        return texts;
    };
    const QString mark = FigureOverflowText();
    EXPECT_EQ(shown(1, QStringLiteral("1,999,999,800,000")), QStringList{mark});
    EXPECT_EQ(shown(2, QStringLiteral("1,999,999,999")), QStringList{mark}) << "its room is the part in view";
    EXPECT_EQ(shown(1, QStringLiteral("1,234")), QStringList{QStringLiteral("1,234")});
    // value(0) gives an empty text if nothing was drawn, so this says only that the mark does not
    // stand in for words.
    EXPECT_EQ(shown(1, QStringLiteral("令和 8年12月 倉庫新築工事")).value(0).startsWith(mark), false);
}

// The figures panels: a figure too wide for its column shows as asterisks,
// never elided to its first digits.
TEST(FigureLabel, AFigureTooWideForAViewColumnShowsAsAsterisks)
{
    test::TestApp();
    QTreeWidget panel;
    panel.setColumnCount(2);
    panel.setHeaderHidden(true);
    panel.setRootIsDecorated(false);
    // Keeps column 1 at its 90 pixels; as the last section it could otherwise be stretched.
    panel.header()->setStretchLastSection(false);
    panel.header()->resizeSection(0, 40);
    panel.header()->resizeSection(1, 90);
    panel.resize(160, 60);
    // The view does not take ownership of a delegate set for a column, so the panel is made its
    // parent and deletes it.
    panel.setItemDelegateForColumn(1, new TFigureDelegate(&panel));
    auto* item = new QTreeWidgetItem(&panel, {QStringLiteral("金額")});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    auto shown = [&](const QString& figure) {
        item->setText(1, figure);
        return panel.grab().toImage();
    };
    const QString wide = QStringLiteral("999,999,999,999,999,980");
    ASSERT_GT(panel.fontMetrics().horizontalAdvance(wide), 90);
    const QImage asterisks = shown(FigureOverflowText());
    EXPECT_EQ(shown(wide), asterisks) << "a wide figure is cut or elided";
    const QString fits = QStringLiteral("1,234");
    // Taken while the figure delegate is still set, for the comparison with the view's own drawing
    // below.
    const QImage figure = shown(fits);
    EXPECT_NE(figure, asterisks);
    // Without a delegate of its own the column falls back on the view's, which paints the
    // reference image.
    panel.setItemDelegateForColumn(1, nullptr);
    EXPECT_EQ(shown(fits), figure) << "a figure that fits is shown as the view shows it";
}

}  // namespace
}  // namespace jq
