#pragma once
// Checks of a file dialog as the user sees it: shown on a small folder (a
// subfolder and the files its filter lists of two), its type column says
// what each entry is in Japanese and its size, type and date columns show
// their texts whole.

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
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex root = model->index(folder.path());
    // Where the dialog's remembered state left its view.
    if (view->rootIndex() != root)
        view->setRootIndex(root);
    // Entries and their types arrive from the model's own thread.
    const bool loaded = QTest::qWaitFor([&] {
        if (model->canFetchMore(root))
            model->fetchMore(root);
        // Files the dialog's filter leaves out are not listed.
        if (!model->index(folder.filePath(QStringLiteral("図面"))).isValid() || model->rowCount(root) < 1)
            return false;
        for (int row = 0; row < model->rowCount(root); ++row)
            if (model->index(row, 2, root).data().toString().isEmpty())
                return false;
        return true;
    });
    ASSERT_TRUE(loaded) << "the folder's entries never showed";
    QApplication::processEvents();
    QHeaderView* header = view->header();
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QString name = model->index(row, 0, root).data().toString();
        const QString type = model->index(row, 2, root).data().toString();
        if (name == QStringLiteral("図面"))
            EXPECT_EQ(type, QStringLiteral("フォルダー"));
        else
            EXPECT_TRUE(type.endsWith(QStringLiteral("ファイル"))) << name.toStdString() << ": " << type.toStdString();
        for (int column = 1; column <= 3; ++column) {
            const QModelIndex cell = model->index(row, column, root);
            const QString text = cell.data().toString();
            // The item's text between the margins its delegate keeps.
            const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
            const int needed = view->fontMetrics().horizontalAdvance(text) + 2 * margin;
            EXPECT_GE(header->sectionSize(column), needed)
                << "column " << column << " cuts " << text.toStdString() << " of " << name.toStdString();
        }
    }
}

}  // namespace jq::test
