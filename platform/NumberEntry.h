#pragma once
// Boxes and cell editors that take figures. The input method stays off in
// them however they are reached (a click, Enter, Escape, F2) or made
// editable again: with Mozc on, a typed minus comes as the long-vowel mark
// "ー" and the figure would lose its sign. Qt turns it back on by itself
// (a line edit made editable) and a line edit tells the input method it is
// on whatever its attribute says, so a marked widget is watched: its
// attribute is switched off again each time and it answers "off".

class QWidget;

namespace jq {

// Marks the widget (a spin box or date box together with its own line
// edit; a box's line edit together with the box that holds its focus) as
// a number entry: its input method goes off now and stays off.
void MarkNumberEntry(QWidget* entry);
bool IsNumberEntry(const QWidget* entry);

// Switches typing through the input method on or off for a widget whose
// cells change between texts and figures (a grid, a cell editor), and tells
// the input method at once when the widget has the focus. A number entry
// stays off whatever is asked.
void SetInputMethodOn(QWidget* widget, bool on);

}  // namespace jq
