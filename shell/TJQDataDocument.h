#pragma once
// The cost document as the main window sees it.

#include <memory>
#include <vector>

#include "DocumentObserver.h"
#include "JobDocument.h"
#include "TJQData.h"

namespace jq {

class TJQDataDocument : public JobDocument, private TDocumentObserver {
public:
    explicit TJQDataDocument(const QString& path);

    TJQData* Data() const override { return data_.get(); }

    QString FileName() const override { return QString::fromStdString(data_->GetFileName()); }
    void SetFileName(const QString& path) override { data_->SetFileName(path.toStdString()); }
    int ChangeNumber() const override { return data_->GetChangeNumber(); }
    DocumentMode Mode() const override { return data_->GetMode(); }
    bool Load() override;
    bool ImportDos(QString& errorText) override;
    void ConvertTaxRow() override;
    bool Save() override { return data_->Save(); }
    bool SaveWith(const std::function<bool()>& beforeReplace) override { return data_->Save(beforeReplace); }
    QString SaveRefusalText() const override { return QString::fromStdString(data_->SaveRefusal()); }
    QString FileErrorText() const override { return QString::fromStdString(data_->FileErrorText()); }
    void Recompute() override;
    void NoteChangedRows(const std::vector<TNodeBase*>& rows) override;
    bool RecomputeNoted(std::vector<TNodeBase*>& movedTables) override;
    void SetNoUndo(bool noUndo) override { data_->SetNoUndo(noUndo); }
    bool IsModified() const override { return data_->IsModified(); }
    void SetModified(bool modified) override { data_->SetModified(modified); }

    // Beyond this many rows noted (a paste), the whole job is recomputed.
    static constexpr std::size_t kMaxNotedRows = 1000;

private:
    // A row leaving the tree takes the noted rows at or below it along;
    // the table it leaves is noted by the document itself.
    void RowLeaving(TNodeBase* row, const std::vector<TNodeBase*>& tables) override;
    void ForgetNoted(bool wholeJob);

    std::unique_ptr<TJQData> data_;
    TObserverSubscription watching_;
    // Rows of this tree noted since the last recomputation, none of them
    // freed since.
    std::vector<TNodeBase*> noted_;
    bool wholeJob_ = false;
};

}  // namespace jq
