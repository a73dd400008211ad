/*
 * Progress and cancelling run through one flag: Start sets it and shows the window, a click clears
 * it while Disp pumps events, and Disp returns it. Nothing here stops the job; the caller must act
 * on that result.
 */
#include "QRProgressDialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "QRPrintables.h"

namespace jq {

TQRProgressDlg::TQRProgressDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("印刷中"));
    setFont(FormFont(9));
    setFixedSize(304, 113);
    Label = new QLabel(QStringLiteral("印刷中"), this);
    Label->setAlignment(Qt::AlignCenter);
    Label->setFixedWidth(286);
    Bar = new QProgressBar(this);
    Bar->setFixedSize(286, 21);
    Bar->setRange(0, 100);
    Btn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Btn->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label, 0, Qt::AlignHCenter);
    layout->addWidget(Bar, 0, Qt::AlignHCenter);
    layout->addWidget(Btn, 0, Qt::AlignHCenter);
    connect(Btn, &QPushButton::clicked, this, &TQRProgressDlg::BtnClick);
}

void TQRProgressDlg::Start(const QString& text, int maximum)
{
    // Drops a cancel left from an earlier run, so the dialog can be started again.
    continue_ = true;
    Label->setText(text);
    // With a maximum of 0 Qt shows a busy bar instead of a percentage.
    Bar->setRange(0, maximum);
    show();
}

bool TQRProgressDlg::Disp(const QString& text, int position)
{
    Label->setText(text);
    Bar->setValue(position);
    // Must come before the flag is read, so that a click already queued counts in this same call.
    QApplication::processEvents();
    return continue_;
}

}  // namespace jq
