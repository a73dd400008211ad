#include "CommandIcons.h"

#include <QImage>

#include <gtest/gtest.h>

#include "QtTestEnvironment.h"

namespace jq {
namespace {

// The pictures are drawn on first use; whatever a button or menu asks for
// must look as it did when the icon held both pictures from the start.
TEST(CommandIconsTest, ALazyIconAnswersAsTheIconOfItsTwoPictures)
{
    test::EnsureQtApplication();
    const QString glyph = QStringLiteral("環");
    const QColor tile(0x5a5a5a);
    QIcon drawnAtOnce;
    for (int size : {kSmallIconSize, kLargeIconSize})
        drawnAtOnce.addPixmap(GlyphPicture(glyph, tile, size));
    const QIcon lazy = GlyphIcon(glyph, tile);

    EXPECT_FALSE(lazy.isNull());
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            EXPECT_EQ(lazy.availableSizes(mode, state), drawnAtOnce.availableSizes(mode, state));
            for (int side : {12, 16, 20, 24, 32, 48}) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << ", state " << state << ", size " << side);
                const QSize size(side, side);
                EXPECT_EQ(lazy.actualSize(size, mode, state), drawnAtOnce.actualSize(size, mode, state));
                EXPECT_EQ(lazy.pixmap(size, mode, state).toImage(), drawnAtOnce.pixmap(size, mode, state).toImage());
            }
        }
    }
    // Asked again, the icon gives the picture it made, not a new drawing.
    EXPECT_EQ(lazy.pixmap(QSize(20, 20), QIcon::Disabled).cacheKey(),
              lazy.pixmap(QSize(20, 20), QIcon::Disabled).cacheKey());
}

}  // namespace
}  // namespace jq
