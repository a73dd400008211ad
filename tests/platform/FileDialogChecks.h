#pragma once
// Checks of a file dialog as the user sees it: shown on a small folder (a
// subfolder and the files its filter lists of two), its type column says
// what each entry is in Japanese and its size, type and date columns show
// their texts whole.

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QStyle>
#include <QTreeView>

#include <gtest/gtest.h>

namespace jq::test {

inline void ExpectWholeJapaneseColumns(QFileDialog& dialog)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("図面"));
    for (const char* name : {"見積.xlsx", "readme"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1234567");
    }
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(folder.path());
    if (!dialog.isVisible())
        dialog.show();
    QApplication::processEvents();
    dialog.setDirectory(folder.path());
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr) << "Qt's own dialog, with its detail view";
    // The dialog's files, and what its view shows of them.
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    auto* proxy = dialog.proxyModel();
    auto shown = [&](const QModelIndex& source) { return proxy ? proxy->mapFromSource(source) : source; };
    const QModelIndex root = files->index(folder.path());
    // Where the dialog's remembered state left its view.
    if (view->rootIndex() != shown(root))
        view->setRootIndex(shown(root));
    // Entries and their types arrive from the model's own thread.
    const bool loaded = QTest::qWaitFor([&] {
        if (files->canFetchMore(root))
            files->fetchMore(root);
        // Files the dialog's filter leaves out are not listed.
        if (!files->index(folder.filePath(QStringLiteral("図面"))).isValid() || files->rowCount(root) < 1)
            return false;
        for (int row = 0; row < files->rowCount(root); ++row)
            if (files->index(row, 2, root).data().toString().isEmpty())
                return false;
        return true;
    });
    ASSERT_TRUE(loaded) << "the folder's entries never showed";
    QTest::qWait(100);  // the view lays its columns out again
    // The model may have moved its nodes meanwhile.
    const QModelIndex shownRoot = files->index(folder.path());
    QHeaderView* header = view->header();
    const int right = view->viewport()->width();
    for (int row = 0; row < files->rowCount(shownRoot); ++row) {
        const QString name = shown(files->index(row, 0, shownRoot)).data().toString();
        const QString type = shown(files->index(row, 2, shownRoot)).data().toString();
        if (name == QStringLiteral("図面"))
            EXPECT_EQ(type, QStringLiteral("フォルダー"));
        else
            EXPECT_TRUE(type.endsWith(QStringLiteral("ファイル"))) << name.toStdString() << ": " << type.toStdString();
        for (int column = 0; column <= 3; ++column) {
            const QString text = shown(files->index(row, column, shownRoot)).data().toString();
            for (QChar c : text)
                EXPECT_FALSE(c.isLetter() && c.unicode() < 0x80 && column == 3) << "English in " << text.toStdString();
            // The item's text between the margins its delegate keeps, and
            // the icon before a name.
            const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
            const int needed = view->fontMetrics().horizontalAdvance(text) + 2 * margin +
                               (column == 0 ? view->iconSize().width() + 2 * margin : 0);
            EXPECT_GE(header->sectionSize(column), needed)
                << "column " << column << " cuts " << text.toStdString() << " of " << name.toStdString();
            EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), right)
                << "column " << column << " runs past the view's edge";
            EXPECT_GE(header->sectionViewportPosition(column), 0) << "column " << column;
        }
    }
}

}  // namespace jq::test
