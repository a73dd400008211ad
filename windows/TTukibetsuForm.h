#pragma once
// The monthly table window (月別表): the rows of the current table with
// their contract figures and all 60 month columns side by side, one kind of
// progress value at a time. Read-only; it holds no document data of its
// own and reads every text from the rows when it paints.

#include <QString>

#include "GridTypes.h"
#include "MonthlySheet.h"
#include "TBaseForm.h"

class QComboBox;
class QFrame;
class QMenu;
class QAction;

namespace jq {

class TVRGrid;

class TTukibetsuForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 3000;
    static constexpr int kColumnCount = sheets::monthly::kColumnCount;
    static constexpr int kFirstMonthColumn = sheets::monthly::kFirstMonth;

    TTukibetsuForm(TJQData* data, const WindowContext& context, QWidget* parent = nullptr);

    DocumentWindowKind Kind() const override { return DocumentWindowKind::Monthly; }
    // Copy, select all, fixed columns and the zoom steps are this window's;
    // nothing here changes the document.
    bool Enabled(CommandId id) const override;
    bool Run(CommandId id) override;
    bool Answers(CommandId id) const override;
    QWidget* InputControl() const override;
    void RefreshView() override;
    void RefreshFigures() override;
    void SelectNode(TNodeBase* node) override;
    PrintRequest RequestedPrint() const override;
    // Nothing here can be undone.
    QString GetUndoCaption() const override { return {}; }
    void UpdateInfoPanel() override {}

    // The chosen value kind (0..6) and choosing one.
    sheets::monthly::ValueKind ValueKind() const;
    void SetValueKind(sheets::monthly::ValueKind kind);
    // The copy text of the grid's selection: TAB between cells, LF between
    // rows, nothing after the last.
    QString SelectionText() const;
    // Whether the cell is drawn in red: progress beyond the contract.
    bool IsOverContract(int col, int row) const;
    // The first month column the print starts at: the month shown leftmost.
    int FirstPrintedMonth() const;

    TVRGrid* grid() const { return UGrid; }
    QComboBox* typeCombo() const { return TypeCombo; }
    QMenu* popupMenu() const { return PopupMenu; }
    QAction* copyItem() const { return P2; }
    QAction* calculatorItem() const { return ToDentaku; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetupGrid();
    void SetupPopup();
    void UGridDblClick();

    const sheets::SheetDefinition& Definition() const override;
    std::optional<QColor> TextColour(int col, const TNodeBase& node) const override;
    bool PageLineAbove(const TNodeBase& node) const override;

    QComboBox* TypeCombo = nullptr;
    QFrame* Panel1 = nullptr;
    TVRGrid* SheetGrid() const override { return UGrid; }
    // The table is read-only: nothing is ever committed.
    sheets::CommitOutcome CommitCell(int, int, const QString&, bool) override { return {}; }
    TVRGrid* UGrid = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* P1 = nullptr;
    QAction* P2 = nullptr;
    QAction* P3 = nullptr;
    QAction* ToDentaku = nullptr;
    bool shownOnce_ = false;
};

}  // namespace jq
