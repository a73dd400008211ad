#include "PrivateMessageEvent.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

namespace jq {

namespace {
QPointer<QObject> messageReceiver;
}

PrivateMessageEvent::PrivateMessageEvent(QEvent::Type type, int wParam, int lParam)
    : QEvent(type), wParam_(wParam), lParam_(lParam)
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

}  // namespace jq
