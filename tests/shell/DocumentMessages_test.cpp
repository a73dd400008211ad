// The one place the main window's private messages come from: each edit
// notice of the watched document becomes the message the main window
// handles for it, and only the watched document is heard.

#include "DocumentMessages.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PrivateMessageEvent.h"
#include "QtTestEnvironment.h"
#include "TJQData.h"

namespace jq {
namespace {

// The messages received, and the rows of UM_RECALC_ROWS.
class Receiver : public QObject {
public:
    std::vector<int> types;
    std::vector<TNodeBase*> rows;

    bool event(QEvent* event) override
    {
        if (auto* message = dynamic_cast<PrivateMessageEvent*>(event)) {
            types.push_back(message->type());
            if (auto* rowsMessage = dynamic_cast<RowsMessageEvent*>(event))
                rows = rowsMessage->Rows();
            return true;
        }
        return QObject::event(event);
    }
};

struct ReceiverScope {
    Receiver receiver;
    ReceiverScope() { SetPrivateMessageReceiver(&receiver); }
    ~ReceiverScope() { SetPrivateMessageReceiver(nullptr); }
    std::vector<int> Delivered()
    {
        QCoreApplication::sendPostedEvents(&receiver);
        return std::exchange(receiver.types, {});
    }
};

TEST(DocumentMessages, EachNoticeBecomesItsMessage)
{
    test::EnsureQtApplication();
    ReceiverScope scope;
    TJQData job("x");
    TNodeBase* row = job.GetRoot()->ChildNode(0);
    TDocumentMessages messages;
    messages.Watch(&job);

    const struct {
        TEditScope told;
        int message;
    } kCases[] = {
        {TEditScope::Text, UM_MODIFIED},
        {TEditScope::Moved, UM_RECALC_MOVED},
        {TEditScope::Figures, UM_RECALC},
        {TEditScope::Tree, UM_RECALC_TREE},
    };
    for (const auto& c : kCases) {
        job.NoteEdited(c.told);
        EXPECT_EQ(scope.Delivered(), std::vector<int>{c.message}) << static_cast<int>(c.told);
    }

    // The rows are handed over at once, before anything else can run.
    job.EditRow(row, TEditRecord::None, [](TNodeBase&) { return TEditScope::Rows; });
    EXPECT_EQ(scope.receiver.types, std::vector<int>{UM_RECALC_ROWS}) << "sent, not posted";
    EXPECT_EQ(scope.receiver.rows, std::vector<TNodeBase*>{row});
    scope.receiver.types.clear();

    job.NoteEdited(TEditScope::None);
    EXPECT_TRUE(scope.Delivered().empty()) << "nothing changed, nothing told";
}

TEST(DocumentMessages, OnlyTheWatchedDocumentIsHeard)
{
    test::EnsureQtApplication();
    ReceiverScope scope;
    TJQData first("a"), second("b");
    TDocumentMessages messages;
    messages.Watch(&first);
    messages.Watch(&second);
    first.NoteEdited(TEditScope::Text);
    EXPECT_TRUE(scope.Delivered().empty()) << "the document before is let go";
    second.NoteEdited(TEditScope::Text);
    EXPECT_EQ(scope.Delivered(), std::vector<int>{UM_MODIFIED});
    messages.Watch(nullptr);
    second.NoteEdited(TEditScope::Text);
    EXPECT_TRUE(scope.Delivered().empty());
}

}  // namespace
}  // namespace jq
