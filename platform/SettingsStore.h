#pragma once
// The store of the user's settings over QSettings: it loads the value at
// start-up, stores a new value and tells its readers through Changed. The
// settings dialog only edits a copy of the value.

#include <QObject>

#include <array>
#include <optional>
#include <string>

#include "UserSettings.h"

class QSettings;

namespace jq {

class SettingsStore : public QObject {
    Q_OBJECT

public:
    // The newest store is the one in force (CurrentSettings) while it lives;
    // its value, the defaults until Load, feeds the model from now on.
    explicit SettingsStore(QObject* parent = nullptr);
    ~SettingsStore() override;

    const UserSettings& Value() const { return value_; }

    // Reads the stored settings; a first run (nothing stored) stores the
    // defaults. A value that is missing, of another type or out of range
    // reads as its default, so a damaged store never stops the program.
    void Load();
    // Makes the value the settings in force and stores it.
    void Save(const UserSettings& value);

    static const SettingsStore* InForce();

signals:
    // After Load and Save, with the settings now in force.
    void Changed(const UserSettings& value);

private:
    // The model's shared number formats (its texts of rows and figures)
    // follow the value while the store is in force; when the store goes,
    // they are put back to what they were before it fed them. The one place
    // they are fed from the settings.
    void FeedModel();
    void UnfeedModel();

    UserSettings value_;
    const SettingsStore* previous_ = nullptr;
    std::optional<std::array<std::string, 3>> modelBefore_;
};

// The settings in force: the store's value, or the defaults while there
// is no store (tests of a window, before start-up).
const UserSettings& CurrentSettings();

// The print scale as stored: within 10 to 400 percent.
double StoredPrintScale(double percent);

}  // namespace jq
