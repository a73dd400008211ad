#pragma once
// Colouring of the grid cells a user may type into. The settings store
// assigns both; the document windows read them when they draw cells.

#include <QColor>

namespace jq {

// The colour of editable cells; lasts for the run only (it is not stored).
// Starts as the classic tooltip background.
extern QColor GridInputColor;
// Whether editable cells are coloured at all.
extern bool GridColorEnabled;

}  // namespace jq
