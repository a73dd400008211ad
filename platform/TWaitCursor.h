#pragma once
// Shows a cursor (the busy cursor unless told otherwise) for the lifetime
// of the object and puts the previous one back. Nested objects restore in
// reverse order because the application keeps its override cursors on a stack.

#include <QCursor>

namespace jq {

class TWaitCursor {
public:
    TWaitCursor();
    explicit TWaitCursor(Qt::CursorShape shape);
    ~TWaitCursor();

    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace jq
