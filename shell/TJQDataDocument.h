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
    int ChangeNumber() const override { return data_->GetChangeNumber(); }
    int Mode() const override { return data_->GetMode(); }
    bool Load() override { return data_->Load(); }
    void Recompute() override { data_->Recompute(); }
    void SetNoUndo(bool noUndo) override { data_->NoUndo = noUndo; }

private:
    std::unique_ptr<TJQData> data_;
};

}  // namespace jq
