#include "MyQrPreviewDialog.h"

#include <QMessageBox>

#include "Dqrsetting.h"
#include "TQRPrinter.h"

namespace jq {

TMyQRPreview::TMyQRPreview(QWidget* owner, const TQRPrinter* store)
    : QPrintPreviewDialog(owner), owner_(owner), store_(store)
{
    setWindowTitle(ReportWindowTitle(store ? store->Title : QString()));
    if (store_)
        ApplyReportPageLayout(*store_, *printer());
    connect(this, &QPrintPreviewDialog::paintRequested, this, &TMyQRPreview::PaintPages);
}

void TMyQRPreview::PaintPages(QPrinter* printer)
{
    if (!store_)
        return;
    const bool range = printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0;
    QString error;
    if (!RenderToPrinter(*store_, *printer, range ? printer->fromPage() : 1,
                         range ? printer->toPage() : store_->PageCount(), &error) &&
        store_->PageCount() > 0)
        QMessageBox::warning(this, windowTitle(), error);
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
