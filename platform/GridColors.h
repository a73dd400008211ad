#pragma once
// Colouring of the grid cells a user may type into. Whether they are
// coloured is a setting (UserSettings::gridColor); the colour lasts for the
// run only: the settings dialog sets it, the shell hands it to the windows
// through their services.

#include <QColor>

namespace jq {

// The classic tooltip background, the colour a run starts with.
inline constexpr QRgb kClassicInputColor = 0xFFFFFFE1;

// The colour of editable cells; not stored.
extern QColor GridInputColor;

}  // namespace jq
