#pragma once
// The cell grid: a grid that keeps every cell's value and format itself (in
// Cells) instead of asking its owner. It draws each cell from its item
// (background, check box or text, raised frame, bottom and right lines, a
// merged block as one box from the block's top-left cell), edits it in
// place (a combo box for cells with a list, a click or a space for check
// boxes), inserts and deletes rows and columns, and copies and pastes cell
// texts. Layout, scrolling, selection, the in-place editor and its
// input-method handling come from TVRGrid, whose column items it leaves
// unused.
//
// Editing: the cell takes the editor's text only when the editor closes
// (OnSetEditText is raised then, never while typing). A text a number or
// date cell cannot read is refused and the cell keeps its value.

#include "TCells.h"
#include "TVRGrid.h"

#include <QPixmap>
#include <functional>
#include <memory>

class QComboBox;

namespace jq {

class TCellGrid : public TVRGrid {
    Q_OBJECT
public:
    explicit TCellGrid(QWidget* owner = nullptr);
    ~TCellGrid() override;

    // Raised before the text of a cell other than a check box is drawn; the
    // handler may change the text and the DT_ format. ARect is the cell's
    // rectangle as the paint loop gave it. (Unlike TVRGrid's, row first.)
    std::function<void(int ARow, int ACol, QString& text, const QRect& ARect, TGridDrawState AState, unsigned& format)>
        OnDrawCellText;
    // After each complete paint.
    std::function<void(TCellGrid* Sender)> OnAfterPaint;
    // Kept for owners that assign them; the cell grid never raises them.
    std::function<void(TCellGrid* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCel;
    std::function<void(TCellGrid* Sender)> OnTopLeftChanged;
    // The other events are TVRGrid's: OnDrawCell (last, for every cell),
    // OnGetEditText (starts as the cell's text), OnSetEditText (at the
    // commit, before the cell stores the text), OnGetEditMask,
    // OnColWidthsChanged, OnRowHeightsChanged, and the three that decide
    // alone when assigned: OnCanEditAcceptKey, OnCanGridAcceptKey,
    // OnCanEditModify.

    // The cells follow the counts; surviving cells keep their place.
    void SetColCount(int count);
    void SetRowCount(int count);
    TCells* Cells() const { return cells_.get(); }
    // The grid's cells become a copy of the table.
    void SetCells(const TCells& source);

    // The cell, or none outside the grid. The cells are first brought to the
    // grid's counts, should those have been changed past SetColCount.
    TCellItem* GetCell(int ACol, int ARow);

    // Getters give a new cell's value outside the grid; setters do nothing
    // there, else store, repaint the cell (the grid for a merged cell).
    TDatType GetDatType(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::DatType); }
    void SetDatType(int ACol, int ARow, TDatType v) { SetField(ACol, ARow, &TCellItem::DatType, v); }
    QString GetDatText(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::DatText); }
    void SetDatText(int ACol, int ARow, const QString& v) { SetField(ACol, ARow, &TCellItem::DatText, v); }
    std::int32_t GetDatInt(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::DatInt); }
    void SetDatInt(int ACol, int ARow, std::int32_t v) { SetField(ACol, ARow, &TCellItem::DatInt, v); }
    double GetDatDbl(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::DatDouble); }
    void SetDatDbl(int ACol, int ARow, double v) { SetField(ACol, ARow, &TCellItem::DatDouble, v); }
    TDateTime GetDatDate(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::DatDate); }
    void SetDatDate(int ACol, int ARow, TDateTime v) { SetField(ACol, ARow, &TCellItem::DatDate, v); }
    bool GetDatBool(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::DatBool); }
    void SetDatBool(int ACol, int ARow, bool v) { SetField(ACol, ARow, &TCellItem::DatBool, v); }
    TDropStyle GetDropDownList(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::DropDownList); }
    void SetDropDownList(int ACol, int ARow, TDropStyle v) { SetField(ACol, ARow, &TCellItem::DropDownList, v); }
    QStringList GetDropDownStr(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::DropDownStr); }
    void SetDropDownStr(int ACol, int ARow, const QStringList& v) { SetField(ACol, ARow, &TCellItem::DropDownStr, v); }
    double GetLineH(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::LineH); }
    void SetLineH(int ACol, int ARow, double v) { SetField(ACol, ARow, &TCellItem::LineH, v); }
    Qt::PenStyle GetLineHStyle(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::LineHStyle); }
    void SetLineHStyle(int ACol, int ARow, Qt::PenStyle v) { SetField(ACol, ARow, &TCellItem::LineHStyle, v); }
    QColor GetLineHColor(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::LineHColor); }
    void SetLineHColor(int ACol, int ARow, QColor v) { SetField(ACol, ARow, &TCellItem::LineHColor, v); }
    double GetLineV(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::LineV); }
    void SetLineV(int ACol, int ARow, double v) { SetField(ACol, ARow, &TCellItem::LineV, v); }
    Qt::PenStyle GetLineVStyle(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::LineVStyle); }
    void SetLineVStyle(int ACol, int ARow, Qt::PenStyle v) { SetField(ACol, ARow, &TCellItem::LineVStyle, v); }
    QColor GetLineVColor(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::LineVColor); }
    void SetLineVColor(int ACol, int ARow, QColor v) { SetField(ACol, ARow, &TCellItem::LineVColor, v); }
    QColor GetCellColor(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::Color); }
    void SetCellColor(int ACol, int ARow, QColor v) { SetField(ACol, ARow, &TCellItem::Color, v); }
    QFont GetCellFont(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::Font); }
    void SetCellFont(int ACol, int ARow, const QFont& v) { SetField(ACol, ARow, &TCellItem::Font, v); }
    TJustfyV GetJustfyV(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::JustfyV); }
    void SetJustfyV(int ACol, int ARow, TJustfyV v) { SetField(ACol, ARow, &TCellItem::JustfyV, v); }
    TJustfyH GetJustfyH(int ACol, int ARow) { return Field(ACol, ARow, &TCellItem::JustfyH); }
    void SetJustfyH(int ACol, int ARow, TJustfyH v) { SetField(ACol, ARow, &TCellItem::JustfyH, v); }

    // A column (row) at or past the end is taken as the last one; the
    // others keep their widths (heights), the new one gets the default.
    void InsertCol(int ACol) { InsertOrDelete(ACol, false, true); }
    void DeleteCol(int ACol) { InsertOrDelete(ACol, false, false); }
    void InsertRow(int ARow) { InsertOrDelete(ARow, true, true); }
    void DeleteRow(int ARow) { InsertOrDelete(ARow, true, false); }

    // The cell under a client point; -1 for a coordinate past the last cell.
    QPoint MouseCoord(int X, int Y) const;

    // The shown texts of the selection, a tab between cells, a line feed
    // between rows.
    void CopyToClipboard();
    // Clipboard text into the cells from the current cell on; read-only
    // cells and cells past the grid are left out. A text a cell cannot read
    // ends the paste there (the cells before it stay stored): false then.
    bool PastFromClipboard();

    // The combo editor of list cells, hidden while not in use.
    QComboBox* ComboEditor() const { return combo_; }
    // The check-box pictures, 13 x 13.
    const QPixmap& TickedBoxPicture() const { return tickedBox_; }
    const QPixmap& EmptyBoxPicture() const { return emptyBox_; }

protected:
    void DrawCell(int ACol, int ARow, const QRect& Rect, TGridDrawState State) override;
    bool SelectCell(int ACol, int ARow) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    bool CanEditAcceptKey(QChar Key) override;
    bool CanEditModify() override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    bool CellTakesInputMethod(int ACol, int ARow) const override;
    bool CellTakesLineBreak(int ACol, int ARow) const override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class T>
    T Field(int ACol, int ARow, T TCellFields::*field)
    {
        const TCellItem* cell = GetCell(ACol, ARow);
        return cell ? cell->*field : TCellItem().*field;
    }
    template <class T, class V>
    void SetField(int ACol, int ARow, T TCellFields::*field, const V& value)
    {
        if (TCellItem* cell = GetCell(ACol, ARow)) {
            cell->*field = value;
            RepaintCell(ACol, ARow, *cell);
        }
    }
    // The cell, and the whole grid when the cell is part of a merged block.
    void RepaintCell(int ACol, int ARow, const TCellItem& cell);
    const TCellItem* CellAt(int ACol, int ARow) const { return cells_->GetCell(ACol, ARow); }
    void InsertOrDelete(int index, bool rows, bool insert);

    void DrawBack(GridCanvas& canvas, const TCellItem& cell, const QRect& rect, TGridDrawState state) const;
    void DrawBool(GridCanvas& canvas, const TCellItem& cell, const QRect& rect) const;
    void DrawTextA(GridCanvas& canvas, const TCellItem& cell, int ACol, int ARow, const QRect& rect,
                   TGridDrawState state);
    void DrawLine(GridCanvas& canvas, const TCellItem& cell, const QRect& rect) const;
    void DrawLine3D(GridCanvas& canvas, const QRect& rect) const;
    // Where a check-box picture sits in a rectangle: centred.
    QRect PictureRect(const QRect& rect) const;

    // The editor takes the current cell's font, and grows to show its text.
    void InplaceEditorSetup();
    void InplaceEditorAdjustSize();
    void ComboEditerShow(int ACol, int ARow, const QString& text);
    void ComboEditerExit();

    std::unique_ptr<TCells> cells_;
    QComboBox* combo_ = nullptr;
    QMetaObject::Connection comboFocus_;
    int comboCol_ = -1;
    int comboRow_ = -1;
    QPixmap tickedBox_;
    QPixmap emptyBox_;
};

}  // namespace jq
