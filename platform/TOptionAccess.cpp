#include "TOptionAccess.h"

namespace jq {

namespace {

class DesignDefaults final : public TOptionAccess {
public:
    int GetMitsumoriStyle() const override { return OptionDefault::kMitsumoriStyle; }
    bool GetNoMoneyPrint() const override { return OptionDefault::kNoMoneyPrint; }
    bool GetMitsumoriPrint() const override { return OptionDefault::kMitsumoriPrint; }
    bool GetKaiteiPrint() const override { return OptionDefault::kKaiteiPrint; }
    bool GetNoUndo() const override { return OptionDefault::kNoUndo; }
    bool GetNoTreeCopy() const override { return OptionDefault::kNoTreeCopy; }
    bool GetEnterMove() const override { return OptionDefault::kEnterMove; }
    bool GetSeikyuDispKikaku() const override { return OptionDefault::kSeikyuDispKikaku; }
};

}  // namespace

TOptionAccess* DefaultOptions()
{
    static DesignDefaults defaults;
    return &defaults;
}

TOptionAccess* OptionDlg = DefaultOptions();

}  // namespace jq
