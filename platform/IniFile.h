#pragma once
// An INI file in code page 932 (the units list, the code table), read and
// written as the desktop's profile functions do: sections and keys without
// regard to ASCII case, the first of two equal keys wins, blanks around keys
// and values do not count, a value in matching quotes loses them. Lines the
// program does not change (comments, other sections) are written back as
// they were read, byte for byte, as are entries whose value does not
// change; lookups go through an index of the keys. Reading takes time in
// proportion to the file and memory a small multiple of it. QSettings cannot
// read code page 932, hence this class.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <string_view>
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
    enum class LineKind : uint8_t { Other, Section, Entry };
    // A line as text: a line of the file decoded, or a line written.
    struct Text {
        LineKind kind = LineKind::Other;
        QString text;   // the whole line
        QString name;   // section name or key
        QString value;  // the value of an entry, blanks and quotes removed
    };
    // A section header or an entry of the file, by where its bytes are in
    // bytes_; other lines (comments, blanks) are kept only there. A line is
    // decoded again whenever it is looked at, so a file costs a few bytes a
    // line besides its own.
    struct Line {
        int32_t start = 0;
        int32_t length = 0;  // without the line end
        int32_t owner = -1;  // an entry's header; -1 for a header and where no lookup reaches
        LineKind kind = LineKind::Other;
        uint8_t end = 0;  // bytes of the line end after it
    };
    // A header or key added since the file was read, found by `folded`.
    struct Added {
        Text line;
        int32_t owner = -1;  // a key's header; -1 for a header
        QString folded;
    };
    // One slot of the index: a header or key by the hash of its name.
    struct Slot {
        uint32_t hash = 0;
        int32_t ref = -1;  // -1: empty
    };

    static Text ParseLine(const QString& text);
    static Text EntryLine(const QString& key, const QString& value);
    static QString Folded(const QString& name) { return name.toCaseFolded(); }
    // The kind of a line of the file and its name as Folded gives it: what
    // ParseLine reads, without decoding a line of plain ASCII.
    static LineKind FoldedNameOf(std::string_view raw, QString& folded);
    static uint32_t Hash(int32_t owner, const QString& folded);

    // Headers and keys are named by a ref: a line of the file (its index in
    // lines_), or one added (lines_.size() plus its index in added_).
    int32_t FileLines() const { return static_cast<int32_t>(lines_.size()); }
    Text TextAt(int32_t ref) const;
    int32_t OwnerOf(int32_t ref) const;
    QString FoldedName(int32_t ref) const;
    // The ref of the section's first header, or of the key in the section
    // of the header at `owner` (-1 for a section); -1 when there is none.
    int32_t Find(int32_t owner, const QString& folded, uint32_t hash) const;
    int32_t Find(int32_t owner, const QString& folded) const { return Find(owner, folded, Hash(owner, folded)); }
    int32_t FindSection(const QString& section) const { return Find(-1, Folded(section)); }
    int32_t FindKey(const QString& section, const QString& key) const;
    void Index(int32_t ref, uint32_t hash);
    void Clear();

    QString path_;
    QByteArray bytes_;  // the file as read
    std::vector<Line> lines_;
    // Lines of the file written since, by their index in lines_.
    std::map<int32_t, Text> changed_;
    std::vector<Added> added_;
    // Open addressing over the first header of each section name and the
    // first line of each key in it; at most half full.
    std::vector<Slot> slots_;
    std::size_t indexed_ = 0;
};

}  // namespace jq
