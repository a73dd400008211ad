/*
 * Turns blocks of cells and row records into clipboard data and back, pastes text into rows,
 * searches rows and normalises line breaks. The grid is reached only through the callbacks and
 * rectangles passed in, so the functions hold no window state. Pasting alone changes the document;
 * it goes through EditRow inside one edit group.
 */
#include "MitsumoriCommands.h"

#include <QByteArray>
#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "TCellText.h"
#include "TJQData.h"

namespace jq::mitsumori {

QString CellBlockText(const TGridRect& block, const std::function<QString(int col, int row)>& cellText)
{
    QStringList lines;
    // Both bounds are inclusive: columns 2 to 4 of rows 1 to 2 give two lines of three cells, with
    // two tabs in each.
    for (int row = block.Top; row <= block.Bottom; ++row) {
        QStringList cells;
        for (int col = block.Left; col <= block.Right; ++col)
            cells.append(cellText(col, row));
        lines.append(cells.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

QMimeData* MakeClipboardData(const QString& text, const std::optional<std::string>& rows)
{
    auto* mime = new QMimeData;
    mime->setText(text);
    if (rows)
        mime->setData(QString::fromLatin1(kRowsMimeType),
                      QByteArray(rows->data(), static_cast<qsizetype>(rows->size())));
    return mime;
}

std::optional<std::string> ClipboardRows(const QMimeData* data)
{
    const QString type = QString::fromLatin1(kRowsMimeType);
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    const QByteArray bytes = data->data(type);
    // An empty or oversized record counts as none; the size is checked before the bytes are copied
    // into the string.
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) > kMaxRowsBytes)
        return std::nullopt;
    // The explicit length keeps zero bytes inside the record, where a plain C string would end.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// ---- pasting cell text ----

int PasteCellText(TJQData& data, const QString& text, const TGridRect& selection, int currentCol, int currentRow,
                  const CellPasteTarget& target)
{
    const TCellText cells(text);
    const int textRows = cells.GetRowCount();
    auto pasteLine = [&](int line, int gridRow, int firstCol) {
        TNodeBase* node = target.node(gridRow);
        if (!node)
            return;  // past the table
        // Each cell's commit tells what it changed.
        data.EditRow(node, TEditRecord::Change, [&](TNodeBase&) {
            // The line's own column count is used, so lines of different lengths each fill only
            // the cells they have.
            for (int j = 0; j < cells.GetColCount(line); ++j)
                target.commit(firstCol + j, gridRow, cells.GetText(j, line));
            return TEditScope::None;
        });
    };
    // The paste is one edit, told once.
    TEditGroup group(data);
    // One line repeats over the selection: with rows 3 to 5 selected it is pasted three times, yet
    // 1 is returned. Several lines ignore the selection and start at the current cell.
    if (textRows == 1) {
        for (int row = selection.Top; row <= selection.Bottom; ++row)
            pasteLine(0, row, selection.Left);
    } else {
        for (int line = 0; line < textRows; ++line)
            pasteLine(line, currentRow + line, currentCol);
    }
    return textRows;
}

// ---- find ----

std::optional<FindHit> FindRow(const TPNodeBaseArray& rows, const TNodeBase* current, const QString& text, bool down,
                               const std::function<QString(int col, const TNodeBase& node)>& cellText)
{
    static const std::vector<int> columns = [] {
        std::vector<int> all;
        for (int col = kFindFirstCol; col <= kFindLastCol; ++col)
            all.push_back(col);
        return all;
    }();
    return FindRow(rows, current, text, down, columns, cellText);
}

std::optional<FindHit> FindRow(const TPNodeBaseArray& rows, const TNodeBase* current, const QString& text, bool down,
                               std::span<const int> columns,
                               const std::function<QString(int col, const TNodeBase& node)>& cellText)
{
    if (text.isEmpty() || !current)
        return std::nullopt;
    const auto at = std::find(rows.begin(), rows.end(), current);
    if (at == rows.end())
        return std::nullopt;
    // Signed, so that a search upwards from row 0 steps to -1 and ends the loop.
    const auto size = static_cast<std::ptrdiff_t>(rows.size());
    const std::ptrdiff_t step = down ? 1 : -1;
    // QString compares UTF-16 units: no half of one character can match
    // another, as a byte search over code page 932 text could.
    for (std::ptrdiff_t i = (at - rows.begin()) + step; i >= 0 && i < size; i += step) {
        for (const int col : columns) {
            if (cellText(col, *rows[i]).contains(text, Qt::CaseSensitive))
                return FindHit{rows[i], col};
        }
    }
    return std::nullopt;
}

// ---- two-line edit ----

QString ToCrLf(const QString& text)
{
    QString lines = text;
    // The pair goes first; replacing lone CRs before it would turn one CR LF into two breaks. With
    // every break then an LF, the last step cannot double an existing CR.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    lines.replace(QChar::LineSeparator, QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines;
}

}  // namespace jq::mitsumori
