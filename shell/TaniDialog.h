#pragma once
// The units list "単位": a 10 x 10 grid of the unit texts the user picks from
// for an estimate row, kept in the program's INI file (section "単位").

#include <QDialog>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace jq {

class TTaniDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 10;
    static constexpr int kEntries = kColumns * kRows;
    static constexpr int kColumnWidth = 50;
    static constexpr int kRowHeight = 22;
    static constexpr int kHelpContext = 3100;
    // Longest unit text read from the file, in code page 932 bytes.
    static constexpr int kMaxUnitBytes = 510;

    // The user's list, or the shipped one when no copy could be made.
    explicit TTaniDlg(QWidget* parent = nullptr);
    // Loads the list from iniPath (a missing file gives empty cells). When
    // iniPath is missing but shippedPath names a list, the user's copy could
    // not be made: the shipped list is shown, and changes cannot be kept.
    TTaniDlg(QWidget* parent, const QString& iniPath, const QString& shippedPath = QString());

    // The per-user copy of the INI file named after the program.
    static QString DefaultIniPath();
    // The INI file named after the program, beside it.
    static QString ShippedIniPath();

    // Selects the unit's cell and shows the dialog modally; after OK the
    // unit is the current cell's text and the result true, after Cancel the
    // unit is left as it was.
    bool Execute(QString& unit);
    // The cell the unit would be selected in: columns left to right, each
    // top to bottom, the last column holding the unit wins; the top-left
    // cell without a match.
    void SelectUnit(const QString& unit);

    // Entry k (1..100) fills the columns from top to bottom.
    QTableWidgetItem* EntryCell(int k) const;
    // Writes all 100 cells and "総数"; false when the file could not be
    // written, or when the list shown is the shipped one.
    bool SaveList();
    bool KeepsChanges() const { return keepsChanges_; }

    int HelpContext() const { return kHelpContext; }

    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QFrame* Panel1;
    QTableWidget* Grid1;
    QLabel* Label1;
    QPushButton* SaveBtn;
    QPushButton* HelpBtn;
    // Says so when changes cannot be kept.
    QLabel* NoSaveLabel;

private:
    void LoadList();
    void SaveBtnClick();

    QString iniPath_;
    QString listPath_;  // the file shown
    bool keepsChanges_ = true;
    // The texts the cells were loaded with (entries 1..count); a cell still
    // showing its text leaves its line in the file as it is.
    QStringList loaded_;
};

}  // namespace jq
