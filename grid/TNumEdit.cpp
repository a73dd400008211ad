#include "TNumEdit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "NumberEntry.h"
#include "FigureFit.h"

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
    if (keysFiltered_ && text.size() == 1 && !Accepts(datType_, text.front())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    // While it is typed in, the box shows the text as a line edit does;
    // otherwise a figure too wide for it shows as the overflow mark, not
    // the digits the box happens to scroll to.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    constexpr int kTextMargin = 2;  // a line edit keeps two pixels each side of its text, and one for the cursor
    const QRect room = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins())
                           .adjusted(kTextMargin, 0, -kTextMargin - 1, 0);
    if (hasFocus() || FigureFits(fontMetrics(), text(), room.width())) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setClipRect(room);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(room, static_cast<int>((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                     FigureOverflowText());
}

}  // namespace jq
