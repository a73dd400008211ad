#pragma once
// Which buttons of a dialog Enter presses. Qt makes the first push button
// of a dialog its default when none is set, and a push button that takes
// the focus the default while it has it: an Enter that ends a cell's edit or
// an input method's word would press it too. A help button is never
// pressed so, and a dialog that has no default button gets none.

class QPushButton;
class QString;
class QWidget;

namespace jq {

// A help button: neither the dialog's default nor made so by the focus.
QPushButton* NewHelpButton(const QString& caption, QWidget* parent = nullptr);

// No push button the dialog holds now is pressed by Enter, which belongs to
// its fields and grids (Space still presses the one with the focus).
void GiveNoButtonEnter(QWidget* dialog);

}  // namespace jq
