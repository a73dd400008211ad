#include "ChangeOnlyEstimate.h"

#include "TJQData.h"

namespace jq {

void MakeChangeOnlyEstimate(TJQData& data)
{
    // The undo group holds rows and places of the tables about to shrink:
    // replayed later it would write into freed rows.
    data.ClearUndo();
    TPNodeBaseArray unchanged;
    data.GetRoot()->CollectUnchanged(unchanged);
    for (auto row = unchanged.rbegin(); row != unchanged.rend(); ++row) {
        TNodeBase* table = (*row)->ParentNode();
        if (table)
            data.RemoveRow(table, (*row)->IndexInParent());
    }
    data.GetRoot()->MakeDifference();
    data.GetRoot()->RestorePrevious();
    data.ClearMonths();
    data.ResetMonths();
    data.SetChangeNumber(0);
    data.SetMode(DocumentMode::Estimate);
    data.Recompute();
    data.SetFileName(kChangeOnlyEstimateName);
    data.ClearUndo();
}

}  // namespace jq
