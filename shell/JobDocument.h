#pragma once
// What the main window needs of the one open document. The cost document
// of the model answers it through a thin adapter; tests answer it with a
// recorder.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "DocumentMode.h"

namespace jq {

class TJQData;
class TNodeBase;

class JobDocument {
public:
    virtual ~JobDocument() = default;

    // The cost document itself, for the windows, reports and exports that
    // work on its rows; null for a document that has none (a test's recorder).
    virtual TJQData* Data() const { return nullptr; }

    // The document's path; the untitled name "無題" for a new document.
    virtual QString FileName() const = 0;
    virtual void SetFileName(const QString& path) = 0;
    // 0 for the first contract, n for the n-th change contract.
    virtual int ChangeNumber() const = 0;
    virtual DocumentMode Mode() const = 0;
    // Reads the data file named by FileName into the document; false when
    // it cannot be read. A failed read leaves the document as it was.
    virtual bool Load() = 0;
    // Reads the DOS edition's file named by FileName; false with the text
    // to show when it cannot be read, the document then left as it was.
    virtual bool ImportDos(QString& errorText) = 0;
    // After loading a first-version file: the tax row becomes month figures.
    virtual void ConvertTaxRow() = 0;
    // Writes the whole document to FileName through a temporary file that
    // is renamed into place, so a failed write leaves the file as it was.
    virtual bool Save() = 0;
    // Save with a step run just before writing, once the document and the
    // file passed the checks that need no writing (the backup goes there);
    // when the step fails nothing is written.
    virtual bool SaveWith(const std::function<bool()>& beforeReplace) { return beforeReplace() && Save(); }
    // The message for the user when the last save refused the document
    // itself before writing anything (too large to be read back); empty
    // when the failure lies with the file or the disk.
    virtual QString SaveRefusalText() const { return {}; }
    // The system's reason for the last failed Load or Save, when it had one.
    virtual QString FileErrorText() const = 0;
    virtual void Recompute() = 0;
    // The rows a numeric edit changed, told while the edit stands (before
    // anything else can change the tree); RecomputeNoted then works out
    // those rows, the rows the row commands put in or took out, and the
    // tables above them. It answers false when it worked out the whole job
    // after all, else true with the tables whose rows changed in
    // movedTables. A document that cannot tell what a row touches
    // recomputes everything.
    virtual void NoteChangedRows(const std::vector<TNodeBase*>& rows) { (void)rows; }
    virtual bool RecomputeNoted(std::vector<TNodeBase*>& movedTables)
    {
        movedTables.clear();
        Recompute();
        return false;
    }
    // Whether the document holds changes not yet saved: every edit sets it,
    // a successful Load or Save clears it; the main window sets it where it
    // changes the job as a whole.
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
    // Undo recording on or off; switching it off also drops what was
    // recorded, so that nothing recorded before can be replayed later.
    virtual void SetNoUndo(bool noUndo) = 0;
};

// Makes an empty document with the given path (nothing is read).
using DocumentFactory = std::function<std::unique_ptr<JobDocument>(const QString& path)>;

}  // namespace jq
