#pragma once
// Shortens a file path to a pixel width for captions and prompts by
// replacing the folders after the root with "...", as desktop programs do.

#include <QString>

class QFontMetrics;

namespace jq {

QString ShortenPathForDisplay(const QString& path, const QFontMetrics& metrics, int width);

}  // namespace jq
