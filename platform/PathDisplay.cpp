#include "PathDisplay.h"

#include <QFontMetrics>
#include <QStringList>

namespace jq {

QString ShortenPathForDisplay(const QString& path, const QFontMetrics& metrics, int width)
{
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    if (fits(path))
        return path;

    QStringList parts = path.split(QLatin1Char('/'));
    const QString fileName = parts.takeLast();
    if (parts.isEmpty())
        return metrics.elidedText(fileName, Qt::ElideRight, width);
    // parts[0] is the root ("" for an absolute path); drop the folders after
    // it from the left until the rest fits.
    const QString root = parts.takeFirst();
    while (!parts.isEmpty()) {
        parts.removeFirst();
        QStringList shown{root, QStringLiteral("...")};
        shown += parts;
        shown.append(fileName);
        const QString candidate = shown.join(QLatin1Char('/'));
        if (fits(candidate))
            return candidate;
    }
    return metrics.elidedText(fileName, Qt::ElideRight, width);
}

}  // namespace jq
