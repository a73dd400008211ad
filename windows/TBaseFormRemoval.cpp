// What a sheet window does when the document says its table is leaving.

#include <QMdiSubWindow>
#include <algorithm>

#include "TBaseForm.h"
#include "TJQData.h"

namespace jq {

void TBaseForm::RowLeaving(TNodeBase* row, const std::vector<TNodeBase*>& tables)
{
    // The tree's items may point at the row or into it: the next refresh
    // checks them against the document before touching a node, unless it
    // rebuilds the branch of the table the row left.
    treeStale_ = true;
    staleBranches_.push_back(row->ParentNode());
    if (!FSheet || std::find(tables.begin(), tables.end(), FSheet) == tables.end())
        return;
    // The window is freed only once control returns to the event loop:
    // until then it shows the root, never the freed table; when the root
    // itself goes (a load into this document), nothing.
    const bool rootLeaving = std::find(tables.begin(), tables.end(), FData->GetRoot()) != tables.end();
    if (rootLeaving)
        FSheet = nullptr;
    else
        OpenTable(FData->GetRoot());
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

}  // namespace jq
