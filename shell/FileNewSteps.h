#pragma once
// What the new-document wizard makes of its answers: a new job, with the
// cost tree of a template when one was chosen, or the next change contract
// of the open job in its place.

#include <QMessageBox>
#include <QString>

#include <memory>
#include <optional>

#include "YearMonth.h"

namespace jq {

class TJQData;
class TNodeBase;

// A message the steps leave for the user.
struct FileNewNote {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
};

// The cost tree a template gives a new job.
struct TemplateTree {
    // The template's root with both values of every row and no progress;
    // null where the new job keeps its own tree.
    std::unique_ptr<TNodeBase> root;
    // The template cannot be read: no new job is made.
    bool refused = false;
    std::optional<FileNewNote> note;
};

// Reads the template at path by its extension: a data file of the program
// (".JQ6") or a 建築積算仕様 workbook (".xls", ".xlsx"); any other file
// gives no tree. Nothing is thrown.
TemplateTree ReadTemplateTree(const QString& path);

// A new job's settings from the wizard: the start month, estimate mode, the
// first contract, the tax rate; the figures worked out.
void SetUpNewJob(TJQData& data, const TYearMonth& start, double taxRate);

// "A.Jq6" → "Aの契約変更.Jq6", folder and extension kept.
QString ChangeContractName(const QString& path);

// The open job becomes its next change contract: every row's current values
// become its previous ones, its progress up to the last month its current
// value and carry-over, the months are emptied; the job is renamed, in
// estimate mode, numbered, starting at start, taxed at taxRate and worked
// out. It leaves nothing to undo: going back is opening the former file.
void MakeNextChangeContract(TJQData& data, int changeNumber, const TYearMonth& start, double taxRate);

}  // namespace jq
