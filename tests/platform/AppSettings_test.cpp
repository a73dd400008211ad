/*
 * Checks the settings store's identity and the typed readers on top of it. The reader tests write
 * through one settings object, let it go and read through a second, so values pass through the
 * file and lose whatever type it cannot keep. A reader answers with an empty optional when the key
 * is missing or holds another kind of value.
 */
#include "AppSettings.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QtTestEnvironment.h"

namespace jq {
namespace {

TEST(AppSettings, StoreIsTheProgramsOwnUserFile)
{
    // Declared ahead of the settings so that it is destroyed after them and the redirected folder
    // is still there while they are in use.
    test::ScopedSettingsFolder folder;
    auto settings = OpenAppSettings();
    EXPECT_EQ(settings->organizationName(), "KELDORAN.CORP");
    EXPECT_EQ(settings->applicationName(), "DIdorere vir urivuva 3.0");
    EXPECT_TRUE(settings->fileName().startsWith(folder.Path())) << settings->fileName().toStdString();
    EXPECT_EQ(RegistryRoot(), "Software\\KELDORAN.CORP\\DIdorere vir urivuva 3.0");
}

TEST(AppSettings, TypedReadersRefuseValuesOfAnotherType)
{
    test::ScopedSettingsFolder folder;
    {
        auto settings = OpenAppSettings();
        settings->setValue("int", 7);
        settings->setValue("intText", "12");
        settings->setValue("word", "abc");
        settings->setValue("empty", "");
        // Holds a digit, yet neither reader may accept it: bytes are not text.
        settings->setValue("bytes", QByteArray("1"));
        settings->setValue("list", QStringList{"a", "b"});
    }
    // Read back from the file, as the next start does.
    auto settings = OpenAppSettings();
    const struct {
        const char* key;
        std::optional<int> integer;
        std::optional<QString> text;
    } kCases[] = {
        {"int", 7, std::nullopt},  // a typed integer is no text
        {"intText", 12, QString("12")},
        {"word", std::nullopt, QString("abc")},
        {"empty", std::nullopt, QString("")},
        {"bytes", std::nullopt, std::nullopt},
        {"list", std::nullopt, std::nullopt},
        {"missing", std::nullopt, std::nullopt},
    };
    for (const auto& c : kCases) {
        // Optionals are compared whole, so an empty text that is present differs from a missing
        // one.
        EXPECT_EQ(ReadInteger(*settings, c.key), c.integer) << c.key;
        EXPECT_EQ(ReadText(*settings, c.key), c.text) << c.key;
    }
}

TEST(AppSettings, BinaryDoubleIsEightLittleEndianBytes)
{
    test::ScopedSettingsFolder folder;
    {
        auto settings = OpenAppSettings();
        // 98.5 is 1.5390625 × 2^6: the exponent is 6 + 1023 = 0x405 and the fraction starts 8A,
        // and the bytes are stored lowest first.
        WriteBinaryDouble(*settings, "scale", 98.5);
        settings->setValue("short", QByteArray("\x01\x02\x03", 3));
        settings->setValue("text", "98.5");
        // Only the reading is checked below, so the test does not say whether NaN is turned away
        // when written or when read.
        WriteBinaryDouble(*settings, "nan", std::numeric_limits<double>::quiet_NaN());
    }
    auto settings = OpenAppSettings();
    // 98.5 = 0x4058A00000000000
    EXPECT_EQ(settings->value("scale").toByteArray(), QByteArray("\x00\x00\x00\x00\x00\xA0\x58\x40", 8));
    EXPECT_EQ(ReadBinaryDouble(*settings, "scale"), 98.5);
    EXPECT_EQ(ReadBinaryDouble(*settings, "short"), std::nullopt);
    EXPECT_EQ(ReadBinaryDouble(*settings, "text"), std::nullopt);
    EXPECT_EQ(ReadBinaryDouble(*settings, "nan"), std::nullopt);
    EXPECT_EQ(ReadBinaryDouble(*settings, "missing"), std::nullopt);
}

}  // namespace
}  // namespace jq
