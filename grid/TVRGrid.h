#pragma once
// The sheet grid. It holds no cell data: every text it shows, edits, copies
// or pastes goes through its owner's events. On top of the plain grid
// (fixed rows and columns, cell-wise scrolling, selection, sizing, in-place
// editing) it draws a title row from its column items, colours data cells by
// column, draws side lines and shows asterisks for numbers that do not fit.
//
// Editing: OnSetEditText is raised with EditorMode() true for every change of
// the editor's text (the filling of a newly opened editor included) and once
// more with EditorMode() false when the editor closes: by moving to another
// cell, Enter, a mouse press in the grid, the grid losing the focus or
// SetEditorMode(false). Owners store a value only from that last call.
// Escape ends the edit with the cell's own text: the editor shows again what
// it opened with (a change reported with EditorMode() true) and closes
// without that last call, so nothing is stored.
// Ctrl+Enter types a line feed, not an Enter: in a text column's editor it
// starts a second line (CR LF), elsewhere it does nothing.

#include "GridLayout.h"
#include "GridTypes.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <functional>
#include <memory>

class QKeyEvent;
class QLineEdit;

namespace jq {

class GridCanvas;
class GridInplaceEditor;
class TColumns;

class TVRGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TVRGrid(QWidget* owner = nullptr);
    ~TVRGrid() override;

    // The grid's own events.
    std::function<void(TVRGrid* Sender, int FromIndex, int ToIndex)> OnColumnMoved;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, const QRect& Rect, TGridDrawState State)> OnDrawCell;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, QString& Value)> OnGetEditMask;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, QString& Value)> OnGetEditText;
    std::function<void(TVRGrid* Sender, int FromIndex, int ToIndex)> OnRowMoved;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCel;
    std::function<void(TVRGrid* Sender, int ACol, int ARow, const QString& Value)> OnSetEditText;
    std::function<void(TVRGrid* Sender)> OnTopLeftChanged;
    std::function<void(TVRGrid* Sender, QChar Key, bool& CanEdit)> OnCanEditAcceptKey;
    std::function<void(TVRGrid* Sender, int Key, Qt::KeyboardModifiers Shift, bool& CanEdit)> OnCanGridAcceptKey;
    std::function<void(TVRGrid* Sender)> OnColWidthsChanged;
    std::function<void(TVRGrid* Sender)> OnRowHeightsChanged;
    // Kept for owners that assign it; the grid never raises it.
    std::function<void(TVRGrid* Sender)> OnHideEditor;
    std::function<void(TVRGrid* Sender, bool& CanEdit)> OnCanEditModify;
    // A cell that never takes a value (a total row): no editor opens on it
    // and the input method stays off there. Asked whenever the current cell
    // moves, so the handler only answers.
    std::function<void(const TVRGrid* Sender, int ACol, int ARow, bool& ReadOnly)> OnGetCellReadOnly;
    // Raised for every data cell after the grid filled it and drew its lines,
    // before the text is drawn: the handler may paint on Canvas(), change the
    // text rectangle, the text, the DT_ format and SwDrawCell (which only
    // suppresses OnDrawCell). The text is then drawn with the font, font
    // colour and rectangle the handler left.
    std::function<void(TVRGrid* Sender, int ACol, int ARow, QRect& ARect, TGridDrawState AState, QString& Value,
                       unsigned& wFormat, bool& SwDrawCell)>
        OnDrawCellText;

    // Whether a data cell holds a figure, which shows whole or as the
    // overflow mark: the column's Figures() unless the handler says
    // otherwise (captions in some rows of a column of figures).
    std::function<void(TVRGrid* Sender, int ACol, int ARow, bool& Figure)> OnFigureCell;

    // The control's ordinary input events. Key codes are Qt::Key values;
    // OnKeyPress gets the typed character (Enter as '\r', Backspace as '\b')
    // and may change it or clear it to take it.
    std::function<void(TVRGrid* Sender)> OnClick;
    std::function<void(TVRGrid* Sender)> OnDblClick;
    std::function<void(TVRGrid* Sender)> OnEnter;
    std::function<void(TVRGrid* Sender)> OnExit;
    std::function<void(TVRGrid* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(TVRGrid* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyUp;
    std::function<void(TVRGrid* Sender, QChar& Key)> OnKeyPress;
    std::function<void(TVRGrid* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseDown;
    std::function<void(TVRGrid* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseUp;
    std::function<void(TVRGrid* Sender, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;

    TColumns* Columns() const { return columns_.get(); }
    void SetColumns(const TColumns& source);
    bool ColumnsSizing() const { return columnsSizing_; }

    int ColCount() const { return layout_.ColCount(); }
    // Keeps one column item per column: new columns get default items,
    // surviving items keep their display settings only.
    void SetColumnCount(int count);
    int RowCount() const { return layout_.RowCount(); }
    void SetRowCount(int count);
    int FixedCols() const { return layout_.FixedCols(); }
    void SetFixedCols(int count);
    int FixedRows() const { return layout_.FixedRows(); }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return layout_.DefaultColWidth(); }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return layout_.DefaultRowHeight(); }
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const { return layout_.ColWidth(col); }
    void SetColWidths(int col, int width);
    // The narrowest width at which the column's data cells show the text
    // whole, in the font they draw it with.
    int ColWidthShowing(int col, const QString& text) const;
    int RowHeights(int row) const { return layout_.RowHeight(row); }
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return layout_.LineWidth(); }
    void SetGridLineWidth(int width);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool value);
    QColor Color() const { return color_; }
    void SetColor(QColor color);
    QColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(QColor color);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

    // The current cell; setting it moves there as the keyboard does.
    int Col() const { return col_; }
    int Row() const { return row_; }
    void SetCol(int col);
    void SetRow(int row);
    // Moves the current cell as a click or an arrow key does: the editor
    // closes with its text stored, the selection collapses onto the cell,
    // the cell is scrolled into view and OnClick follows.
    void MoveToCell(int ACol, int ARow);
    TGridRect Selection() const;
    // The block's top-left becomes the anchor, its bottom-right the current cell.
    void SetSelection(const TGridRect& rect);
    int LeftCol() const { return layout_.LeftCol(); }
    void SetLeftCol(int col);
    int TopRow() const { return layout_.TopRow(); }
    void SetTopRow(int row);
    int VisibleColCount() const { return layout_.VisibleColCount(); }
    int VisibleRowCount() const { return layout_.VisibleRowCount(); }

    bool EditorMode() const { return editorMode_; }
    // True opens the editor on the current cell (when editing is on), false
    // closes it and commits its text.
    void SetEditorMode(bool value);
    QLineEdit* InplaceEditor() const;
    // The drawing surface, valid only while the grid paints.
    GridCanvas* Canvas() const { return canvas_; }
    // Turns input-method composition on or off for typing into the grid and
    // its editor (owners switch it per column). Cells of number columns
    // (dtInt, dtDouble) keep it off whatever the owner asked, however they
    // are reached or opened.
    void SetInputMethodOpen(bool open);
    bool InputMethodOpen() const { return testAttribute(Qt::WA_InputMethodEnabled); }

    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateCell(int ACol, int ARow);
    void InvalidateGrid();
    // Client (viewport) rectangles; empty for cells out of view.
    QRect CellRect(int ACol, int ARow) const { return layout_.CellRect(ACol, ARow); }
    QRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    // The selection's edit texts, a tab between cells, a line feed between rows.
    void CopyToClipBoard();
    // Clipboard text into the cells from the selection (one row, repeated
    // into every selected row) or from the current cell (several rows);
    // cells past the last column or row are left out.
    void PasteFromClipBoard();

    // The column's text of a data cell from the column's numbering and data
    // events; false when the column has no item.
    bool GetDataByType(int ACol, int ARow, QString& Value, bool Editing);

protected:
    virtual void DrawCell(int ACol, int ARow, const QRect& Rect, TGridDrawState State);
    virtual bool SelectCell(int ACol, int ARow);
    virtual QString GetEditMask(int ACol, int ARow);
    virtual QString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const QString& Value);
    virtual bool CanEditAcceptKey(QChar Key);
    virtual bool CanGridAcceptKey(int Key, Qt::KeyboardModifiers Shift);
    virtual bool CanEditModify();
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    virtual void TopLeftChanged();
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // A character that does not open the editor: the owner's OnKeyPress,
    // then Enter opens a closed editor and closes an open one.
    void KeyPress(QChar& Key);
    // Whether typing into the cell goes through the input method: not in a
    // number column (dtInt, dtDouble) nor in a read-only column or cell.
    virtual bool CellTakesInputMethod(int ACol, int ARow) const;
    // The owner's OnGetCellReadOnly; false without one.
    bool CellReadOnly(int ACol, int ARow) const;
    // Whether Ctrl+Enter starts a new line in the cell's editor: text
    // columns only.
    virtual bool CellTakesLineBreak(int ACol, int ARow) const;
    // The selection's cell texts, a tab between cells, a line feed between
    // rows, nothing after the last.
    QString SelectionText(const std::function<QString(int, int)>& cellText) const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

public:
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    friend class GridInplaceEditor;
    // A cell's text stands this far in from its sides, and from its top and
    // bottom.
    static constexpr int kTextInsetX = 3, kTextInsetY = 2;
    enum class MouseState { None, Selecting, ColSizing, RowSizing, ColMoving, RowMoving };

    void PaintCell(GridCanvas& canvas, int col, int row, const QRect& rect);
    void PaintLines(QPainter& painter, int col, int row, const QRect& rect) const;
    void DrawCellText(GridCanvas& canvas, const QString& text, const QRect& rect, unsigned format, bool wordWrap,
                      TAlignmentV placement);
    // A figure's cell: the figure whole in the part of the cell in view, or
    // the overflow mark there, or nothing in a sliver too narrow for a digit.
    void DrawFigure(GridCanvas& canvas, int col, const QString& text, const QRect& rect, unsigned format, bool wordWrap,
                    TAlignmentV placement);
    void StoreColumnData(int col, int row, const QString& value);
    TGridDrawState DrawStateOf(int col, int row) const;
    bool IsActiveControl() const;

    bool MoveCurrent(int col, int row, bool moveAnchor, bool show);
    void MoveAnchor(int col, int row);
    void FocusCell(int col, int row, bool moveAnchor);
    void ClampCurrent();
    void Click();
    void ShowEditor(bool selectAll, bool focusEditor = true);
    void ShowEditorChar(QKeyEvent* event);
    void HideEditor();
    // Escape: closes the editor with the text it opened with, storing nothing.
    void CancelEditor();
    void CloseEditorWidget();
    void DropEditorOutside(int colCount, int rowCount);
    void PlaceEditor();
    void EditorTextChanged(const QString& text);
    // A key or shortcut check the grid takes for the editor it hosts.
    bool ForwardToEditor(QEvent* event);
    void FocusLeft(Qt::FocusReason reason);
    // The input method's state for the current cell, then TellInputMethod.
    void ApplyInputMethod();
    // Hands the input method the enabled state and the rectangle of the
    // current cell (or of the composition in its editor), so its candidate
    // window opens at the cell.
    void TellInputMethod();
    // Ctrl+Enter starts a new line in the editor of a text column.
    bool AcceptsLineBreak() const;
    // The character a key event types as the grid's key-press handling sees
    // it: Ctrl+Enter types a line feed, Enter a carriage return; null for
    // keys that type nothing.
    static QChar TypedCharacter(const QKeyEvent* event);
    // Alt or Meta held: the key is a shortcut, for the window, and types
    // nothing into a cell.
    static bool HeldForShortcut(const QKeyEvent* event);
    void MoveColumn(int fromIndex, int toIndex);
    void MoveRow(int fromIndex, int toIndex);

    void SetTopLeft(int leftCol, int topRow);
    void UpdateScrollBars();
    void LayoutChanged();
    void SyncLines();

    GridLayout layout_;
    std::unique_ptr<TColumns> columns_;
    bool columnsSizing_ = false;
    TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    bool defaultDrawing_ = true;
    QColor color_;
    QColor fixedColor_;
    TScrollStyle scrollBars_ = ssBoth;
    TBorderStyle borderStyle_ = bsSingle;

    int col_ = 1;
    int row_ = 1;
    int anchorCol_ = 1;
    int anchorRow_ = 1;

    GridInplaceEditor* editor_ = nullptr;
    bool editorMode_ = false;
    int editCol_ = -1;
    int editRow_ = -1;
    // What the owner gave the editor when it opened: the cell's own text.
    QString editStartText_;
    bool fillingEditor_ = false;
    bool closingEditor_ = false;
    // A composition began on the grid and opened the editor: the focus stays
    // here until the editor closes, since moving it would reset the input
    // method in the middle of the words that follow; keys, input-method
    // events and queries go on to the editor.
    bool imHosted_ = false;
    bool focusWithin_ = false;
    // The owner's SetInputMethodOpen.
    bool inputMethodWanted_ = true;

    MouseState mouseState_ = MouseState::None;
    int mouseIndex_ = -1;
    bool updatingScrollBars_ = false;
    // The top-left the owner last heard of through TopLeftChanged.
    int reportedLeftCol_ = 1;
    int reportedTopRow_ = 1;
    GridCanvas* canvas_ = nullptr;
};

}  // namespace jq
