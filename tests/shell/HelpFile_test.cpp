// Help: every help context of the program has its section in the help
// file shipped beside it, and the desktop gets the file at that section.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "FakeDesktopOpener.h"
#include "HelpFile.h"
#include "MainCommandTable.h"
#include "ShellOpen.h"
#include "ShellTestSupport.h"

namespace jq {
namespace {

using HelpCommandTest = test::MainFormFixture;

TEST(HelpFile, EveryContextHasItsSectionAndOpensThere)
{
    // This test has no fixture to set up Qt, so it makes sure of the application itself.
    test::EnsureQtApplication();
    QFile shipped(QStringLiteral(JQ_SHIPPED_HELP));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << JQ_SHIPPED_HELP;
    const QString html = QString::fromUtf8(shipped.readAll());
    const int contexts[] = {kHelpContents, 1000, 1010, 2000, 3000, 3200, 3210, 3220, 3230, 3240, 3250, 3260, 3270, 3300,
                            3400,          3500, 3600, 3800, 3900, 4000, 4100, 4200, 4300, 4400, 4420, 4500, 4600};
    // A section is found by its anchor, such as id="c2000" for context 2000. EXPECT lets one run
    // list all the sections that are lacking.
    for (int context : contexts)
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"c%1\"").arg(context))) << "section of context " << context;

    // Takes the place of the desktop while it lives and keeps the addresses it was asked to open.
    test::FakeDesktopOpener desktop;
    QString message;
    ASSERT_TRUE(ShowHelpContext(2000, message, shipped.fileName())) << message.toStdString();
    ASSERT_EQ(desktop.Opened().size(), 1);
    const QUrl opened(desktop.Opened()[0]);
    EXPECT_EQ(opened.fragment(), QStringLiteral("c2000"));
    // The path and the fragment are checked apart, since toLocalFile leaves the fragment out.
    EXPECT_EQ(opened.toLocalFile(), QFileInfo(shipped.fileName()).absoluteFilePath());

    // A new, empty folder guarantees that the file is not there.
    QTemporaryDir dir;
    const QString missing = dir.filePath("jqwin.html");
    EXPECT_FALSE(ShowHelpContext(1, message, missing));
    EXPECT_EQ(message, QStringLiteral("ヘルプファイル「%1」が見つかりません。").arg(missing));
    EXPECT_EQ(desktop.Opened().size(), 1) << "nothing is opened without the file";
}

// What the help tells to choose ("ファイル &gt; 新規作成") is in the menus
// under the captions the program shows.
TEST(HelpFile, MenuPathsNameTheProgramsMenus)
{
    QFile shipped(QStringLiteral(JQ_SHIPPED_HELP));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << JQ_SHIPPED_HELP;
    const QString html = QString::fromUtf8(shipped.readAll());
    auto plain = [](QString caption) {
        // Takes out access keys and a closing ellipsis, so "開く(&O)..." becomes "開く", as the help
        // writes it.
        caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$")));
        return caption;
    };
    // Each menu's caption and the captions of what it lists.
    std::map<QString, QStringList> menus;
    for (const MenuLayout& menu : MainMenus()) {
        QStringList& entries = menus[plain(QString::fromUtf8(menu.caption))];
        for (const LayoutEntry& entry : menu.items) {
            // Entries that are neither a command nor a submenu are left out.
            if (entry.kind() == LayoutEntry::Kind::Command)
                entries << plain(QString::fromUtf8(FindCommandItem(entry.command()).caption));
            else if (entry.kind() == LayoutEntry::Kind::Menu)
                entries << plain(QString::fromUtf8(FindMenuLayout(entry.menu()).caption));
        }
    }
    // Matches the raw HTML, where ">" in text is "&gt;". The captured name starts after a space, a
    // tag's end or punctuation, so "<b>ファイル &gt; " gives "ファイル". In a path of three parts the
    // middle one is matched as a menu in its turn.
    const QRegularExpression path(QStringLiteral("([^\\s>;（、。]+) &gt; "));
    int paths = 0;
    for (auto match = path.globalMatch(html); match.hasNext(); ++paths) {
        const auto found = match.next();
        // Only the start of the following text is compared, as the sentence runs on after the
        // entry's name.
        const QString menu = found.captured(1), rest = html.mid(found.capturedEnd(), 60);
        // Checked before the lookup below, because operator[] would quietly add an empty menu.
        ASSERT_TRUE(menus.contains(menu)) << "no menu " << menu.toStdString();
        const QStringList& entries = menus[menu];
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const QString& e) { return rest.startsWith(e); }))
            << menu.toStdString() << " has nothing the help names in " << rest.toStdString();
    }
    // Without a lower bound the test would pass when the pattern matched nothing.
    EXPECT_GE(paths, 5);
}

// F1 when nothing on the desktop can show the help file: the user is told
// which file could not be opened.
TEST_F(HelpCommandTest, ContentsNothingOpensIsReported)
{
    // QFile::copy does not overwrite, so a file left from before has to go first.
    QFile::remove(HelpFilePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(JQ_SHIPPED_HELP), HelpFilePath()));
    auto form = MakeForm();
    test::FakeDesktopOpener desktop(3);
    QString shown;
    // Queued before the trigger, because the message box blocks until it is closed. The timer
    // fires inside the box's own event loop, takes the text and closes it; with no box, the text
    // stays empty and the check below fails.
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->close();
        }
    });
    form->Action(CommandId::HelpContents)->trigger();
    ASSERT_EQ(desktop.Opened().size(), 1);
    // The contents command opens the section of context 1.
    EXPECT_EQ(QUrl(desktop.Opened()[0]).fragment(), QStringLiteral("c1"));
    EXPECT_EQ(shown, ShellOpenFailureText(HelpFilePath()));
    QFile::remove(HelpFilePath());
}

}  // namespace
}  // namespace jq
