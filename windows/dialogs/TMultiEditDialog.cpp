/*
 * Edits a cell's text in a small tool window where it can span several lines. Execute converts the
 * line breaks for the memo, runs the dialog modally and converts them back on OK. A second,
 * read-only memo above only shows the instructions.
 */
#include "TMultiEditDialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "MitsumoriCommands.h"

namespace jq {

namespace {

QFont FormFont(int pixelSize)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

TMultiEditDialog::TMultiEditDialog(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("MultiEditDialog"));
    setWindowTitle(QStringLiteral("２行編集"));
    setFont(FormFont(12));

    Memo2 = new QPlainTextEdit(this);
    Memo2->setReadOnly(true);
    Memo2->setFrameStyle(QFrame::NoFrame);
    // Together with the plain frame and the unfilled viewport below, this makes the memo look and
    // act like a label that can't take the focus from the editor.
    Memo2->setFocusPolicy(Qt::NoFocus);
    Memo2->setBackgroundRole(QPalette::Window);
    Memo2->viewport()->setAutoFillBackground(false);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setPlainText(
        QStringLiteral("１つのセルに２行の文字を入れることができます。\n"
                       "（元の画面でもCtrl+Enterで入力できます。）\n"
                       "３行入れても印刷時に無視されます。"));
    // Room for the three lines of the hint plus 12 pixels; a longer hint needs a larger factor, as
    // the scroll bar is off.
    Memo2->setFixedHeight(Memo2->fontMetrics().lineSpacing() * 3 + 12);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setFont(FormFont(16));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);  // Tab reaches the OK button
    Memo1->setMinimumSize(320, 80);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    // The memo keeps Enter for its new lines.
    OKBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo2);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    setTabOrder(Memo1, OKBtn);
}

bool TMultiEditDialog::Execute(QString& value)
{
    // The memo shows every kind of line break as a new line.
    QString shown = mitsumori::ToCrLf(value);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(shown);
    if (exec() != QDialog::Accepted)
        return false;
    // toPlainText separates lines with "\n", so the text is converted again before it goes back.
    // The number of lines isn't limited here, and cancelling leaves value untouched.
    value = mitsumori::ToCrLf(Memo1->toPlainText());
    return true;
}

void TMultiEditDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done at each showing, so typing can start in the editor at once even when the dialog is
    // reused.
    Memo1->setFocus();
}

}  // namespace jq
