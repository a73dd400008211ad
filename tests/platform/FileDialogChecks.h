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
    // Where the dialog's remembered state left its view (offscreen, Qt does
    // not always move it): put there, as entering the folder does.
    auto place = [&] {
        if (view->rootIndex() != shown(files->index(folder.path()))) {
            view->setRootIndex(shown(files->index(folder.path())));
            emit dialog.directoryEntered(folder.path());
        }
    };
    place();
    // Entries and their types arrive from the model's own thread.
    const bool loaded = QTest::qWaitFor([&] {
        const QModelIndex now = files->index(folder.path());
        if (files->canFetchMore(now))
            files->fetchMore(now);
        // Files the dialog's filter leaves out are not listed.
        if (!files->index(folder.filePath(QStringLiteral("図面"))).isValid() || files->rowCount(now) < 1)
            return false;
        for (int row = 0; row < files->rowCount(now); ++row)
            if (files->index(row, 2, now).data().toString().isEmpty())
                return false;
        return true;
    });
    ASSERT_TRUE(loaded) << "the folder's entries never showed";
    // The folder's index afresh each time: the model moves its nodes while
    // events are handled.
    auto at = [&](int row, int column) { return shown(files->index(row, column, files->index(folder.path()))); };
    auto rows = [&] { return files->rowCount(files->index(folder.path())); };
    QHeaderView* header = view->header();
    const int right = view->viewport()->width();
    // A cell's text as its delegate needs it shown; an empty text when it
    // shows whole.
    auto cut = [&](int row, int column) {
        const QModelIndex cell = at(row, column);
        const QString text = cell.data().toString();
        const int needed = view->sizeHintForIndex(cell).width();
        const int left = header->sectionViewportPosition(column);
        return header->sectionSize(column) < needed || left < 0 || left + header->sectionSize(column) > right
                   ? text
                   : QString();
    };
    // The view fits its columns again as their texts arrive.
    QTest::qWaitFor(
        [&] {
            place();
            for (int row = 0; row < rows(); ++row)
                for (int column = 0; column <= 3; ++column)
                    if (!cut(row, column).isEmpty())
                        return false;
            return true;
        },
        2000);
    for (int row = 0; row < rows(); ++row) {
        const QString name = at(row, 0).data().toString();
        const QString type = at(row, 2).data().toString();
        if (name == QStringLiteral("図面"))
            EXPECT_EQ(type, QStringLiteral("フォルダー"));
        else
            EXPECT_TRUE(type.endsWith(QStringLiteral("ファイル"))) << name.toStdString() << ": " << type.toStdString();
        const QString date = at(row, 3).data().toString();
        for (QChar c : date)
            EXPECT_FALSE(c.isLetter() && c.unicode() < 0x80) << "English in " << date.toStdString();
        for (int column = 0; column <= 3; ++column)
            EXPECT_EQ(cut(row, column), QString()) << "column " << column << " of " << name.toStdString();
    }
}

}  // namespace jq::test
