/*
 * Turns a text into check marks on a fixed list of construction business types, and turns the
 * marks back into a shorter text on OK. The static caption list fixes the order for everything
 * else: the check vector, the dialog's rows and the output all use the same index. Execute ties
 * the steps together by marking the rows from the text, running the dialog and then building the
 * new text from the rows.
 */
#include "TKensetsuKyokaTypeDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace jq {

const QStringList& KensetsuKyokaTypes()
{
    static const QStringList types = {
        QStringLiteral("土木一式工事業"),   QStringLiteral("建築一式工事業"),
        QStringLiteral("大工工事業"),       QStringLiteral("左官工事業"),
        QStringLiteral("とび・土工工事業"), QStringLiteral("石工事業"),
        QStringLiteral("屋根工事業"),       QStringLiteral("電気工事業"),
        QStringLiteral("管工事業"),         QStringLiteral("タイル・れんが・ブロック工事業"),
        QStringLiteral("鋼構造物工事業"),   QStringLiteral("鉄筋工事業"),
        QStringLiteral("舗装工事業"),       QStringLiteral("しゅんせつ工事業"),
        QStringLiteral("板金工事業"),       QStringLiteral("ガラス工事業"),
        QStringLiteral("塗装工事業"),       QStringLiteral("防水工事業"),
        QStringLiteral("内装仕上工事業"),   QStringLiteral("機械器具設置工事業"),
        QStringLiteral("熱絶縁工事業"),     QStringLiteral("電気通信工事業"),
        QStringLiteral("造園工事業"),       QStringLiteral("さく井工事業"),
        QStringLiteral("建具工事業"),       QStringLiteral("水道施設工事業"),
        QStringLiteral("消防施設工事業"),   QStringLiteral("清掃施設工事業"),
        QStringLiteral("解体工事業"),
    };
    return types;
}

// The result has one entry per type in list order. "大工工事業 屋根工事業" sets entries 2 and 6, and an
// empty text sets none.
std::vector<bool> CheckedKyokaTypes(const QString& text)
{
    std::vector<bool> checked;
    for (const QString& type : KensetsuKyokaTypes())
        checked.push_back(text.contains(type));
    return checked;
}

QString KyokaTypeAbbreviations(const std::vector<bool>& checked)
{
    QString text;
    const QStringList& types = KensetsuKyokaTypes();
    // Bounded by both sizes, so a short vector counts its absent types as unchecked. Entries 2 and
    // 6 set give "大 屋 ", with the last blank kept.
    for (qsizetype i = 0; i < types.size() && i < static_cast<qsizetype>(checked.size()); ++i) {
        if (checked[static_cast<size_t>(i)])
            text += types[i].left(1) + u' ';
    }
    return text;
}

TKensetsuKyokaTypeDialog::TKensetsuKyokaTypeDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KensetsuKyokaTypeDialog"));
    setWindowTitle(QStringLiteral("建設業の種類"));
    List = new QListWidget(this);
    for (const QString& type : KensetsuKyokaTypes()) {
        auto* item = new QListWidgetItem(type, List);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // A list item shows no check box until it has a check state, so each starts with one.
        item->setCheckState(Qt::Unchecked);
    }
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List, 1);
    layout->addLayout(buttons);
    setFixedSize(300, 460);
}

bool TKensetsuKyokaTypeDialog::Execute(QString& text)
{
    const std::vector<bool> checked = CheckedKyokaTypes(text);
    // Every row is set either way, so marks from an earlier run don't linger.
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setCheckState(checked[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    if (exec() != QDialog::Accepted)
        return false;
    std::vector<bool> chosen;
    for (int i = 0; i < List->count(); ++i)
        chosen.push_back(List->item(i)->checkState() == Qt::Checked);
    // Reached on OK only, so cancelling leaves the caller's text as it was. OK with nothing
    // checked returns true with an empty text.
    text = KyokaTypeAbbreviations(chosen);
    return true;
}

}  // namespace jq
