/*
 * Turns a cell's integer, floating-point or date value into display text by a pattern, and typed
 * text back into such a value. The integer formatter walks a print pattern and lets one helper
 * expand its single placeholder; a pattern without a percent sign goes to FormatFloat, as
 * floating-point values do. Dates are split into calendar parts and milliseconds first, then the
 * pattern is expanded one run of equal letters at a time. The readers return false for text they
 * refuse, and the integer and date readers then leave the caller's value untouched.
 */
#include "CellValueText.h"

#include "DateTime.h"
#include "Values.h"

#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace jq {

namespace {

// A print pattern asks for no more room than this, whatever it says.
constexpr int kMaxPrintWidth = 64;

// One "%...d" of a print pattern at pattern[at] (just after the "%");
// false when the pattern is not one the grid reads.
bool PrintOne(const QString& pattern, qsizetype& at, std::int32_t value, QString& out)
{
    bool left = false;
    bool zero = false;
    while (at < pattern.size() && (pattern[at] == u'-' || pattern[at] == u'0')) {
        (pattern[at] == u'-' ? left : zero) = true;
        ++at;
    }
    // Reads a run of ASCII digits, 0 when there is none. Full-width digits also pass isDigit, but
    // subtracting '0' from them would give a wrong number, hence the bound of 128. Capping at each
    // digit keeps n from overflowing however long the run is.
    auto number = [&](int& n) {
        n = 0;
        while (at < pattern.size() && pattern[at].isDigit() && pattern[at].unicode() < 128) {
            n = std::min(n * 10 + (pattern[at].unicode() - u'0'), kMaxPrintWidth);
            ++at;
        }
    };
    int width = 0;
    // -1 means no precision was given, which differs from "%.d", where the precision is 0; only a
    // missing precision lets the zero flag work below.
    int precision = -1;
    number(width);
    if (at < pattern.size() && pattern[at] == u'.') {
        ++at;
        number(precision);
    }
    if (at >= pattern.size())
        return false;
    const QChar kind = pattern[at++];
    QString digits;
    bool negative = false;
    if (kind == u'd' || kind == u'D') {
        negative = value < 0;
        // Widened to 64 bits first, because the absolute value of the smallest 32-bit integer does
        // not fit in 32 bits.
        digits = QString::number(std::abs(static_cast<qint64>(value)));
    } else if (kind == u'u' || kind == u'U') {
        // Unsigned and hexadecimal forms show the 32-bit pattern, so -1 gives 4294967295 or
        // ffffffff and no sign is added.
        digits = QString::number(static_cast<std::uint32_t>(value));
    } else if (kind == u'x' || kind == u'X') {
        digits = QString::number(static_cast<std::uint32_t>(value), 16);
        if (kind == u'X')
            digits = digits.toUpper();
    } else {
        return false;
    }
    // Precision counts digits without the sign: -5 under "%.3d" becomes "-005".
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), u'0'));
    // Zeros must go in before the sign and leave room for it: -42 under "%05d" gets two zeros and
    // then the minus, "-0042", exactly five wide. Left alignment or a precision turns this off,
    // and the blanks below fill the width instead.
    if (zero && !left && precision < 0 && width > digits.size() + (negative ? 1 : 0))
        digits.prepend(QString(width - digits.size() - (negative ? 1 : 0), u'0'));
    if (negative)
        digits.prepend(u'-');
    if (width > digits.size())
        digits = left ? digits.leftJustified(width) : digits.rightJustified(width);
    out += digits;
    return true;
}

QString Weekday(std::chrono::sys_days day, bool full)
{
    // In the order of c_encoding, which counts from Sunday as 0.
    static const char16_t* const names[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    const QString name = QString::fromUtf16(names[std::chrono::weekday(day).c_encoding()]);
    return full ? name + QStringLiteral("曜日") : name;
}

// The width is a minimum: 5 at width 2 gives "05", while 12 at width 1 stays "12".
QString Digits(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

// Counts the run of one letter (case-insensitive) from pattern[at].
qsizetype RunLength(const QString& pattern, qsizetype at)
{
    // The run is at least 1 for a valid position, so the loop in FormatCellDate moves on at each
    // step.
    const QChar c = pattern[at].toLower();
    qsizetype end = at;
    while (end < pattern.size() && pattern[end].toLower() == c)
        ++end;
    return end - at;
}

}  // namespace

QString FormatCellInt(const QString& pattern, std::int32_t value)
{
    if (pattern.isEmpty())
        return QString::number(value);
    if (!pattern.contains(u'%'))
        return QString::fromStdString(FormatFloat(pattern.toStdString(), value));
    QString out;
    bool used = false;
    for (qsizetype at = 0; at < pattern.size();) {
        const QChar c = pattern[at++];
        if (c != u'%') {
            out += c;
        } else if (at < pattern.size() && pattern[at] == u'%') {
            out += u'%';
            // A doubled percent sign is a literal one and does not use up the value's place.
            ++at;
        } else if (used || !PrintOne(pattern, at, value, out)) {
            // One value for one place: anything else is not ours to guess.
            return QString::number(value);
        } else {
            used = true;
        }
    }
    return out;
}

QString FormatCellDouble(const QString& pattern, double value)
{
    return QString::fromStdString(FormatFloat(pattern.toStdString(), value));
}

QString FormatCellDate(const QString& pattern, TDateTime value)
{
    if (!IsValidDateTime(value))
        return {};
    const std::chrono::sys_days day = ToSysDays(value);
    const std::chrono::year_month_day ymd{day};
    const double fraction = std::abs(value - DateOf(value));
    // Rounding a time just short of midnight could reach 86400000, which would print as hour 24;
    // the cap holds it at 23:59:59.999.
    const long long msecs = std::min(std::llround(fraction * 86400000.0), 86399999LL);
    const int hour = static_cast<int>(msecs / 3600000);
    const int minute = static_cast<int>(msecs / 60000 % 60);
    const int second = static_cast<int>(msecs / 1000 % 60);
    const int milli = static_cast<int>(msecs % 1000);

    QString format = pattern;
    if (format.isEmpty() || format.compare(u"c", Qt::CaseInsensitive) == 0) {
        // A value from 0 up to but not including 1 has no day part and shows as a time alone: 0.5
        // gives "12:00:00", while 1.5 shows its date too.
        if (value >= 0 && value < 1)
            format = QStringLiteral("h:nn:ss");
        else if (msecs != 0)
            format = QStringLiteral("yyyy/mm/dd h:nn:ss");
        else
            format = QStringLiteral("yyyy/mm/dd");
    }
    QString out;
    bool afterHour = false;
    for (qsizetype at = 0; at < format.size();) {
        const QChar c = format[at];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, at + 1);
            // Quoted text is copied as it stands, without its quotes; an unclosed quote runs to
            // the end of the pattern.
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(at + 1, stop - at - 1);
            at = stop + 1;
            continue;
        }
        const qsizetype run = RunLength(format, at);
        switch (c.toLower().unicode()) {
            case u'y':
                out +=
                    run <= 2 ? Digits(static_cast<int>(ymd.year()) % 100, 2) : Digits(static_cast<int>(ymd.year()), 4);
                break;
            case u'm':
                // One or two m's mean minutes when an hour came before, otherwise the month: in
                // "yyyy/mm/dd hh:mm" the first is the month and the second the minutes. The flag
                // outlasts separators and is cleared by the next m run.
                if (afterHour && run <= 2)
                    out += Digits(minute, static_cast<int>(run));
                else if (run <= 2)
                    out += Digits(static_cast<unsigned>(ymd.month()), static_cast<int>(run));
                else
                    out += QString::number(static_cast<unsigned>(ymd.month())) + QStringLiteral("月");
                afterHour = false;
                break;
            case u'd':
            case u'a':
                if (c.toLower() == u'd' && run <= 2)
                    out += Digits(static_cast<unsigned>(ymd.day()), static_cast<int>(run));
                else
                    out += Weekday(day, run >= 4);
                break;
            case u'h':
                out += Digits(hour, std::min<int>(static_cast<int>(run), 2));
                afterHour = true;
                break;
            case u'n':
                out += Digits(minute, std::min<int>(static_cast<int>(run), 2));
                break;
            case u's':
                out += Digits(second, std::min<int>(static_cast<int>(run), 2));
                break;
            case u'z':
                // Three or more z's pad with zeros, so 7 milliseconds gives "007"; fewer give "7".
                out += Digits(milli, run >= 3 ? 3 : 1);
                break;
            default:
                out += format.mid(at, run);
                break;
        }
        at += run;
    }
    return out;
}

bool ReadCellInt(const QString& text, std::int32_t& value)
{
    bool ok = false;
    // Parsed in 64 bits so that a number such as 2147483648 is read whole and then refused by the
    // range check rather than wrapped.
    const qlonglong number = text.trimmed().toLongLong(&ok, 10);
    if (!ok || number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(number);
    return true;
}

bool ReadCellDouble(const QString& text, double& value)
{
    return TextToDouble(text.trimmed().toStdString(), value);
}

bool ReadCellDate(const QString& text, TDateTime& value)
{
    // The back-reference demands the same separator twice, so "2024/3-5" is refused. Date and time
    // are each optional, which lets blank text match too; the check on hasDate and hasTime turns
    // that away.
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(?:(\d{1,4})([/.-])(\d{1,2})\2(\d{1,2}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    static const QRegularExpression kanjiDate(QStringLiteral(R"(^(\s*\d{1,4})年(\d{1,2})月(\d{1,2})日)"));
    // A kanji date is rewritten with slashes first, so "2024年3月5日 10:30" is read as "2024/3/5
    // 10:30" by the one form.
    const QRegularExpressionMatch match = form.match(QString(text).replace(kanjiDate, QStringLiteral("\\1/\\2/\\3")));
    const bool hasDate = match.hasMatch() && match.capturedLength(1) > 0;
    const bool hasTime = match.hasMatch() && match.capturedLength(5) > 0;
    if (!hasDate && !hasTime)
        return false;
    double days = 0;
    if (hasDate) {
        const std::chrono::year_month_day ymd{std::chrono::year{match.captured(1).toInt()},
                                              std::chrono::month{match.captured(3).toUInt()},
                                              std::chrono::day{match.captured(4).toUInt()}};
        // The form checks only digit counts; ok() refuses days that do not exist, such as
        // 2024/2/30. The year is taken as written, with no century added to a short one.
        if (!ymd.ok() || ymd.year() < std::chrono::year{1})
            return false;
        days = ToDateTime(ymd);
    }
    // Without a date the day stays 0, so "18:30" becomes 66600 / 86400, about 0.7708, which
    // FormatCellDate's default shows as a time alone.
    double time = 0;
    if (hasTime) {
        const int hour = match.captured(5).toInt();
        const int minute = match.captured(6).toInt();
        // Seconds left out give an empty capture, which toInt turns into 0.
        const int second = match.captured(7).toInt();
        if (hour > 23 || minute > 59 || second > 59)
            return false;
        time = (hour * 3600 + minute * 60 + second) / 86400.0;
    }
    // Before the epoch the whole part is the day and the fraction still
    // counts forward into it.
    value = days < 0 ? days - time : days + time;
    return true;
}

}  // namespace jq
