#include "TFigureDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <utility>

#include "FigureFit.h"
#include "ShownPart.h"

namespace jq {

TFigureDelegate::TFigureDelegate(QObject* parent, FigurePlace isFigure)
    : QStyledItemDelegate(parent), isFigure_(std::move(isFigure))
{
    // The view's cells follow what its window shows of them.
    if (auto* view = qobject_cast<QAbstractItemView*>(parent))
        new ShownPartWatch(view->viewport());
}

void TFigureDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only a painted cell has its room; a size hint wants the figure.
    if (option->rect.isEmpty() || option->text.isEmpty() || (isFigure_ && !isFigure_(index)))
        return;
    const QWidget* widget = option->widget;
    // A cell cut by the view's edge, or by its window, is seen only up to
    // it: the figure stands in the part in view, whole, or the mark does.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        option->rect &= ShownPart(*view->viewport());
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).width() - 2 * margin;
    option->text = FittedFigure(option->fontMetrics, option->text, room);
    option->textElideMode = Qt::ElideNone;
}

}  // namespace jq
