/*
 * Asks whether a document should go from estimate mode to bill mode or back, and makes the change.
 * The constructor builds the picture, the notes and a button for each mode; Execute then fits them
 * to the document's present mode and runs the dialog. Both mode buttons merely accept, so the new
 * mode follows from the mode read before the dialog opened and not from the button pressed. The
 * document is touched after acceptance alone, so cancelling leaves it as it was.
 */
#include "TModeChangeDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "TJQData.h"
#include "HelpFile.h"

#include <algorithm>
#include <cmath>

namespace jq {

namespace {

// Builds a read-only text box sized exactly to its lines. The font has to be settled before
// measuring, because width and height both come from its metrics.
QPlainTextEdit* Note(QWidget* parent, const char* name, const QStringList& lines)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setFrameStyle(QFrame::NoFrame);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(12);
    memo->setFont(font);
    // The notes are broken into lines by hand: each is shown whole, as
    // written, with no scroll bar.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The document margin and the frame count on both sides. With Qt's usual margin of 4 and no
    // frame this is 8, so 8 lines with a spacing of 12 give a height of 96 + 8 + 4 = 108.
    const int margins = 2 * static_cast<int>(std::ceil(memo->document()->documentMargin())) + 2 * memo->frameWidth();
    memo->setFixedSize(widest + margins + 4, static_cast<int>(lines.size()) * metrics.lineSpacing() + margins + 4);
    // The background takes the window's colour, so the note looks like part of the dialog and not
    // like a field to type in.
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    memo->setPalette(palette);
    return memo;
}

// The picture of the two modes: estimate above, bill below.
QPixmap ModesPicture()
{
    // The same size as the label that shows it; a change here needs the same change in
    // setFixedSize there, or the picture is stretched.
    QPixmap picture(217, 389);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::darkBlue);
    painter.drawRect(10, 30, 196, 140);
    painter.drawText(QRect(10, 30, 196, 140), Qt::AlignCenter, QStringLiteral("見積りモード\n見積額・契約額の入力"));
    painter.drawText(QRect(10, 170, 196, 50), Qt::AlignCenter, QStringLiteral("⇅"));
    painter.drawRect(10, 220, 196, 140);
    painter.drawText(QRect(10, 220, 196, 140), Qt::AlignCenter, QStringLiteral("請求書モード\n毎月の出来高の入力"));
    return picture;
}

}  // namespace

TModeChangeDialog::TModeChangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModeChangeDialog"));
    setWindowTitle(QStringLiteral("モードの変更"));
    auto* layout = new QGridLayout(this);
    // As large as the picture and the notes need, and no larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(ModesPicture());
    image->setScaledContents(true);
    image->setFixedSize(217, 389);
    // Spans all six rows of the right side, from the first note down to the help and cancel
    // buttons.
    layout->addWidget(image, 0, 0, 6, 1);

    Memo2 = Note(this, "Memo2",
                 {QStringLiteral("　下記のボタンを押す場合は"), QStringLiteral("特殊な場合です。"),
                  QStringLiteral("　見積額や契約額に間違いが"), QStringLiteral("あり、元に戻って変更したい"),
                  QStringLiteral("場合に使用して下さい。"), QStringLiteral("　入力済みの出来高は、変更"),
                  QStringLiteral("された単価に応じて変更され"), QStringLiteral("ますので、注意して下さい。")});
    ToMitsumoriBtn = new QPushButton(QStringLiteral("見積りモード"), this);
    ToMitsumoriBtn->setObjectName(QStringLiteral("ToMitsumoriBtn"));
    Memo1 = Note(this, "Memo1",
                 {QStringLiteral("　見積りと契約額の入力が終"), QStringLiteral("了したら、下記のボタンを押"),
                  QStringLiteral("して下さい。"), QStringLiteral("　請求書モードにすると、毎"),
                  QStringLiteral("月の出来高を入力できます。"), QStringLiteral("　請求書モードに移行後は、"),
                  QStringLiteral("契約数量や単価の変更はでき"), QStringLiteral("ません。"), QStringLiteral(" "),
                  QStringLiteral(" ")});
    ToDekidakaBtn = new QPushButton(QStringLiteral("請求書モード"), this);
    ToDekidakaBtn->setObjectName(QStringLiteral("ToDekidakaBtn"));
    HelpBtn = new QToolButton(this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setText(QStringLiteral("?"));
    HelpBtn->setToolTip(QStringLiteral("ﾍﾙﾌﾟ"));
    HelpBtn->setAutoRaise(true);
    connect(HelpBtn, &QToolButton::clicked, this, [this] { OpenHelp(this, kHelpContext); });
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(Memo2, 0, 1, 1, 2);
    layout->addWidget(ToMitsumoriBtn, 1, 1, 1, 2);
    layout->addWidget(Memo1, 2, 1, 1, 2);
    layout->addWidget(ToDekidakaBtn, 3, 1, 1, 2);
    // The empty row 4 takes up the spare height and keeps the help and cancel buttons at the
    // bottom, also when one of the notes is hidden.
    layout->setRowStretch(4, 1);
    layout->addWidget(HelpBtn, 5, 1);
    layout->addWidget(CancelBtn, 5, 2);
    // Either button ends the dialog with the same result. This works because Execute enables just
    // one of them.
    connect(ToMitsumoriBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ToDekidakaBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TModeChangeDialog::Execute(TJQData& data, const std::function<int(QDialog&)>& run)
{
    // Read once before the dialog runs; the buttons, the notes and the mode set at the end all
    // depend on this one value.
    const bool estimateMode = data.GetMode() == DocumentMode::Estimate;
    // Only the button leading to the other mode is offered.
    ToMitsumoriBtn->setEnabled(!estimateMode);
    Memo2->setVisible(!estimateMode);
    ToDekidakaBtn->setEnabled(estimateMode);
    Memo1->setVisible(estimateMode);
    (estimateMode ? ToDekidakaBtn : ToMitsumoriBtn)->setDefault(true);
    // A caller can pass run to show the dialog in its own way. Any result other than Accepted
    // counts as a cancel and leaves the mode unchanged.
    if ((run ? run(*this) : exec()) != QDialog::Accepted)
        return false;
    data.SetMode(estimateMode ? DocumentMode::Bill : DocumentMode::Estimate);
    return true;
}

}  // namespace jq
