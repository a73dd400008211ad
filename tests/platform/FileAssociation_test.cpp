// Registering *.jq6 as the program's own file type in a user data folder.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "FileAssociation.h"
#include "QtTestEnvironment.h"

namespace jq {
namespace {

// Gives an empty text when the file cannot be opened, so a file that was never written fails the
// content checks below instead of needing a check of its own.
QString Text(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(FileAssociation, OurTypeAndEntryAreWrittenAndTheMimeCacheKnowsThem)
{
    test::EnsureQtApplication();
    QTemporaryDir data, config;
    // xdg-mime writes the user's choice of handler here, not into the real one.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // The path has a space and Japanese letters, so it tests both the quoting and the encoding of
    // the entry.
    const QStringList failures = RegisterDataFileType(QStringLiteral("/opt/見積 ソフト/jqwin"), data.path());
    // Unset at once, before any check, so that later tests do not inherit a path into a temporary
    // folder.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();

    const QString package = Text(data.filePath("mime/packages/jqwin-jq6.xml"));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.jq6\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("type=\"application/x-jqwin-jq6\"")));
    const QString entry = Text(data.filePath("applications/jqwin.desktop"));
    // The line breaks at both ends make this match a whole line: the quotes enclose the path
    // alone, and %f stays outside them as a field code.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/見積 ソフト/jqwin\" %f\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-jqwin-jq6;\n")));
    // The database tool generates globs2 from the package file, with a weight at the front of each
    // line, so only the rest of the line is matched.
    EXPECT_TRUE(Text(data.filePath("mime/globs2")).contains(QStringLiteral("application/x-jqwin-jq6:*.jq6")))
        << "the desktop's MIME cache was rebuilt with our type";
}

TEST(FileAssociation, AFolderThatCannotBeWrittenIsReportedNotIgnored)
{
    test::EnsureQtApplication();
    QTemporaryDir dir;
    // A plain file stands where the data folder should be. No folder can be made beneath it, even
    // by root, whom permission bits would not stop.
    const QString notAFolder = dir.filePath("file");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QStringList failures = RegisterDataFileType(QStringLiteral("/usr/bin/jqwin"), notAFolder);
    // Asserted rather than expected, because the next line indexes the list.
    ASSERT_EQ(failures.size(), 2) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(failures[0].startsWith(notAFolder));
}

TEST(FileAssociation, ExecArgumentsAreQuotedAsTheDesktopEntryFormatSays)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/jqwin", "/usr/bin/jqwin"},
        {"/opt/my app/jqwin", "\"/opt/my app/jqwin\""},
        {"/opt/a$b/jqwin", "\"/opt/a\\$b/jqwin\""},
        {"/opt/q\"uote/jqwin", "\"/opt/q\\\"uote/jqwin\""},
    };
    // Quotes appear only when a character calls for them, and $ and \" also get a backslash
    // inside: /opt/a$b/jqwin becomes "/opt/a\$b/jqwin", before C++ escaping.
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecArgument(QString::fromUtf8(c.path)).toStdString(), c.exec) << c.path;
}

}  // namespace
}  // namespace jq
