#pragma once
// The modeless find dialog of the sheet windows: a text, a direction
// (downward at first) and a find button that may be pressed again and again.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jq {

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* owner = nullptr);

    // Shows the dialog in front with its text selected and focused, ready
    // to be typed over, and Enter pressing 次を検索, wherever the focus was
    // when it last closed.
    void Open();

    QString FindText() const;
    void SetFindText(const QString& text);
    bool Down() const;
    void SetDown(bool down);

    QLineEdit* textEdit() const { return FindEdit; }
    QPushButton* findButton() const { return FindBtn; }
    QRadioButton* upRadio() const { return UpRadio; }

signals:
    // Each press of the find button.
    void find(const QString& text, bool down);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool selectOnFocus_ = false;
    QLineEdit* FindEdit = nullptr;
    QRadioButton* UpRadio = nullptr;
    QRadioButton* DownRadio = nullptr;
    QPushButton* FindBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

}  // namespace jq
