#pragma once
// Which commands are enabled, worked out from a plain description of the
// moment (the active window, the commands it enables, the document's mode),
// so that the rules can be checked without any window.

#include <array>
#include <optional>
#include <set>

#include "CommandId.h"
#include "DocumentMode.h"
#include "DocumentWindow.h"
#include "MainCommandTable.h"

namespace jq {

struct MenuStateInput {
    bool window = false;  // a document window is active
    DocumentWindowKind kind = DocumentWindowKind::Estimate;
    // The active window's own commands that it enables now.
    std::set<CommandId> windowEnabled;
    std::optional<DocumentMode> documentMode;  // none without a document
};

// Whether an item's rule holds; AsTwin is resolved by MenuStates only.
bool RuleEnabled(const CommandItem& item, const MenuStateInput& input);

// The enabled state of every item of the command table, indexed by id; a
// large button takes the state of the item it runs.
using CommandStates = std::array<bool, kCommandCount>;
CommandStates MenuStates(const MenuStateInput& input);

}  // namespace jq
