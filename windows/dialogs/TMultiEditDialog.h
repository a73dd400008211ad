#pragma once
// "２行編集": edits the text of one text cell in a memo, so that the cell
// can hold two lines. Closing the window is the cancel.

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace jq {

class TMultiEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit TMultiEditDialog(QWidget* owner = nullptr);

    // Shows value in the memo; on OK value becomes the memo's text with its
    // lines joined by CR LF and the result is true. Otherwise value stays.
    bool Execute(QString& value);

    QPlainTextEdit* memo() const { return Memo1; }
    QPushButton* okButton() const { return OKBtn; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKBtn = nullptr;
};

}  // namespace jq
