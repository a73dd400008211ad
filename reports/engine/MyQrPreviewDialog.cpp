#include "MyQrPreviewDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QToolBar>
#include <exception>

#include "Dqrsetting.h"
#include "NumberEntry.h"
#include "TQRPrinter.h"

namespace jq {

TMyQRPreview::TMyQRPreview(QWidget* owner, const TQRPrinter* store, QPrinter& printer, bool showProgress)
    : QPrintPreviewDialog(&printer, owner), owner_(owner), store_(store), printer_(printer), showProgress_(showProgress)
{
    setWindowTitle(ReportWindowTitle(store ? store->Title : QString()));
    if (store_)
        ApplyReportPageLayout(*store_, printer_);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &TMyQRPreview::PaintPages);
    // Qt's own print button would print through a dialog of its own; ours
    // prints as the print command does.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QToolBar* bar : findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (action->text() == printText)
                printAction_ = action;
    if (printAction_) {
        disconnect(printAction_, &QAction::triggered, this, nullptr);
        connect(printAction_, &QAction::triggered, this, &TMyQRPreview::PrintPages);
    }
    // The bar's boxes, the page number and the zoom, take figures only:
    // typed with the input method off, as every figure is (the zoom's
    // combo box, which holds the focus for its line edit, with it).
    for (QToolBar* bar : findChildren<QToolBar*>())
        for (QLineEdit* box : bar->findChildren<QLineEdit*>())
            MarkNumberEntry(box);
}

void TMyQRPreview::PaintPages(QPrinter* printer)
{
    if (!store_ || store_->PageCount() == 0)
        return;
    // Painted straight onto the preview's device: the printer's own output
    // (a PDF file it may name) is for printing only.
    ApplyReportPageLayout(*store_, *printer);
    QPainter painter;
    if (painter.begin(printer))
        DrawPages(painter, *printer, *store_, 1, store_->PageCount());
}

void TMyQRPreview::PrintPages()
{
    if (!store_)
        return;
    int from = 1, to = 1;
    if (!ChoosePrintPages(printer_, *store_, this, &from, &to))
        return;
    try {
        PrintPreparedPages(*store_, printer_, from, to, showProgress_, this);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void TMyQRPreview::PlaceOverOwner()
{
    if (!owner_)
        return;
    // The owner's size, framed as the owner is: the frames then cover each
    // other (a move places the frame, not the inside).
    resize(owner_->width(), owner_->height());
    move(owner_->frameGeometry().topLeft());
}

bool TMyQRPreview::ShowModalPreview()
{
    PlaceOverOwner();
    exec();
    return true;
}

}  // namespace jq
