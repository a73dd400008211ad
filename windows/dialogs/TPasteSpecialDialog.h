#pragma once
// "形式を選択して貼付け": asks how clipboard contents held both as text and
// as rows are to be pasted, over the selected cells as text or as inserted
// rows with their levels.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace jq {

class TPasteSpecialDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 4200;
    static constexpr int kCancelled = -1;
    static constexpr int kPasteText = 0;
    static constexpr int kInsertRows = 1;

    explicit TPasteSpecialDialog(QWidget* owner = nullptr);

    // Shows the dialog modally: -1 when closed without OK, else 1 for rows
    // and 0 for text (also when no choice is checked).
    int Execute();

    QRadioButton* textRadio() const { return TextRadio; }
    QRadioButton* jqRadio() const { return JqRadio; }
    QPushButton* okButton() const { return OKBtn; }
    QPushButton* cancelButton() const { return CancelBtn; }

signals:
    void helpRequested(int context);

private:
    QGroupBox* GroupBox = nullptr;
    QRadioButton* TextRadio = nullptr;
    QRadioButton* JqRadio = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QToolButton* HelpBtn = nullptr;
};

}  // namespace jq
