
// Opening files and addresses with the desktop's opener, and saying so
// when nothing on the desktop could open them.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>

#include "FakeDesktopOpener.h"
#include "QtTestEnvironment.h"
#include "ShellOpen.h"

namespace jq {
namespace {

// An empty file of that name in the folder.
QString EmptyFile(const QTemporaryDir& dir, const char* name)
{
    test::EnsureQtApplication();
    const QString file = dir.filePath(QString::fromUtf8(name));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    return file;
}

TEST(ShellOpen, FilesThatExistAndAddressesGoToTheDesktopsOpener)
{
    QTemporaryDir dir;
    const QString file = EmptyFile(dir, "見積 1.xlsx");
    const struct {
        QString target;
        int openerStatus;
        bool opened;
        QString asked;  // what the opener was given; empty when not asked
    } cases[] = {
        {file, 0, true, file},
        {dir.filePath("ない.xlsx"), 0, false, {}},
        {QString(), 0, false, {}},
        {QStringLiteral("https://example.com/"), 0, true, QStringLiteral("https://example.com/")},
        // Nothing on the desktop opens it, or its program failed.
        {file, 3, false, file},
        {file, 4, false, file},
        {QStringLiteral("https://example.com/"), 3, false, QStringLiteral("https://example.com/")},
    };
    for (const auto& c : cases) {
        test::FakeDesktopOpener opener(c.openerStatus);
        EXPECT_EQ(ShellOpen(c.target), c.opened) << c.target.toStdString() << " " << c.openerStatus;
        EXPECT_EQ(opener.Opened(), c.asked.isEmpty() ? QStringList{} : QStringList{c.asked})
            << c.target.toStdString();
    }
    EXPECT_TRUE(ShellOpenFailureText(file).contains(file));
}

TEST(ShellOpen, AFileAtASectionGoesAsItsUrl)
{
    QTemporaryDir dir;
    const QString file = EmptyFile(dir, "help.html");
    QUrl url = QUrl::fromLocalFile(file);
    url.setFragment(QStringLiteral("c2000"));
    for (int status : {0, 3}) {
        test::FakeDesktopOpener opener(status);
        EXPECT_EQ(ShellOpenUrl(url), status == 0);
        ASSERT_EQ(opener.Opened().size(), 1);
        const QUrl asked(opener.Opened()[0]);
        EXPECT_EQ(asked.toLocalFile(), file);
        EXPECT_EQ(asked.fragment(), QStringLiteral("c2000"));
    }
    test::FakeDesktopOpener opener;
    EXPECT_FALSE(ShellOpenUrl(QUrl::fromLocalFile(dir.filePath("none.html"))));
    EXPECT_TRUE(opener.Opened().isEmpty());
}

// An opener that takes longer than the command waits: the command goes on
// as if opened, and a failure it reports later is still told.
TEST(ShellOpen, ASlowOpenersLateFailureIsStillTold)
{
    QTemporaryDir dir;
    const QString file = EmptyFile(dir, "見積.xlsx");
    for (int status : {3, 0}) {
        test::FakeDesktopOpener opener(status, 2.5);
        int told = 0;
        EXPECT_TRUE(ShellOpen(file, [&told] { ++told; })) << status;
        EXPECT_EQ(told, 0);
        if (status != 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return told == 1; }, 8000)) << "the late failure was not told";
        } else {
            QTest::qWait(3000);
            EXPECT_EQ(told, 0);
        }
        EXPECT_EQ(opener.Opened(), QStringList{file});
    }
}

}  // namespace
}  // namespace jq
