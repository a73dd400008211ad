#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace jq {

void FitOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QSize frame = window.frameGeometry().size() - window.size();
    // Before the window manager has framed the window its frame is not
    // known yet: room for a title bar and borders is kept all the same.
    if (frame.isNull())
        frame = QSize(8, 32);
    const QSize size = window.size().boundedTo(area.size() - frame);
    if (size != window.size())
        window.resize(size);
    const QSize outer = size + frame;
    const QPoint at = window.frameGeometry().topLeft();
    const QPoint placed(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    if (placed != at)
        window.move(placed);
}

}  // namespace jq
