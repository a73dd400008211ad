#pragma once
// The billing window: the rows of the current table with their contract
// values and their progress before, in, up to and after one month column
// of the document, and the figures of the current row beside them. Only the
// progress of the window's month can be typed; every edit goes through the
// row's capability flag and month setter, leaves an undo entry and asks
// the main window to recalculate.

#include <QString>
#include <functional>
#include <map>

#include "GridTypes.h"
#include "SheetDefinition.h"
#include "TBaseForm.h"
#include "YearMonth.h"

class QComboBox;
class QFrame;
class QHeaderView;
class QLabel;
class QMenu;
class QSpinBox;
class QStandardItemModel;
class QToolBar;
class QToolButton;

namespace jq {

class TVRGrid;

class TDekidakaForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int kHeaderSections = 8;
    static constexpr int kHelpContext = 2000;
    // The entries of the history selector, in the order of the list.
    static const QStringList& HistoryKinds();

    // The window opens on today's month column; today comes from the
    // window services.
    TDekidakaForm(TJQData* data, const WindowContext& context, QWidget* parent = nullptr);

    // The month column today falls in, counted from the start month: 1 for
    // the start month up to 59; 0 (the carry-over) before the start month
    // and from 59 months after it.
    static int InitialMonth(const TYearMonth& start, TYearMonth today);

    // The row the extraction command picks (the services' extraction list
    // takes it with the window's month): the current row's node, or null.
    TNodeBase* PickedRow() const;
    void VRDataItemClick();

    DocumentWindowKind Kind() const override { return DocumentWindowKind::Billing; }
    bool Enabled(CommandId id) const override;
    bool Run(CommandId id) override;
    bool Answers(CommandId id) const override;
    QString CurrentCellText() const override;
    QWidget* InputControl() const override;

    void RefreshView() override;
    void RefreshFigures() override;
    void SelectNode(TNodeBase* node) override;
    // The bill of the window's month.
    PrintRequest RequestedPrint() const override { return {PrintForm::Bill, GetMonth()}; }
    // Whether a selected row takes its month quantity or amount.
    bool CanEditSelection() const override;
    void UpdateInfoPanel() override
    {
        FillInfoPanel();
        FitFiguresPanel();
    }

    // Months outside 0..59 are ignored.
    void SetMonth(int month);
    void MonthBeforBtnClick();
    void MonthAfterBtnClick();
    void MonthChangeBtnClick();
    // The bill number typed into the spin for the window's month.
    void SpinEditChange(int value);

    void MarkInfoDirty() { FInfoDirty = true; }
    bool InfoDirty() const { return FInfoDirty; }
    void FillInfoPanel();
    // The figures panel by row name ("RowKSuryo", ..., "H0".."H9",
    // "RowSelect"): its caption and its value.
    QString InfoCaption(const QString& row) const;
    QString InfoValue(const QString& row) const;
    void SetHistoryKind(const QString& kind);

    // Commits a cell's text. Interactive commits (typed in the grid) record
    // undo and show the boxes; paste and clear do neither.
    sheets::CommitOutcome CommitCell(int col, int row, const QString& text, bool interactive) override;

    TVRGrid* grid() const { return UGrid; }
    QHeaderView* gridHeader() const { return GridHeader; }
    QString HeaderText(int section) const;
    QSpinBox* spinEdit() const { return SpinEdit; }
    QToolButton* monthChangeButton() const { return MonthChangeBtn; }
    QComboBox* historySelector() const { return RowSelect; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetupGrid();
    void SetupMonthBar();
    void SetupInfoPanel();
    void LayoutHeaders() override;
    void RefreshSheetTexts();

    const sheets::SheetDefinition& Definition() const override;
    std::optional<QColor> TextColour(int col, const TNodeBase& node) const override;
    bool MayOpenEditor(int col, int row) override;
    void UGridKeyPress(QChar key);
    void UGridMouseDown(Qt::MouseButton button, QPoint pos);
    void UGridMouseMove(QPoint pos);

    QSpinBox* SpinEdit = nullptr;
    QToolBar* MonthToolBar = nullptr;
    QToolButton* MonthBeforBtn = nullptr;
    QToolButton* MonthChangeBtn = nullptr;
    QToolButton* MonthAfterBtn = nullptr;
    QFrame* Panel1 = nullptr;
    QHeaderView* GridHeader = nullptr;
    QStandardItemModel* headerModel_ = nullptr;
    TVRGrid* SheetGrid() const override { return UGrid; }
    TVRGrid* UGrid = nullptr;
    QMenu* dxBarPopup = nullptr;
    QComboBox* RowSelect = nullptr;
    std::map<QString, QTreeWidgetItem*> infoRows_;

    bool FInfoDirty = true;
    bool shownOnce_ = false;
};

}  // namespace jq
