#pragma once
// An INI file in code page 932 (the units list, the code table), read and
// written as the desktop's profile functions do: sections and keys without
// regard to ASCII case, the first of two equal keys wins, blanks around keys
// and values do not count, a value in matching quotes loses them. Lines the
// program does not change (comments, other sections) are written back as
// they were read, byte for byte, as are entries whose value does not
// change; lookups go through an index of the keys. QSettings cannot read
// code page 932, hence this class.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace jq {

class IniFile {
public:
    // A file larger than this is no settings file; reading it is refused.
    static constexpr qint64 kMaxFileBytes = 16 << 20;

    // Nothing is read until Load.
    explicit IniFile(QString path);

    // Reads the file. A missing file reads as an empty one; false, with
    // nothing read, when the file exists but cannot be read or is too large.
    bool Load();
    // Reads the bytes as the file's content (what Load does once the file is
    // read); false, with nothing read, when they are too many.
    bool LoadBytes(const QByteArray& bytes);

    // The value of the key; fallback when the section or key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& fallback = {}) const;
    // The leading whole number of the value (0 when it has none), clamped to
    // the range of int; fallback when the section or key is missing.
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    // The keys of a section in file order, each once.
    QStringList Keys(const QString& section) const;

    // Sets the value, adding the key (and the section) at its end when
    // missing. Line breaks in the value become blanks: a value is one line.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);

    // Writes the whole file in code page 932 to a temporary file in the same
    // folder (made when missing) and renames it into place, so a failed write
    // leaves the previous file as it was. False when it could not be written.
    bool Save() const;
    // The bytes Save writes.
    QByteArray Bytes() const;

    const QString& Path() const { return path_; }

private:
    enum class LineKind { Other, Section, Entry };
    struct Line {
        LineKind kind = LineKind::Other;
        QString text;   // the whole line as read or written
        QString name;   // section name or key
        QString value;  // the value of an entry, blanks and quotes removed
        // A line as read is written back as these bytes until it changes,
        // so that bytes code page 932 cannot round-trip stay as they were.
        QByteArray raw;
        bool keepRaw = false;
        QByteArray lineEnd = "\r\n";  // as read; none after a file's last line
    };
    // Where a key's line is: in the file's lines, or among the lines added
    // behind the last entry of the section whose header is at `header`.
    struct Place {
        int header = -1;
        int line = -1;
        int added = -1;
    };

    static Line ParseLine(const QString& text);
    static Line EntryLine(const QString& key, const QString& value);
    static QString Folded(const QString& name) { return name.toCaseFolded(); }
    static QString KeyOf(int header, const QString& key) { return QString::number(header) + QChar(0) + Folded(key); }
    // Index of the section's first header line, or -1.
    int FindSection(const QString& section) const;
    const Place* FindKey(const QString& section, const QString& key) const;
    Line& LineAt(const Place& place);
    const Line& LineAt(const Place& place) const;
    void IndexLines();

    QString path_;
    std::vector<Line> lines_;
    // Lookups go through these instead of scanning the lines: the first
    // header of each section name and the first line of each key in it.
    QHash<QString, int> sections_;
    QHash<QString, Place> keys_;
    // New keys, by the header of their section, in the order written.
    std::map<int, std::vector<Line>> added_;
};

}  // namespace jq
