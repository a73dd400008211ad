#pragma once
// The preview-and-output window "印刷ﾌﾟﾚﾋﾞｭｰ": the pages of a prepared
// report with zoom, page navigation and dragging; printing all pages, a
// range or the page shown through the force printer; the page shown copied
// to the clipboard; every page saved as a picture file. TPreviewDialog
// prepares a report and shows it in the window.

#include <QDialog>
#include <QString>
#include <functional>

#include "PagePictures.h"
#include "QRForcePrinter.h"

class QAction;
class QLabel;
class QPrinter;
class QToolBar;

namespace jq {

class TQRPreview;
class TQRPrinter;
class TQuickRep;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreviewForm(QWidget* parent = nullptr);

    // Shows the pages modally; -1 without a page store, else 0 once the
    // window closes. The store stays the caller's.
    int Execute(const TQRPrinter* store);
    // Hands the store to the page view without showing the window.
    void SetQRPrinter(const TQRPrinter* store);
    // The document line: title, two blanks, page shown "/" page count.
    void ShowDoc();

    // The toolbar's commands.
    void FullScreenBtnClick();
    void ZoomInBtnClick();
    void ZoomOutBtnClick();
    void DispDefaultBtnClick();
    void DispWidthBtnClick();
    void FirstBtnClick();
    void BeforBtnClick();
    void NextBtnClick();
    void LastBtnClick();
    void CloseBtnClick();
    void PrintBtnClick();
    void ThisPrintBtnClick();
    void SetupPrinterBtnClick();
    void CopyBtnClick();
    void SaveBtnClick();

    // What the print dialog's answer leads to: every page, or the range
    // from..to (the force printer keeps from <= to and stops at the last
    // page). False when nothing was printed; the reason is shown.
    bool PrintPages(bool wholeDocument, int from, int to);
    // What the output dialog's answer leads to: every page into the folder
    // as numbered picture files. A refused resolution or a failed file is
    // shown; false then.
    bool SavePages(const QString& folder, PagePictureFormat format, int dpi);

    QToolBar* ToolBar1;
    QAction *FullScreenBtn, *ZoomInBtn, *ZoomOutBtn, *DispDefaultBtn, *DispWidthBtn;
    QAction *FirstBtn, *BeforBtn, *NextBtn, *LastBtn, *CloseBtn;
    QAction *PrintBtn, *ThisPrintBtn, *SetupPrinterBtn, *CopyBtn, *SaveBtn;
    QLabel* DocPanel;
    TQRPreview* QRPreview;
    TQRForcePrinter QRForcePrinter;
    // The printer the window prints on: the run's printer unless a test
    // hands its own.
    QPrinter* Printer;
    // Shows a failure; a message box unless a test listens.
    std::function<void(const QString& text)> Message;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool HasPages() const;
};

class TPreviewDialog {
public:
    TQuickRep* QuickReport = nullptr;  // not owned
    // Give the window the main window's place and size.
    bool AdjustMainForm = false;
    // Hide the main window while the preview is open.
    bool HideMainForm = false;

    // Prepares the report and shows its pages; nothing without a report or
    // pages. The pages stay with the report.
    void Execute(QWidget* mainForm);
};

}  // namespace jq
