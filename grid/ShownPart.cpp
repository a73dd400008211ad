/*
 * Works out how much of a widget its window leaves in view and repaints the widget when that
 * changes. The watch filters the events of the widget and of those around it up to the window, and
 * compares a fresh ShownPart with the one kept in shown_.
 */
#include "ShownPart.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace jq {

QRect ShownPart(const QWidget& widget)
{
    QRect shown = widget.rect();
    QPoint origin;  // the widget's origin in the coordinates of the one around it
    for (const QWidget* at = &widget; !at->isWindow() && at->parentWidget(); at = at->parentWidget()) {
        origin += at->pos();
        // A widget 100 wide at x 80 in a parent 120 wide sees that parent span -80 to 39 in its
        // own coordinates, so 0 to 39 stays in view.
        shown &= at->parentWidget()->rect().translated(-origin);
    }
    return shown;
}

QRect WithinSides(const QRect& rect, const QRect& shown)
{
    return QRect(QPoint(std::max(rect.left(), shown.left()), rect.top()),
                 QPoint(std::min(rect.right(), shown.right()), rect.bottom()));
}

ShownPartWatch::ShownPartWatch(QWidget* widget) : QObject(widget), widget_(widget)
{
    WatchAround();
}

void ShownPartWatch::WatchAround()
{
    // The old chain is let go first, as a new parent can bring other widgets around; those
    // destroyed meanwhile have become null.
    for (const QPointer<QWidget>& w : around_)
        if (w)
            w->removeEventFilter(this);
    around_.clear();
    for (QWidget* at = widget_; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        at->installEventFilter(this);
        around_.emplace_back(at);
    }
    shown_ = ShownPart(*widget_);
}

void ShownPartWatch::Follow()
{
    const QRect shown = ShownPart(*widget_);
    if (shown == shown_)
        return;
    shown_ = shown;
    widget_->update();
}

bool ShownPartWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::ParentChange:
            WatchAround();
            widget_->update();
            break;
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
            Follow();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace jq
