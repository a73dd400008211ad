#pragma once
// The private messages that tell the main window that the document changed
// or that long work progressed; the shell posts them from one place, the
// changes as the document tells of its edits. They are posted events; the
// main window handles a burst of the same message once.

#include <QEvent>
#include <vector>

class QObject;

namespace jq {

class TNodeBase;

inline constexpr QEvent::Type UM_RECALC = static_cast<QEvent::Type>(QEvent::User + 1);
inline constexpr QEvent::Type UM_MODIFIED = static_cast<QEvent::Type>(QEvent::User + 2);
inline constexpr QEvent::Type UM_RECALC_TREE = static_cast<QEvent::Type>(QEvent::User + 3);
inline constexpr QEvent::Type UM_OPEN_COMMANDLINE = static_cast<QEvent::Type>(QEvent::User + 5);
inline constexpr QEvent::Type UM_PROGRESS = static_cast<QEvent::Type>(QEvent::User + 6);
// A numeric edit that names the rows whose own figures it changed: only
// they and the tables above them need working out again. Sent, never
// posted: the receiver notes the rows while they surely stand in the tree,
// and still does the work once for a burst.
inline constexpr QEvent::Type UM_RECALC_ROWS = static_cast<QEvent::Type>(QEvent::User + 7);
// Rows put in or taken out by a row command or its undo: the document
// noted which tables they changed, and only those and the tables above
// them are worked out, and only their branches of the tree rebuilt.
inline constexpr QEvent::Type UM_RECALC_MOVED = static_cast<QEvent::Type>(QEvent::User + 8);

class PrivateMessageEvent : public QEvent {
public:
    // wParam and lParam carry the position and maximum of UM_PROGRESS.
    explicit PrivateMessageEvent(QEvent::Type type, int wParam = 0, int lParam = 0);

    int WParam() const { return wParam_; }
    int LParam() const { return lParam_; }

private:
    int wParam_;
    int lParam_;
};

// UM_RECALC_ROWS with its rows.
class RowsMessageEvent : public PrivateMessageEvent {
public:
    explicit RowsMessageEvent(std::vector<TNodeBase*> rows);
    const std::vector<TNodeBase*>& Rows() const { return rows_; }

private:
    std::vector<TNodeBase*> rows_;
};

// The main window registers itself here; senders need not know it.
void SetPrivateMessageReceiver(QObject* receiver);
QObject* PrivateMessageReceiver();
// Posts the message to the registered receiver; without one it is dropped,
// as a window opened before the shell exists has nobody to tell.
void PostPrivateMessage(QEvent::Type type, int wParam = 0, int lParam = 0);
// Sends UM_RECALC_ROWS at once (dropped without a receiver).
void SendRecalcRows(std::vector<TNodeBase*> rows);

}  // namespace jq
