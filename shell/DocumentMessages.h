#pragma once
// The one place that posts the main window's private messages: the
// document's edit notices become the recalculation messages (UM_MODIFIED,
// UM_RECALC_ROWS, UM_RECALC_MOVED, UM_RECALC, UM_RECALC_TREE), and the
// export's progress and the start-up's command-line open go out from here
// too. The main window coalesces a burst into one handling.

#include "DocumentObserver.h"

namespace jq {

class TJQData;

class TDocumentMessages : private TDocumentObserver {
public:
    // Listens to the document (none for null) instead of the one before.
    void Watch(TJQData* data);

private:
    void RowLeaving(TNodeBase*, const std::vector<TNodeBase*>&) override {}
    void Edited(const TEditNotice& notice) override;

    TObserverSubscription watching_;
};

// UM_PROGRESS: long work at position of maximum (0 of 0 when it ends).
void PostProgress(int position, int maximum);
// UM_OPEN_COMMANDLINE: the file named on the command line, once the main
// window stands.
void PostOpenCommandLine();

}  // namespace jq
