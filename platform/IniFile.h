#pragma once
// An INI file in code page 932 (the units list, the code table), read and
// written as the desktop's profile functions do: sections and keys without
// regard to ASCII case, the first of two equal keys wins, blanks around keys
// and values do not count, a value in matching quotes loses them. Lines the
// program does not change (comments, other sections) are written back as
// they were read. QSettings cannot read code page 932, hence this class.

#include <QString>
#include <QStringList>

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

    const QString& Path() const { return path_; }

private:
    enum class LineKind { Other, Section, Entry };
    struct Line {
        LineKind kind = LineKind::Other;
        QString text;   // the whole line as read or written
        QString name;   // section name or key
        QString value;  // the value of an entry, blanks and quotes removed
    };

    static Line ParseLine(const QString& text);
    static Line EntryLine(const QString& key, const QString& value);
    // Index of the section's header line, or -1.
    int FindSection(const QString& section) const;
    // One past the section's last line.
    int SectionEnd(int header) const;
    // Index of the key's line in the section, or -1.
    int FindKey(const QString& section, const QString& key) const;

    QString path_;
    std::vector<Line> lines_;
};

}  // namespace jq
