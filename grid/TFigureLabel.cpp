#include "TFigureLabel.h"

#include <QPainter>
#include <QStyle>

#include "FigureFit.h"

namespace jq {

QRect TFigureLabel::TextRoom() const
{
    QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int indent = this->indent();
    if (indent < 0 && frameWidth() > 0)
        indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (indent <= 0)
        return room;
    const Qt::Alignment align =
        QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    if (align & Qt::AlignLeft)
        room.setLeft(room.left() + indent);
    if (align & Qt::AlignRight)
        room.setRight(room.right() - indent);
    if (align & Qt::AlignTop)
        room.setTop(room.top() + indent);
    if (align & Qt::AlignBottom)
        room.setBottom(room.bottom() - indent);
    return room;
}

void TFigureLabel::paintEvent(QPaintEvent* event)
{
    const QRect room = TextRoom();
    if (FigureFits(fontMetrics(), text(), room.width())) {
        QLabel::paintEvent(event);
        return;
    }
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(room);
    painter.drawText(room, static_cast<int>(alignment()), FigureOverflowText());
}

}  // namespace jq
