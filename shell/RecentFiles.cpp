/*
 * Keeps the recent files in the application settings, where Add reads the old list through Stored,
 * has AfterSaving work out the new one and writes it back under the same value names, with nothing
 * cached between calls.
 */
#include "RecentFiles.h"

#include "AppSettings.h"
#include "PathDisplay.h"

namespace jq {

QStringList RecentFiles::Stored()
{
    QStringList values;
    auto settings = OpenAppSettings();
    settings->beginGroup(QLatin1String(kHistoryGroup));
    for (int i = 1; i <= kCount; ++i)
        values << ReadText(*settings, QString::number(i)).value_or(QString());
    return values;
}

QString RecentFiles::Value(int valueName)
{
    const QStringList values = Stored();
    return valueName >= 1 && valueName <= kCount ? values.at(valueName - 1) : QString();
}

// With five stored paths A to E, saving C gives C, A, B, D, E, and saving F gives F, A, B, C, D.
QStringList RecentFiles::AfterSaving(const QStringList& stored, const QString& path)
{
    QStringList list{path};
    for (const QString& entry : stored) {
        if (list.size() == kCount)
            break;
        if (!entry.isEmpty() && !list.contains(entry))
            list << entry;
    }
    return list;
}

QString RecentFiles::MenuCaption(const QString& path, const QFontMetrics& metrics)
{
    constexpr int kMenuWidth = 170;
    QString caption = ShortenFoldersForDisplay(path, metrics, kMenuWidth);
    // Doubled only after the shortening, so that the width is measured on the text as it is shown.
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void RecentFiles::Add(const QString& path)
{
    const QStringList list = AfterSaving(Stored(), path);
    auto settings = OpenAppSettings();
    settings->beginGroup(QLatin1String(kHistoryGroup));
    for (int i = 1; i <= kCount + 1; ++i) {
        if (i <= list.size())
            settings->setValue(QString::number(i), list.at(i - 1));
        else
            settings->remove(QString::number(i));
    }
}

}  // namespace jq
