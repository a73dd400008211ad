#include "PathDisplay.h"

#include <QFontMetrics>
#include <QStringList>

namespace jq {

QString ShortenFoldersForDisplay(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    QStringList parts = path.split(QLatin1Char('/'));
    const QString fileName = parts.takeLast();
    if (parts.isEmpty())
        return fileName;
    // parts[0] is the root ("" for an absolute path); drop the folders after
    // it from the left until the rest fits, or only the file name is left.
    const QString root = parts.takeFirst();
    QString candidate = path;
    while (!parts.isEmpty()) {
        parts.removeFirst();
        QStringList shown{root, QStringLiteral("...")};
        shown += parts;
        shown.append(fileName);
        candidate = shown.join(QLatin1Char('/'));
        if (metrics.horizontalAdvance(candidate) <= width)
            break;
    }
    return candidate;
}

QString ShortenPathForDisplay(const QString& path, const QFontMetrics& metrics, int width)
{
    const QString shown = ShortenFoldersForDisplay(path, metrics, width);
    if (metrics.horizontalAdvance(shown) <= width)
        return shown;
    return metrics.elidedText(path.section(QLatin1Char('/'), -1), Qt::ElideRight, width);
}

}  // namespace jq
