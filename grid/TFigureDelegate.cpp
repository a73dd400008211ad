#include "TFigureDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <utility>

#include "FigureFit.h"
#include "ShownPart.h"

namespace jq {

namespace {

// A figure cut by the view's edge is laid out against where the edge is.
// Qt scrolls a view sideways by moving the pixels it drew and painting only
// the strip that comes into view, so moved, such a figure would show a few
// digits of itself or of the mark: a view that paints figures with the
// delegate repaints all it shows when it scrolls sideways, and when what
// its window shows of it changes. Set up once a view, whichever delegate
// paints in it first; a child of the view's own, found by its name, says
// that it is.
void FollowTheView(const QAbstractItemView* view)
{
    static const QString kName = QStringLiteral("jq_figures_follow_the_view");
    if (view->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
        return;
    auto* follow = new QObject(const_cast<QAbstractItemView*>(view));
    follow->setObjectName(kName);
    QObject::connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, follow,
                     [view] { view->viewport()->update(); });
    new ShownPartWatch(view->viewport());
}

}  // namespace

TFigureDelegate::TFigureDelegate(QObject* parent, FigurePlace isFigure)
    : QStyledItemDelegate(parent), isFigure_(std::move(isFigure))
{
}

void TFigureDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only a painted cell has its room; a size hint wants the figure.
    if (option->rect.isEmpty() || option->text.isEmpty() || (isFigure_ && !isFigure_(index)))
        return;
    const QWidget* widget = option->widget;
    // A cell cut by the view's side edge, or by its window, is seen only up
    // to it: the figure stands in the part in view, whole, or the mark
    // does, or nothing where not a digit would show. The rows keep their
    // height, so that a row scrolled up from the bottom edge shows as it
    // was drawn there.
    const int width = option->rect.width();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        FollowTheView(view);
        option->rect = WithinSides(option->rect, ShownPart(*view->viewport()));
    }
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).width() - 2 * margin;
    option->text = FittedFigureInView(option->fontMetrics, option->text, room, option->rect.width() < width);
    option->textElideMode = Qt::ElideNone;
}

}  // namespace jq
