#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <utility>

// jq_platform does not yet take the model's include folder.
#include "../model/Cp932.h"

namespace jq {

namespace {

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString Unquoted(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniFile::Line IniFile::ParseLine(const QString& text) {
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
    if (trimmed.startsWith(u';')) return line;
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals > 0) {
        line.kind = LineKind::Entry;
        line.name = trimmed.left(equals).trimmed();
        line.value = Unquoted(trimmed.mid(equals + 1).trimmed());
    }
    return line;
}

IniFile::Line IniFile::EntryLine(const QString& key, const QString& value) {
    QString oneLine = value;
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(u'\r', u' ');
    oneLine.replace(u'\n', u' ');
    return ParseLine(key + u'=' + oneLine);
}

bool IniFile::Load() {
    lines_.clear();
    QFile file(path_);
    if (!file.exists()) return true;
    if (file.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) return false;
    // Split the bytes before decoding: line breaks are single bytes in code
    // page 932 and never the second byte of a character.
    const QList<QByteArray> rawLines = bytes.split('\n');
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QByteArray raw = rawLines[i];
        if (raw.endsWith('\r')) raw.chop(1);
        if (i == rawLines.size() - 1 && raw.isEmpty()) break;  // after the last line break
        lines_.push_back(ParseLine(QString::fromStdString(FromCp932({raw.constData(), size_t(raw.size())}))));
    }
    return true;
}

int IniFile::FindSection(const QString& section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, section)) return static_cast<int>(i);
    return -1;
}

int IniFile::SectionEnd(int header) const {
    int i = header + 1;
    while (i < static_cast<int>(lines_.size()) && lines_[i].kind != LineKind::Section) ++i;
    return i;
}

int IniFile::FindKey(const QString& section, const QString& key) const {
    const int header = FindSection(section);
    if (header < 0) return -1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == LineKind::Entry && SameName(lines_[i].name, key)) return i;
    return -1;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    const int i = FindKey(section, key);
    return i < 0 ? fallback : lines_[i].value;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
    const int i = FindKey(section, key);
    if (i < 0) return fallback;
    const QString& value = lines_[i].value;
    qsizetype pos = 0;
    bool negative = false;
    if (pos < value.size() && (value[pos] == u'-' || value[pos] == u'+')) negative = value[pos++] == u'-';
    long long number = 0;
    for (; pos < value.size() && value[pos] >= u'0' && value[pos] <= u'9'; ++pos) {
        number = number * 10 + (value[pos].unicode() - u'0');
        if (number > std::numeric_limits<int>::max()) {
            number = std::numeric_limits<int>::max() + 1LL;
            break;
        }
    }
    if (negative) number = -number;
    if (number > std::numeric_limits<int>::max()) number = std::numeric_limits<int>::max();
    return static_cast<int>(number);
}

QStringList IniFile::Keys(const QString& section) const {
    QStringList keys;
    const int header = FindSection(section);
    if (header < 0) return keys;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (lines_[i].kind != LineKind::Entry) continue;
        const bool seen = std::any_of(keys.cbegin(), keys.cend(),
                                      [&](const QString& k) { return SameName(k, lines_[i].name); });
        if (!seen) keys.append(lines_[i].name);
    }
    return keys;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const int existing = FindKey(section, key);
    if (existing >= 0) {
        lines_[existing] = EntryLine(lines_[existing].name, value);
        return;
    }
    int header = FindSection(section);
    if (header < 0) {
        lines_.push_back(ParseLine(u'[' + section + u']'));
        header = static_cast<int>(lines_.size()) - 1;
    }
    // After the section's last entry, so blank lines and comments that
    // separate it from the next section stay below.
    int at = header + 1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == LineKind::Entry) at = i + 1;
    lines_.insert(lines_.begin() + at, EntryLine(key, value));
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

bool IniFile::Save() const {
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) return false;
    QByteArray bytes;
    for (const Line& line : lines_) {
        const std::string cp932 = ToCp932(line.text.toStdString());
        bytes.append(cp932.data(), static_cast<qsizetype>(cp932.size()));
        bytes.append("\r\n");
    }
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace jq
