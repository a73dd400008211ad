#pragma once
// The modal preview of a prepared report over Qt's print preview: the page
// view fills the window, which opens over the owner with the owner's size.
// The pages are laid out on the printer the report prints on, and its print
// button prints them as the print command does: the print dialog on that
// printer, then the job at the printer's own resolution.

#include <QPrintPreviewDialog>
#include <QPrinter>

class QAction;

namespace jq {

class TQRPrinter;

class TMyQRPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // The store and the printer must outlive the preview; showProgress
    // prints with the progress window.
    TMyQRPreview(QWidget* owner, const TQRPrinter* store, QPrinter& printer, bool showProgress = false);

    // Shows the pages modally; true when the user closes the window.
    bool ShowModalPreview();
    // Places the window over its owner; ShowModalPreview does it first.
    void PlaceOverOwner();

    // The toolbar's print button.
    QAction* PrintAction() const { return printAction_; }
    // What it does: the print dialog, then the pages chosen; a failure is
    // shown.
    void PrintPages();

private:
    void PaintPages(QPrinter* printer);

    QWidget* owner_;
    const TQRPrinter* store_;
    QPrinter& printer_;
    bool showProgress_;
    QAction* printAction_ = nullptr;
};

}  // namespace jq
