#pragma once
// The main window's commands on the document's mode: the mode switch, the
// change-only estimate and the monthly table window of bill mode.

namespace jq {

class TJQData;
class TMainForm;

// Turns a change contract into a new untitled first-contract estimate of
// the changed items only: the undo group goes first (it points at rows
// about to go), then every item row whose amount did not change; the rows
// left carry the change in both value columns; the months are cleared,
// the change number becomes 0, the mode estimate, the name "無題.Jq6".
void MakeChangeOnlyEstimate(TJQData& data);

// The untitled name of the change-only estimate.
inline constexpr const char* kChangeOnlyEstimateName = "無題.Jq6";

class ModeCommands {
public:
    static void ChangeMode(TMainForm& form);
    static void ChangeOnlyEstimate(TMainForm& form);
    static void NewMonthlyWindow(TMainForm& form);
};

}  // namespace jq
