#include "TFigureLabel.h"

#include <QPainter>

namespace jq {

const QString& FigureOverflowText()
{
    static const QString asterisks(48, u'*');
    return asterisks;
}

void TFigureLabel::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(room);
    painter.drawText(room, static_cast<int>(alignment()), FigureOverflowText());
}

}  // namespace jq
