/*
 * Checks that posted messages travel through Qt's event queue to the one registered receiver, with
 * number and parameters intact, and are dropped when there is none. Recorder stands in for that
 * receiver and keeps what arrives.
 */
#include "PrivateMessageEvent.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <vector>

#include "QtTestEnvironment.h"

namespace jq {
namespace {

class Recorder : public QObject {
public:
    struct Entry {
        int type, wParam, lParam;
    };
    std::vector<Entry> received;

    bool event(QEvent* event) override
    {
        // Only private messages are recorded and reported as handled; other events keep QObject's
        // own treatment.
        if (auto* message = dynamic_cast<PrivateMessageEvent*>(event)) {
            received.push_back({message->type(), message->WParam(), message->LParam()});
            return true;
        }
        return QObject::event(event);
    }
};

TEST(PrivateMessageEvent, PostsToTheRegisteredReceiverOnly)
{
    test::EnsureQtApplication();
    PostPrivateMessage(UM_RECALC);  // nobody registered: dropped
    {
        Recorder receiver;
        SetPrivateMessageReceiver(&receiver);
        PostPrivateMessage(UM_PROGRESS, 3, 12);
        PostPrivateMessage(UM_MODIFIED);
        // No event loop runs in the test, so the queue is emptied by hand before the results are
        // read.
        QCoreApplication::sendPostedEvents();
        // Two, not three: the message posted before the registration is not delivered later.
        ASSERT_EQ(receiver.received.size(), 2u);
        EXPECT_EQ(receiver.received[0].type, UM_PROGRESS);
        EXPECT_EQ(receiver.received[0].wParam, 3);
        EXPECT_EQ(receiver.received[0].lParam, 12);
        EXPECT_EQ(receiver.received[1].type, UM_MODIFIED);
    }
    // The receiver is gone; posting must not reach a dangling pointer.
    EXPECT_EQ(PrivateMessageReceiver(), nullptr);
    PostPrivateMessage(UM_RECALC);
    QCoreApplication::sendPostedEvents();
}

TEST(PrivateMessageEvent, MessageNumbersFollowTheUserRange)
{
    // These values are fixed offsets from QEvent::User, so reordering or inserting messages must
    // not shift them.
    EXPECT_EQ(UM_RECALC, QEvent::User + 1);
    EXPECT_EQ(UM_MODIFIED, QEvent::User + 2);
    EXPECT_EQ(UM_RECALC_TREE, QEvent::User + 3);
    EXPECT_EQ(UM_OPEN_COMMANDLINE, QEvent::User + 5);
    EXPECT_EQ(UM_PROGRESS, QEvent::User + 6);
}

}  // namespace
}  // namespace jq
