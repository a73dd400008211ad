#pragma once
// One column of a TVRGrid: how its title and data cells look and which type
// its data has. The grid keeps one item per column, the fixed ones included.

#include "GridTypes.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

namespace jq {

class TColumns;
class TVRGrid;

class TColumnItem {
public:
    explicit TColumnItem(TColumns* collection);
    TColumnItem(const TColumnItem&) = delete;
    TColumnItem& operator=(const TColumnItem&) = delete;
    ~TColumnItem();

    // Copies the display settings only, whether the column holds figures
    // among them: data type, format, numbering and the data events stay as
    // they are. Does not repaint.
    void Assign(const TColumnItem& source);

    TColumns* Collection() const { return collection_; }
    int Index() const;
    // Repaints the item's column in its grid.
    void Invalidate();

    const QString& Title() const { return title_; }
    void SetTitle(const QString& value);
    TAlignmentV TitleAlignV() const { return titleAlignV_; }
    void SetTitleAlignV(TAlignmentV value);
    TAlignment TitleAlignH() const { return titleAlignH_; }
    void SetTitleAlignH(TAlignment value);
    bool TitleWordWrap() const { return titleWordWrap_; }
    void SetTitleWordWrap(bool value);
    const QFont& TitleFont() const { return titleFont_; }
    // Copies the font and stops following the grid's font.
    void SetTitleFont(const QFont& value);
    QColor Color() const { return color_; }
    void SetColor(QColor value);
    bool ParentFont() const { return parentFont_; }
    // True copies the grid's font into both fonts.
    void SetParentFont(bool value);
    TAlignmentV AlignV() const { return alignV_; }
    void SetAlignV(TAlignmentV value);
    TAlignment AlignH() const { return alignH_; }
    void SetAlignH(TAlignment value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& value);
    bool Readonly() const { return readonly_; }
    void SetReadonly(bool value) { readonly_ = value; }
    // Line widths on the sides of every data cell; negative draws none.
    int LineLeft() const { return lineLeft_; }
    void SetLineLeft(int value);
    int LineRight() const { return lineRight_; }
    void SetLineRight(int value);
    int LineTop() const { return lineTop_; }
    void SetLineTop(int value);
    int LineBottom() const { return lineBottom_; }
    void SetLineBottom(int value);
    TColumnDataType DataType() const { return dataType_; }
    void SetDataType(TColumnDataType value) { dataType_ = value; }
    // Whether its data cells hold figures, which show whole or as the
    // overflow mark, never cut; unless told, the columns of numbers do.
    bool Figures() const { return figures_.value_or(FiguresByType()); }
    void SetFigures(bool value);
    // Pattern for dtDouble and dtDate values: "#,##0.00", "yyyy/MM/dd".
    const QString& DataFormat() const { return dataFormat_; }
    void SetDataFormat(const QString& value) { dataFormat_ = value; }
    bool AutoNumber() const { return autoNumber_; }
    void SetAutoNumber(bool value);
    // The grid's width of the item's column; 0 without a grid column.
    int Width() const;
    void SetWidth(int value);
    QString DisplayName() const { return QStringLiteral("TColumnItem"); }
    QString Name() const { return DisplayName(); }

    // Text format flags of the title and of the data cells.
    unsigned TitleTextFormat() const;
    unsigned DataTextFormat() const;

    std::function<void(TVRGrid* Sender, int ACol, int ARow, int Index, const QString& Value)> OnSetDataString;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, int Index, int Value)> OnSetDataInt;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, int Index, double Value)> OnSetDataDouble;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, int Index, TDateTime Value)> OnSetDataDate;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, int Index, QString& Value, bool Editing)> OnGetDataString;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, int Index, int& Value, bool Editing)> OnGetDataInt;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, int Index, double& Value, bool Editing)> OnGetDataDouble;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, int Index, TDateTime& Value, bool Editing)> OnGetDataDate;

private:
    template <typename T>
    void Store(T& field, const T& value)
    {
        field = value;
        Invalidate();
    }
    TVRGrid* Grid() const;
    bool FiguresByType() const { return dataType_ == dtInt || dataType_ == dtDouble; }

    TColumns* collection_;
    QString title_;
    TAlignmentV titleAlignV_ = vCenter;
    TAlignment titleAlignH_ = taCenter;
    bool titleWordWrap_ = false;
    QFont titleFont_;
    QColor color_ = Qt::white;
    bool parentFont_ = true;
    TAlignmentV alignV_ = vCenter;
    TAlignment alignH_ = taLeftJustify;
    bool wordWrap_ = false;
    QFont font_;
    bool readonly_ = false;
    int lineLeft_ = -1;
    int lineRight_ = -1;
    int lineTop_ = -1;
    int lineBottom_ = -1;
    TColumnDataType dataType_ = dtString;
    std::optional<bool> figures_;
    QString dataFormat_;
    bool autoNumber_ = false;
};

}  // namespace jq
