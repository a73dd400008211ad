/*
 * Pushes an override cursor on construction and pops it on destruction, one pop per push.
 */
#include "TWaitCursor.h"

#include <QGuiApplication>

namespace jq {

TWaitCursor::TWaitCursor() : TWaitCursor(Qt::WaitCursor) {}

TWaitCursor::TWaitCursor(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

TWaitCursor::~TWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace jq
