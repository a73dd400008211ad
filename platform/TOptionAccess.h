#pragma once
// The settings in force through the accessors older readers use; each
// answers from CurrentSettings() (SettingsStore.h). New readers take the
// value itself.

#include "SettingsStore.h"

namespace jq {

class TOptionAccess {
public:
    int GetMitsumoriStyle() const { return CurrentSettings().mitsumoriStyle; }
    bool GetNoMoneyPrint() const { return CurrentSettings().noMoneyPrint; }
    bool GetMitsumoriPrint() const { return CurrentSettings().mitsumoriPrint; }
    bool GetKaiteiPrint() const { return CurrentSettings().kaiteiPrint; }
    bool GetNoUndo() const { return CurrentSettings().noUndo; }
    bool GetNoTreeCopy() const { return CurrentSettings().noTreeCopy; }
    bool GetEnterMove() const { return CurrentSettings().enterMove; }
    bool GetSeikyuDispKikaku() const { return CurrentSettings().seikyuDispKikaku; }
};

// Never null.
extern const TOptionAccess* const OptionDlg;

}  // namespace jq
