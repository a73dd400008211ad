#pragma once
// The program's input-method guard: a read-only text takes no input-method
// text. Qt's text controls (line edits, text boxes, spin boxes and editable
// combo boxes) tell the input method they take a composition even when they
// are read-only, and insert what it commits although they refuse typed keys:
// with Mozc on, "tesuto" and Enter would add 「てすと」 to a guidance text.
// Installed once on the application, the guard answers "off" for every
// read-only text, so the input method is not even offered there, and drops
// whatever an input method sends it anyway. Editable texts are left alone.

class QInputMethodQueryEvent;
class QWidget;

namespace jq {

// Installs the guard on the running application; a second call does nothing.
void InstallInputMethodGuard();

// Whether the widget is a text that may not be changed: it says so when an
// input method asks (a text box whose text can only be selected does too).
bool IsReadOnlyText(const QWidget* widget);

// Answers an input method's question for a widget that takes no
// composition: "off", and everything else as the widget itself would.
void AnswerInputMethodOff(const QWidget* widget, QInputMethodQueryEvent* query);

}  // namespace jq
