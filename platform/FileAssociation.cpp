/*
 * Registers the data file type with a Linux desktop in two stages: it writes a MIME package and a
 * desktop entry under the data folder, then runs the tools that rebuild the caches and set the
 * default handler. Each step answers with a text, and the ones that are not empty are gathered
 * into the list returned. The second stage depends on the files of the first and is skipped when
 * either could not be written.
 */
#include "FileAssociation.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "ByteStream.h"
#include "FileIO.h"

namespace jq {

namespace {

constexpr char kPackageName[] = "jqwin-jq6.xml";
constexpr char kDesktopName[] = "jqwin.desktop";
constexpr int kToolSeconds = 60;

QString Failure(const QString& what, const QString& why)
{
    return why.isEmpty() ? what : what + QStringLiteral(": ") + why;
}

// Writes a file of ours through a temporary file; empty or why not.
QString WriteOwnFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("フォルダーを作成できません。");
    std::string reason;
    // The path is passed in the file system's own 8-bit encoding. A refusal that brings no reason
    // still gets a text here, because the caller takes an empty answer for success.
    if (!ReplaceNamedFile(
            QFile::encodeName(path).toStdString(),
            [&](ByteSink& sink) { return sink.Put(bytes.constData(), bytes.size()); }, reason))
        return QString::fromStdString(reason.empty() ? "書き込めません。" : reason);
    return {};
}

// Runs a desktop tool with its arguments (never through a shell); empty
// or why it failed. A tool that is not installed is left out when optional.
QString RunTool(const QString& tool, const QStringList& arguments, bool optional)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return optional ? QString() : QStringLiteral("%1 がありません。").arg(tool);
    QProcess process;
    process.start(program, arguments);
    // This blocks the caller for up to 60 seconds. After the kill, the second wait lets the
    // process end before the QProcess object is destroyed.
    if (!process.waitForFinished(kToolSeconds * 1000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("%1 が終わりません。").arg(tool);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return {};
}

}  // namespace

QString DesktopExecArgument(const QString& path)
{
    // A path holding none of these characters is returned unquoted.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (QChar c : path)
        quote = quote || reserved.contains(c);
    if (!quote)
        return path;
    QString quoted = QStringLiteral("\"");
    for (QChar c : path) {
        // Inside double quotes these four still have a meaning of their own and need a backslash:
        // /opt/my app/$x becomes "/opt/my app/\$x", quotes included.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

QStringList RegisterDataFileType(const QString& programPath, const QString& dataHome)
{
    const QString home =
        dataHome.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : dataHome;
    const QDir root(home);
    const QString type = QString::fromLatin1(kDataFileMimeType);
    QStringList failures;
    // Collects a line only when there is a reason, so the steps below can pass their answers
    // straight in.
    auto step = [&failures](const QString& what, const QString& why) {
        if (!why.isEmpty())
            failures << Failure(what, why);
    };

    const QString package = root.filePath(QStringLiteral("mime/packages/") + QLatin1String(kPackageName));
    step(package, WriteOwnFile(package, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/"
                                                       "shared-mime-info\">\n"
                                                       "  <mime-type type=\"%1\">\n"
                                                       "    <comment>RErazo見積ﾌｧｲﾙ</comment>\n"
                                                       "    <glob pattern=\"*.jq6\"/>\n"
                                                       "  </mime-type>\n"
                                                       "</mime-info>\n")
                                            .arg(type)
                                            .toUtf8()));
    const QString entry = root.filePath(QStringLiteral("applications/") + QLatin1String(kDesktopName));
    // arg() replaces numbered markers only, so %f stays in the text for the desktop to fill with
    // the file being opened.
    step(entry, WriteOwnFile(entry, QStringLiteral("[Desktop Entry]\n"
                                                   "Type=Application\n"
                                                   "Name=RErazo\n"
                                                   "Comment=RErazo見積ﾌｧｲﾙ\n"
                                                   "Exec=%1 %f\n"
                                                   "MimeType=%2;\n"
                                                   "Terminal=false\n")
                                        .arg(DesktopExecArgument(programPath), type)
                                        .toUtf8()));
    // The tools read the files just written, so nothing is rebuilt or made the default from an
    // incomplete pair.
    if (!failures.isEmpty())
        return failures;
    // This tool is required, and its absence is reported; the two after it are optional and passed
    // over when not installed.
    step(QStringLiteral("update-mime-database"),
         RunTool(QStringLiteral("update-mime-database"), {root.filePath(QStringLiteral("mime"))}, false));
    step(QStringLiteral("update-desktop-database"),
         RunTool(QStringLiteral("update-desktop-database"), {root.filePath(QStringLiteral("applications"))}, true));
    step(QStringLiteral("xdg-mime"),
         RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), QLatin1String(kDesktopName), type}, true));
    return failures;
}

}  // namespace jq
