#pragma once
// Clipboard text split into a table of cells: rows at line feeds, cells at
// tabs, every cell trimmed. The one reader of pasted cell text.

#include <QString>
#include <QStringList>
#include <vector>

namespace jq {

class TCellText {
public:
    explicit TCellText(const QString& text);

    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    // Cells in the row; 0 for a row outside the table.
    int GetColCount(int ARow) const;
    // The cell's text; empty for a cell outside the table.
    QString GetText(int ACol, int ARow) const;

private:
    std::vector<QStringList> rows_;
};

}  // namespace jq
