// A figure label shows its figure while it fits and a row of asterisks
// once it does not, never the digits that happen to fit.
#include "GridTestSupport.h"
#include "TFigureLabel.h"

#include <gtest/gtest.h>

#include <QImage>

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

}  // namespace
}  // namespace jq
