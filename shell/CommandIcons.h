#pragma once
// The pictures of the command items: one character on a coloured tile, at
// the sizes of the small and the large bars. An icon draws its pictures
// when a button or menu first asks for them, not when it is made, so that
// start-up draws only the buttons on screen.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace jq {

inline constexpr int kSmallIconSize = 20;
inline constexpr int kLargeIconSize = 32;

// The picture itself, size × size pixels.
QPixmap GlyphPicture(const QString& glyph, const QColor& tile, int size);

// An icon with the two pictures, drawn on first use and kept; it answers
// every size, mode and state as an icon made of the two pictures does.
QIcon GlyphIcon(const QString& glyph, const QColor& tile);

}  // namespace jq
