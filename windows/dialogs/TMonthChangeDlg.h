#pragma once
// The month chooser: one row per month column of the document with its bill
// number and bill figures, so the user picks the month to work on by its
// money as well as its date. The main window keeps one chooser; the billing
// windows reach it through their services.

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace jq {

class TJQData;

class TMonthChangeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 3300;
    // Icon of a month with a bill, and of a month whose bill is zero.
    enum Icon { kBilled = 0, kNothingBilled = 1 };

    explicit TMonthChangeDlg(QWidget* parent = nullptr);

    // Rebuilds the rows from the document and selects the row of month.
    void Fill(const TJQData& data, int month);
    // Shows the chooser modally; true on OK with month set to the chosen
    // column. No document, Cancel, Esc or the close box give false and leave
    // month alone, and so does OK with no row selected.
    bool Execute(const TJQData* data, int& month);
    // The month column of the selected row, or -1.
    int SelectedMonth() const;
    // Which icon a row carries (kBilled / kNothingBilled).
    int RowIcon(int month) const;

    QTreeWidget* listBox() const { return ListBox; }
    QPushButton* okButton() const { return OKBtn; }
    QPushButton* cancelButton() const { return CancelBtn; }

private:
    QTreeWidget* ListBox = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

}  // namespace jq
