// The module list: the program and Qt's libraries with their versions and
// places, sorted by any column, copied as tab-ended fields.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QTreeWidget>

#include "ShellTestSupport.h"
#include "TMemDlg.h"

namespace jq {
namespace {

// Compares the first column's text exactly and gives null when no row matches, so a caller must
// assert on the result before reading a cell from it.
const QTreeWidgetItem* Row(const TMemDlg& dialog, const QString& fileName)
{
    for (int i = 0; i < dialog.list()->topLevelItemCount(); ++i)
        if (dialog.list()->topLevelItem(i)->text(0) == fileName)
            return dialog.list()->topLevelItem(i);
    return nullptr;
}

TEST(TMemDlg, ListsTheProgramAndQtWithVersionsAndCopiesTabEndedFields)
{
    test::EnsureQtApplication();
    // Set before the scan, because the program's own row is expected to show this version in
    // column 4.
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0.0"));
    TMemDlg dialog;
    dialog.ScanBtnClick();

    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QTreeWidgetItem* self = Row(dialog, program);
    ASSERT_NE(self, nullptr) << "the program itself is listed";
    EXPECT_EQ(self->text(4), QStringLiteral("3.0.0"));
    EXPECT_EQ(self->text(5), QCoreApplication::applicationFilePath());
    // The address is hexadecimal text of eight digits or more. toULongLong clears the flag and
    // returns 0 on a character that is no hex digit, so the value and the flag are both checked.
    EXPECT_GE(self->text(8).size(), 8);
    bool hex = false;
    EXPECT_NE(self->text(8).toULongLong(&hex, 16), 0u);
    EXPECT_TRUE(hex) << self->text(8).toStdString();
    // Equal width lets a plain text sort order sizes as numbers: with leading blanks "900" comes
    // before "1000", since a blank sorts before a digit.
    EXPECT_EQ(self->text(9).size(), 10) << "the size stands right-aligned in ten places";

    const QString qtCore = QStringLiteral("libQt6Core.so.6");
    const QTreeWidgetItem* core = Row(dialog, qtCore);
    ASSERT_NE(core, nullptr) << "Qt's core library is listed";
    EXPECT_EQ(core->text(3), QString::fromLatin1(qVersion()));

    // Sorted by address at first, then by any clicked column, ignoring case.
    for (int column : {TMemDlg::kAddressColumn, 0, 9}) {
        // The address column comes first in the loop and is not sorted here, so that pass checks
        // the order the scan itself left. A SortBy call before it would hide a wrong starting
        // order.
        if (column != TMemDlg::kAddressColumn)
            dialog.SortBy(column);
        for (int i = 1; i < dialog.list()->topLevelItemCount(); ++i) {
            const QString before = dialog.list()->topLevelItem(i - 1)->text(column);
            const QString after = dialog.list()->topLevelItem(i)->text(column);
            EXPECT_LE(QString::compare(before, after, Qt::CaseInsensitive), 0)
                << "column " << column << ": " << before.toStdString() << " before " << after.toStdString();
        }
    }

    dialog.CopyBtnClick();
    const QString text = QApplication::clipboard()->text();
    const QStringList lines = text.split(u'\n');
    // Splitting after the final line feed gives one empty piece more, so 3 rows make 4 pieces.
    ASSERT_EQ(lines.size(), dialog.list()->topLevelItemCount() + 1);
    EXPECT_TRUE(lines.last().isEmpty()) << "every line ends in one line feed";
    for (int i = 0; i + 1 < lines.size(); ++i) {
        // A tab also follows the last field, so the tabs equal the columns instead of being one
        // fewer.
        EXPECT_EQ(lines[i].count(u'\t'), TMemDlg::kColumnCount) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].endsWith(u'\t'));
    }
}

}  // namespace
}  // namespace jq
