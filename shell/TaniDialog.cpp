/*
 * Shows a grid of unit names read from an INI file, from which the user picks one and in which the
 * names can be edited. The constructor settles which file to read, builds the grid and fills it
 * through LoadList; Execute then selects the given unit, runs the dialog and returns the current
 * cell's text. Picking and saving are separate: OK writes nothing to the file, and only the save
 * button leads to SaveList.
 */
#include "TaniDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "AppPaths.h"
#include "DialogButtons.h"
#include "HelpFile.h"
#include "Cp932.h"
#include "IniFile.h"

namespace jq {

namespace {

// This section holds the total under kCountKey and the units under the keys "1", "2" and so on;
// with either name changed, existing lists would no longer be read properly.
const QString kSection = QStringLiteral("単位");
const QString kCountKey = QStringLiteral("総数");
const QString kNotRegistered = QStringLiteral("単位を登録できませんでした。");
const QString kCannotKeep = QStringLiteral("データフォルダに書き込めないため、変更は保存できません。");

}  // namespace

// Both paths are worked out before the other constructor's body runs, so the seeding attempt is
// over when that body checks for the user's file.
TTaniDlg::TTaniDlg(QWidget* parent) : TTaniDlg(parent, DefaultIniPath(), ShippedIniPath()) {}

TTaniDlg::TTaniDlg(QWidget* parent, const QString& iniPath, const QString& shippedPath)
    : QDialog(parent), iniPath_(iniPath), listPath_(iniPath)
{
    // Seeding the user's copy failed (a read-only data folder): the list
    // beside the program still serves for picking, but is never written.
    if (!QFileInfo::exists(iniPath) && !shippedPath.isEmpty() && QFileInfo(shippedPath).isFile()) {
        listPath_ = shippedPath;
        keepsChanges_ = false;
    }
    setWindowTitle(QStringLiteral("単位"));
    setFixedSize(535, 312);

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(QStringLiteral("登録済の単位"), Panel1);
    NoSaveLabel = new QLabel(kCannotKeep, Panel1);
    NoSaveLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NoSaveLabel->setVisible(!keepsChanges_);

    Grid1 = new QTableWidget(kRows, kColumns, Panel1);
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    Grid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // Without scroll bars every cell must be on screen: the grid takes the
    // size of its cells and the margins give way to it.
    const int frame = 2 * Grid1->frameWidth();
    Grid1->setFixedSize(kColumns * kColumnWidth + frame, kRows * kRowHeight + frame);

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 6);
    panelLayout->setSpacing(4);
    auto* captions = new QHBoxLayout;
    captions->addWidget(Label1);
    captions->addWidget(NoSaveLabel, 1);
    panelLayout->addLayout(captions);
    panelLayout->addWidget(Grid1);

    SaveBtn = new QPushButton(QStringLiteral("登録"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    HelpBtn = NewHelpButton(QStringLiteral("ﾍﾙﾌﾟ"), this);
    HelpBtn->setToolTip(QStringLiteral("ﾍﾙﾌﾟ"));
    connect(HelpBtn, &QPushButton::clicked, this, [this] { OpenHelp(this, kHelpContext); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SaveBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(SaveBtn, &QPushButton::clicked, this, &TTaniDlg::SaveBtnClick);

    // Every entry needs its item before LoadList runs, because the cells are used without a null
    // check.
    for (int k = 1; k <= kEntries; ++k)
        Grid1->setItem((k - 1) % kRows, (k - 1) / kRows, new QTableWidgetItem);
    LoadList();
}

QString TTaniDlg::DefaultIniPath()
{
    return SeededUserFile(ProgramFileName(QStringLiteral(".INI")));
}

QString TTaniDlg::ShippedIniPath()
{
    return QDir(ExecutableFolder()).filePath(ProgramFileName(QStringLiteral(".INI")));
}

// Entries count from 1 and run down the columns: k = 1 is row 0, column 0, and k = kRows + 1 is
// row 0, column 1.
QTableWidgetItem* TTaniDlg::EntryCell(int k) const
{
    return Grid1->item((k - 1) % kRows, (k - 1) / kRows);
}

void TTaniDlg::LoadList()
{
    IniFile ini(listPath_);
    ini.Load();  // an unreadable file gives empty cells, as a missing one does
    // A missing count reads as kEntries and a larger one is held to it; zero or less loads
    // nothing.
    const int count = std::min(ini.ReadInteger(kSection, kCountKey, kEntries), kEntries);
    for (int k = 1; k <= count; ++k) {
        const std::string unit = ini.ReadString(kSection, QString::number(k)).toStdString();
        // loaded_ takes the cut text, as the cell does, so that SaveList does not mistake the cut
        // for an edit. Entry k sits at index k - 1.
        loaded_.append(QString::fromStdString(CutToCp932Length(unit, kMaxUnitBytes)));
        EntryCell(k)->setText(loaded_.back());
    }
}

// The break leaves only the row loop, so the top match in a column counts, and a match in a later
// column replaces it: with the unit at row 2, column 0 and row 1, column 1, the latter is
// selected. Without a match it is the top left cell.
void TTaniDlg::SelectUnit(const QString& unit)
{
    int row = 0, column = 0;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (Grid1->item(r, c)->text() == unit) {
                row = r;
                column = c;
                break;
            }
        }
    }
    Grid1->setCurrentCell(row, column);
}

// The unit changes only on OK, and becomes empty when the current cell is blank or there is no
// current item.
bool TTaniDlg::Execute(QString& unit)
{
    SelectUnit(unit);
    if (exec() != QDialog::Accepted)
        return false;
    const QTableWidgetItem* current = Grid1->currentItem();
    unit = current ? current->text() : QString();
    return true;
}

bool TTaniDlg::SaveList()
{
    if (!keepsChanges_)
        return false;
    // Keys of other sections, and other keys of this one, stay as they are.
    IniFile ini(iniPath_);
    // A failed load ends the save before anything is written.
    if (!ini.Load())
        return false;
    for (int k = 1; k <= kEntries; ++k) {
        const QString text = EntryCell(k)->text();
        // An entry the user left alone keeps its bytes, even where they
        // were cut or do not convert back to the same code.
        if (k <= loaded_.size() && text == loaded_.at(k - 1))
            continue;
        // Entries past the loaded count are written even when blank: after loading 3 units, cell 4
        // and those after it all get keys, in line with the total written below.
        ini.WriteString(kSection, QString::number(k), text);
    }
    ini.WriteInteger(kSection, kCountKey, kEntries);
    return ini.Save();
}

void TTaniDlg::SaveBtnClick()
{
    if (SaveList())
        return;
    // When the list came from beside the program, the message adds the reason and names the data
    // folder; otherwise it names the file itself.
    const QString reason = keepsChanges_ ? QString() : QLatin1Char('\n') + kCannotKeep;
    const QString where = keepsChanges_ ? iniPath_ : QFileInfo(iniPath_).absolutePath();
    QMessageBox::warning(this, QStringLiteral("単位"),
                         kNotRegistered + reason + QStringLiteral("\n\n") + QDir::toNativeSeparators(where));
}

}  // namespace jq
