#include "OpeningSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace jq {

namespace {

// A frame not yet drawn has no size to ask; a window manager's title bar and
// borders stay within this.
constexpr int kFrameWidth = 16, kFrameHeight = 40;

}  // namespace

QSize AvailableRoom(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QSize area = screen->availableGeometry().size();
    return {area.width() - kFrameWidth, area.height() - kFrameHeight};
}

QSize OpeningSize(const QWidget& window, const QScrollArea& scroll)
{
    return OpeningSize(window, scroll, AvailableRoom(window));
}

QSize OpeningSize(const QWidget& window, const QScrollArea& scroll, QSize room)
{
    const QWidget* content = scroll.widget();
    if (!content)
        return window.sizeHint();
    // What the window adds around the scroll area: its margins and the rows
    // beside it. The scroll area's own hint is capped, so the content's is
    // taken instead.
    const QSize around = window.sizeHint() - scroll.sizeHint();
    const int frame = 2 * scroll.frameWidth();
    const QSize wanted = content->sizeHint().expandedTo(content->minimumSizeHint()) + QSize(frame, frame) + around;
    QSize size = wanted.boundedTo(room);
    if (wanted.height() > room.height())
        size.setWidth(std::min(room.width(), wanted.width() + scroll.verticalScrollBar()->sizeHint().width()));
    return size;
}

}  // namespace jq
