#pragma once
// Which document window each kind is: a kind is registered once with what
// makes its window over a document, and the main window only asks for "a
// window of this kind" or "the window of this mode". A new kind of window
// is one maker registered here (or by whoever brings the kind) and its own
// class; the shell never names a window class.

#include <functional>

#include "DocumentMode.h"
#include "DocumentWindow.h"

class QWidget;

namespace jq {

class TJQData;
struct WindowContext;

// Makes a window of the kind over the document with the context it is
// given; the window answers TBaseFormInterface. Never given a null document.
using DocumentWindowMaker = std::function<QWidget*(TJQData* data, const WindowContext& context)>;

// Puts the maker in place for the kind and gives back the one it replaces
// (the program's own for the three sheet windows), so that a caller that
// stands in for a kind for a while can put it back.
DocumentWindowMaker RegisterDocumentWindow(DocumentWindowKind kind, DocumentWindowMaker make);

// A new window of the kind over the document, or null without a document
// or a maker.
QWidget* CreateDocumentWindow(DocumentWindowKind kind, TJQData* data, const WindowContext& context);

// The sheet window of the mode over the document, or null while that
// mode has none.
QWidget* CreateDocumentWindow(TJQData* data, DocumentMode mode, const WindowContext& context);

}  // namespace jq
