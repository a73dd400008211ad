#pragma once
// The mode change dialog (モードの変更): offers the button leading to the
// other mode of the document, with the note on what that mode means.

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace jq {

class TJQData;

class TModeChangeDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 4000;

    explicit TModeChangeDialog(QWidget* parent = nullptr);

    // Shows the dialog for the document through run (QDialog::exec when
    // empty) and switches its mode when the user confirms; true when the
    // mode was switched.
    bool Execute(TJQData& data, const std::function<int(QDialog&)>& run = {});

    QPushButton* toMitsumoriButton() const { return ToMitsumoriBtn; }
    QPushButton* toDekidakaButton() const { return ToDekidakaBtn; }
    QPlainTextEdit* estimateNote() const { return Memo2; }
    QPlainTextEdit* billNote() const { return Memo1; }

private:
    QPushButton* ToMitsumoriBtn = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* ToDekidakaBtn = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* HelpBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

}  // namespace jq
