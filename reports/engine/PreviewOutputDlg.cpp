/*
 * Asks for a folder, a picture format and a resolution, and hands the answers out through getters
 * that read the controls directly. OK accepts the dialog whatever was typed, so the getters return
 * the entries as they stand and a bad number shows only in the flag of GetDpi. The ids of the
 * radio buttons double as PagePictureFormat values, in both directions.
 */
#include "PreviewOutputDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "FileDialogColumns.h"
#include "NumberEntry.h"
#include "QRPrintables.h"

namespace jq {

TPreviewOutputDialog::TPreviewOutputDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ﾃﾞｨﾚｸﾄﾘｰの選択"));
    setFont(FormFont(9));
    auto* prompt = new QLabel(QStringLiteral("出力するフォルダーを選択してください。"), this);
    FolderEdit = new QLineEdit(this);
    FolderEdit->setMinimumWidth(260);
    SelectBtn = new QPushButton(QStringLiteral("選択"), this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(FolderEdit, 1);
    folderRow->addWidget(SelectBtn);

    // Vector drawings are SVG here; the two bitmaps as they were.
    auto* group = new QGroupBox(QStringLiteral("出力形式"), this);
    auto* groupLayout = new QVBoxLayout(group);
    Option = new QButtonGroup(this);
    // The position here becomes the button's id, which GetFormat casts to PagePictureFormat: the
    // third item is value 2. Reordering the items means reordering the enum too.
    const char* items[] = {"図　SVGﾌｧｲﾙ (*.svg)", "ﾋﾞｯﾄﾏｯﾌﾟ (白黒)", "ﾋﾞｯﾄﾏｯﾌﾟ (ｶﾗｰ)"};
    for (int i = 0; i < static_cast<int>(std::size(items)); ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(items[i]), group);
        groupLayout->addWidget(item);
        Option->addButton(item, i);
    }
    Option->button(0)->setChecked(true);

    auto* dpiLabel = new QLabel(QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟの解像度(DPI)"), this);
    DPIcombo = new QComboBox(this);
    DPIcombo->setEditable(true);
    DPIcombo->addItems({"75", "100", "150", "200", "300", "400", "500", "600", "800", "1000", "1200"});
    // Must follow addItems, since filling an empty combo box selects its first item, "75". The
    // current index stays on that item, so only the text tells the resolution.
    DPIcombo->setEditText(QStringLiteral("300"));
    MarkNumberEntry(DPIcombo);
    auto* dpiRow = new QHBoxLayout;
    dpiRow->addWidget(dpiLabel);
    dpiRow->addWidget(DPIcombo, 1);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(folderRow);
    layout->addWidget(group);
    layout->addLayout(dpiRow);
    layout->addLayout(buttons);
    // A dialog border: the size the controls need, not resizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SelectBtn, &QPushButton::clicked, this, &TPreviewOutputDialog::SelectBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TPreviewOutputDialog::GetPathName() const
{
    return FolderEdit->text();
}

PagePictureFormat TPreviewOutputDialog::GetFormat() const
{
    // checkedId is -1 with no button checked; that counts as the first format.
    return static_cast<PagePictureFormat>(std::max(Option->checkedId(), 0));
}

void TPreviewOutputDialog::SetFormat(PagePictureFormat format)
{
    // Only values 0 to 2 have a button; button() returns null for others.
    Option->button(static_cast<int>(format))->setChecked(true);
}

int TPreviewOutputDialog::GetDpi(bool* ok) const
{
    // A failed conversion also returns 0, so only ok tells "abc" from a typed "0".
    return DPIcombo->currentText().trimmed().toInt(ok);
}

QString TPreviewOutputDialog::DpiConversionError(const QString& text)
{
    return QStringLiteral("'%1' は有効な整数値ではありません").arg(text);
}

void TPreviewOutputDialog::SelectBtnClick()
{
    const QString folder =
        MakeFileDialog(this, FileDialogKind::Folder, QStringLiteral("フォルダーの選択"), FolderEdit->text())->Choose();
    // An empty answer keeps the folder already entered.
    if (!folder.isEmpty())
        FolderEdit->setText(folder);
}

}  // namespace jq
