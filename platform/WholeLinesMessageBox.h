#pragma once
// A message box that shows each line of its text as written. Qt wraps a
// text wider than half the screen at any character when it is Japanese
// ("削除しま" / "す。"); this box widens itself instead, as far as the
// screen allows, and keeps Qt's wrapping only for a line wider than that.
// Without a caption of its own it shows the program's.
// It is also as wide as its title needs, which Qt underestimates.

#include <QMessageBox>

namespace jq {

class WholeLinesMessageBox : public QMessageBox {
public:
    WholeLinesMessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
                         QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace jq
