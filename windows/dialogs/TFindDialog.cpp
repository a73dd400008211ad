#include "TFindDialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jq {

TFindDialog::TFindDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("検索"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
    FindEdit = new QLineEdit(this);
    label->setBuddy(FindEdit);
    FindEdit->installEventFilter(this);
    auto* direction = new QGroupBox(QStringLiteral("検索する方向"), this);
    UpRadio = new QRadioButton(QStringLiteral("上へ(&U)"), direction);
    DownRadio = new QRadioButton(QStringLiteral("下へ(&D)"), direction);
    DownRadio->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(UpRadio);
    directionLayout->addWidget(DownRadio);

    FindBtn = new QPushButton(QStringLiteral("次を検索(&F)"), this);
    FindBtn->setDefault(true);
    FindBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(FindEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindBtn->setEnabled(!text.isEmpty()); });
    connect(FindBtn, &QPushButton::clicked, this, [this] { emit find(FindText(), Down()); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(FindEdit, 0, 1);
    layout->addWidget(FindBtn, 0, 2);
    layout->addWidget(direction, 1, 1);
    layout->addWidget(CancelBtn, 1, 2, Qt::AlignTop);
}

void TFindDialog::Open()
{
    show();
    raise();
    activateWindow();
    FindEdit->setFocus(Qt::OtherFocusReason);
    FindEdit->selectAll();
    // A button that had the focus when the dialog closed stays the default
    // (Qt hands it back only as that button loses the focus): Enter finds.
    FindBtn->setDefault(true);
    // A line edit drops its selection when its window is activated before
    // it has the focus: select again as the focus arrives.
    selectOnFocus_ = !FindEdit->hasFocus();
}

bool TFindDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FindEdit && event->type() == QEvent::FocusIn && selectOnFocus_) {
        selectOnFocus_ = false;
        FindEdit->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

QString TFindDialog::FindText() const
{
    return FindEdit->text();
}

void TFindDialog::SetFindText(const QString& text)
{
    FindEdit->setText(text);
}

bool TFindDialog::Down() const
{
    return !UpRadio->isChecked();
}

void TFindDialog::SetDown(bool down)
{
    (down ? DownRadio : UpRadio)->setChecked(true);
}

}  // namespace jq
