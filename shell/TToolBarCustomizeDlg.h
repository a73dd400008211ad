#pragma once
// The toolbar customising dialog: the bars of the main window, each shown
// or hidden, and the commands of the chosen bar, each shown on it or not.
// OK applies the choice to the bar manager, which keeps it in the stored
// layout; Cancel leaves the bars as they were.

#include <QDialog>
#include <QStringList>

#include <map>

class QListWidget;
class QToolBar;

namespace jq {

class TBarManager;

class TToolBarCustomizeDlg : public QDialog {
    Q_OBJECT

public:
    TToolBarCustomizeDlg(TBarManager& bars, QWidget* parent = nullptr);

    QListWidget* BarList() const { return BarList_; }
    QListWidget* ItemList() const { return ItemList_; }
    // The chosen bar's commands back to all shown.
    void ResetBarClick();

    void accept() override;

private:
    void ShowItems();
    void KeepItems();
    QToolBar* ChosenBar() const;

    TBarManager& bars_;
    QListWidget* BarList_ = nullptr;
    QListWidget* ItemList_ = nullptr;
    // The hidden commands chosen so far, by bar, until OK.
    std::map<QToolBar*, QStringList> hidden_;
    QToolBar* shownBar_ = nullptr;
};

}  // namespace jq
