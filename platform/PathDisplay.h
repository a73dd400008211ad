#pragma once
// Shortens a file path to a pixel width for captions and prompts by
// replacing the folders after the root with "...", as desktop programs do.

#include <QString>

class QFontMetrics;

namespace jq {

// The folders give way and the file name is cut too when even it alone is
// wider than the width.
QString ShortenPathForDisplay(const QString& path, const QFontMetrics& metrics, int width);
// Only the folders give way: the file name stays whole, however wide.
QString ShortenFoldersForDisplay(const QString& path, const QFontMetrics& metrics, int width);

}  // namespace jq
