#pragma once
// Shows a window and returns once its first paint is finished: the paint
// pass that delivers the top-level window's paint event paints its child
// widgets in the same call, so once the event loop returns from it the
// whole window is on screen.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace bench {

inline void ShowAndWaitForFirstPaint(QWidget& window)
{
    struct PaintWatch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    window.installEventFilter(&watch);
    window.show();
    const QDeadlineTimer deadline(10000);
    while (!watch.painted) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "the window was not painted within 10 s\n");
            std::abort();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    window.removeEventFilter(&watch);
}

}  // namespace bench
