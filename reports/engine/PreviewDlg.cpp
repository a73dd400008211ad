/*
 * Shows a prepared report in a modal window with zoom, paging, printing, copying and saving as
 * pictures. TPreviewDialog::Execute prepares the report and lends its page store to a
 * TPreviewForm; the form hands it to the QRPreview view, which holds the current store and page
 * that the button handlers read. Handlers that change the page call ShowDoc afterwards to bring
 * the caption in line. Printing goes through PrintPages to QRForcePrinter on the run's shared
 * printer, and errors from printing and saving reach the user through Message.
 */
#include "PreviewDlg.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "Dqrsetting.h"
#include "PreviewOutputDlg.h"
#include "QRPreview.h"
#include "ScreenFit.h"
#include "TQRPrinter.h"
#include "TQuickRep.h"
#include "TWaitCursor.h"

namespace jq {

namespace {
constexpr int kAllPagesTo = 9999;
}  // namespace

// Printer is the run's shared object, not the window's own, so a printer set up here is still set
// when the next preview opens.
TPreviewForm::TPreviewForm(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      Printer(&ApplicationPrinter())
{
    setWindowTitle(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ"));
    setFont(FormFont(9));
    resize(815, 836);
    // The design size is taller than a screen of 768 lines.
    FitOnScreen(*this);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The buttons show a short word; the hint says what each does. A
    // button without a word stands for a separator.
    using F = TPreviewForm;
    // One row a button, in toolbar order: the member that keeps the action, its word, its hint and
    // the handler. An empty row has null pointers throughout, which the loop detects through text.
    const struct {
        QAction* F::*button;
        const char* text;
        const char* hint;
        void (F::*run)();
    } buttons[] = {
        {&F::FullScreenBtn, "全画面", "全画面表示", &F::FullScreenBtnClick},
        {},
        {&F::ZoomInBtn, "拡大", "ｽﾞｰﾑｲﾝ", &F::ZoomInBtnClick},
        {&F::ZoomOutBtn, "縮小", "ｽﾞｰﾑｱｳﾄ", &F::ZoomOutBtnClick},
        {&F::DispDefaultBtn, "100%", "100%表示", &F::DispDefaultBtnClick},
        {&F::DispWidthBtn, "幅", "ﾍﾟｰｼﾞ幅を基準", &F::DispWidthBtnClick},
        {},
        {&F::FirstBtn, "|◀", "最初のﾍﾟｰｼﾞ", &F::FirstBtnClick},
        {&F::BeforBtn, "◀", "前のﾍﾟｰｼﾞ", &F::BeforBtnClick},
        {&F::NextBtn, "▶", "次のﾍﾟｰｼﾞ", &F::NextBtnClick},
        {&F::LastBtn, "▶|", "最後のﾍﾟｰｼﾞ", &F::LastBtnClick},
        {},
        {&F::CloseBtn, "閉じる", "ﾌﾟﾚﾋﾞｭｰを閉じる", &F::CloseBtnClick},
        {},
        {&F::PrintBtn, "印刷", "すべてのﾍﾟｰｼﾞの印刷", &F::PrintBtnClick},
        {&F::ThisPrintBtn, "この頁", "このﾍﾟｰｼﾞの印刷", &F::ThisPrintBtnClick},
        {&F::SetupPrinterBtn, "設定", "ﾌﾟﾘﾝﾀｰの設定", &F::SetupPrinterBtnClick},
        {},
        {&F::CopyBtn, "ｺﾋﾟｰ", "このﾍﾟｰｼﾞをｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ", &F::CopyBtnClick},
        {&F::SaveBtn, "保存", "画像ﾌｧｲﾙとして保存", &F::SaveBtnClick},
    };
    for (const auto& b : buttons) {
        if (!b.text) {
            ToolBar1->addSeparator();
            continue;
        }
        QAction* action = ToolBar1->addAction(QString::fromUtf8(b.text));
        action->setToolTip(QString::fromUtf8(b.hint));
        // The handler is copied into the lambda because the table is gone once the constructor
        // returns, before a click can come.
        connect(action, &QAction::triggered, this, [this, run = b.run] { (this->*run)(); });
        this->*b.button = action;
    }

    DocPanel = new QLabel(this);
    QFont bold = font();
    bold.setBold(true);
    DocPanel->setFont(bold);
    DocPanel->setFixedHeight(20);
    QRPreview = new TQRPreview(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(DocPanel);
    layout->addWidget(QRPreview, 1);

    Message = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

// Answers -1 without a store and 0 once the window has been closed, however it was closed; exec
// blocks until then.
int TPreviewForm::Execute(const TQRPrinter* store)
{
    if (!store)
        return -1;
    SetQRPrinter(store);
    exec();
    return 0;
}

void TPreviewForm::SetQRPrinter(const TQRPrinter* store)
{
    QRPreview->SetQRPrinter(store);
    ShowDoc();
}

bool TPreviewForm::HasPages() const
{
    return QRPreview->QRPrinter() && QRPreview->QRPrinter()->PageCount() > 0;
}

void TPreviewForm::ShowDoc()
{
    const TQRPrinter* store = QRPreview->QRPrinter();
    if (!store) {
        DocPanel->clear();
        return;
    }
    DocPanel->setText(
        QStringLiteral("%1  %2/%3").arg(store->Title).arg(QRPreview->PageNumber()).arg(store->PageCount()));
}

void TPreviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    DocPanel->clear();
    ShowDoc();
    // Done on each show, so a window shown again starts at page width whatever zoom was set
    // before.
    QRPreview->ZoomToWidth();
    // The page opens at its top.
    QRPreview->ScrollToTop();
}

void TPreviewForm::closeEvent(QCloseEvent* event)
{
    // The page store is the report's: the view lets go of it as it closes.
    QRPreview->SetQRPrinter(nullptr);
    QDialog::closeEvent(event);
}

void TPreviewForm::FullScreenBtnClick()
{
    // Maximises rather than going full screen, so the title bar stays; a second click restores the
    // window.
    isMaximized() ? showNormal() : showMaximized();
}

void TPreviewForm::ZoomInBtnClick()
{
    if (QRPreview->QRPrinter())
        QRPreview->SetZoom(QRPreview->Zoom() + TQRPreview::kZoomStep);
}

void TPreviewForm::ZoomOutBtnClick()
{
    if (QRPreview->QRPrinter())
        QRPreview->SetZoom(QRPreview->Zoom() - TQRPreview::kZoomStep);
}

void TPreviewForm::DispDefaultBtnClick()
{
    if (QRPreview->QRPrinter())
        QRPreview->SetZoom(100);
}

void TPreviewForm::DispWidthBtnClick()
{
    QRPreview->ZoomToWidth();
}

void TPreviewForm::FirstBtnClick()
{
    QRPreview->SetPageNumber(1);
    ShowDoc();
}

void TPreviewForm::BeforBtnClick()
{
    if (QRPreview->PageNumber() > 1)
        QRPreview->SetPageNumber(QRPreview->PageNumber() - 1);
    ShowDoc();
}

void TPreviewForm::NextBtnClick()
{
    // HasPages comes first because the view has no store once closed, and PageCount would then be
    // read through null.
    if (HasPages() && QRPreview->PageNumber() < QRPreview->QRPrinter()->PageCount())
        QRPreview->SetPageNumber(QRPreview->PageNumber() + 1);
    ShowDoc();
}

void TPreviewForm::LastBtnClick()
{
    if (HasPages())
        QRPreview->SetPageNumber(QRPreview->QRPrinter()->PageCount());
    ShowDoc();
}

void TPreviewForm::CloseBtnClick()
{
    // accept() hides the window without a close event, so the store is let go here as closeEvent
    // does for the title bar's button.
    QRPreview->SetQRPrinter(nullptr);
    accept();
}

void TPreviewForm::PrintBtnClick()
{
    if (!HasPages())
        return;
    // The full range is set before the dialog because PrintPages leaves QRForcePrinter's range
    // alone for a whole document; without this the page of an earlier single-page print could
    // still be in force.
    QRForcePrinter.SetToPage(kAllPagesTo);
    QRForcePrinter.SetFromPage(1);
    // The last print's pages, copies and collation were its own.
    ResetPrintChoices(*Printer);
    Printer->setFromTo(1, kAllPagesTo);
    QPrintDialog dialog(Printer, this);
    dialog.setMinMax(1, kAllPagesTo);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintPages(Printer->printRange() == QPrinter::AllPages, Printer->fromPage(), Printer->toPage());
}

bool TPreviewForm::PrintPages(bool wholeDocument, int from, int to)
{
    if (!HasPages())
        return false;
    const TQRPrinter& store = *QRPreview->QRPrinter();
    // The store's orientation wins over the one chosen in the dialog, since the pages are already
    // laid out for it.
    Printer->setPageOrientation(store.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!wholeDocument) {
        QRForcePrinter.SetFromPage(from);
        QRForcePrinter.SetToPage(to);
    }
    if (QRForcePrinter.PrintQRPrinter(store, *Printer))
        return true;
    Message(QRForcePrinter.LastError);
    return false;
}

// Prints with no dialog, on the printer as it was last set up.
void TPreviewForm::ThisPrintBtnClick()
{
    if (!HasPages())
        return;
    // One page is the range of that page alone, scaled to the sheet, one
    // copy: nothing asks for more.
    ResetPrintChoices(*Printer);
    const int page = QRPreview->PageNumber();
    PrintPages(false, page, page);
}

void TPreviewForm::SetupPrinterBtnClick()
{
    RunPrinterSetupDialog(*Printer, this);
}

void TPreviewForm::CopyBtnClick()
{
    // The clipboard takes ownership of the new QMimeData, so nothing is deleted here.
    if (HasPages())
        QGuiApplication::clipboard()->setMimeData(PageClipboardData(*QRPreview->QRPrinter(), QRPreview->PageNumber()));
}

void TPreviewForm::SaveBtnClick()
{
    QString folder;
    PagePictureFormat format;
    int dpi = 0;
    {
        // The block ends the dialog before the files are written; the folder, format and dpi are
        // copied out first.
        TPreviewOutputDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        bool ok = false;
        dpi = dialog.GetDpi(&ok);
        if (!ok) {
            Message(TPreviewOutputDialog::DpiConversionError(dialog.DPIcombo->currentText()));
            return;
        }
        folder = dialog.GetPathName();
        format = dialog.GetFormat();
    }
    SavePages(folder, format, dpi);
}

bool TPreviewForm::SavePages(const QString& folder, PagePictureFormat format, int dpi)
{
    if (!HasPages())
        return false;
    QString error;
    bool saved = false;
    {
        // Gone before Message opens, so a message box does not wait under the busy cursor.
        TWaitCursor busy;
        saved = SavePagePictures(*QRPreview->QRPrinter(), folder, format, dpi, &error);
    }
    if (!saved)
        Message(error);
    return saved;
}

void TPreviewDialog::Execute(QWidget* mainForm)
{
    if (!QuickReport)
        return;
    QuickReport->Prepare();
    const TQRPrinter* store = QuickReport->QRPrinter();
    if (!store)
        return;
    TPreviewForm form(mainForm);
    // Replaces the size the constructor chose, and its fit to the screen, with the main window's
    // place.
    if (AdjustMainForm && mainForm)
        form.setGeometry(mainForm->geometry());
    // Decided once, so the main window is shown again exactly when it was hidden here, even if
    // HideMainForm changes while the preview is open.
    const bool hide = HideMainForm && mainForm;
    if (hide)
        mainForm->hide();
    form.Execute(store);
    if (hide)
        mainForm->show();
}

}  // namespace jq
