#pragma once
// What every sheet window shares: the tree of the document's tables, the
// figures panel, the strip with folder-up and tree-hide buttons, the table
// the window shows, its month and zoom, and the sheet itself: the grid's
// columns set from the sheet definition, cells drawn and copied through it,
// zoom, find and the commands every sheet answers. A derived window gives
// its definition and what its look differs in (TBaseForm::SheetLook) and
// keeps only what is its own. A window never owns
// the document; the main window closes or refreshes the windows around every
// change of the tree's structure.

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "DocumentObserver.h"
#include "DocumentWindow.h"
#include "GridTypes.h"
#include "SheetDefinition.h"
#include "TChildForm.h"
#include "WindowContext.h"

class QFontMetrics;
class QLabel;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace jq {

class TColumnItem;
class TFindDialog;
class WrappingBarLayout;
class TJQData;
class TNodeBase;
class TVRGrid;

class TBaseForm : public TChildForm, public TBaseFormInterface, public TDocumentObserver, public WithWindowContext {
    Q_OBJECT
public:
    static constexpr int kDefaultZoom = 11;
    static constexpr int kTreeWidth = 157;  // width of a shown tree panel that has none of its own
    static constexpr int kHiddenTreeWidth = 5;
    static constexpr int kOpeningTreeWidth = 269;  // the tree panel's width as a window opens

    // The window shows the document's root table first.
    TBaseForm(TJQData* data, const WindowContext& context, QWidget* parent = nullptr);
    ~TBaseForm() override;

    // Every open sheet window, oldest first.
    static const std::vector<TBaseForm*>& OpenWindows();

    // The operations the main window drives are those of
    // TBaseFormInterface; these are the ones the base itself answers.
    // Rebuild the tree of tables, then the sheet; after structural changes.
    void RefreshAll() override;
    void RefreshTables(const std::vector<TNodeBase*>& tables) override;
    // The commands every sheet window has (undo, clipboard, select all,
    // find, two-line edit, page break, fixed columns, zoom steps); a derived
    // window answers its own first and hands the rest to these.
    bool Enabled(CommandId id) const override;
    bool Run(CommandId id) override;
    bool Answers(CommandId id) const override;
    // Wide enough for the tree panel and every column of the sheet, tall
    // enough for a page of rows: a new window opens showing its sheet (the
    // MDI area bounds it to the room there is).
    QSize sizeHint() const override;
    // Make the node's row the current row; null does nothing.
    virtual void SelectNode(TNodeBase* node) = 0;
    // The zoom as the percentage text of the zoom box (11 points: "100%").
    QString GetZoomText() const override;
    int GetMonth() const override { return FMonth; }
    QString GetUndoCaption() const override;
    // Ends in-place cell editing, committing the edited text.
    void EndEdit() override;

    // What the sheet's column functions see: this document, the window's
    // month, the number formats and display options of its settings.
    virtual sheets::SheetContext SheetContext() const;
    // A data cell's texts, both the sheet definition's and empty beyond the
    // rows (row counts the grid's fixed rows): the text drawn, and the text
    // the cell's editor opens with, which copy and the calculator take too.
    QString DrawnText(int col, int row) const;
    QString EditorText(int col, int row) const;

    // ---- the commands behind Run (TBaseFormCommands.cpp) ----
    // Undo the last change, or the open editor's typing.
    void Undo();
    void Cut();
    // The selection's copy texts, TAB between cells and LF between rows,
    // and the selected rows where the window copies rows.
    void Copy();
    // The clipboard's text into the cells from the current one, or into
    // the open editor.
    virtual void Paste();
    void ClearCells();
    void SelectAll();
    virtual void PasteSpecial() {}
    // Opens the modeless find dialog; each press searches onward.
    void Find();
    virtual void MultiLineEdit() {}
    void TogglePageBreak();
    void ToggleFixedCols();
    // The zoom steps: one point up or down within the window's range, and
    // back to the default size; widths follow.
    void SetZoom(int pointSize) override;
    void ZoomIn();
    void ZoomOut();
    void ZoomDefault();
    bool IsPageBreak() const;
    bool CanFixCols() const;
    // Whether some selected cell can be changed.
    virtual bool CanEditSelection() const;
    // Whether the current column is typed as text (two-line edit).
    bool IsTextColumn() const;
    // The number texts of the selected cells joined by "+", for the
    // calculator.
    QString GetCellNumberText() const override;
    // One press of the find dialog's find button: the next row, down or up
    // through the whole job, with a find column containing the text.
    void FindDialogFind(const QString& text, bool down);
    TFindDialog* findDialog() const { return FindDialog; }

    TJQData* GetData() const { return FData; }
    TNodeBase* GetSheet() const { return FSheet; }
    int GetRowCount() const;
    TNodeBase* GetRowNode(int index) const;
    int GetZoomSize() const { return FZoomSize; }

    // Navigation between tables; false leaves the window unchanged.
    bool OpenChild(int index);
    bool GoUp();
    bool OpenTable(TNodeBase* node);

    // A window whose table leaves the tree shows the root at once and
    // closes (TBaseFormRemoval.cpp).
    void RowLeaving(TNodeBase* row, const std::vector<TNodeBase*>& tables) override;

    void FillTree();
    void RefreshTreeItems();
    // Rebuilds the items below the table's item from the table's rows as
    // they now stand, keeping the items (and their branches) of rows that
    // stayed; false when the table has no item.
    bool RebuildTreeBranch(TNodeBase* table, const std::unordered_map<TNodeBase*, QTreeWidgetItem*>& itemOf);
    // The items of a table's rows that get one (tables and title rows),
    // with their own branches.
    void AddTreeBranch(QTreeWidgetItem* item, TNodeBase* table);

    // Width of the dock holding the tree panel.
    int TreePanelWidth() const;

    QTreeWidget* treeView() const { return TreeView; }
    QTreeWidget* infoPanel() const { return cxVerticalGrid1; }
    QToolButton* folderUpButton() const { return FolderUpButton; }
    QToolButton* hideShowViewButton() const { return HideShowViewBtn; }
    QLabel* topText() const { return TopText; }
    QLabel* sheetCaption() const { return dxfLabel2; }

protected:
    // What a sheet window's look and commands differ in; the derived
    // window sets it in its constructor.
    struct SheetLook {
        // Drawing: the row number's selection frame stands this many pixels
        // inside the cell; the other fixed cells are drawn this much larger.
        int rowNumberFrameInset = 1;
        int fixedCellGrowth = 0;
        // The name column, indented on plain rows; the column whose text
        // total rows centre and wrap, and whether a running total centres it
        // on one line only.
        int nameColumn = 2;
        int totalTextColumn = 3;
        bool runningTotalOneLine = false;
        // Zoom: the tree (and, when zoomsFiguresPanel, the figures panel)
        // takes the cell size plus panelFontStep; the zoom box's row height
        // is size × 2 + zoomBoxRowExtra; ZoomIn stops at largestZoom.
        int panelFontStep = -1;
        bool zoomsFiguresPanel = true;
        int zoomBoxRowExtra = 2;
        int largestZoom = 28;
        // Whether titles take the cells' whole face when zoomed.
        bool titlesZoomLikeCells = false;
        // Copy puts the selected rows beside the text.
        bool copiesRows = true;
        // The calculator gets a term for every cell, empty ones too.
        bool numberTextKeepsEmptyCells = false;
        // The columns find looks at, in the order it tries them.
        std::vector<int> findColumns;
        // How many of the definition's columns the window shows, 0 for all:
        // a sheet may carry columns only the exports write.
        int shownColumns = 0;
        // The widest figure the figures panel shows; the tree panel widens
        // to the panel's captions and this text where the window has room
        // (nothing when empty).
        QString widestFigure;
    };
    // Sizes the figures panel's columns for its captions and
    // look_.widestFigure in its font, and widens the tree panel to them
    // where the window has room.
    void FitFiguresPanel();
    int ShownColumnCount() const;
    // The width a column needs to show its widest text whole in the font's
    // metrics; the kind column's text stands right of its icon. 0 when the
    // column names no widest text.
    int NeededColumnWidth(int col, const QFontMetrics& metrics) const;
    SheetLook look_;

    // The sheet's grid, once the derived window has made it.
    virtual TVRGrid* SheetGrid() const = 0;
    // The sheet kind the window shows.
    virtual const sheets::SheetDefinition& Definition() const = 0;
    // The colour a cell's text is drawn in, when not the grid's.
    virtual std::optional<QColor> TextColour(int col, const TNodeBase& node) const
    {
        (void)col;
        (void)node;
        return std::nullopt;
    }
    // Whether a page line runs along the top of the row.
    virtual bool PageLineAbove(const TNodeBase& node) const;
    // Applies a typed text to a cell; interactive commits show their boxes.
    // Gives what became of the text (NotEditable when the cell took none).
    virtual sheets::CommitOutcome CommitCell(int col, int row, const QString& text, bool interactive) = 0;
    // Sizes the group captions over the columns after a change of layout.
    virtual void LayoutHeaders() {}

    // ---- the sheet (TBaseFormSheet.cpp) ----
    // The grid's options, sizes and one column per column of the
    // definition: title, alignment, wrapping, right line and design width;
    // tune then sets what the window's columns differ in.
    using ColumnTuning = std::function<void(int col, TColumnItem& item, const sheets::Column& spec)>;
    void SetupSheetColumns(const ColumnTuning& tune);
    // The face of the sheets' cells.
    static QFont SheetCellFont();
    // Binds the grid's drawing and editor-text events to the sheet.
    void BindSheetGrid();
    // Binds what an editable sheet does: editor gates and commits, the
    // double click, the end of a row selection, and the header groups
    // following the columns.
    void BindSheetEditing();
    // Whether the cell's editor may open now.
    virtual bool MayOpenEditor(int, int) { return false; }
    // The header bars follow the widget's size: after it is resized, once
    // the grid has laid out its columns, LayoutHeaders runs.
    void LayoutHeadersOnResize(QWidget* watched);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // One data cell drawn through the sheet: shading, fixed cells, input
    // colour, bold totals with their dotted rule, kind icon, name indent,
    // text colour and page line.
    void DrawSheetCell(int col, int row, QRect& rect, TGridDrawState state, QString& value, unsigned& format);
    // The width of each header group over the grid's columns as shown:
    // the columns the user fixed belong to the first group.
    std::vector<int> GroupWidths() const;
    // A left press on the row numbers selects whole rows from there.
    void StartRowSelection(QPoint pos);
    // A double click opens the row's table, or else the cell's editor.
    void OpenRowOrEdit();
    // Notes the text a cell's editor opens with; TakesCommit then says
    // whether a commit of that cell goes ahead: only the closing call of an
    // interactive edit carries the final text, and leaving a cell unchanged
    // writes nothing back (and repeats no warning).
    void NoteEditStart(int col, int row, const QString& text);
    // A block of text (TAB between cells, line breaks between rows) put
    // into the cells from the current one, committed without undo or boxes;
    // a figure too large is refused with its message, once per paste.
    void PasteCellText(const QString& text);
    // Paste's work: true when cells were written, false when there was no
    // text or it went into the open editor.
    bool PasteFromClipboard();
    bool TakesCommit(int col, int row, const QString& text, bool interactive);
    // A typed figure the column cannot read ("12m2") is refused before the
    // row is touched: no undo entry, nothing to save. A typed one says why
    // in the 入力エラー box; a pasted one is refused without a word.
    std::optional<sheets::CommitOutcome> RefuseUnreadable(int col, const QString& text, bool interactive);
    // The zoom of columns first..end-1: cells and titles take the point size
    // (titles the cells' whole face when titleAsCells), widths become
    // width × numerator / denominator, multiplied before dividing so that
    // 75 × 11 / 15 gives 55, not 54.
    void ScaleColumns(int first, int end, int pointSize, double numerator, double denominator, bool titleAsCells);
    // The zoom: the new size for cells, tree and rows, the widths scaled.
    void ScaleZoom(int newSize, int rowHeight, double numerator, double denominator);
    // A data row the user made taller or shorter sets the height of every
    // data row; the title row keeps its own.
    void FollowChangedRowHeight();
    void FolderUpButtonClick();
    void TreeViewChange(QTreeWidgetItem* item);
    void HideShowViewBtnClick(bool down);
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // Another sheet window became active: editing here ends with the typed
    // text kept, and the focus stays where the user put it.
    void FormDeactivate();
    // Gives the window its component name, or that name with "_1", "_2"...
    // while another open window holds it.
    void AssignUniqueName(const QString& name);

    // The component the derived window puts its sheet into.
    QWidget* PanelCenter = nullptr;
    QWidget* PanelCTop = nullptr;
    // PanelCTop's controls: a derived window adds its own as runs that
    // move to a next line when the bar is too narrow for one.
    WrappingBarLayout* TopBar = nullptr;
    QToolButton* FolderUpButton = nullptr;
    QToolButton* HideShowViewBtn = nullptr;
    QLabel* TopText = nullptr;
    QLabel* TopMoneyText = nullptr;
    QWidget* PanelLeftBase = nullptr;
    QWidget* PanelLeft = nullptr;
    QWidget* PanelLTop = nullptr;
    QToolButton* TreeViewFullExpandBtn = nullptr;
    QToolButton* TreeViewFullCollapseBtn = nullptr;
    QLabel* dxfLabel2 = nullptr;
    QTreeWidget* TreeView = nullptr;
    QSplitter* cxSplitter2 = nullptr;
    QTreeWidget* cxVerticalGrid1 = nullptr;
    QSplitter* cxSplitter1 = nullptr;

    bool FRefreshing = false;
    TNodeBase* FSheet = nullptr;
    int FMonth = 0;
    int FZoomSize = kDefaultZoom;
    bool FRowSelecting = false;
    int FAnchorRow = 0;
    TJQData* FData = nullptr;
    TFindDialog* FindDialog = nullptr;

private:
    int editCol_ = -1;
    int editRow_ = -1;
    QString editStartText_;
    std::vector<QObject*> resizeWatched_;

    // The one way to another table, which OpenChild, GoUp and OpenTable
    // share.
    void ShowTable(TNodeBase* table);
    QTreeWidgetItem* AddTreeItem(QTreeWidgetItem* parent, TNodeBase* node, const QString& text);
    // The tree's icon of a row kind (plain and selected), made on first use.
    const QIcon& KindIcon(uint8_t kind);
    void SetTreePanelWidth(int width);
    // Steps the dock's width toward target when the menu animation is on.
    void AnimateTreePanel(int step, int target);

    // The tree panel's width when it was last hidden; showing it brings it back.
    int shownTreeWidth_ = kTreeWidth;
    // The widest the tree panel was given for its figures, or as it opened.
    int wantedTreeWidth_ = kOpeningTreeWidth;

    // The MDI frame's state change that tells this window it was deactivated.
    QMetaObject::Connection frameActivation_;
    TObserverSubscription removalNotices_;
    std::map<uint8_t, QIcon> kindIcons_;
    // What the tree's items were last checked against: the row count of
    // each item's row, in item order, and whether a row left the document
    // since. While no row left and no count changed, the tree's tables are
    // the items' rows (rows come and go only inside tables), so a refresh
    // needs no walk over every row of the job.
    std::vector<int> treeCounts_;
    bool treeStale_ = true;
    // The tables rows left since the tree was last checked (null for the
    // root): only rebuilding their branches brings the tree back in step.
    std::vector<TNodeBase*> staleBranches_;
    std::vector<QTreeWidgetItem*> TreeItems() const;
    void NoteTreeChecked(const std::vector<QTreeWidgetItem*>& items);
    bool TreeUnchanged(const std::vector<QTreeWidgetItem*>& items) const;
    // The full check: the items are the document's tables and title rows,
    // in order, walking every row.
    bool TreeMatchesDocument(const std::vector<QTreeWidgetItem*>& items);
};

}  // namespace jq
