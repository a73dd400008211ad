#include "TFigureLabel.h"

#include <QPainter>

#include "FigureFit.h"

namespace jq {

void TFigureLabel::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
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
