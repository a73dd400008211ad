/*
 * Keeps one UserSettings value and carries it between QSettings, the model's shared number formats
 * and the listeners of Changed. Load and Save both replace the value, then feed the model, then
 * emit, so a listener finds the formats already updated. A static pointer names the store in
 * force, and a new store remembers the one before it; this chain holds as long as stores are
 * destroyed newest first.
 */
#include "SettingsStore.h"

#include <QSettings>

#include <algorithm>
#include <utility>

#include "AppSettings.h"
#include "Values.h"

namespace jq {

namespace {

constexpr char kMitsumoriFormKey[] = "MitsumoriForm";
constexpr char kPrintScaleKey[] = "PrintScale";
// A stored key without a readable scale prints at full size.
constexpr double kPrintScaleUnreadable = 100.0;
constexpr double kPrintScaleMin = 10.0;
constexpr double kPrintScaleMax = 400.0;

const SettingsStore* storeInForce = nullptr;

// The stored values in the order they are read and written.
struct BoolEntry {
    const char* key;
    bool UserSettings::*member;
};
// Reading and writing both walk this table, so a new flag needs one entry here and its key stays
// tied to the same member both ways.
constexpr BoolEntry kBools[] = {
    {"NoMoneyPrint", &UserSettings::noMoneyPrint},
    {"MitsumoriPrint", &UserSettings::mitsumoriPrint},
    {"KaiteiPrint", &UserSettings::kaiteiPrint},
    {"GridColor", &UserSettings::gridColor},
    {"NoUndo", &UserSettings::noUndo},
    {"NoTreeCopy", &UserSettings::noTreeCopy},
    {"EnterMove", &UserSettings::enterMove},
    {"UseStanderPrinter", &UserSettings::useStanderPrinter},
    {"SeikyuDispKikaku", &UserSettings::seikyuDispKikaku},
    {"PrintScaleCheck", &UserSettings::printScaleCheck},
};
struct TextEntry {
    const char* key;
    std::string UserSettings::*member;
};
constexpr TextEntry kTexts[] = {
    {"SuryoFormat", &UserSettings::suryoFormat},
    {"MSuryoFormat", &UserSettings::mSuryoFormat},
    {"MoneyFormat", &UserSettings::moneyFormat},
    {"HomePage", &UserSettings::homePage},
};

UserSettings ReadValue(const QSettings& settings)
{
    // Starts from the defaults, so an entry that cannot be read leaves its member as it is.
    UserSettings value;
    const std::optional<int> style = ReadInteger(settings, QLatin1String(kMitsumoriFormKey));
    // Only 0 and 1 are accepted; a stored 2 keeps the default style.
    if (style && (*style == 0 || *style == 1))
        value.mitsumoriStyle = *style;
    for (const BoolEntry& entry : kBools) {
        if (const std::optional<int> stored = ReadInteger(settings, QLatin1String(entry.key)))
            value.*entry.member = *stored != 0;
    }
    for (const TextEntry& entry : kTexts) {
        if (const std::optional<QString> stored = ReadText(settings, QLatin1String(entry.key)))
            value.*entry.member = stored->toStdString();
    }
    value.printScale = ReadBinaryDouble(settings, QLatin1String(kPrintScaleKey)).value_or(kPrintScaleUnreadable);
    return value;
}

void WriteValue(QSettings& settings, const UserSettings& value)
{
    settings.setValue(QLatin1String(kMitsumoriFormKey), value.mitsumoriStyle);
    for (const BoolEntry& entry : kBools)
        settings.setValue(QLatin1String(entry.key), value.*entry.member ? 1 : 0);
    for (const TextEntry& entry : kTexts)
        settings.setValue(QLatin1String(entry.key), QString::fromStdString(value.*entry.member));
    WriteBinaryDouble(settings, QLatin1String(kPrintScaleKey), StoredPrintScale(value.printScale));
}

}  // namespace

// 5 becomes 10 and 500 becomes 400.
double StoredPrintScale(double percent)
{
    return std::clamp(percent, kPrintScaleMin, kPrintScaleMax);
}

SettingsStore::SettingsStore(QObject* parent) : QObject(parent), previous_(storeInForce)
{
    // Must come before FeedModel, which does nothing for a store that is not in force.
    storeInForce = this;
    FeedModel();
}

SettingsStore::~SettingsStore()
{
    // A store that a newer one has replaced leaves the pointer and the formats alone.
    if (storeInForce == this) {
        storeInForce = previous_;
        UnfeedModel();
    }
}

const SettingsStore* SettingsStore::InForce()
{
    return storeInForce;
}

void SettingsStore::Load()
{
    auto settings = OpenAppSettings();
    // A missing group marks the first run. Save then feeds the model and emits Changed itself,
    // hence the early return.
    if (!settings->childGroups().contains(QLatin1String(kEnvGroup))) {
        Save(UserSettings());
        return;
    }
    settings->beginGroup(QLatin1String(kEnvGroup));
    value_ = ReadValue(*settings);
    settings->endGroup();
    FeedModel();
    emit Changed(value_);
}

void SettingsStore::Save(const UserSettings& value)
{
    auto settings = OpenAppSettings();
    settings->beginGroup(QLatin1String(kEnvGroup));
    WriteValue(*settings, value);
    settings->endGroup();
    // Writes to permanent storage now instead of leaving it to Qt's later automatic sync.
    settings->sync();
    value_ = value;
    FeedModel();
    emit Changed(value_);
}

void SettingsStore::FeedModel()
{
    if (storeInForce != this)
        return;
    // Taken at the first feed alone: a later one would record this store's own formats as the ones
    // to put back.
    if (!modelBefore_)
        modelBefore_ = {SuryoFormat, MSuryoFormat, MoneyFormat};
    SuryoFormat = value_.suryoFormat;
    MSuryoFormat = value_.mSuryoFormat;
    MoneyFormat = value_.moneyFormat;
}

void SettingsStore::UnfeedModel()
{
    if (!modelBefore_)
        return;
    SuryoFormat = (*modelBefore_)[0];
    MSuryoFormat = (*modelBefore_)[1];
    MoneyFormat = (*modelBefore_)[2];
    modelBefore_.reset();
}

const UserSettings& CurrentSettings()
{
    static const UserSettings defaults;
    // The reference points into the store, so it shows later saves and must not be kept beyond the
    // store's life.
    return storeInForce ? storeInForce->Value() : defaults;
}

}  // namespace jq
