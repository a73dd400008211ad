#pragma once
// Makes the desktop know data files (*.jq6) as this program's own type and
// open them with it: a MIME package and a .desktop entry of our own in the
// user's data folder, then the desktop's caches rebuilt. Other programs'
// entries are never touched.

#include <QString>
#include <QStringList>

namespace jq {

inline constexpr char kDataFileMimeType[] = "application/x-jqwin-jq6";

// Registers the type with the program at programPath as its handler, under
// dataHome (the user's ~/.local/share when empty). Every step is tried;
// the answer lists what failed, one line each, empty when all went well.
QStringList RegisterDataFileType(const QString& programPath, const QString& dataHome = {});

// The Exec line's program as the desktop entry format quotes it.
QString DesktopExecArgument(const QString& path);

}  // namespace jq
