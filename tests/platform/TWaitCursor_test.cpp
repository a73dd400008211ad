/*
 * Checks that nested TWaitCursor objects each set an override cursor and give back the one before
 * when their scope ends.
 */
#include "TWaitCursor.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include "QtTestEnvironment.h"

namespace jq {
namespace {

Qt::CursorShape Shown()
{
    // Qt returns null when no override cursor is set; that counts as the plain arrow here.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

TEST(TWaitCursor, NestedCursorsRestoreInReverseOrder)
{
    test::EnsureQtApplication();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        TWaitCursor hourglass;
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        {
            TWaitCursor starting(Qt::BusyCursor);
            EXPECT_EQ(Shown(), Qt::BusyCursor);
        }
        EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace jq
