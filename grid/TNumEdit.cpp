#include "TNumEdit.h"

#include <QKeyEvent>

#include "NumberEntry.h"

namespace jq {

TNumEdit::TNumEdit(QWidget* owner) : QLineEdit(owner)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MarkNumberEntry(this);
}

bool TNumEdit::Accepts(TNumEditType type, QChar c)
{
    const char16_t code = c.unicode();
    // Control characters (Backspace, Enter, Escape, ...) and whatever lies
    // beyond plain ASCII pass untouched.
    if (code < 32 || code >= 128)
        return true;
    if ((code >= '0' && code <= '9') || code == '.' || code == '+' || code == '-')
        return true;
    return type == TNumEditType::etDouble && (code == 'E' || code == 'e' || code == 'D' || code == 'd');
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Keys without a character (arrows, Delete, Home) are the box's own.
    if (text.size() == 1 && !Accepts(datType_, text.front())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace jq
