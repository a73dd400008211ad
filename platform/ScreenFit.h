#pragma once
// A window opens wholly on its screen: one sized for a larger screen than
// the user's is made as large as the screen's free area allows, frame and
// title bar included, and moved onto it.

class QWidget;

namespace jq {

void FitOnScreen(QWidget& window);

}  // namespace jq
