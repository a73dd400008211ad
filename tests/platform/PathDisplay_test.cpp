/*
 * Checks that a path too wide for its place loses its leading folders to "/.../", while one that
 * fits, or a bare name, stays as it is. Limits are measured with the same font metrics, so they
 * hold for whatever font is in use.
 */
#include "PathDisplay.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "QtTestEnvironment.h"

namespace jq {
namespace {

TEST(PathDisplay, DropsFoldersAfterTheRootUntilThePathFits)
{
    test::EnsureQtApplication();
    const QFontMetrics metrics(QFont(QStringLiteral("IPAGothic"), 10));
    const QString path = QStringLiteral("/home/user/工事/2024年度/見積り/東棟.jq6");
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };

    EXPECT_EQ(ShortenPathForDisplay(path, metrics, width(path)), path);
    EXPECT_EQ(ShortenPathForDisplay(QStringLiteral("無題"), metrics, 200), QStringLiteral("無題"));

    // Here home, user and 工事 are gone; the given width is exactly enough.
    const QString withoutTwo = QStringLiteral("/.../2024年度/見積り/東棟.jq6");
    EXPECT_EQ(ShortenPathForDisplay(path, metrics, width(withoutTwo)), withoutTwo);
    const QString onlyFile = QStringLiteral("/.../東棟.jq6");
    EXPECT_EQ(ShortenPathForDisplay(path, metrics, width(onlyFile)), onlyFile);

    // Even the file name is too wide here, so only the limit is checked, not the text.
    const QString tiny = ShortenPathForDisplay(path, metrics, width(QStringLiteral("東棟")));
    EXPECT_LE(width(tiny), width(QStringLiteral("東棟")));
}

}  // namespace
}  // namespace jq
