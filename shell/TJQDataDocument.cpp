/*
 * Wraps a cost data tree and decides how much of it the next recomputation must cover. Edits note
 * their rows; RecomputeNoted then works out just those, or the whole job once wholeJob_ is set.
 * Loading, importing and converting set that flag, and a recomputation clears it.
 */
#include "TJQDataDocument.h"

#include <algorithm>

#include "ImportDosData.h"
#include "TNodeBase.h"

namespace jq {

TJQDataDocument::TJQDataDocument(const QString& path)
    : data_(std::make_unique<TJQData>(path.toStdString())), watching_(data_->Observe(this))
{
}

bool TJQDataDocument::Load()
{
    ForgetNoted(true);
    return data_->Load();
}

void TJQDataDocument::ConvertTaxRow()
{
    ForgetNoted(true);
    data_->ConvertTaxRow();
}

void TJQDataDocument::Recompute()
{
    ForgetNoted(false);
    data_->Recompute();
}

void TJQDataDocument::NoteChangedRows(const std::vector<TNodeBase*>& rows)
{
    // Once a whole pass is due, single rows add nothing to it.
    if (wholeJob_)
        return;
    // Each row is looked at now, while its edit stands: one outside this
    // document's tree makes the next recomputation a whole one.
    for (TNodeBase* row : rows) {
        if (!row)
            continue;
        const TNodeBase* top = row;
        while (top->ParentNode())
            top = top->ParentNode();
        // Repeats count here, since duplicates are dropped only in RecomputeNoted: with 1000
        // entries noted, the next row switches to the whole job.
        if (top != data_->GetRoot() || noted_.size() >= kMaxNotedRows) {
            ForgetNoted(true);
            return;
        }
        noted_.push_back(row);
    }
}

bool TJQDataDocument::RecomputeNoted(std::vector<TNodeBase*>& movedTables)
{
    movedTables.clear();
    if (wholeJob_) {
        Recompute();
        return false;
    }
    std::sort(noted_.begin(), noted_.end());
    noted_.erase(std::unique(noted_.begin(), noted_.end()), noted_.end());
    TJQData::RowChanges changes;
    data_->RecomputeChanged(noted_, &changes);
    ForgetNoted(false);
    if (changes.whole) {
        Recompute();
        return false;
    }
    movedTables = std::move(changes.tables);
    return true;
}

void TJQDataDocument::RowLeaving(TNodeBase* row, const std::vector<TNodeBase*>&)
{
    // The root leaving means a new tree: nothing noted can be followed.
    if (!row->ParentNode()) {
        ForgetNoted(true);
        return;
    }
    // Drops the row and its descendants, found by climbing parent links, so the links must still
    // stand when this is called.
    std::erase_if(noted_, [row](const TNodeBase* noted) {
        for (const TNodeBase* n = noted; n; n = n->ParentNode())
            if (n == row)
                return true;
        return false;
    });
}

void TJQDataDocument::ForgetNoted(bool wholeJob)
{
    noted_.clear();
    wholeJob_ = wholeJob;
}

bool TJQDataDocument::ImportDos(QString& errorText)
{
    // Set before the import, so a failed one also leaves a whole recomputation due.
    ForgetNoted(true);
    std::string error;
    if (ImportDosData(*data_, error))
        return true;
    errorText = QString::fromStdString(error);
    return false;
}

}  // namespace jq
