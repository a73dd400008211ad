#pragma once
// The store of the user's settings over QSettings: it loads the value at
// start-up, stores a new value and tells its readers through Changed. The
// settings dialog only edits a copy of the value.

#include <QObject>

#include "UserSettings.h"

class QSettings;

namespace jq {

class SettingsStore : public QObject {
    Q_OBJECT

public:
    // The newest store is the one in force (CurrentSettings) while it lives.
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
    // The shared number formats and the cell colouring follow the value.
    void Apply();

    UserSettings value_;
    const SettingsStore* previous_ = nullptr;
};

// The settings in force: the store's value, or the defaults while there
// is no store (tests of a window, before start-up).
const UserSettings& CurrentSettings();

// The print scale as stored: within 10 to 400 percent.
double StoredPrintScale(double percent);

}  // namespace jq
