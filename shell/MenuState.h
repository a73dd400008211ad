#pragma once
// Which commands are enabled, worked out from a plain description of the
// moment (the active window, its selection, the clipboard, the document's
// mode), so that the rules can be checked without any window.

#include <QString>

#include <map>

#include "DocumentWindow.h"
#include "MainCommandTable.h"

namespace jq {

// What the active estimate window allows its row commands to do now.
struct EstimateQueries {
    bool insertByDialog = false;
    bool insertNode = false;
    bool insertIssiki = false;
    bool insertUtiwake = false;
    bool insertTytle = false;
    bool insertSyokei = false;
    bool insertRuikei = false;
    bool insertVoid = false;
    bool insertKeihi = false;
    bool changeKind = false;
};

struct MenuStateInput {
    bool window = false;  // a document window is active
    DocumentWindowKind kind = DocumentWindowKind::Estimate;
    QString undoCaption;
    bool canEditSelection = false;
    bool textColumn = false;
    bool canFixCols = false;
    bool pageBreak = false;
    bool clipboardText = false;  // the clipboard holds text
    int documentMode = -1;       // -1 without a document
    EstimateQueries estimate;
};

// Whether a rule holds; AsTwin is resolved by MenuStates only.
bool RuleEnabled(EnableRule rule, const MenuStateInput& input);

// The enabled state of every item of the command table by name; a large
// button takes the state of the item it runs.
std::map<QString, bool> MenuStates(const MenuStateInput& input);

}  // namespace jq
