/*
 * Shows the modules loaded into the running process as a table and copies it as text. Whenever the
 * dialog is shown, showEvent starts a scan: LoadedModules() supplies the modules, ModuleRows turns
 * them into strings, and SortBy puts the rows in order. From then on the tree widget's items hold
 * the data, and both sorting and copying work on their texts.
 */
#include "TMemDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace jq {

namespace {

struct Column {
    const char* caption;
    int width;  // 0: the list's own
    bool right;
};

// The position here is the column number, which ModuleRows uses as a bare index (5 the full path,
// 8 the address, 9 the size). Moving a line means changing those indices and kAddressColumn too.
constexpr Column kColumns[TMemDlg::kColumnCount] = {
    {"ﾌｧｲﾙ名", 100, false},     {"会社名", 70, false},     {"言語", 60, false},    {"製品ﾊﾞｰｼﾞｮﾝ", 80, false},
    {"ﾌｧｲﾙﾊﾞｰｼﾞｮﾝ", 80, false}, {"ﾌﾙﾊﾟｽ名", 150, false},   {"製品名", 100, false}, {"説明", 100, false},
    {"ﾒﾓﾘｰ位置", 0, true},      {"ｲﾒｰｼﾞｰｻｲｽﾞ", 100, true},
};

}  // namespace

TMemDlg::TMemDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MemDlg"));
    setWindowTitle(QStringLiteral("プロセスのバージョンチェック"));
    resize(660, 400);

    LvDll = new QTreeWidget(this);
    LvDll->setObjectName(QStringLiteral("LvDll"));
    LvDll->setRootIsDecorated(false);
    LvDll->setAlternatingRowColors(true);
    LvDll->setColumnCount(kColumnCount);
    QStringList captions;
    for (const Column& column : kColumns)
        captions << QString::fromUtf8(column.caption);
    LvDll->setHeaderLabels(captions);
    for (int c = 0; c < kColumnCount; ++c) {
        if (kColumns[c].width > 0)
            LvDll->setColumnWidth(c, kColumns[c].width);
        if (kColumns[c].right)
            LvDll->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A header sends sectionClicked only when its sections are clickable. The tree's own sorting
    // stays off, so SortBy alone decides the order.
    LvDll->header()->setSectionsClickable(true);
    connect(LvDll->header(), &QHeaderView::sectionClicked, this, &TMemDlg::SortBy);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CopyBtn = new QPushButton(QStringLiteral("ｺﾋﾟｰ"), this);
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CopyBtn, &QPushButton::clicked, this, &TMemDlg::CopyBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CopyBtn);
    buttons->addWidget(OkBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LvDll, 1);
    layout->addLayout(buttons);
}

std::vector<QStringList> TMemDlg::ModuleRows(const std::vector<LoadedModule>& modules)
{
    std::vector<QStringList> rows;
    for (const LoadedModule& module : modules) {
        const QString path = QString::fromStdString(module.path);
        QStringList row;
        // Every row starts with all its columns empty, so the fields can be set by index. Columns
        // 2 and 7 are not filled for any module, and 1 and 6 only for the program itself.
        for (int c = 0; c < kColumnCount; ++c)
            row << QString();
        row[0] = QFileInfo(path).fileName();
        row[5] = path;
        // Linux files carry no version resource: the program knows its own,
        // a library's file name carries its version.
        if (module.program) {
            row[1] = QCoreApplication::organizationName();
            row[3] = row[4] = QCoreApplication::applicationVersion();
            row[6] = QCoreApplication::applicationName();
        } else {
            row[3] = row[4] = QString::fromStdString(FileNameVersion(module.path));
        }
        // At least eight hex digits: 0x400000 gives "00400000", and longer addresses appear in
        // full.
        row[8] = QString::asprintf("%8.8llX", static_cast<unsigned long long>(module.base));
        // Padded with blanks to ten places, so 4096 gets six blanks in front.
        row[9] = QString::asprintf("%10llu", static_cast<unsigned long long>(module.size));
        rows.push_back(row);
    }
    return rows;
}

void TMemDlg::ScanBtnClick()
{
    // Showing the dialog again scans again; without clearing, the old rows would stay beside the
    // new ones.
    LvDll->clear();
    for (const QStringList& row : ModuleRows(LoadedModules())) {
        auto* item = new QTreeWidgetItem(LvDll, row);
        for (int c = 0; c < kColumnCount; ++c)
            if (kColumns[c].right)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    SortBy(sortColumn_);
}

void TMemDlg::SortBy(int column)
{
    // A column out of range changes neither the order nor the remembered column.
    if (column < 0 || column >= kColumnCount)
        return;
    sortColumn_ = column;
    QList<QTreeWidgetItem*> items;
    // Taking an item out passes its ownership to this method until addTopLevelItems hands it back.
    while (LvDll->topLevelItemCount() > 0)
        items << LvDll->takeTopLevelItem(0);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps the earlier order among equal texts: sorting by file name and then by
    // company leaves each company's files in name order.
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return collator.compare(a->text(column), b->text(column)) < 0;
    });
    LvDll->addTopLevelItems(items);
}

// Takes the rows in the order now shown, without the column captions.
QString TMemDlg::ListText() const
{
    QString text;
    for (int i = 0; i < LvDll->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LvDll->topLevelItem(i);
        for (int c = 0; c < kColumnCount; ++c)
            text += item->text(c) + u'\t';
        text += u'\n';
    }
    return text;
}

void TMemDlg::CopyBtnClick()
{
    QApplication::clipboard()->setText(ListText());
}

void TMemDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ScanBtnClick();
}

}  // namespace jq
