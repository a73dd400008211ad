#pragma once
// What the main window needs of the one open document. The cost document
// of the model answers it through a thin adapter; tests answer it with a
// recorder.

#include <QString>

#include <functional>
#include <memory>

namespace jq {

class JobDocument {
public:
    virtual ~JobDocument() = default;

    // The document's path; the untitled name "無題" for a new document.
    virtual QString FileName() const = 0;
    // 0 for the first contract, n for the n-th change contract.
    virtual int ChangeNumber() const = 0;
    // 0 estimate mode, 1 bill mode.
    virtual int Mode() const = 0;
    // Reads the file named by FileName into the empty document; false, or
    // an exception, when it cannot be read.
    virtual bool Load() = 0;
    virtual void Recompute() = 0;
    virtual void SetNoUndo(bool noUndo) = 0;
};

// Makes an empty document with the given path (nothing is read).
using DocumentFactory = std::function<std::unique_ptr<JobDocument>(const QString& path)>;

}  // namespace jq
