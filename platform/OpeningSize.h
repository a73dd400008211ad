#pragma once
// The size a sizeable window opens at: as large as its content wants, within
// the screen's available area less room for the window's frame.

#include <QSize>

class QScrollArea;
class QWidget;

namespace jq {

// The room left on the window's screen (the primary one before it is
// shown) once the desktop's panels and the window's frame are allowed for.
QSize AvailableRoom(const QWidget& window);

// window holds scroll (and whatever else its layout places around it): the
// size that shows the scrolled content whole, without a scroll bar, where
// the room allows; otherwise the room, with width kept for the vertical bar.
QSize OpeningSize(const QWidget& window, const QScrollArea& scroll);
// The same within the given room.
QSize OpeningSize(const QWidget& window, const QScrollArea& scroll, QSize room);

}  // namespace jq
