/*
 * Keeps Enter from pressing push buttons by clearing autoDefault, through which focus makes a
 * button the default, and the default flag itself.
 */
#include "DialogButtons.h"

#include <QPushButton>

namespace jq {

QPushButton* NewHelpButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

void GiveNoButtonEnter(QWidget* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

}  // namespace jq
