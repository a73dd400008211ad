/*
 * Builds Qt's text input dialog and widens it when shown, once its laid-out width can be compared
 * with the room its caption needs.
 */
#include "TextInputBox.h"

#include <QLineEdit>

#include "NumberEntry.h"
#include "WindowCaption.h"

namespace jq {

TextInputBox::TextInputBox(QWidget* parent, const QString& caption, const QString& prompt, const QString& text)
    : QInputDialog(parent)
{
    setWindowTitle(caption);
    setLabelText(prompt);
    setInputMode(QInputDialog::TextInput);
    setTextValue(text);
}

void TextInputBox::showEvent(QShowEvent* event)
{
    QInputDialog::showEvent(event);
    // The box keeps to its layout's size: the field takes the extra width.
    const int extra = CaptionRoomOnScreen(*this) - width();
    auto* field = findChild<QLineEdit*>();
    if (extra <= 0 || !field)
        return;
    // With a box 300 wide and a caption needing 380, a 200 wide field gets a minimum of 280.
    // Showing the box again then finds nothing to add.
    field->setMinimumWidth(field->width() + extra);
    resize(width() + extra, height());
}

bool AskFigure(QWidget* parent, const QString& caption, const QString& prompt, QString& text)
{
    TextInputBox box(parent, caption, prompt, text);
    if (auto* field = box.findChild<QLineEdit*>())
        MarkNumberEntry(field);
    if (box.exec() != QDialog::Accepted)
        return false;
    text = box.textValue();
    return true;
}

}  // namespace jq
