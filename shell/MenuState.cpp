#include "MenuState.h"

namespace jq {

bool RuleEnabled(const CommandItem& item, const MenuStateInput& in)
{
    switch (item.rule) {
        case EnableRule::Always:
            return true;
        case EnableRule::Window:
            return in.window;
        case EnableRule::EstimateWindow:
            return in.window && in.kind == DocumentWindowKind::Estimate;
        case EnableRule::BillingWindow:
            return in.window && in.kind == DocumentWindowKind::Billing;
        case EnableRule::ActiveWindow:
            return in.window && in.windowEnabled.count(item.id) > 0;
        case EnableRule::EstimateMode:
            return in.documentMode == 0;
        case EnableRule::BillMode:
            return in.documentMode == 1;
        case EnableRule::AsTwin:
        case EnableRule::Never:
            return false;
    }
    return false;
}

std::map<QString, bool> MenuStates(const MenuStateInput& input)
{
    std::map<QString, bool> states;
    for (const CommandItem& item : CommandItems())
        states[QString::fromLatin1(item.name)] = RuleEnabled(item, input);
    // The twins are set before the large buttons read them.
    for (const CommandItem& item : CommandItems()) {
        if (item.rule == EnableRule::AsTwin)
            states[QString::fromLatin1(item.name)] = states.at(QString::fromLatin1(item.twin));
    }
    return states;
}

}  // namespace jq
