#pragma once
// A one-line box for a number: only the characters of a whole or a decimal
// number get through, and the text stands at the right. The input method
// stays off, as in the sheets' number columns.

#include <QLineEdit>

namespace jq {

enum class TNumEditType { etInt, etDouble };

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* owner = nullptr);

    TNumEditType DatType() const { return datType_; }
    void SetDatType(TNumEditType type) { datType_ = type; }

    // Whether a typed character gets through for a kind of number. The
    // check is per character: the order and the number of signs, points
    // and exponent letters are not looked at, and pasted text is not
    // filtered.
    static bool Accepts(TNumEditType type, QChar c);
    // A box whose owner reads its text strictly when it is left lets every
    // typed character in, so a letter is refused there with the reason
    // instead of vanishing unseen ("12m2" would read as 122).
    bool KeysFiltered() const { return keysFiltered_; }
    void SetKeysFiltered(bool filtered) { keysFiltered_ = filtered; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TNumEditType datType_ = TNumEditType::etDouble;
    bool keysFiltered_ = true;
};

}  // namespace jq
