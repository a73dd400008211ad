// The program's file dialogs as the shared builder makes them: Japanese
// type texts, columns whole, and the question before replacing a file in a
// box its title fits.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "FileDialogChecks.h"
#include "FileDialogColumns.h"
#include "QtTestEnvironment.h"
#include "QtTranslations.h"

namespace jq {
namespace {

TEST(FileDialogs, EveryKindShowsJapaneseTypesAndWholeColumns)
{
    test::EnsureProgramApplication();
    InstallQtTranslations(*qApp);
    for (FileDialogKind kind : {FileDialogKind::Save, FileDialogKind::Open, FileDialogKind::Folder}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto dialog = MakeFileDialog(nullptr, kind, QStringLiteral("開く"), QString());
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        test::ExpectWholeJapaneseColumns(*dialog);
    }
    EXPECT_EQ(FileTypeText(QFileInfo(QStringLiteral("/"))), QStringLiteral("ドライブ"));
}

// A filter's patterns show once in its list, whether its name already
// shows them or not, and the dialog still lists the files of every pattern.
TEST(FileDialogs, EachFilterShowsItsPatternsOnce)
{
    test::EnsureProgramApplication();
    const struct {
        const char* filter;
        const char* shown;
        QStringList patterns;
    } kCases[] = {
        {"RErazo ver3(*.JQ6) (*.JQ6 *.jq6)", "RErazo ver3(*.JQ6)", {"*.JQ6", "*.jq6"}},
        {"すべてのﾌｧｲﾙ (*.*) (*)", "すべてのﾌｧｲﾙ (*.*)", {"*"}},
        {"EXCELﾜｰｸｼｰﾄ (*.xlsx)", "EXCELﾜｰｸｼｰﾄ (*.xlsx)", {"*.xlsx"}},
        {"ﾘｯﾁﾃｷｽﾄ(*.rtf)", "ﾘｯﾁﾃｷｽﾄ(*.rtf)", {"*.rtf"}},
        {"RUrezeRazivad uza3(*.JQ6 *.jq6)", "RUrezeRazivad uza3(*.JQ6 *.jq6)", {"*.JQ6", "*.jq6"}},
    };
    QStringList filters, shown;
    for (const auto& c : kCases) {
        filters << QString::fromUtf8(c.filter);
        shown << QString::fromUtf8(c.shown);
    }
    for (FileDialogKind kind : {FileDialogKind::Open, FileDialogKind::Save}) {
        const auto dialog = MakeFileDialog(nullptr, kind, QStringLiteral("開く"), QString(), filters);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QStringList items;
        for (int i = 0; i < types->count(); ++i)
            items << types->itemText(i);
        EXPECT_EQ(items, shown) << items.join(QStringLiteral(" | ")).toStdString();
        auto* files = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        for (int i = 0; i < types->count(); ++i) {
            // As the user chooses it.
            types->setCurrentIndex(i);
            emit types->activated(i);
            EXPECT_EQ(files->nameFilters(), kCases[i].patterns) << kCases[i].filter;
        }
    }
}

TEST(FileDialogs, TheQuestionBeforeReplacingShowsItsTitleWhole)
{
    test::EnsureProgramApplication();
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("a.xlsx"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString title = QStringLiteral("エクスポートするファイル");
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        const auto dialog = MakeFileDialog(nullptr, FileDialogKind::Save, title, existing,
                                           {QStringLiteral("EXCELﾜｰｸｼｰﾄ (*.xlsx)")}, QStringLiteral("xlsx"));
        dialog->show();
        QString asked;
        int width = 0;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = box->windowTitle();
                width = box->width();
                box->done(answer);
            }
        });
        // As the user does: the name typed, then Enter.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(existing);
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(asked, title);
        // The title in the bar's bold face, besides the window's icon and
        // buttons, each about as wide as the bar is high.
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        const int bar = QFontMetrics(bold).height() + 8;
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 4 * bar) << "the title is cut";
        EXPECT_EQ(dialog->result(), answer == QMessageBox::Yes ? QDialog::Accepted : QDialog::Rejected);
        if (answer == QMessageBox::Yes)
            EXPECT_EQ(dialog->selectedFiles(), QStringList{existing});
    }
}

}  // namespace
}  // namespace jq
