#pragma once
// The estimate window: the rows of the current table in a 15-column sheet,
// the estimate values (previous contract) beside the revised ones (current
// contract) and their difference. Every cell text comes from the row's node
// and every edit goes through the node's capability flag and setter, leaves
// an undo entry and asks the main window to recalculate or repaint.

#include <QString>
#include <cstdint>

#include "GridTypes.h"
#include "TBaseForm.h"

class QAction;
class QFrame;
class QHeaderView;
class QMenu;
class QStandardItemModel;

namespace jq {

class TFindDialog;
class TVRGrid;

class TMitsumoriForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 15;
    static constexpr int kGroupCount = 6;

    explicit TMitsumoriForm(TJQData* data, QWidget* parent = nullptr);

    DocumentWindowKind Kind() const override { return DocumentWindowKind::Estimate; }
    void RefreshView() override;
    void SelectNode(TNodeBase* node) override;
    void Preview() override;
    void Print() override;
    void Undo() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void ClearCells() override;
    void SelectAll() override;
    void PasteSpecial() override;
    void Find() override;
    void MultiLineEdit() override;
    void TogglePageBreak() override;
    void SetZoom(int pointSize) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void ZoomDefault() override;
    void ToggleFixedCols() override;
    QString GetUndoCaption() const override;
    bool CanFixCols() const override;
    bool CanEditSelection() const override;
    bool IsPageBreak() const override;
    void EndEdit() override;
    bool IsTextColumn() const override;
    QString GetCellNumberText() const override { return {}; }
    void UpdateInfoPanel() override;

    void MarkInfoDirty() { FInfoDirty = true; }
    bool InfoDirty() const { return FInfoDirty; }
    int HelpContext() const { return helpContext_; }

    // The text a data cell shows (and its in-place editor starts with);
    // column 1 shows its child count only when painted.
    QString CellText(int col, const TNodeBase& node, int rowIndex) const;
    // Whether the node lets the user change the column.
    static bool CanEditColumn(int col, const TNodeBase& node);
    // Commits a cell's text through the column's setter. Interactive commits
    // (from the grid) record undo and show the message boxes; the two-line
    // editor commits without either.
    void CommitCell(int col, int row, const QString& text, bool interactive);

    TVRGrid* grid() const { return UGrid; }
    QHeaderView* gridHeader() const { return GridHeader; }
    QHeaderView* gridFooter() const { return GridFutter; }
    QString HeaderText(int section) const;
    QString FooterText(int section) const;
    QMenu* gridPopupMenu() const { return UGridPopupMenu; }
    QMenu* treePopupMenu() const { return PopupMenu2; }
    // The main window's popup a right-click on the sheet opens: the
    // kind-change items over column 1, the editing items elsewhere.
    QMenu* barPopup(bool changeNode) const { return changeNode ? dxBarChangeNodePopup : dxBarPopup; }

    // ---- row, clipboard and find commands (TMitsumoriFormCommands.cpp) ----
    void PasteCells();
    void PasteRows();
    void DeleteRows();
    void ChangeKindByDialog();
    void InsertByDialog();
    void InsertNode();
    void InsertIssiki();
    void InsertSyukei();
    void InsertUtiwake();
    void InsertTitleAndSubtotal();
    void InsertTytleOnly();
    void InsertVoid();
    void InsertSyokei();
    void InsertRuikei();
    void InsertKeihi();
    bool CanInsertByDialog() const;
    bool CanInsertNode() const;
    bool CanInsertIssiki() const;
    bool CanInsertSyokei() const;
    bool CanInsertUtiwake() const;
    bool CanInsertTytle() const;
    bool CanInsertVoid() const;
    bool CanInsertPlainRow() const;
    bool CanInsertRuikei() const;
    bool CanInsertKeihi() const;
    bool CanChangeKind() const;
    void ChangeKind(uint8_t kind);
    // One press of the find dialog's find button.
    void FindDialogFind(const QString& text, bool down);
    TFindDialog* findDialog() const { return FindDialog; }
    // Closes every sheet window whose table is the row or lies below it;
    // called before the row leaves the tree.
    static void CloseWindowsShowing(TNodeBase* leaving);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupGrid();
    void SetHeaderCaptions();
    void LayoutHeaders();
    // Every data column's width becomes width × numerator / denominator,
    // truncated.
    void ScaleZoom(int newSize, int rowHeight, double numerator, double denominator);
    void PostFor(int col);

    void UGridDrawCellText(int col, int row, QRect& rect, TGridDrawState state, QString& value, unsigned& format);
    bool UGridGetEditMask(int col, int row);
    void UGridClick();
    void UGridDblClick();
    void UGridKeyPress(QChar key);
    void UGridMouseDown(Qt::MouseButton button, QPoint pos);
    void UGridMouseMove(QPoint pos);
    void UGridRowHeightsChanged();
    void TreeViewEdited(QTreeWidgetItem* item);
    void SetupPopups();
    void ShowBarPopup(QPoint globalPos);
    void PopupMenu2Popup(QPoint pos);
    void PopupMenu2InsertClick(const char* command);
    void PopupMenu2Item3Click();

    QFrame* RGridPanel = nullptr;
    QHeaderView* GridHeader = nullptr;
    TVRGrid* UGrid = nullptr;
    QHeaderView* GridFutter = nullptr;
    QStandardItemModel* headerModel_ = nullptr;
    QStandardItemModel* footerModel_ = nullptr;
    QMenu* UGridPopupMenu = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* PopupMenu2Item1 = nullptr;
    QAction* PopupMenu2Item2 = nullptr;
    QAction* PopupMenu2Item3 = nullptr;
    QMenu* dxBarChangeNodePopup = nullptr;
    QMenu* dxBarPopup = nullptr;
    // Where the tree's popup was asked for, in the tree's coordinates.
    QPoint treePopupPoint_;

    TVRGrid* FGrid = nullptr;
    bool FInfoDirty = true;
    int helpContext_ = 1000;
    bool shownOnce_ = false;
    // The text the in-place editor opened with, so that leaving a cell
    // unchanged does not write its rounded display text back.
    int editCol_ = -1;
    int editRow_ = -1;
    QString editStartText_;

    // ---- commands' own state ----
    void InsertKind(uint8_t kind);
    bool CanInsert(uint8_t kind) const;
    int SelectedTop() const;
    int SelectedCount() const;
    TFindDialog* FindDialog = nullptr;
};

}  // namespace jq
