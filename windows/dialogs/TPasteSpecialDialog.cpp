/*
 * Asks for one of two ways to paste and returns the answer as a number. The constructor builds the
 * whole form, including two small icons painted in code, and Execute runs it and reads the radio
 * buttons. The text choice is checked only at construction, so a dialog object run a second time
 * opens with the choice last made.
 */
#include "TPasteSpecialDialog.h"
#include "HelpFile.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace jq {

namespace {

// A sheet of text lines: pasting as text.
QPixmap TextPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.setBrush(Qt::white);
    // With its one-pixel pen the sheet covers 12 by 16 pixels, the pixmap's full height.
    painter.drawRect(2, 0, 11, 15);
    painter.setPen(QColor(0x30, 0x50, 0xA0));
    // Lines at y 3, 6, 9 and 12; the last stops at x 8 instead of 11, like the end of a paragraph.
    for (int y = 3; y <= 12; y += 3)
        painter.drawLine(4, y, y == 12 ? 8 : 11, y);
    return pixmap;
}

// Rows at two levels: inserting rows with their tables.
QPixmap RowsPicture()
{
    QPixmap pixmap(25, 25);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // The connecting lines come first, so the boxes drawn later cover their ends. The branches at
    // y 14 and 20 meet the two lower boxes.
    painter.drawLine(5, 8, 5, 20);
    painter.drawLine(5, 14, 10, 14);
    painter.drawLine(5, 20, 10, 20);
    painter.setPen(QColor(0x8B, 0x65, 0x08));
    painter.setBrush(QColor(0xDA, 0xA5, 0x20));
    painter.drawRect(1, 2, 10, 6);
    painter.setPen(QColor(0x2E, 0x5A, 0x9C));
    painter.setBrush(QColor(0x46, 0x82, 0xB4));
    painter.drawRect(11, 11, 12, 5);
    painter.drawRect(11, 17, 12, 5);
    return pixmap;
}

}  // namespace

TPasteSpecialDialog::TPasteSpecialDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("PasteSpecialDialog"));
    setWindowTitle(QStringLiteral("形式を選択して貼付け"));

    GroupBox = new QGroupBox(QStringLiteral("貼り付ける形式"), this);
    auto* choices = new QGridLayout(GroupBox);
    Image1 = new QLabel(GroupBox);
    Image1->setPixmap(TextPicture());
    Image1->setFixedSize(25, 25);
    // Centres the 16-pixel picture in a label as large as the other icon, which keeps the two rows
    // aligned.
    Image1->setAlignment(Qt::AlignCenter);
    TextRadio = new QRadioButton(QStringLiteral("上書き貼り付け　　　　　　　（テキスト形式）"), GroupBox);
    // Radio buttons with the same parent exclude each other, so checking this one is enough to
    // give OK a definite answer.
    TextRadio->setChecked(true);
    Image2 = new QLabel(GroupBox);
    Image2->setPixmap(RowsPicture());
    Image2->setFixedSize(25, 25);
    JqRadio = new QRadioButton(QStringLiteral("行を挿入して、貼り付ける　（階層付き）"), GroupBox);
    choices->addWidget(Image1, 0, 0);
    choices->addWidget(TextRadio, 0, 1);
    choices->addWidget(Image2, 1, 0);
    choices->addWidget(JqRadio, 1, 1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    HelpBtn = new QToolButton(this);
    HelpBtn->setAutoRaise(true);
    HelpBtn->setText(QStringLiteral("?"));
    HelpBtn->setToolTip(QStringLiteral("ﾍﾙﾌﾟ"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QToolButton::clicked, this, [this] {
        emit helpRequested(kHelpContext);
        OpenHelp(this, kHelpContext);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox);
    layout->addLayout(buttons);
}

int TPasteSpecialDialog::Execute()
{
    // Cancel, Esc and the window's close button all end here.
    if (exec() != QDialog::Accepted)
        return kCancelled;
    return JqRadio->isChecked() ? kInsertRows : kPasteText;
}

}  // namespace jq
