#pragma once
// Which sheet window a document mode opens. A new kind of window is added
// here and in its own class; the main window only asks for "the window of
// this mode".

class QWidget;

namespace jq {

class TJQData;

// The sheet window of the mode (0 estimate, 1 bill) over the document, or
// null while that mode has none.
QWidget* CreateDocumentWindow(TJQData* data, int mode);

}  // namespace jq
