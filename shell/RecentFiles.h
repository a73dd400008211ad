#pragma once
// The recent files: the values "1" to "5" of the settings group "History",
// "1" the most recent. The list changes when a file is saved.

#include <QString>
#include <QStringList>

class QFontMetrics;

namespace jq {

class RecentFiles {
public:
    static constexpr int kCount = 5;

    // The five stored values in order; a missing value is an empty entry,
    // so that each entry keeps the value name it came from (index + 1).
    static QStringList Stored();
    // The stored value of a name "1".."5"; empty when there is none.
    static QString Value(int valueName);

    // The list after saving path: path first, then the stored paths in
    // their order without path, without repeats and without gaps, at most
    // five in all.
    static QStringList AfterSaving(const QStringList& stored, const QString& path);
    // The File menu's entry for a stored path: its folders shortened to the
    // menu's width, the file name always whole and shown as it is (an "&"
    // in it is no access key).
    static QString MenuCaption(const QString& path, const QFontMetrics& metrics);
    // Writes AfterSaving(Stored(), path) as the values "1".."5"; values
    // past the end of the list are removed.
    static void Add(const QString& path);
};

}  // namespace jq
