#pragma once
// One cell of the cell grid: its value of one of several types, the format
// it is shown with (pattern, colour, font, justification, its own bottom and
// right lines, a raised frame), whether it may be changed, the list of its
// combo editor and the merged block it belongs to. Unlike TVRGrid, the cell
// grid keeps every cell's data and format itself.

#include "GridTypes.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace jq {

class TCells;

enum class TDatType { dtString, dtInt, dtDouble, dtDate, dtVoid, dtBool };
enum class TJustfyV { vTop, vCenter, vBottom, vMultiline };
enum class TJustfyH { hLeft, hCenter, hRight };
// The combo editor's style; csNone edits the cell in the plain editor.
enum class TDropStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable, csNone };

// The fields of a cell, with the defaults of a new one.
struct TCellFields {
    TDatType DatType = TDatType::dtString;
    QString DatText;
    std::int32_t DatInt = 0;
    TDateTime DatDate = 0;
    double DatDouble = 0;
    bool DatBool = false;
    // False leaves the value 0 of whole and decimal cells blank.
    bool DrawZero = true;
    QString DataFormat;
    // Widths of the bottom and right lines; negative draws none, the pen
    // takes the whole part.
    double LineH = 0;
    Qt::PenStyle LineHStyle = Qt::SolidLine;
    QColor LineHColor = Qt::black;
    double LineV = 0;
    Qt::PenStyle LineVStyle = Qt::SolidLine;
    QColor LineVColor = Qt::black;
    bool ReadOnly = false;
    TDropStyle DropDownList = TDropStyle::csNone;
    QStringList DropDownStr;
    QColor Color = Qt::white;
    QFont Font;
    // The colour of the text, which a QFont does not carry.
    QColor FontColor = Qt::black;
    TJustfyV JustfyV = TJustfyV::vCenter;
    TJustfyH JustfyH = TJustfyH::hLeft;
    bool Grouped = false;
    // The merged block, inclusive grid coordinates.
    std::int32_t GroupTop = -1;
    std::int32_t GroupBottom = -1;
    std::int32_t GroupLeft = -1;
    std::int32_t GroupRight = -1;
    bool Line3D = false;
};

class TCellItem : public TCellFields {
public:
    TCellItem() = default;
    // A copy belongs to no table.
    TCellItem(const TCellItem& other) : TCellFields(other) {}
    TCellItem& operator=(const TCellItem& other);
    void Assign(const TCellItem& source) { *this = source; }

    // Everything but the values: type, DrawZero, pattern, lines, read-only,
    // list, colours, font, justification, group and frame.
    void AttribCopy(const TCellItem& source);
    // The type, the five values, DrawZero and the pattern.
    void DataCopy(const TCellItem& source);
    // DataCopy and both justifications.
    void FormatDataCopy(const TCellItem& source);
    // The five values back to empty, zero and false; the type stays.
    void DataClear();
    // Every format field back to a new cell's; type, values and pattern stay.
    void FormatClear();

    // The text the cell shows and copies.
    QString GetDataAsString() const;
    // Stores a text by the cell's type; false when a whole-number, decimal
    // or date cell cannot read it, and the cell keeps its value.
    bool SetDataAsString(const QString& text);
    // The DT_ flags the text is drawn with.
    unsigned GetDrawTextFormat() const;
    // Stores the block with left <= right and top <= bottom; Grouped stays.
    void SetGroupRect(int left, int top, int right, int bottom);
    bool GroupContains(int col, int row) const;

    // "Cell" with the row and then the column, or the class name for a cell
    // of no table.
    QString GetDisplayName() const;
    TCells* Collection() const { return collection_; }

private:
    friend class TCells;
    TCells* collection_ = nullptr;
};

}  // namespace jq
