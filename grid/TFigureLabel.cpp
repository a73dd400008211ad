#include "TFigureLabel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace jq {

const QString& FigureOverflowText()
{
    static const QString asterisks(48, u'*');
    return asterisks;
}

bool FigureFits(const QFontMetrics& metrics, const QString& figure, int room)
{
    return metrics.horizontalAdvance(figure) <= room;
}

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

void TFigureDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only a painted cell has its room; a size hint wants the figure.
    if (option->rect.isEmpty() || option->text.isEmpty())
        return;
    const QWidget* widget = option->widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).width() - 2 * margin;
    if (!FigureFits(option->fontMetrics, option->text, room))
        option->text = FigureOverflowText();
    option->textElideMode = Qt::ElideNone;
}

}  // namespace jq
