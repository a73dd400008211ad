#include "TCellText.h"

namespace jq {

namespace {

// Spaces and control characters go from both ends (a carriage return before
// the line feed too); a full-width space is text and stays.
QString TrimCell(QStringView cell)
{
    qsizetype begin = 0;
    qsizetype end = cell.size();
    while (begin < end && cell[begin].unicode() <= 32)
        ++begin;
    while (end > begin && cell[end - 1].unicode() <= 32)
        --end;
    return cell.mid(begin, end - begin).toString();
}

// Pieces between separators; a separator at the very end opens no piece, so a
// closing line feed adds no row and a closing tab no cell.
template <typename Visit>
void SplitPieces(QStringView text, QChar separator, Visit visit)
{
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype next = text.indexOf(separator, pos);
        if (next < 0)
            next = text.size();
        visit(text.mid(pos, next - pos));
        pos = next + 1;
    }
}

}  // namespace

TCellText::TCellText(const QString& text)
{
    QStringView whole(text);
    // Text ends at its first NUL, as the clipboard's does.
    const qsizetype nul = whole.indexOf(QChar(u'\0'));
    if (nul >= 0)
        whole = whole.left(nul);
    SplitPieces(whole, u'\n', [this](QStringView line) {
        QStringList cells;
        SplitPieces(line, u'\t', [&cells](QStringView cell) { cells.append(TrimCell(cell)); });
        rows_.push_back(std::move(cells));
    });
}

int TCellText::GetColCount(int ARow) const
{
    if (ARow < 0 || ARow >= GetRowCount())
        return 0;
    return static_cast<int>(rows_[ARow].size());
}

QString TCellText::GetText(int ACol, int ARow) const
{
    if (ACol < 0 || ACol >= GetColCount(ARow))
        return {};
    return rows_[ARow][ACol];
}

}  // namespace jq
