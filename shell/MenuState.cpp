#include "MenuState.h"

namespace jq {

bool RuleEnabled(EnableRule rule, const MenuStateInput& in)
{
    const bool estimate = in.window && in.kind == DocumentWindowKind::Estimate;
    const EstimateQueries& q = in.estimate;
    switch (rule) {
    case EnableRule::Always:
        return true;
    case EnableRule::Window:
        return in.window;
    case EnableRule::EstimateWindow:
        return estimate;
    case EnableRule::BillingWindow:
        return in.window && in.kind == DocumentWindowKind::Billing;
    case EnableRule::Undo:
        return in.window && !in.undoCaption.isEmpty();
    case EnableRule::EditableSelection:
        return in.window && in.canEditSelection;
    case EnableRule::ClipboardText:
        return in.window && in.clipboardText;
    case EnableRule::TextColumn:
        return in.window && in.textColumn;
    case EnableRule::FixCols:
        return in.window && in.canFixCols;
    case EnableRule::PageBreak:
        return in.window && in.pageBreak;
    case EnableRule::EstimateMode:
        return in.documentMode == 0;
    case EnableRule::BillMode:
        return in.documentMode == 1;
    case EnableRule::InsertByDialog:
        return estimate && q.insertByDialog;
    case EnableRule::InsertNode:
        return estimate && q.insertNode;
    case EnableRule::InsertIssiki:
        return estimate && q.insertIssiki;
    case EnableRule::InsertUtiwake:
        return estimate && q.insertUtiwake;
    case EnableRule::InsertTytle:
        return estimate && q.insertTytle;
    case EnableRule::InsertSyokei:
        return estimate && q.insertSyokei;
    case EnableRule::InsertRuikei:
        return estimate && q.insertRuikei;
    case EnableRule::InsertVoid:
        return estimate && q.insertVoid;
    case EnableRule::InsertKeihi:
        return estimate && q.insertKeihi;
    case EnableRule::ChangeKind:
        return estimate && q.changeKind;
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
        states[QString::fromLatin1(item.name)] = RuleEnabled(item.rule, input);
    // The twins are set before the large buttons read them.
    for (const CommandItem& item : CommandItems()) {
        if (item.rule == EnableRule::AsTwin)
            states[QString::fromLatin1(item.name)] = states.at(QString::fromLatin1(item.twin));
    }
    return states;
}

}  // namespace jq
