#pragma once
// The extraction list (VR用ﾃﾞｰﾀ抽出): rows of the billing sheet picked one at
// a time, listed with their month amount and code, and copied as
// tab-separated lines for the general contractor's own form. The main
// window keeps one list for the whole run; it refers to the document's rows
// without owning them and lets go of every row that leaves the tree, and of
// all of them when the document itself goes; it shows the rows' figures
// afresh whenever the document works them out again. It stands above the main
// window as its tool window, but below the program's own dialogs.

#include <QDialog>
#include <QString>
#include <vector>

#include "DocumentObserver.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace jq {

class TJQData;
class TNodeBase;
class TVRGrid;

class TVRcopyDialog : public QDialog, public TDocumentObserver {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 3400;

    explicit TVRcopyDialog(QWidget* parent = nullptr);
    ~TVRcopyDialog() override;

    // The billing window's hand-over: shows the list when hidden, makes
    // month (0..59) the month of the whole list and appends the rows in
    // order. Rows of another document than the listed ones replace them.
    void AddRows(TJQData* data, const std::vector<TNodeBase*>& rows, int month);
    void AddItem(TJQData* data, TNodeBase* row);
    void SetMonth(int month);

    int Month() const { return FMonth; }
    const std::vector<TNodeBase*>& Items() const { return FItems; }
    // The text a cell of the list shows and its editor opens with; empty
    // outside the rows.
    QString CellText(int col, int row) const;
    // What the copy button puts on the clipboard, as the contractor's form
    // takes it: one line per listed row, name TAB the amount billed up to
    // the month TAB TAB code LF (not the month amount the list shows).
    QString ContractorFormLines() const;
    QString MonthCaption() const;

    void DeleteLineBtnClick();
    void CopyBtnClick();
    void OKBtnClick();

    TVRGrid* grid() const { return VRGrid; }

    void RowLeaving(TNodeBase* row, const std::vector<TNodeBase*>& tables) override;
    void DocumentGoing() override;
    void FiguresChanged() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Follow(TJQData* data);
    void UpdateRowCount();

    QLabel* TopPanel = nullptr;
    QToolButton* HelpBtn = nullptr;
    QToolButton* DeleteLineBtn = nullptr;
    QPushButton* CopyBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    TVRGrid* VRGrid = nullptr;

    int FMonth = 0;
    TJQData* data_ = nullptr;
    std::vector<TNodeBase*> FItems;
    TObserverSubscription subscription_;
};

}  // namespace jq
