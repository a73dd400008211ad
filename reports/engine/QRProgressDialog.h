#pragma once
// "印刷中": the modeless progress window of a force-printed job, with a
// cancel button that stops the job before its next page.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace jq {

class TQRProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit TQRProgressDlg(QWidget* owner = nullptr);

    void Start(const QString& text, int maximum);
    // Shows the text and position, lets waiting events run (so the button
    // works) and tells whether to go on.
    bool Disp(const QString& text, int position);
    void BtnClick() { continue_ = false; }
    bool Cancelled() const { return !continue_; }

    QLabel* Label;
    QProgressBar* Bar;
    QPushButton* Btn;

private:
    bool continue_ = true;
};

}  // namespace jq
