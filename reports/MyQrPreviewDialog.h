#pragma once
// The modal preview of a prepared report over Qt's print preview: the page
// view fills the window, which opens over the owner with the owner's size.
// Printing from its toolbar draws the same page store.

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace jq {

class TQRPrinter;

class TMyQRPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // The store must outlive the preview.
    TMyQRPreview(QWidget* owner, const TQRPrinter* store);

    // Shows the pages modally; true when the user closes the window.
    bool ShowModalPreview();
    // Places the window over its owner; ShowModalPreview does it first.
    void PlaceOverOwner();

private:
    void PaintPages(QPrinter* printer);

    QWidget* owner_;
    const TQRPrinter* store_;
};

}  // namespace jq
