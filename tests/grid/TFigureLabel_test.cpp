// A figure label shows its figure while it fits and a row of asterisks
// once it does not, never the digits that happen to fit.
#include "GridTestSupport.h"
#include "TFigureLabel.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>

namespace jq {
namespace {

QImage Shown(QLabel& label, const QString& text)
{
    label.setText(text);
    return label.grab().toImage();
}

TEST(FigureLabel, AFigureTooWideShowsAsAsterisks)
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

    const QString wide = QStringLiteral("999,999,999,999,999,980,000,000.0");
    ASSERT_GT(label.fontMetrics().horizontalAdvance(wide), 120);
    const QImage asterisks = Shown(label, FigureOverflowText());
    EXPECT_EQ(Shown(label, wide), asterisks) << "a wide figure shows its tail";
    EXPECT_NE(Shown(label, QString()), asterisks);
    const QString fits = QStringLiteral("1,234.0");
    EXPECT_EQ(Shown(label, fits), Shown(plain, fits)) << "a figure that fits is shown as a label shows it";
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
    panel.header()->setStretchLastSection(false);
    panel.header()->resizeSection(0, 40);
    panel.header()->resizeSection(1, 90);
    panel.resize(160, 60);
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
    const QImage figure = shown(fits);
    EXPECT_NE(figure, asterisks);
    panel.setItemDelegateForColumn(1, nullptr);
    EXPECT_EQ(shown(fits), figure) << "a figure that fits is shown as the view shows it";
}

}  // namespace
}  // namespace jq
