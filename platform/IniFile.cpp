#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>
#include <utility>

// jq_platform does not yet take the model's include folder.
#include "Cp932.h"

namespace jq {

namespace {

QString Unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniFile::Line IniFile::ParseLine(const QString& text)
{
    Line line;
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
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals > 0) {
        line.kind = LineKind::Entry;
        line.name = trimmed.left(equals).trimmed();
        line.value = Unquoted(trimmed.mid(equals + 1).trimmed());
    }
    return line;
}

IniFile::Line IniFile::EntryLine(const QString& key, const QString& value)
{
    QString oneLine = value;
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(u'\r', u' ');
    oneLine.replace(u'\n', u' ');
    return ParseLine(key + u'=' + oneLine);
}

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

bool IniFile::LoadBytes(const QByteArray& bytes)
{
    lines_.clear();
    sections_.clear();
    keys_.clear();
    added_.clear();
    if (bytes.size() > kMaxFileBytes)
        return false;
    // Split the bytes before decoding: line breaks are single bytes in code
    // page 932 and never the second byte of a character.
    lines_.reserve(static_cast<std::size_t>(bytes.count('\n')) + 1);
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool broken = end >= 0;
        if (!broken)
            end = bytes.size();
        QByteArray raw = bytes.mid(start, end - start);
        QByteArray lineEnd = broken ? QByteArray("\n") : QByteArray();
        if (raw.endsWith('\r')) {
            raw.chop(1);
            lineEnd.prepend('\r');
        }
        Line line = ParseLine(QString::fromStdString(FromCp932({raw.constData(), size_t(raw.size())})));
        line.raw = raw;
        line.keepRaw = true;
        line.lineEnd = lineEnd;
        lines_.push_back(std::move(line));
        start = end + 1;
    }
    IndexLines();
    return true;
}

void IniFile::IndexLines()
{
    // Entries of a second header of the same name are never found, as the
    // profile functions read only the first.
    int header = -1;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        const Line& line = lines_[i];
        if (line.kind == LineKind::Section) {
            const QString name = Folded(line.name);
            header = sections_.contains(name) ? -1 : i;
            if (header >= 0)
                sections_.insert(name, i);
        } else if (line.kind == LineKind::Entry && header >= 0) {
            const QString key = KeyOf(header, line.name);
            if (!keys_.contains(key))
                keys_.insert(key, Place{header, i, -1});
        }
    }
}

int IniFile::FindSection(const QString& section) const
{
    return sections_.value(Folded(section), -1);
}

const IniFile::Place* IniFile::FindKey(const QString& section, const QString& key) const
{
    const int header = FindSection(section);
    if (header < 0)
        return nullptr;
    const auto it = keys_.constFind(KeyOf(header, key));
    return it == keys_.constEnd() ? nullptr : &it.value();
}

IniFile::Line& IniFile::LineAt(const Place& place)
{
    return place.line >= 0 ? lines_[place.line] : added_[place.header][place.added];
}

const IniFile::Line& IniFile::LineAt(const Place& place) const
{
    return place.line >= 0 ? lines_[place.line] : added_.at(place.header)[place.added];
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const
{
    const Place* place = FindKey(section, key);
    return place ? LineAt(*place).value : fallback;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const
{
    const Place* place = FindKey(section, key);
    if (!place)
        return fallback;
    const QString& value = LineAt(*place).value;
    qsizetype pos = 0;
    bool negative = false;
    if (pos < value.size() && (value[pos] == u'-' || value[pos] == u'+'))
        negative = value[pos++] == u'-';
    long long number = 0;
    for (; pos < value.size() && value[pos] >= u'0' && value[pos] <= u'9'; ++pos) {
        number = number * 10 + (value[pos].unicode() - u'0');
        if (number > std::numeric_limits<int>::max()) {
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

QStringList IniFile::Keys(const QString& section) const
{
    QStringList keys;
    const int header = FindSection(section);
    if (header < 0)
        return keys;
    // Each key once: where the index has its line.
    auto take = [&](const Line& line, int at, int added) {
        if (line.kind != LineKind::Entry)
            return;
        const auto it = keys_.constFind(KeyOf(header, line.name));
        if (it != keys_.constEnd() && it->line == at && it->added == added)
            keys.append(line.name);
    };
    for (int i = header + 1; i < static_cast<int>(lines_.size()) && lines_[i].kind != LineKind::Section; ++i)
        take(lines_[i], i, -1);
    const auto added = added_.find(header);
    if (added != added_.end())
        for (int k = 0; k < static_cast<int>(added->second.size()); ++k)
            take(added->second[k], -1, k);
    return keys;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (const Place* place = FindKey(section, key)) {
        Line& existing = LineAt(*place);
        Line changed = EntryLine(existing.name, value);
        // The same value leaves the line as it was read.
        if (changed.value == existing.value)
            return;
        changed.lineEnd = existing.lineEnd;
        existing = std::move(changed);
        return;
    }
    int header = FindSection(section);
    if (header < 0) {
        header = static_cast<int>(lines_.size());
        lines_.push_back(ParseLine(u'[' + section + u']'));
        sections_.insert(Folded(section), header);
    }
    std::vector<Line>& lines = added_[header];
    lines.push_back(EntryLine(key, value));
    keys_.insert(KeyOf(header, key), Place{header, -1, static_cast<int>(lines.size()) - 1});
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

QByteArray IniFile::Bytes() const
{
    // New keys go after the last entry of their section, so blank lines and
    // comments that separate it from the next section stay below.
    std::map<int, const std::vector<Line>*> after;
    for (const auto& [header, lines] : added_) {
        int at = header;
        for (int i = header + 1; i < static_cast<int>(lines_.size()) && lines_[i].kind != LineKind::Section; ++i)
            if (lines_[i].kind == LineKind::Entry)
                at = i;
        after[at] = &lines;
    }
    std::vector<const Line*> order;
    order.reserve(lines_.size());
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        order.push_back(&lines_[i]);
        if (const auto it = after.find(i); it != after.end())
            for (const Line& line : *it->second)
                order.push_back(&line);
    }
    QByteArray bytes;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Line& line = *order[i];
        if (line.keepRaw) {
            bytes.append(line.raw);
        } else {
            const std::string cp932 = ToCp932(line.text.toStdString());
            bytes.append(cp932.data(), static_cast<qsizetype>(cp932.size()));
        }
        // The file's last line may end without a break, or in a lone CR
        // that no reader takes for one; a line that no longer is the last
        // gets a whole break, or the line after it would join it.
        bytes.append(!line.lineEnd.endsWith('\n') && i + 1 < order.size() ? QByteArray("\r\n") : line.lineEnd);
    }
    return bytes;
}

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
