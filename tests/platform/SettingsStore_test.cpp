/*
 * Checks that SettingsStore loads the user's settings, saves them, and feeds them to
 * CurrentSettings and to the three global number formats. Raw keys are planted and read back
 * through separate OpenAppSettings handles, past the store, so the stored form is tested as well
 * as the loaded value. Stores nest: the newest living one is in force, and when it goes the one
 * before it takes over again. The fixture starts each test without stored settings and puts the
 * global formats back at the end.
 */
#include "SettingsStore.h"

#include <QByteArray>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "AppSettings.h"
#include "GridColors.h"
#include "QtTestEnvironment.h"
#include "Values.h"

namespace jq {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // As a member it is in place before SetUp and stays until after TearDown, so every handle a
    // test opens works on this folder.
    test::ScopedSettingsFolder folder_;

    void SetUp() override
    {
        saved_ = {SuryoFormat, MSuryoFormat, MoneyFormat};
        // No settings value here is "?", so a format that still reads "?" was not fed by a store.
        SuryoFormat = MSuryoFormat = MoneyFormat = "?";
    }
    void TearDown() override
    {
        SuryoFormat = saved_[0];
        MSuryoFormat = saved_[1];
        MoneyFormat = saved_[2];
    }

    // Plants values of any type under the settings group without going through Save, which is how
    // the tests get damaged entries.
    static void Store(const std::vector<std::pair<const char*, QVariant>>& values)
    {
        auto settings = OpenAppSettings();
        settings->beginGroup(kEnvGroup);
        for (const auto& [key, value] : values)
            settings->setValue(key, value);
    }
    static QVariant Stored(const char* key)
    {
        return OpenAppSettings()->value(QLatin1String(kEnvGroup) + QLatin1Char('/') + QLatin1String(key));
    }
    // The scale is stored in binary form and needs ReadBinaryDouble. An unreadable or missing
    // scale gives an empty optional, which never equals a number, so the comparisons fail in that
    // case too.
    static std::optional<double> StoredScale()
    {
        auto settings = OpenAppSettings();
        settings->beginGroup(kEnvGroup);
        return ReadBinaryDouble(*settings, "PrintScale");
    }
    // Returns a copy, because the store ends with this function and its hold on the global formats
    // ends with it.
    static UserSettings Loaded()
    {
        SettingsStore store;
        store.Load();
        return store.Value();
    }
    static void ExpectGlobalsFollow(const UserSettings& value)
    {
        EXPECT_EQ(SuryoFormat, value.suryoFormat);
        EXPECT_EQ(MSuryoFormat, value.mSuryoFormat);
        EXPECT_EQ(MoneyFormat, value.moneyFormat);
    }

    std::vector<std::string> saved_;
};

TEST_F(SettingsStoreTest, FirstRunStoresTheOneDefaultOfEachSetting)
{
    // The test means something only if nothing is stored yet.
    ASSERT_FALSE(OpenAppSettings()->childGroups().contains(kEnvGroup));
    SettingsStore store;
    // Load also writes: the keys checked below are there without any call of Save.
    store.Load();
    EXPECT_EQ(store.Value(), UserSettings());
    ExpectGlobalsFollow(store.Value());
    EXPECT_EQ(MoneyFormat, "#,##0") << "the amounts take the settings' format, not the model's start value";

    const struct {
        const char* key;
        QString value;
    } kExpected[] = {
        {"MitsumoriForm", "1"},    {"NoMoneyPrint", "0"},    {"MitsumoriPrint", "1"},  {"KaiteiPrint", "1"},
        {"GridColor", "1"},        {"NoUndo", "0"},          {"NoTreeCopy", "0"},      {"EnterMove", "0"},
        {"SuryoFormat", "0.000"},  {"MSuryoFormat", "0.0"},  {"MoneyFormat", "#,##0"}, {"UseStanderPrinter", "0"},
        {"SeikyuDispKikaku", "0"}, {"PrintScaleCheck", "0"},
    };
    // Compared as text, so it does not matter whether the settings hand back a number or a string.
    for (const auto& e : kExpected)
        EXPECT_EQ(Stored(e.key).toString(), e.value) << e.key;
    EXPECT_EQ(StoredScale(), 98.5);

    // What was stored reads back as the same value: one default each.
    EXPECT_EQ(Loaded(), UserSettings());
}

TEST_F(SettingsStoreTest, SavedValuesComeBackAtTheNextStart)
{
    // Each field set here differs from its first-run default, so one that Save or Load skipped
    // would come back as the default and fail the comparison.
    UserSettings changed;
    changed.mitsumoriStyle = 0;
    changed.noMoneyPrint = changed.noUndo = changed.noTreeCopy = changed.enterMove = changed.seikyuDispKikaku = true;
    changed.kaiteiPrint = changed.gridColor = false;
    changed.suryoFormat = "0.00";
    changed.mSuryoFormat = "#,##0.000";
    changed.moneyFormat = "#,##0.0";
    changed.useStanderPrinter = changed.printScaleCheck = true;
    changed.printScale = 75.0;
    {
        SettingsStore store;
        store.Load();
        store.Save(changed);
        ExpectGlobalsFollow(changed);
    }
    // The first store is gone; the marker makes sure that the formats checked below come from the
    // second store and are not left over.
    SuryoFormat = MSuryoFormat = MoneyFormat = "?";
    SettingsStore store;
    store.Load();
    EXPECT_EQ(store.Value(), changed);
    ExpectGlobalsFollow(changed);
}

// The model's own texts take the formats of the settings in force from the
// moment a store is made; when it goes, they are what they were before it,
// the outer store's under an inner one. A store not in force feeds nothing.
TEST_F(SettingsStoreTest, TheModelsFormatsFollowTheStoreInForceAndComeBack)
{
    UserSettings outerValue;
    outerValue.suryoFormat = "0.00";
    outerValue.mSuryoFormat = "#,##0.00";
    outerValue.moneyFormat = "#,##0.000";
    UserSettings innerValue;
    innerValue.moneyFormat = "0";
    {
        SettingsStore outer;
        // No Load has run: making the store is enough to replace the "?" with the default formats.
        ExpectGlobalsFollow(UserSettings());
        outer.Save(outerValue);
        ExpectGlobalsFollow(outerValue);
        {
            SettingsStore inner;
            inner.Save(innerValue);
            ExpectGlobalsFollow(innerValue);
            // The outer store takes the value but is not in force, so the formats stay those of
            // the inner one until that goes.
            outer.Save(outerValue);
            ExpectGlobalsFollow(innerValue);
        }
        ExpectGlobalsFollow(outerValue);
    }
    EXPECT_EQ(SuryoFormat, "?");
    EXPECT_EQ(MSuryoFormat, "?");
    EXPECT_EQ(MoneyFormat, "?");
}

TEST_F(SettingsStoreTest, DamagedOrMissingValuesReadAsTheirDefaults)
{
    Store({
        {"MitsumoriForm", "abc"},
        {"NoMoneyPrint", "yes"},
        {"MitsumoriPrint", QByteArray("\x00", 1)},
        {"KaiteiPrint", QStringList{"1", "0"}},
        {"NoUndo", ""},
        // NoTreeCopy, EnterMove and GridColor missing
        {"SuryoFormat", QByteArray("0.00")},
        {"MSuryoFormat", QStringList{"0.0", "0.00"}},
        {"MoneyFormat", 5},
        {"PrintScale", "98.5"},
    });
    // A value of the wrong type is not converted: SuryoFormat held as bytes reads as the default
    // "0.000", not as the "0.00" inside, and the scale held as the text "98.5" counts as
    // unreadable. A missing scale gives 98.5 instead, as the first run shows.
    UserSettings expected;
    expected.printScale = 100.0;  // a scale that cannot be read prints at full size
    SettingsStore store;
    store.Load();
    EXPECT_EQ(store.Value(), expected);
    ExpectGlobalsFollow(expected);
}

TEST_F(SettingsStoreTest, StyleOutsideTheTwoFormsIsTheContractorsForm)
{
    // Only 0, as a number or as text, gives form 0; 7, -1 and "1.5" all fall back to form 1.
    for (const QVariant& stored : {QVariant(7), QVariant(-1), QVariant("1.5"), QVariant(0), QVariant("0")}) {
        Store({{"MitsumoriForm", stored}});
        EXPECT_EQ(Loaded().mitsumoriStyle, stored.toString() == "0" ? 0 : 1) << stored.toString().toStdString();
    }
}

TEST_F(SettingsStoreTest, PrintScaleIsKeptWithinItsBoundsWhenStored)
{
    const struct {
        double stored;
        double written;
    } kCases[] = {{5.0, 10.0}, {1000.0, 400.0}, {98.5, 98.5}};
    for (const auto& c : kCases) {
        {
            // The handle lives in a block of its own, so it is closed before the store opens the
            // settings.
            auto settings = OpenAppSettings();
            settings->beginGroup(kEnvGroup);
            WriteBinaryDouble(*settings, "PrintScale", c.stored);
        }
        SettingsStore store;
        store.Load();
        EXPECT_EQ(store.Value().printScale, c.stored) << "loaded as stored";
        // The bounds of 10 and 400 are applied on writing only: a stored 5 loads as 5 and is
        // written back as 10.
        store.Save(store.Value());
        EXPECT_EQ(StoredScale(), c.written) << c.stored;
    }
}

TEST_F(SettingsStoreTest, ReadersSeeTheValueOfTheStoreInForce)
{
    EXPECT_EQ(CurrentSettings(), UserSettings()) << "without a store, the defaults";
    SettingsStore store;
    QSignalSpy changes(&store, &SettingsStore::Changed);
    store.Load();
    UserSettings value = store.Value();
    value.enterMove = true;
    value.mitsumoriStyle = 0;
    store.Save(value);
    // One signal comes from Load and one from Save, and the last carries the saved value.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.last().at(0).value<UserSettings>(), value);
    EXPECT_TRUE(CurrentSettings().enterMove);
    EXPECT_EQ(CurrentSettings().mitsumoriStyle, 0);
    {
        SettingsStore inner;  // the newest store is in force while it lives
        // The inner store was not loaded, so it holds the defaults although the settings already
        // have enterMove on.
        EXPECT_FALSE(CurrentSettings().enterMove);
    }
    EXPECT_TRUE(CurrentSettings().enterMove);
}

}  // namespace
}  // namespace jq
