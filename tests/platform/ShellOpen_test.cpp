// Opening files and addresses with the desktop's handler.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "QtTestEnvironment.h"
#include "ShellOpen.h"

namespace jq {
namespace {

// Stands in for the desktop's handlers of a scheme while it lives.
class Handler : public QObject {
    Q_OBJECT
public:
    explicit Handler(const QString& scheme) : scheme_(scheme)
    {
        QDesktopServices::setUrlHandler(scheme_, this, "Open");
    }
    ~Handler() override { QDesktopServices::unsetUrlHandler(scheme_); }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }

private:
    QString scheme_;
};

TEST(ShellOpen, FilesThatExistAndAddressesGoToTheirHandler)
{
    test::EnsureQtApplication();
    QTemporaryDir dir;
    const QString file = dir.filePath("見積.xlsx");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Handler files(QStringLiteral("file"));
    Handler web(QStringLiteral("https"));
    const struct {
        QString target;
        bool opened;
        QUrl url;
    } cases[] = {
        {file, true, QUrl::fromLocalFile(file)},
        {dir.filePath("ない.xlsx"), false, {}},
        {QString(), false, {}},
        {QStringLiteral("https://example.com/"), true, QUrl(QStringLiteral("https://example.com/"))},
    };
    for (const auto& c : cases) {
        files.opened.clear();
        web.opened.clear();
        EXPECT_EQ(ShellOpen(c.target), c.opened) << c.target.toStdString();
        const QList<QUrl> opened = files.opened + web.opened;
        EXPECT_EQ(opened, c.opened ? QList<QUrl>{c.url} : QList<QUrl>{}) << c.target.toStdString();
    }
    EXPECT_TRUE(ShellOpenFailureText(file).contains(file));
}

}  // namespace
}  // namespace jq

#include "ShellOpen_test.moc"
