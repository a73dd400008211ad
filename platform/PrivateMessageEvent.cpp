/*
 * Carries messages to one registered receiver by two routes: a posted event waits in Qt's queue,
 * which then owns it, while the rows message is handled before the sender goes on.
 */
#include "PrivateMessageEvent.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <utility>

namespace jq {

namespace {
// The QPointer turns null when the receiver is destroyed, so the checks before posting and sending
// cover that too.
QPointer<QObject> messageReceiver;
}

PrivateMessageEvent::PrivateMessageEvent(QEvent::Type type, int wParam, int lParam)
    : QEvent(type), wParam_(wParam), lParam_(lParam)
{
}

RowsMessageEvent::RowsMessageEvent(std::vector<TNodeBase*> rows)
    : PrivateMessageEvent(UM_RECALC_ROWS), rows_(std::move(rows))
{
}

void SetPrivateMessageReceiver(QObject* receiver)
{
    messageReceiver = receiver;
}

QObject* PrivateMessageReceiver()
{
    return messageReceiver;
}

void PostPrivateMessage(QEvent::Type type, int wParam, int lParam)
{
    if (messageReceiver)
        QCoreApplication::postEvent(messageReceiver, new PrivateMessageEvent(type, wParam, lParam));
}

void SendRecalcRows(std::vector<TNodeBase*> rows)
{
    if (!messageReceiver)
        return;
    // sendEvent takes no ownership, so the event may live on the stack.
    RowsMessageEvent message(std::move(rows));
    QCoreApplication::sendEvent(messageReceiver, &message);
}

}  // namespace jq
