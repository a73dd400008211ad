/*
 * Exercises a units dialog that shows the numbered entries of an INI section in a ten by ten grid,
 * picks one of them and registers edited ones. Each test first puts a file in its own temporary
 * folder, then builds the dialog, which loads the list as it is constructed; changing the file
 * afterwards would not alter the open dialog. Files are written and compared as code page 932
 * bytes, because the encoding and the untouched bytes are part of what must hold. The later tests
 * cover the shipped list standing in for a user's copy and files that cannot be written.
 */
#include "TaniDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <string>

#include <gtest/gtest.h>

#include "Cp932.h"
#include "IniFile.h"
#include "QtTestEnvironment.h"

namespace jq {
namespace {

class TaniDialogTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureQtApplication(); }

    // Gives the path only. The file does not exist until a test writes it, which the missing-file
    // test relies on.
    QString Path() const { return QDir(folder_.path()).filePath(QStringLiteral("jqwin.INI")); }

    // Writes the file in code page 932 from UTF-8 text.
    void WriteIni(const std::string& utf8) const
    {
        // The file closes when this function returns, so the bytes are on disk before a dialog
        // loads them. Without the text flag, line ends go out just as the test wrote them.
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = ToCp932(utf8);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // The cell texts as entries 1..100.
    static QStringList Entries(const TTaniDlg& dlg)
    {
        // Entries count from 1 but the list from 0, so entry k is found at index k - 1.
        QStringList texts;
        for (int k = 1; k <= TTaniDlg::kEntries; ++k)
            texts << dlg.EntryCell(k)->text();
        return texts;
    }

    // A new folder for each test, removed with its contents when the fixture goes, so no list
    // leaks from one test into the next.
    QTemporaryDir folder_;
};

TEST_F(TaniDialogTest, MissingFileGivesAHundredEmptyCellsInATenByTenGrid)
{
    TTaniDlg dlg(nullptr, Path());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("単位"));
    EXPECT_EQ(dlg.size(), QSize(535, 312));
    EXPECT_EQ(dlg.Grid1->rowCount(), 10);
    EXPECT_EQ(dlg.Grid1->columnCount(), 10);
    EXPECT_EQ(dlg.Grid1->columnWidth(0), 50);
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("登録済の単位"));
    EXPECT_EQ(dlg.SaveBtn->text(), QStringLiteral("登録"));
    EXPECT_EQ(dlg.CancelBtn->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_TRUE(dlg.OKBtn->isDefault());
    EXPECT_EQ(dlg.HelpContext(), 3100);
    EXPECT_EQ(Entries(dlg), QStringList(100, QString()));
}

TEST_F(TaniDialogTest, EveryCellIsOnScreenWithoutScrolling)
{
    TTaniDlg dlg(nullptr, Path());
    dlg.show();
    const QRect viewport = dlg.Grid1->viewport()->rect();
    // The last cell stands for the whole grid: if cell (9, 9) lies inside the unscrolled viewport,
    // the cells above and to the left of it do too.
    EXPECT_TRUE(viewport.contains(dlg.Grid1->visualRect(dlg.Grid1->model()->index(9, 9)))) << viewport.width();
    // The grid and the buttons stay inside the fixed client area.
    EXPECT_LE(dlg.Grid1->mapTo(&dlg, QPoint(0, dlg.Grid1->height())).y(), dlg.OKBtn->y());
    EXPECT_LE(dlg.OKBtn->geometry().bottom(), dlg.height());
}

TEST_F(TaniDialogTest, EntriesFillTheColumnsTopToBottomUpToTheCount)
{
    // The count limits what is loaded: 3 hides entry 4, a missing count reads as 100, and 150 is
    // held to 100 so that entry 101 is ignored. A count that is no number acts as 0 and leaves the
    // grid empty.
    const struct {
        const char* what;
        std::string ini;
        std::vector<std::pair<int, const char*>> filled;  // entry, text; the rest empty
    } kCases[] = {
        {"count of 3", "[単位]\n総数=3\n1=m\n2=ｍ２\n3=式\n4=not shown\n", {{1, "m"}, {2, "ｍ２"}, {3, "式"}}},
        {"count missing: 100", "[単位]\n11=本\n100=ケ所\n", {{11, "本"}, {100, "ケ所"}}},
        {"count above 100", "[単位]\n総数=150\n1=m\n101=beyond\n", {{1, "m"}}},
        {"count not a number", "[単位]\n総数=abc\n1=m\n", {}},
    };
    for (const auto& c : kCases) {
        WriteIni(c.ini);
        TTaniDlg dlg(nullptr, Path());
        QStringList expected(100, QString());
        for (auto [k, text] : c.filled)
            expected[k - 1] = QString::fromUtf8(text);
        EXPECT_EQ(Entries(dlg), expected) << c.what;
    }
    WriteIni("[単位]\n11=本\n");
    TTaniDlg dlg(nullptr, Path());
    // The row is (11 - 1) % 10 = 0 and the column (11 - 1) / 10 = 1, since entries run down a
    // column before moving right.
    EXPECT_EQ(dlg.Grid1->item(0, 1)->text(), QStringLiteral("本")) << "entry 11 heads the second column";
}

TEST_F(TaniDialogTest, LongUnitTextsAreCutAtFiveHundredTenBytes)
{
    // After 301 single bytes, 209 of the 510 remain. That takes 104 two-byte characters, 208
    // bytes, for a total of 509; one more would reach 511. The odd start is what makes the limit
    // fall inside a character.
    std::string unit(301, 'a');  // then two-byte characters across the limit
    for (int i = 0; i < 200; ++i)
        unit += "あ";
    WriteIni("[単位]\n1=" + unit + "\n");
    TTaniDlg dlg(nullptr, Path());
    const std::string text = dlg.EntryCell(1)->text().toStdString();
    EXPECT_EQ(Cp932Length(text), 509u) << "no character is split";
}

TEST_F(TaniDialogTest, TheUnitIsSelectedInTheLastColumnThatHoldsIt)
{
    // "m" in entries 3 and 5 (column 1) and 35 and 38 (column 4).
    WriteIni("[単位]\n3=m\n5=m\n35=m\n38=m\n36=M\n");
    TTaniDlg dlg(nullptr, Path());
    // The rightmost column with a match wins, but the topmost match within it: "m" gives entry 35
    // at row 4, column 3, not entry 38 below it. The empty unit likewise lands on entry 91, the
    // top of the last column.
    const struct {
        const char* unit;
        int row, column;
    } kCases[] = {
        {"m", 4, 3},
        {"M", 5, 3},   // compared exactly
        {"kg", 0, 0},  // no match: top left
        {"", 0, 9},    // an empty unit matches the empty cells of the last column
    };
    for (const auto& c : kCases) {
        // Moves the current cell to a place no case expects, so a SelectUnit that did nothing
        // could not pass.
        dlg.Grid1->setCurrentCell(9, 9);
        dlg.SelectUnit(QString::fromUtf8(c.unit));
        EXPECT_EQ(dlg.Grid1->currentRow(), c.row) << c.unit;
        EXPECT_EQ(dlg.Grid1->currentColumn(), c.column) << c.unit;
    }
}

TEST_F(TaniDialogTest, OkGivesTheCurrentCellAndCancelKeepsTheUnit)
{
    WriteIni("[単位]\n1=m\n12=ｍ３\n");
    TTaniDlg dlg(nullptr, Path());

    QString unit = QStringLiteral("ｍ３");
    // Queued before Execute blocks, this runs inside the modal loop, when the unit has already
    // been selected: entry 12 lies at row 1, column 1. It then moves to entry 1 and accepts.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_EQ(dlg.Grid1->currentRow(), 1);
        EXPECT_EQ(dlg.Grid1->currentColumn(), 1);
        dlg.Grid1->setCurrentCell(0, 0);
        dlg.OKBtn->click();
    });
    EXPECT_TRUE(dlg.Execute(unit));
    EXPECT_EQ(unit, QStringLiteral("m"));

    // The unit still holds "m" from the accepted run, and the cancelled run must leave it so.
    QTimer::singleShot(0, &dlg, [&] { dlg.CancelBtn->click(); });
    EXPECT_FALSE(dlg.Execute(unit));
    EXPECT_EQ(unit, QStringLiteral("m"));
}

TEST_F(TaniDialogTest, RegisterWritesAllHundredKeysAndTheCountInCodePage932)
{
    // The file starts with a foreign section and a count of 3, so the test can see the one kept
    // and the other raised to 100.
    WriteIni("[他]\nx=1\n[単位]\n総数=3\n1=m\n2=kg\n3=式\n");
    TTaniDlg dlg(nullptr, Path());
    dlg.EntryCell(2)->setText(QStringLiteral("ｔ"));
    dlg.EntryCell(100)->setText(QStringLiteral("ケ所"));
    dlg.SaveBtn->click();

    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The line is expected with a carriage return although the input had bare line feeds, so this
    // checks the line ends as well as the encoding.
    EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(ToCp932("100=ケ所\r\n"))));
    // E3 is the first byte of kana such as ケ in UTF-8, and none of the units used here contains it
    // in code page 932.
    EXPECT_FALSE(bytes.contains("\xE3")) << "no UTF-8 in the file";

    IniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("単位"), QStringLiteral("総数"), 0), 100);
    // One hundred entries and the count key.
    EXPECT_EQ(ini.Keys(QStringLiteral("単位")).size(), 101);
    EXPECT_EQ(ini.ReadString(QStringLiteral("単位"), QStringLiteral("2")), QStringLiteral("ｔ"));
    // The fallback text tells a key that is present but empty from one that was never written: an
    // absent key 50 would give "missing".
    EXPECT_EQ(ini.ReadString(QStringLiteral("単位"), QStringLiteral("50"), QStringLiteral("missing")), QString());
    EXPECT_EQ(ini.ReadString(QStringLiteral("他"), QStringLiteral("x")), QStringLiteral("1")) << "other sections stay";

    TTaniDlg reopened(nullptr, Path());
    EXPECT_EQ(Entries(reopened), Entries(dlg));
}

TEST_F(TaniDialogTest, RegisterKeepsTheBytesOfEntriesLeftAlone)
{
    // Entry 1 is longer than a cell shows, entry 2 a character that code
    // page 932 writes back under another code; only entry 3 is edited.
    const QByteArray head = QByteArray::fromStdString(ToCp932("[単位]\r\n"));
    // Longer than the 510 bytes a cell takes, so saving from the cell's text would shorten the
    // entry. Its bytes must come from the file instead.
    const QByteArray longUnit(600, 'a');
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(head + QByteArray::fromStdString(ToCp932("総数")) + "=3\r\n1=" + longUnit + "\r\n2=\xED\x40\r\n3=m\r\n");
    // Closing flushes the buffered bytes, so the dialog built next reads the whole file.
    file.close();
    TTaniDlg dlg(nullptr, Path());
    dlg.EntryCell(3)->setText(QStringLiteral("kg"));
    ASSERT_TRUE(dlg.SaveList());

    // Three things may differ from the input: the count goes from 3 to 100, entry 3 has its new
    // text, and entries 4 to 100 are added empty. Entries 1 and 2 come back byte for byte.
    QByteArray expected =
        head + QByteArray::fromStdString(ToCp932("総数")) + "=100\r\n1=" + longUnit + "\r\n2=\xED\x40\r\n3=kg\r\n";
    for (int k = 4; k <= TTaniDlg::kEntries; ++k)
        expected += QByteArray::number(k) + "=\r\n";
    EXPECT_EQ(test::ReadAll(Path()), expected);
}

TEST_F(TaniDialogTest, TheShippedListHoldsTheCommonUnitsInCodePage932)
{
    const QString shipped = QStringLiteral(JQ_SHIPPED_UNITS);
    const QByteArray bytes = test::ReadAll(shipped);
    ASSERT_FALSE(bytes.isEmpty()) << "the build puts the list beside the program";

    // Read as code page 932, the units come out right.
    TTaniDlg dlg(nullptr, shipped);
    QStringList entries = Entries(dlg);
    for (const char* unit : {"m", "m2", "m3", "t", "kg", "本", "枚", "個", "箇所", "式", "台", "人", "日", "月", "組",
                             "基", "ケ所", "ｍ", "㎡"})
        EXPECT_TRUE(entries.contains(QString::fromUtf8(unit))) << unit;
    EXPECT_EQ(entries.first(), QStringLiteral("m"));
    // Only the blank cells repeat.
    const qsizetype blanks = entries.count(QString());
    // removeDuplicates returns how many texts it removed. With 60 blanks, 59 go; a unit listed
    // twice would make it 60. It also shortens the list, so the blanks are counted and the other
    // checks made first.
    EXPECT_EQ(entries.removeDuplicates(), blanks - 1) << "no unit twice";

    // Registering the list unchanged rewrites nothing.
    ASSERT_TRUE(QFile::copy(shipped, Path()));
    // A copied file takes over the permissions of its source. If the shipped list is read-only,
    // the copy would be too, and SaveList could not write it.
    QFile(Path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    TTaniDlg copy(nullptr, Path());
    ASSERT_TRUE(copy.SaveList());
    EXPECT_EQ(test::ReadAll(Path()), bytes);
}

TEST_F(TaniDialogTest, WithoutAUsersCopyTheShippedListServesAndChangesAreNotKept)
{
    // The user's copy could not be made (a read-only data folder).
    const QString shipped = QDir(folder_.path()).filePath(QStringLiteral("shipped.INI"));
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(ToCp932("[単位]\r\n総数=2\r\n1=m\r\n2=式\r\n")));
    file.close();
    const QByteArray shippedBytes = test::ReadAll(shipped);
    // The data folder is deliberately not created, so there is no user's copy for the dialog to
    // find.
    const QString userCopy = QDir(folder_.path()).filePath(QStringLiteral("data/jqwin.INI"));

    TTaniDlg dlg(nullptr, userCopy, shipped);
    EXPECT_EQ(Entries(dlg).mid(0, 3), QStringList({"m", "式", ""}));
    EXPECT_FALSE(dlg.KeepsChanges());
    // The dialog is never shown here, so isVisible would be false for the label in any case.
    // isVisibleTo asks whether it would appear along with its dialog.
    EXPECT_TRUE(dlg.NoSaveLabel->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.NoSaveLabel->text(), QStringLiteral("データフォルダに書き込めないため、変更は保存できません。"));

    dlg.EntryCell(3)->setText(QStringLiteral("kg"));
    QString said;
    // Clicking the button blocks while the message box is open, so the answer is queued
    // beforehand. It keeps the box's text and closes it; without a box the text stays empty and
    // the check below fails.
    QTimer::singleShot(0, &dlg, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
    dlg.SaveBtn->click();
    EXPECT_TRUE(said.startsWith(QStringLiteral("単位を登録できませんでした。\nデータフォルダに書き込めないため")))
        << said.toStdString();
    EXPECT_FALSE(dlg.SaveList());
    EXPECT_EQ(test::ReadAll(shipped), shippedBytes) << "the shipped list is never written";
    EXPECT_FALSE(QFileInfo::exists(userCopy));

    // With the user's copy there, the shipped list plays no part.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userCopy).absolutePath()));
    // Opening for writing is enough to create the file. Though empty, its presence decides: the
    // grid has a hundred blank cells, not the shipped list's two units.
    QFile(userCopy).open(QIODevice::WriteOnly);
    TTaniDlg own(nullptr, userCopy, shipped);
    EXPECT_TRUE(own.KeepsChanges());
    EXPECT_FALSE(own.NoSaveLabel->isVisibleTo(&own));
    EXPECT_EQ(Entries(own), QStringList(100, QString()));
}

TEST_F(TaniDialogTest, RegisterReportsAFileThatCannotBeWritten)
{
    // An ordinary file stands where the path needs a folder, so the INI file cannot be created
    // whatever rights the account running the test has.
    QFile blocker(QDir(folder_.path()).filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    TTaniDlg dlg(nullptr, blocker.fileName() + QStringLiteral("/jqwin.INI"));
    EXPECT_FALSE(dlg.SaveList());
}

}  // namespace
}  // namespace jq
