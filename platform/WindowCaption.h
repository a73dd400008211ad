#pragma once
// The program's own caption, which a message box without a caption of its
// own shows (Qt would show the settings' application name instead), and the
// width a window needs so that the window manager shows its caption whole.

#include <QString>

class QWidget;

namespace jq {

inline constexpr char kProgramCaption[] = "RErazo";

// The caption itself, or the program's when it is empty.
QString CaptionOrProgram(const QString& caption);

// The caption's text in the title font with room for the title bar's icon
// and its buttons; a window narrower than this shows its caption cut.
int CaptionRoom(const QString& caption);
// The room for the window's caption, as far as its screen allows (40 px
// short of the screen's width).
int CaptionRoomOnScreen(const QWidget& window);

}  // namespace jq
