#pragma once
// What every sheet window shares: the tree of the document's tables, the
// figures panel, the strip with folder-up and tree-hide buttons, the table
// the window shows, its month and zoom, and the operations through which the
// main window drives whichever sheet window is active. A window never owns
// the document; the main window closes or refreshes the windows around every
// change of the tree's structure.

#include <QIcon>
#include <QString>
#include <map>
#include <vector>

#include "DocumentObserver.h"
#include "DocumentWindow.h"
#include "TChildForm.h"

class QLabel;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace jq {

class TJQData;
class TNodeBase;
class TVRGrid;

class TBaseForm : public TChildForm, public TBaseFormInterface, public TDocumentObserver {
    Q_OBJECT
public:
    static constexpr int kDefaultZoom = 11;
    static constexpr int kTreeWidth = 157;  // width of a shown tree panel that has none of its own
    static constexpr int kHiddenTreeWidth = 5;

    // The window shows the document's root table first.
    TBaseForm(TJQData* data, QWidget* parent = nullptr);
    ~TBaseForm() override;

    // Every open sheet window, oldest first.
    static const std::vector<TBaseForm*>& OpenWindows();

    // The operations the main window drives are those of
    // TBaseFormInterface; these are the ones the base itself answers.
    // Rebuild the tree of tables, then the sheet; after structural changes.
    void RefreshAll() override;
    // The commands every sheet window has (undo, clipboard, select all,
    // find, two-line edit, page break, fixed columns); a derived window
    // answers its own first and hands the rest to these.
    bool Enabled(CommandId id) const override;
    bool Run(CommandId id) override;
    // Make the node's row the current row; null does nothing.
    virtual void SelectNode(TNodeBase* node) = 0;
    // The zoom as the percentage text of the zoom box (11 points: "100%").
    QString GetZoomText() const override;
    int GetMonth() const override { return FMonth; }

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

    // Width of the dock holding the tree panel.
    int TreePanelWidth() const;

    QTreeWidget* treeView() const { return TreeView; }
    QTreeWidget* infoPanel() const { return cxVerticalGrid1; }
    QToolButton* folderUpButton() const { return FolderUpButton; }
    QToolButton* hideShowViewButton() const { return HideShowViewBtn; }
    QLabel* topText() const { return TopText; }

    // Editing that every editable sheet shares: the grid's selection and
    // current row turned into cell commits and the page-break mark. A
    // read-only sheet overrides them.
    void Cut() override;
    void ClearCells() override;
    void TogglePageBreak() override;
    bool IsPageBreak() const override;
    bool CanFixCols() const override;
    void ToggleFixedCols() override;

protected:
    // The sheet's grid, once the derived window has made it.
    virtual TVRGrid* SheetGrid() const = 0;
    // Applies a typed text to a cell; interactive commits show their boxes.
    virtual void CommitCell(int col, int row, const QString& text, bool interactive) = 0;
    // Sizes the group captions over the columns after a change of layout.
    virtual void LayoutHeaders() {}
    // The zoom of columns first..end-1: cells and titles take the point size
    // (titles the cells' whole face when titleAsCells), widths become
    // width × numerator / denominator, multiplied before dividing so that
    // 75 × 11 / 15 gives 55, not 54.
    void ScaleColumns(int first, int end, int pointSize, double numerator, double denominator, bool titleAsCells);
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

private:
    QTreeWidgetItem* AddTreeItem(QTreeWidgetItem* parent, TNodeBase* node, const QString& text);
    // The tree's icon of a row kind (plain and selected), made on first use.
    const QIcon& KindIcon(uint8_t kind);
    void SetTreePanelWidth(int width);
    // Steps the dock's width toward target when the menu animation is on.
    void AnimateTreePanel(int step, int target);

    // The tree panel's width when it was last hidden; showing it brings it back.
    int shownTreeWidth_ = kTreeWidth;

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
    std::vector<QTreeWidgetItem*> TreeItems() const;
    void NoteTreeChecked(const std::vector<QTreeWidgetItem*>& items);
    bool TreeUnchanged(const std::vector<QTreeWidgetItem*>& items) const;
    // The full check: the items are the document's tables and title rows,
    // in order, walking every row.
    bool TreeMatchesDocument(const std::vector<QTreeWidgetItem*>& items);
};

}  // namespace jq
