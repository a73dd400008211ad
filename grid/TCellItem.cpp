/*
 * Copies, clears, reads and writes the fields of a single cell. The copy and clear methods assign
 * only the TCellFields part, so the cell's link to its table survives them. CopyValues fixes which
 * fields count as values, and the methods that keep values and format apart depend on that split.
 * The text methods use DatType to choose the one value they read or write, leaving the other four
 * as they were.
 */
#include "TCellItem.h"

#include "CellValueText.h"
#include "TCells.h"

#include <algorithm>

namespace jq {

TCellItem& TCellItem::operator=(const TCellItem& other)
{
    // Assigns the base part alone: collection_ stays, so a cell inside a table still belongs to
    // that table after taking another cell's contents.
    static_cast<TCellFields&>(*this) = other;
    return *this;
}

namespace {

// The five data values, whatever the type.
void CopyValues(TCellFields& to, const TCellFields& from)
{
    // A new value field in TCellFields has to be added here, or AttribCopy would overwrite it and
    // DataClear would leave it standing.
    to.DatText = from.DatText;
    to.DatInt = from.DatInt;
    to.DatDate = from.DatDate;
    to.DatDouble = from.DatDouble;
    to.DatBool = from.DatBool;
}

}  // namespace

void TCellItem::AttribCopy(const TCellItem& source)
{
    // Everything is copied and the values are then put back, so a format field added later is
    // carried over without a change here.
    const TCellFields kept = *this;
    static_cast<TCellFields&>(*this) = source;
    CopyValues(*this, kept);
}

void TCellItem::DataCopy(const TCellItem& source)
{
    // The type goes along with the values because it decides which of them the cell reads as its
    // content.
    DatType = source.DatType;
    CopyValues(*this, source);
    DrawZero = source.DrawZero;
    DataFormat = source.DataFormat;
}

void TCellItem::FormatDataCopy(const TCellItem& source)
{
    DataCopy(source);
    JustfyV = source.JustfyV;
    JustfyH = source.JustfyH;
}

void TCellItem::DataClear()
{
    CopyValues(*this, TCellFields());
}

void TCellItem::FormatClear()
{
    TCellItem fresh;
    fresh.DataCopy(*this);
    // DrawZero is a format of the cell: it goes back to its default too.
    fresh.DrawZero = TCellFields().DrawZero;
    static_cast<TCellFields&>(*this) = fresh;
}

QString TCellItem::GetDataAsString() const
{
    switch (DatType) {
        case TDatType::dtString:
            return DatText;
        case TDatType::dtInt:
            return FormatCellInt(DataFormat, DatInt);
        case TDatType::dtDouble:
            return FormatCellDouble(DataFormat, DatDouble);
        case TDatType::dtDate:
            return FormatCellDate(DataFormat, DatDate);
        case TDatType::dtVoid:
            return {};
        case TDatType::dtBool:
            return DatBool ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

bool TCellItem::SetDataAsString(const QString& text)
{
    // The Read functions write straight into the field, so a refused text leaves the old value
    // only as long as they don't touch their target when returning false.
    switch (DatType) {
        case TDatType::dtString:
            DatText = text;
            return true;
        case TDatType::dtInt:
            return ReadCellInt(text, DatInt);
        case TDatType::dtDouble:
            return ReadCellDouble(text, DatDouble);
        case TDatType::dtDate:
            return ReadCellDate(text, DatDate);
        case TDatType::dtVoid:
            // The text is dropped but counts as accepted, so a caller that stops at a refusal goes
            // on.
            return true;
        case TDatType::dtBool:
            // No text is refused: "TRUE", "T" and "1" give true, while "yes", an empty text or "
            // true" with its space gives false.
            DatBool = text.compare(u"true", Qt::CaseInsensitive) == 0 || text.compare(u"t", Qt::CaseInsensitive) == 0 ||
                      text == u"1";
            return true;
    }
    return true;
}

unsigned TCellItem::GetDrawTextFormat() const
{
    unsigned format = DT_LEFT;
    if (JustfyH == TJustfyH::hCenter)
        format = DT_CENTER;
    else if (JustfyH == TJustfyH::hRight)
        format = DT_RIGHT;
    // Vertical flags are combined with DT_SINGLELINE because centring and bottom alignment work on
    // single-line text only; hRight with vBottom gives DT_RIGHT, DT_SINGLELINE and DT_BOTTOM.
    // Wrapped text therefore gets no vertical flag.
    switch (JustfyV) {
        case TJustfyV::vTop:
            return format | DT_SINGLELINE;
        case TJustfyV::vCenter:
            return format | DT_SINGLELINE | DT_VCENTER;
        case TJustfyV::vBottom:
            return format | DT_SINGLELINE | DT_BOTTOM;
        case TJustfyV::vMultiline:
            return format | DT_WORDBREAK | DT_EDITCONTROL;
    }
    return format;
}

void TCellItem::SetGroupRect(int left, int top, int right, int bottom)
{
    // The corners may come in any order: left 4, top 2, right 1, bottom 5 is stored as columns 1
    // to 4 and rows 2 to 5.
    GroupLeft = std::min(left, right);
    GroupRight = std::max(left, right);
    GroupTop = std::min(top, bottom);
    GroupBottom = std::max(top, bottom);
}

bool TCellItem::GroupContains(int col, int row) const
{
    // Grouped is not looked at. The default block of -1 on all sides holds no cell with
    // coordinates from 0 up.
    return col >= GroupLeft && col <= GroupRight && row >= GroupTop && row <= GroupBottom;
}

QString TCellItem::GetDisplayName() const
{
    const int index = collection_ ? collection_->IndexOf(this) : -1;
    const int cols = collection_ ? collection_->GetColCount() : 0;
    // Also keeps the division below from running with a column count of 0.
    if (index < 0 || cols <= 0)
        return QStringLiteral("TCellItem");
    // In a table of 4 columns, index 6 is row 1, column 2, and gives "Cell12".
    return QStringLiteral("Cell%1%2").arg(index / cols).arg(index % cols);
}

}  // namespace jq
