/*
 * Reads and rewrites an INI file in code page 932 while leaving untouched lines byte for byte as
 * they were. Loading keeps the raw bytes, notes where headers and entries lie and builds a hash
 * index over their names; a line's value is decoded when it is asked for. Writes go to separate
 * tables of changed and added lines, which Bytes merges with the original. A line reference below
 * FileLines() means a line of the file, one from there on an added line, so lines_ must not grow
 * after loading.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

// jq_platform does not yet take the model's include folder.
#include "Cp932.h"

namespace jq {

namespace {

// Takes off one matching pair of quotes. The size check keeps a lone quote character from counting
// as both ends.
QString Unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The bytes are OR-ed together, so the high bit shows in the result if a single byte has it; empty
// input counts as ASCII.
bool IsAscii(std::string_view bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// The blanks QString::trimmed takes off, of ASCII.
std::string_view Trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

// Classifies one decoded line. A "[" without a closing "]" is not a header but can still be an
// entry: "[a=1" gives the name "[a" and the value "1".
IniFile::Text IniFile::ParseLine(const QString& text)
{
    Text line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
            return line;
        }
    }
    if (trimmed.startsWith(u';'))
        return line;
    // The first "=" splits the line, so "a=b=c" has the value "b=c"; a line that starts with "="
    // has no name and is no entry.
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals > 0) {
        line.kind = LineKind::Entry;
        line.name = trimmed.left(equals).trimmed();
        line.value = Unquoted(trimmed.mid(equals + 1).trimmed());
    }
    return line;
}

// Builds a new entry's line. A line break in the value would start another line in the file, so
// each becomes a blank, with CR LF replaced first so that the pair gives one blank and not two.
IniFile::Text IniFile::EntryLine(const QString& key, const QString& value)
{
    QString oneLine = value;
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(u'\r', u' ');
    oneLine.replace(u'\n', u' ');
    // Parsing the text again makes the value in memory the one a reload would read: " x " is kept
    // as "x".
    return ParseLine(key + u'=' + oneLine);
}

// Gives a raw line's kind and folded name, the form the index compares. Both branches must agree
// with ParseLine, because Keys looks up names that ParseLine read in an index built from here.
IniFile::LineKind IniFile::FoldedNameOf(std::string_view raw, QString& folded)
{
    if (!IsAscii(raw)) {
        const Text text = ParseLine(QString::fromStdString(FromCp932(raw)));
        folded = Folded(text.name);
        return text.kind;
    }
    // ParseLine's reading, on the bytes: ASCII decodes to itself.
    const std::string_view trimmed = Trimmed(raw);
    std::string_view name;
    LineKind kind = LineKind::Other;
    const std::size_t close = trimmed.starts_with('[') ? trimmed.find(']') : std::string_view::npos;
    const std::size_t equals = trimmed.find('=');
    if (close != std::string_view::npos) {
        kind = LineKind::Section;
        name = Trimmed(trimmed.substr(1, close - 1));
    } else if (!trimmed.starts_with(';') && equals != std::string_view::npos && equals > 0) {
        kind = LineKind::Entry;
        name = Trimmed(trimmed.substr(0, equals));
    }
    folded = Folded(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    return kind;
}

// The owner seeds the hash, so the same key under two sections usually starts at different slots.
// Headers have owner -1, which the + 1 turns into seed 0.
uint32_t IniFile::Hash(int32_t owner, const QString& folded)
{
    return static_cast<uint32_t>(qHash(folded, static_cast<size_t>(owner) + 1));
}

// A missing file loads as an empty one and counts as success. A file that is too large or cannot
// be opened also leaves the object empty, but returns false.
bool IniFile::Load()
{
    QFile file(path_);
    if (!file.exists())
        return LoadBytes({});
    if (file.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        LoadBytes({});
        return false;
    }
    // As much as the file holds (and a byte more, to see it grew past the
    // bound): asking for the bound itself would take 16 MB for every lookup.
    return LoadBytes(file.read(file.size() + 1));
}

// The index, the changes and the added lines all refer to lines by number, so they are dropped
// together with the line table.
void IniFile::Clear()
{
    bytes_.clear();
    lines_.clear();
    changed_.clear();
    added_.clear();
    slots_.clear();
    indexed_ = 0;
}

// Replaces whatever was loaded or written before. Since clearing comes first, a refusal for size
// leaves the object empty.
bool IniFile::LoadBytes(const QByteArray& bytes)
{
    Clear();
    if (bytes.size() > kMaxFileBytes)
        return false;
    bytes_ = bytes;
    // Only a line holding "[" or "=" can be a header or an entry: the others
    // are neither decoded nor kept apart from the bytes. Counting them first
    // reserves the lines at once.
    std::size_t candidates = 0;
    bool marked = false;
    for (const char c : std::as_const(bytes_)) {
        marked = marked || c == '[' || c == '=';
        if (c == '\n') {
            candidates += marked;
            marked = false;
        }
    }
    // The flag adds one for a last line that has no line break.
    lines_.reserve(candidates + marked);
    // Split the bytes before decoding: line breaks are single bytes in code
    // page 932 and never the second byte of a character. Entries of a second
    // header of the same name are never found, as the profile functions read
    // only the first.
    const char* data = bytes_.constData();
    const qsizetype size = bytes_.size();
    int32_t header = -1;
    for (qsizetype start = 0; start < size;) {
        const char* found = static_cast<const char*>(std::memchr(data + start, '\n', size - start));
        const qsizetype breakAt = found ? found - data : size;
        const qsizetype next = found ? breakAt + 1 : size;
        // The CR of a CR LF belongs to the break, not the text: "a=1\r\n" at 0 has breakAt 4, next
        // 5 and length 3, and its stored end becomes 2. At the end of the file, end can be 0.
        const qsizetype length = breakAt > start && data[breakAt - 1] == '\r' ? breakAt - 1 - start : breakAt - start;
        const std::string_view raw(data + start, static_cast<std::size_t>(length));
        const qsizetype line = start;
        start = next;
        if (raw.find_first_of("[=") == std::string_view::npos)
            continue;
        QString folded;
        const LineKind kind = FoldedNameOf(raw, folded);
        if (kind == LineKind::Other)
            continue;
        const auto ref = static_cast<int32_t>(lines_.size());
        Line kept{static_cast<int32_t>(line), static_cast<int32_t>(length), -1, kind,
                  static_cast<uint8_t>(next - line - length)};
        uint32_t hash = 0;
        bool first = false;
        if (kind == LineKind::Section) {
            hash = Hash(-1, folded);
            first = Find(-1, folded, hash) < 0;
            header = first ? ref : -1;
        } else if (header >= 0) {
            // An entry before the first header, or under a repeated one, does not get here: it
            // keeps owner -1 and no slot.
            kept.owner = header;
            hash = Hash(header, folded);
            // The first of two equal keys wins. The later one stays in the line table with its
            // owner, but lookups do not reach it.
            first = Find(header, folded, hash) < 0;
        }
        lines_.push_back(kept);
        if (first)
            Index(ref, hash);
    }
    return true;
}

// Gives a line's current text: an added line, then a changed one, and otherwise the original
// bytes, decoded anew at each call.
IniFile::Text IniFile::TextAt(int32_t ref) const
{
    if (ref >= FileLines())
        return added_[static_cast<std::size_t>(ref - FileLines())].line;
    if (const auto it = changed_.find(ref); it != changed_.end())
        return it->second;
    const Line& line = lines_[static_cast<std::size_t>(ref)];
    return ParseLine(
        QString::fromStdString(FromCp932({bytes_.constData() + line.start, static_cast<std::size_t>(line.length)})));
}

int32_t IniFile::OwnerOf(int32_t ref) const
{
    return ref >= FileLines() ? added_[static_cast<std::size_t>(ref - FileLines())].owner
                              : lines_[static_cast<std::size_t>(ref)].owner;
}

QString IniFile::FoldedName(int32_t ref) const
{
    if (ref >= FileLines())
        return added_[static_cast<std::size_t>(ref - FileLines())].folded;
    // A line written since keeps its key.
    const Line& line = lines_[static_cast<std::size_t>(ref)];
    QString folded;
    FoldedNameOf({bytes_.constData() + line.start, static_cast<std::size_t>(line.length)}, folded);
    return folded;
}

// Probes from the hash's slot onward until a free one, whose ref is negative. With 16 slots the
// mask is 15, so hash 31 starts at slot 15 and goes on at slot 0. Index keeps at least half the
// slots free, without which a search for a missing name would not end.
int32_t IniFile::Find(int32_t owner, const QString& folded, uint32_t hash) const
{
    if (slots_.empty())
        return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; slots_[i].ref >= 0; i = (i + 1) & mask) {
        // Only first headers (owner -1) and keys under them are indexed.
        if (slots_[i].hash == hash && OwnerOf(slots_[i].ref) == owner && FoldedName(slots_[i].ref) == folded)
            return slots_[i].ref;
    }
    return -1;
}

// Adds a name the caller has already looked for and not found; it does no check for duplicates
// itself.
void IniFile::Index(int32_t ref, uint32_t hash)
{
    const auto place = [](std::vector<Slot>& table, const Slot& slot) {
        const std::size_t mask = table.size() - 1;
        std::size_t i = slot.hash & mask;
        while (table[i].ref >= 0)
            i = (i + 1) & mask;
        table[i] = slot;
    };
    // Grows before the table gets more than half full: the ninth name in 16 slots makes it 32. The
    // size stays a power of two, as the mask needs, and the stored hashes spare decoding the lines
    // again.
    if (2 * (indexed_ + 1) > slots_.size()) {
        std::vector<Slot> old(std::max<std::size_t>(16, 2 * slots_.size()));
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.ref >= 0)
                place(slots_, slot);
    }
    place(slots_, Slot{hash, ref});
    ++indexed_;
}

int32_t IniFile::FindKey(const QString& section, const QString& key) const
{
    const int32_t header = FindSection(section);
    return header < 0 ? -1 : Find(header, Folded(key));
}

// The fallback is for a missing key; an entry with nothing after its "=" gives the empty text.
QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const
{
    const int32_t ref = FindKey(section, key);
    return ref >= 0 ? TextAt(ref).value : fallback;
}

// Reads an optional sign and the digits up to the first other character: "12abc" gives 12. A value
// without leading digits gives 0, not the fallback, which is for a missing key.
int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const
{
    const int32_t ref = FindKey(section, key);
    if (ref < 0)
        return fallback;
    const QString value = TextAt(ref).value;
    qsizetype pos = 0;
    bool negative = false;
    if (pos < value.size() && (value[pos] == u'-' || value[pos] == u'+'))
        negative = value[pos++] == u'-';
    long long number = 0;
    for (; pos < value.size() && value[pos] >= u'0' && value[pos] <= u'9'; ++pos) {
        number = number * 10 + (value[pos].unicode() - u'0');
        if (number > std::numeric_limits<int>::max()) {
            // Stopping one above the largest int avoids overflow and still lets a minus sign reach
            // the smallest: "-2147483648" stays as it is, while "99999999999" is cut to 2147483647
            // below.
            number = std::numeric_limits<int>::max() + 1LL;
            break;
        }
    }
    if (negative)
        number = -number;
    if (number > std::numeric_limits<int>::max())
        number = std::numeric_limits<int>::max();
    return static_cast<int>(number);
}

// Lists the names as spelled, those of the file in its order and then the added ones.
QStringList IniFile::Keys(const QString& section) const
{
    QStringList keys;
    const int32_t header = FindSection(section);
    if (header < 0)
        return keys;
    // Each key once: where the index has its line.
    auto take = [&](int32_t ref) {
        const Text line = TextAt(ref);
        if (line.kind == LineKind::Entry && Find(header, Folded(line.name)) == ref)
            keys.append(line.name);
    };
    // For an added section, header + 1 is already past the file's lines, so this loop does nothing
    // and the next one finds its keys.
    for (int32_t i = header + 1; i < FileLines() && lines_[static_cast<std::size_t>(i)].kind != LineKind::Section; ++i)
        take(i);
    for (std::size_t k = 0; k < added_.size(); ++k)
        if (added_[k].owner == header)
            take(FileLines() + static_cast<int32_t>(k));
    return keys;
}

// Changes the entry in memory, adding the key or the section where it is missing; the disk is not
// touched until Save.
void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (const int32_t ref = FindKey(section, key); ref >= 0) {
        const Text existing = TextAt(ref);
        // The line is rebuilt with the name as the file spells it, whatever case the caller used.
        // Values are compared without their quotes, so writing 5 over a="5" leaves the quotes in
        // place.
        Text changed = EntryLine(existing.name, value);
        // The same value leaves the line as it was read.
        if (changed.value == existing.value)
            return;
        if (ref < FileLines())
            changed_[ref] = std::move(changed);
        else
            added_[static_cast<std::size_t>(ref - FileLines())].line = std::move(changed);
        return;
    }
    int32_t header = FindSection(section);
    if (header < 0) {
        // The reference is taken before the header is pushed: with 10 file lines and 2 added ones
        // the header is 12, and the key added after it is 13.
        header = FileLines() + static_cast<int32_t>(added_.size());
        const QString folded = Folded(section);
        added_.push_back(Added{ParseLine(u'[' + section + u']'), -1, folded});
        Index(header, Hash(-1, folded));
    }
    const QString folded = Folded(key);
    added_.push_back(Added{EntryLine(key, value), header, folded});
    Index(FileLines() + static_cast<int32_t>(added_.size()) - 1, Hash(header, folded));
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

QByteArray IniFile::Bytes() const
{
    // New keys go after the last entry of their section, so blank lines and
    // comments that separate it from the next section stay below; new
    // sections go after the file's last line.
    std::map<int32_t, std::vector<const Added*>> keysOf;
    for (const Added& line : added_)
        if (line.owner >= 0)
            keysOf[line.owner].push_back(&line);
    // Maps a file line to the keys that go right after it. The pointers stay valid because keysOf
    // is not changed any more.
    std::map<int32_t, const std::vector<const Added*>*> after;
    for (const auto& [header, lines] : keysOf) {
        if (header >= FileLines())
            continue;
        // A section without entries takes its first key directly below the header.
        int32_t at = header;
        for (int32_t i = header + 1; i < FileLines() && lines_[static_cast<std::size_t>(i)].kind != LineKind::Section;
             ++i)
            at = i;
        after[at] = &lines;
    }
    QByteArray bytes;
    bytes.reserve(bytes_.size());
    // The file's last line may end without a break, or in a lone CR that no
    // reader takes for one; a line that no longer is the last gets a whole
    // break, or the line after it would join it.
    auto append = [&bytes](const Text& line) {
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes.append(bytes.endsWith('\r') ? "\n" : "\r\n");
        const std::string cp932 = ToCp932(line.text.toStdString());
        bytes.append(cp932.data(), static_cast<qsizetype>(cp932.size()));
        bytes.append("\r\n");
    };
    // Marks the first original byte not yet copied. Lines are visited in file order, so it only
    // moves forward, and comments and blank lines are copied along with the gaps between them.
    qsizetype at = 0;
    for (int32_t i = 0; i < FileLines(); ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        // A line as read is written back as its bytes until it changes, so
        // that bytes code page 932 cannot round-trip stay as they were.
        if (const auto it = changed_.find(i); it != changed_.end()) {
            bytes.append(bytes_.constData() + at, line.start - at);
            const std::string cp932 = ToCp932(it->second.text.toStdString());
            bytes.append(cp932.data(), static_cast<qsizetype>(cp932.size()));
            // The line's own break is kept, be it CR LF, a lone LF or none at the end of the file.
            bytes.append(bytes_.constData() + line.start + line.length, line.end);
            at = line.start + line.length + line.end;
        }
        if (const auto it = after.find(i); it != after.end()) {
            const qsizetype lineEnd = line.start + line.length + line.end;
            // If the line itself was changed, at already stands at its end and this copies
            // nothing.
            bytes.append(bytes_.constData() + at, lineEnd - at);
            at = lineEnd;
            for (const Added* added : *it->second)
                append(added->line);
        }
    }
    // The rest of the file follows; with nothing changed or added this is the whole of it.
    bytes.append(bytes_.constData() + at, bytes_.size() - at);
    for (std::size_t k = 0; k < added_.size(); ++k) {
        // Keys of the file's sections were placed above, and those of new sections follow their
        // header here, so this loop looks for headers alone.
        if (added_[k].owner >= 0)
            continue;
        append(added_[k].line);
        if (const auto keys = keysOf.find(FileLines() + static_cast<int32_t>(k)); keys != keysOf.end())
            for (const Added* added : keys->second)
                append(added->line);
    }
    return bytes;
}

// QSaveFile writes to a temporary file that replaces the old one at commit, so a failure before
// that leaves the old file whole. The changes stay in memory afterwards, and a second Save writes
// the same bytes again.
bool IniFile::Save() const
{
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return false;
    const QByteArray bytes = Bytes();
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace jq
