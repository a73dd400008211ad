/*
 * Works out one enabled flag per command from a snapshot of the window and document. A first pass
 * applies each row's own rule; a second copies results onto the rows that follow a twin. Nothing
 * is kept between calls, so a changed input needs a new call.
 */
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
            // An empty optional equals no mode, so without a document both mode rules give false.
            return in.documentMode == DocumentMode::Estimate;
        case EnableRule::BillMode:
            return in.documentMode == DocumentMode::Bill;
        case EnableRule::AsTwin:
        case EnableRule::Never:
            return false;
    }
    return false;
}

CommandStates MenuStates(const MenuStateInput& input)
{
    CommandStates states{};
    for (const CommandItem& item : CommandItems())
        states[IndexOf(item.id)] = RuleEnabled(item, input);
    // The twins are set before the large buttons read them.
    for (const CommandItem& item : CommandItems()) {
        // Such a row must name a twin, as the optional is read unchecked.
        if (item.rule == EnableRule::AsTwin)
            states[IndexOf(item.id)] = states[IndexOf(*item.twin)];
    }
    return states;
}

}  // namespace jq
