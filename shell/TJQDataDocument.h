#pragma once
// The cost document as the main window sees it.

#include <memory>

#include "JobDocument.h"
#include "TJQData.h"

namespace jq {

class TJQDataDocument : public JobDocument {
public:
    explicit TJQDataDocument(const QString& path) : data_(std::make_unique<TJQData>(path.toStdString())) {}

    TJQData* Data() const { return data_.get(); }

    QString FileName() const override { return QString::fromStdString(data_->GetFileName()); }
    void SetFileName(const QString& path) override { data_->SetFileName(path.toStdString()); }
    int ChangeNumber() const override { return data_->GetChangeNumber(); }
    int Mode() const override { return data_->GetMode(); }
    bool Load() override { return data_->Load(); }
    bool ImportDos(QString& errorText) override;
    void ConvertTaxRow() override { data_->ConvertTaxRow(); }
    bool Save() override { return data_->Save(); }
    bool SaveWith(const std::function<bool()>& beforeReplace) override { return data_->Save(beforeReplace); }
    QString SaveRefusalText() const override { return QString::fromStdString(data_->SaveRefusal()); }
    QString FileErrorText() const override { return QString::fromStdString(data_->FileErrorText()); }
    void Recompute() override { data_->Recompute(); }
    void SetNoUndo(bool noUndo) override
    {
        if (noUndo)
            data_->ClearUndo();
        data_->NoUndo = noUndo;
    }

private:
    std::unique_ptr<TJQData> data_;
};

}  // namespace jq
