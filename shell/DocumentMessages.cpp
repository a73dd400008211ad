/*
 * Turns each edit notice into one private message for the main window, chosen by the notice's
 * scope; a notice of scope None sends nothing. Progress and command-line requests take the same
 * posted route.
 */
#include "DocumentMessages.h"

#include "PrivateMessageEvent.h"
#include "TJQData.h"

namespace jq {

void TDocumentMessages::Watch(TJQData* data)
{
    // There is one subscription, so a second call replaces the first and does not add to it.
    watching_ = data ? data->Observe(this) : TObserverSubscription();
}

void TDocumentMessages::Edited(const TEditNotice& notice)
{
    // Row edits alone carry data, the list of rows; the other scopes need only the message itself.
    switch (notice.scope) {
        case TEditScope::Text:
            PostPrivateMessage(UM_MODIFIED);
            break;
        case TEditScope::Rows:
            // Sent, not posted: the rows are noted while they surely stand.
            SendRecalcRows(notice.rows);
            break;
        case TEditScope::Moved:
            PostPrivateMessage(UM_RECALC_MOVED);
            break;
        case TEditScope::Figures:
            PostPrivateMessage(UM_RECALC);
            break;
        case TEditScope::Tree:
            PostPrivateMessage(UM_RECALC_TREE);
            break;
        case TEditScope::None:
            break;
    }
}

void PostProgress(int position, int maximum)
{
    PostPrivateMessage(UM_PROGRESS, position, maximum);
}

void PostOpenCommandLine()
{
    PostPrivateMessage(UM_OPEN_COMMANDLINE);
}

}  // namespace jq
