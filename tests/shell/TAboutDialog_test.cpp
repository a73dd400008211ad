/*
 * Checks the about box in two ways: the splash timing and the memory figures through static
 * functions that need no dialog, and the label texts on a dialog really shown, which needs the Qt
 * application first.
 */
#include "TAboutDialog.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "QtTestEnvironment.h"

namespace jq {
namespace {

TEST(TAboutDialog, TwoSecondSplashFadesInOverFourteenSteps)
{
    const unsigned duration = 2000;
    for (unsigned tick = 1; tick <= 13; ++tick) {
        // Each tick adds 19 at this duration: 13 ticks give 247, and a fourteenth would give 266,
        // which is held at 255 and ends the splash.
        EXPECT_EQ(TAboutDialog::SplashOpacity(tick, duration), static_cast<int>(19 * tick)) << tick;
        EXPECT_FALSE(TAboutDialog::SplashFinished(tick, duration)) << tick;
    }
    EXPECT_EQ(TAboutDialog::SplashOpacity(13, duration), 247);
    EXPECT_EQ(TAboutDialog::SplashOpacity(14, duration), 255);
    EXPECT_TRUE(TAboutDialog::SplashFinished(14, duration));
    EXPECT_EQ(TAboutDialog::SplashOpacity(1000, duration), 255) << "never above full opacity";
    // The shortest splash still fades and ends.
    EXPECT_EQ(TAboutDialog::SplashOpacity(1, 1000), 42);
    EXPECT_TRUE(TAboutDialog::SplashFinished(7, 1000));
}

TEST(TAboutDialog, MemoryFiguresAreWholeMillionsWithSeparators)
{
    const struct {
        uint64_t bytes;
        const char* shown;
    } kCases[] = {
        {2147483648ull, "2,147M"},   {0, "0M"}, {499999, "0M"}, {500000, "1M"},
        {17179869184ull, "17,180M"},  // beyond 32 bits: no wrap-around
    };
    // Millions are decimal and rounded to the nearest: 499999 gives 0M, 500000 gives 1M, and
    // 17179869184 is 17179.87 million, shown as 17,180M.
    for (const auto& c : kCases)
        EXPECT_EQ(TAboutDialog::MegaBytesText(c.bytes), QString::fromUtf8(c.shown)) << c.bytes;
}

TEST(TAboutDialog, EveryShowFillsVersionAndMemoryLines)
{
    test::EnsureQtApplication();
    // Set before the show, since the version labels are expected to carry it.
    QCoreApplication::setApplicationVersion("3.0.0");
    TAboutDialog about;
    about.show();
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Ver 3.0.0"));
    EXPECT_TRUE(texts.contains("File Version 3.0.0"));
    for (const char* start :
         {"仮想メモリー空き容量:", "物理メモリー全容量　:", "物理メモリー空き容量:", "メモリー使用率  :"}) {
        // At least two characters must follow the label, so a line left without its figure fails.
        const bool found = std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
            return text.startsWith(QString::fromUtf8(start)) && text.size() > QString::fromUtf8(start).size() + 1;
        });
        EXPECT_TRUE(found) << start;
    }
    about.hide();
}

}  // namespace
}  // namespace jq
