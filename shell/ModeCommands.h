#pragma once
// The main window's commands on the document's mode: the mode switch, the
// change-only estimate and the monthly table window of bill mode.

namespace jq {

class TJQData;
class TMainForm;

class ModeCommands {
public:
    static void ChangeMode(TMainForm& form);
    static void ChangeOnlyEstimate(TMainForm& form);
    static void NewMonthlyWindow(TMainForm& form);
};

}  // namespace jq
