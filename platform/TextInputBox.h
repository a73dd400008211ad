#pragma once
// The box asking for one line of text (Qt's input dialog), as wide as its
// caption needs: Qt sizes it by its prompt and field alone, and a window
// manager cuts a longer caption ("保留金の… の入力").

#include <QInputDialog>

namespace jq {

class TextInputBox : public QInputDialog {
public:
    TextInputBox(QWidget* parent, const QString& caption, const QString& prompt, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
};

// Asks for a figure in a TextInputBox, starting with text; false, text
// unchanged, when cancelled. The field keeps the input method off, so a
// typed minus stays a minus.
bool AskFigure(QWidget* parent, const QString& caption, const QString& prompt, QString& text);

}  // namespace jq
