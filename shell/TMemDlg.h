#pragma once
// プロセスのバージョンチェック: the modules loaded into the program with
// their versions, sorted by any column and copied as text for a report.

#include <QDialog>
#include <QStringList>
#include <vector>

#include "LoadedModules.h"

class QPushButton;
class QTreeWidget;

namespace jq {

class TMemDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 10;
    static constexpr int kAddressColumn = 8;

    explicit TMemDlg(QWidget* owner = nullptr);

    // One text per column for each module.
    static std::vector<QStringList> ModuleRows(const std::vector<LoadedModule>& modules);

    // Lists the modules of the process now, sorted by the sort column.
    void ScanBtnClick();
    // Sorts by the column (0 the file name), ascending, ignoring case.
    void SortBy(int column);
    // The list as the copy puts it on the clipboard: every field followed
    // by a tab, every line by a line feed.
    QString ListText() const;
    void CopyBtnClick();

    QTreeWidget* list() const { return LvDll; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* LvDll = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CopyBtn = nullptr;
    int sortColumn_ = kAddressColumn;
};

}  // namespace jq
