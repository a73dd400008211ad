/*
 * Checks that asking Qt for a Windows font name, once the substitutes are installed, ends in the
 * matching IPA family.
 */
#include "FontSubstitutes.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

#include "QtTestEnvironment.h"

namespace jq {
namespace {

TEST(FontSubstitutes, WindowsFontNamesResolveToTheIpaFonts)
{
    test::EnsureQtApplication();
    InstallFontSubstitutes();
    const struct {
        const char* named;
        const char* shown;
    } kCases[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"Yu Gothic UI Semilight", "IPAexGothic"},
    };
    for (const auto& c : kCases) {
        // QFontInfo tells which family was really matched; QFont::family() would only repeat the
        // name asked for.
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(c.named))).family(), QString::fromUtf8(c.shown)) << c.named;
    }
}

}  // namespace
}  // namespace jq
