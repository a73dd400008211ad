#pragma once
// Opening a file or an address with the desktop's own program for it (the
// "open" of a file manager).

#include <QString>

class QUrl;

namespace jq {

// Opens a file path, or an address such as https://…, with the desktop's
// handler. False when a file is not there or nothing on the desktop could
// open it; nothing is shown to the user here.
bool ShellOpen(const QString& target);
// The same for a URL: a local file at a section (file:…#part) or an address.
bool ShellOpenUrl(const QUrl& url);

// What to tell the user when ShellOpen failed on the target.
QString ShellOpenFailureText(const QString& target);

}  // namespace jq
