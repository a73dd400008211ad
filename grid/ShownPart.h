#pragma once
// The part of a widget that its window shows: the widget's rectangle as
// far as each widget around it, up to the window, leaves it in view. A
// figure place judges its room by it, so that a place its window cuts off
// shows its figure whole in the part in view or the mark.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class QWidget;

namespace jq {

// In the widget's own coordinates; empty when nothing of it is left.
QRect ShownPart(const QWidget& widget);
// A cell or section of a place as far as its sides are shown: its left and
// right cut to those of shown, its height kept, so that a figure laid out
// in it stands where a row scrolled up from the bottom edge left it. Not
// valid when nothing of its width is shown.
QRect WithinSides(const QRect& rect, const QRect& shown);

// Repaints a widget when the part of it its window shows changes while
// the widget itself stays as it was (a widget around it narrowed, moved or
// taken into another). Owned by the widget.
class ShownPartWatch : public QObject {
public:
    explicit ShownPartWatch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchAround();
    void Follow();

    QWidget* widget_;
    std::vector<QPointer<QWidget>> around_;
    QRect shown_;
};

}  // namespace jq
