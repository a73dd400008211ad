#pragma once
// Opening a file or an address with the desktop's own program for it (the
// "open" of a file manager).

#include <QString>

#include <functional>

class QUrl;

namespace jq {

// Called when the desktop's opener, still busy when ShellOpen returned,
// finds afterwards that nothing could open the target.
using LateOpenFailure = std::function<void()>;

// Opens a file path, or an address such as https://…, with the desktop's
// handler. False when a file is not there or nothing on the desktop could
// open it; nothing is shown to the user here. An opener slower to answer
// than the short wait here is watched a while longer, and a failure it
// reports then calls lateFailure on the program's thread.
bool ShellOpen(const QString& target, LateOpenFailure lateFailure = {});
// The same for a URL: a local file at a section (file:…#part) or an address.
bool ShellOpenUrl(const QUrl& url, LateOpenFailure lateFailure = {});

// What to tell the user when ShellOpen failed on the target.
QString ShellOpenFailureText(const QString& target);

}  // namespace jq
