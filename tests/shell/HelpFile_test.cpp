// Help: every help context of the program has its section in the help
// file shipped beside it, and the desktop gets the file at that section.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "HelpFile.h"
#include "ShellTestSupport.h"

namespace jq {
namespace {

class FileHandler : public QObject {
    Q_OBJECT
public:
    FileHandler() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~FileHandler() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

TEST(HelpFile, EveryContextHasItsSectionAndOpensThere)
{
    test::EnsureQtApplication();
    QFile shipped(QStringLiteral(JQ_SHIPPED_HELP));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << JQ_SHIPPED_HELP;
    const QString html = QString::fromUtf8(shipped.readAll());
    const int contexts[] = {kHelpContents, 1000, 1010, 2000, 3000, 3200, 3210, 3220, 3230, 3240, 3250, 3260, 3270, 3300,
                            3400,          3500, 3600, 3800, 3900, 4000, 4100, 4200, 4300, 4400, 4420, 4500, 4600};
    for (int context : contexts)
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"c%1\"").arg(context))) << "section of context " << context;

    FileHandler desktop;
    QString message;
    ASSERT_TRUE(ShowHelpContext(2000, message, shipped.fileName())) << message.toStdString();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].fragment(), QStringLiteral("c2000"));
    EXPECT_EQ(desktop.opened[0].toLocalFile(), QFileInfo(shipped.fileName()).absoluteFilePath());

    QTemporaryDir dir;
    const QString missing = dir.filePath("jqwin.html");
    EXPECT_FALSE(ShowHelpContext(1, message, missing));
    EXPECT_EQ(message, QStringLiteral("ヘルプファイル「%1」が見つかりません。").arg(missing));
    EXPECT_EQ(desktop.opened.size(), 1) << "nothing is opened without the file";
}

}  // namespace
}  // namespace jq

#include "HelpFile_test.moc"
