#include "TFigureLabel.h"

#include <QPainter>
#include <QStyle>

#include "FigureFit.h"
#include "ShownPart.h"

namespace jq {

TFigureLabel::TFigureLabel(QWidget* parent) : QLabel(parent)
{
    new ShownPartWatch(this);
}

QRect LabelTextRoom(const QLabel& label)
{
    const int margin = label.margin();
    QRect room = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent <= 0)
        return room;
    const Qt::Alignment align =
        QStyle::visualAlignment(label.text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, label.alignment());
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
    const QRect whole = LabelTextRoom(*this);
    // Only the sides cut the room: a label cut at its top or bottom keeps its
    // figure where the whole label has it, the rest of it out of view.
    const QRect room = WithinSides(whole, ShownPart(*this));
    if (room == whole && FigureFits(fontMetrics(), text(), room.width())) {
        QLabel::paintEvent(event);
        return;
    }
    // Cut off by the window or too wide: the figure or the mark stands in
    // the part in view, or nothing where not a digit would show there.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(room);
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                          FittedFigureInView(fontMetrics(), text(), room.width(), room.width() < whole.width()),
                          foregroundRole());
}

}  // namespace jq
