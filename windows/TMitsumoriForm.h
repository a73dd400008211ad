#pragma once
// The estimate window: the rows of the current table in a 15-column sheet,
// the estimate values (previous contract) beside the revised ones (current
// contract) and their difference. Cell texts, edit gates and commits come
// from the estimate sheet definition (sheets/); the window draws, records
// the undo entry, turns a commit's outcome into its message box and asks
// the main window to recalculate or repaint.

#include <QString>
#include <cstdint>
#include <vector>

#include "EstimateSheet.h"
#include "GridTypes.h"
#include "TBaseForm.h"

class QAction;
class QComboBox;
class QFrame;
class QHeaderView;
class QMenu;
class QStandardItemModel;

namespace jq {

class TVRGrid;

class TMitsumoriForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int kColumnCount = sheets::estimate::kColumnCount;
    static constexpr int kGroupCount = sheets::estimate::kGroupCount;

    TMitsumoriForm(TJQData* data, const WindowContext& context, QWidget* parent = nullptr);

    DocumentWindowKind Kind() const override { return DocumentWindowKind::Estimate; }
    // The row commands (TMitsumoriFormCommands.cpp), then those of every
    // sheet window.
    bool Enabled(CommandId id) const override;
    bool Run(CommandId id) override;
    bool Answers(CommandId id) const override;
    QString CurrentCellText() const override;
    void TypeIntoCurrentCell(const QString& text) override;
    QWidget* InputControl() const override;
    void RefreshView() override;
    void RefreshFigures() override;
    void SelectNode(TNodeBase* node) override;
    // Prints the estimate form of the whole job.
    PrintRequest RequestedPrint() const override { return {PrintForm::Estimate, 0}; }
    void Paste() override;
    void PasteSpecial() override;
    void MultiLineEdit() override;
    void UpdateInfoPanel() override;

    void MarkInfoDirty() { FInfoDirty = true; }
    bool InfoDirty() const { return FInfoDirty; }
    int HelpContext() const { return helpContext_; }

    // Whether the node lets the user change the column.
    bool CanEditColumn(int col, const TNodeBase& node) const;
    // The columns' widths at the default zoom: the sheet's design widths
    // widened by one factor until the widest figures fit in the cell font
    // (bold, as totals draw), and the code and kind columns until their
    // widest texts fit beside the kind icon of iconWidth pixels.
    static std::vector<int> DefaultColumnWidths(const QFont& cellFont, int iconWidth,
                                                const sheets::NumberFormats& formats);
    // Commits a cell's text through the column's setter. Interactive commits
    // (from the grid) record undo and show the message boxes; the two-line
    // editor commits without either.
    sheets::CommitOutcome CommitCell(int col, int row, const QString& text, bool interactive) override;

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

    // ---- figures panel and hand-overs (TMitsumoriFormPanel.cpp) ----
    // Refills the figures panel from the current row when it is marked.
    void FillInfoPanel();
    // The panel's value of the row captioned so under the group; empty
    // when there is no such row.
    QString InfoValue(int group, const QString& caption) const;
    QString InfoGroupCaption(int group) const;
    QComboBox* monthChooser() const { return cxRowSelectMonth; }
    // 右へコピー: the estimate values of the selected rows become their
    // revised values; 左へコピー the other way. One change entry per row.
    void CopyToRevised();
    void CopyToEstimate();
    // The catalogue: records into the current table at the current row, and
    // the selected rows into the catalogue.
    void InsertFromDatabase();
    void RegisterToDatabase();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetupGrid();
    void SetHeaderCaptions();
    void LayoutHeaders() override;

    const sheets::SheetDefinition& Definition() const override;
    std::optional<QColor> TextColour(int col, const TNodeBase& node) const override;
    bool MayOpenEditor(int col, int row) override;
    void UGridClick();
    void UGridKeyPress(QChar key);
    void UGridMouseDown(Qt::MouseButton button, QPoint pos);
    void UGridMouseMove(QPoint pos);
    void UGridRowHeightsChanged();
    void TreeViewEdited(QTreeWidgetItem* item);
    void SetupPopups();
    void ShowBarPopup(QPoint globalPos);
    void PopupMenu2Popup(QPoint pos);
    void PopupMenu2InsertClick(CommandId command);
    void PopupMenu2Item3Click();

    QFrame* RGridPanel = nullptr;
    QHeaderView* GridHeader = nullptr;
    TVRGrid* SheetGrid() const override { return UGrid; }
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

    bool FInfoDirty = true;
    int helpContext_ = 1000;
    bool shownOnce_ = false;

    // ---- figures panel ----
    void SetupInfoPanel();
    void CopyBetweenGroups(bool toRevised);
    // The nodes of the selected rows, top to bottom.
    std::vector<TNodeBase*> SelectedNodes() const;
    QComboBox* cxRowSelectMonth = nullptr;

    // ---- commands' own state ----
    void InsertKind(uint8_t kind);
    void TellNestingRefusal();
    bool CanInsert(uint8_t kind) const;
    int SelectedTop() const;
    int SelectedCount() const;
};

}  // namespace jq
