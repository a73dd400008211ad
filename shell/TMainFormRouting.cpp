// The main window's own view, window and units commands, and the lists the
// menus fill when they open. The active document window runs its own
// commands (TMainForm::RunCommand).

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QToolBar>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QWidgetAction>

#include <algorithm>
#include <exception>

#include "CalculatorBar.h"
#include "CoverCommands.h"
#include "DocumentReports.h"
#include "ExportCommands.h"
#include "PrinterCommands.h"
#include "HelpFile.h"
#include "ProgramWindowContext.h"
#include "ShellOpen.h"
#include "ModeCommands.h"
#include "SettingsStore.h"
#include "TBarManager.h"
#include "TChartDlg.h"
#include "TJQData.h"
#include "TMainForm.h"
#include "TaniDialog.h"

namespace jq {

// Fills handlers_ with one closure per command id. The closures look up the active window, the
// document and the calculator when they run, so the table stays right while windows open and
// close. The exports are written last: an id in both sources would end up with the export's
// closure.
void TMainForm::RegisterHandlers()
{
    using C = CommandId;
    const auto own = [this](void (TMainForm::*run)()) { return [this, run] { (this->*run)(); }; };
    // A printed form shows the figures as they are now.
    const auto output = [this](const TBaseFormInterface& window, ReportAction action) {
        // Reached with an active document window, and document_ must be set by then. When Data()
        // gives null, no report is made.
        document_->Recompute();
        if (const TJQData* job = document_->Data())
            OutputRequestedReport(this, *job, window.RequestedPrint(), CurrentSettings(), action);
    };
    // Both previews show the active window's form.
    const auto preview = [this, output](ReportAction action) -> Handler {
        // The handlers outlive this method, so output is captured by value; a reference to the
        // local lambda would dangle as soon as RegisterHandlers returns.
        return [this, output, action] {
            if (TBaseFormInterface* window = ActiveDocumentWindow())
                output(*window, action);
        };
    };
    // The window zooms; the zoom box follows.
    const auto zoom = [this](C id) -> Handler {
        // ShowZoomText must come after Run, since it reads the zoom back from the window.
        return [this, id] {
            if (TBaseFormInterface* window = ActiveDocumentWindow()) {
                window->Run(id);
                ShowZoomText();
            }
        };
    };
    const std::pair<C, Handler> handlers[] = {
        {C::FileNew, own(&TMainForm::dxBarFileNewClick)},
        {C::FileNewChangeContract, own(&TMainForm::dxBarFileNewHenkoClick)},
        {C::FileOpen, own(&TMainForm::dxBarFileOpenClick)},
        {C::FileSave, own(&TMainForm::dxBarFileSaveClick)},
        {C::FileSaveAs, own(&TMainForm::dxBarFileSaveAsClick)},
        {C::FilePreview, preview(ReportAction::Preview)},
        {C::FilePreviewOutput, preview(ReportAction::PreviewAndOutput)},
        {C::FilePrint,
         [this, output] {
             // The window is tested before the dialog, so without a document window no print
             // dialog opens. A false result from the dialog prints nothing.
             TBaseFormInterface* window = ActiveDocumentWindow();
             if (window && RunMainPrintDialog(this))
                 output(*window, ReportAction::Print);
         }},
        {C::FilePrinterSetup, [this] { RunPrinterSetup(this); }},
        {C::FileExit, own(&TMainForm::dxBarFileExitClick)},
        {C::ZoomIn, zoom(C::ZoomIn)},
        {C::ZoomOut, zoom(C::ZoomOut)},
        {C::ZoomDefault, zoom(C::ZoomDefault)},
        {C::ZoomBox, own(&TMainForm::dxBarZoomPercentComboChange)},
        {C::NewMonthlyWindow, [this] { ModeCommands::NewMonthlyWindow(*this); }},
        {C::EditCover, [this] { CoverCommands::EditCover(*this); }},
        {C::Units, own(&TMainForm::dxBarTaniClick)},
        {C::ShowChart, own(&TMainForm::dxBarDispGraphClick)},
        {C::CustomizeToolBars, [this] { barManager_->Customize(this); }},
        {C::ChangeMode, [this] { ModeCommands::ChangeMode(*this); }},
        {C::ChangeOnlyEstimate, [this] { ModeCommands::ChangeOnlyEstimate(*this); }},
        {C::Settings, own(&TMainForm::dxBarOptionKankyoClick)},
        {C::NewEstimateWindow, [this] { NewModeWindow(DocumentMode::Estimate); }},
        {C::NewBillingWindow, [this] { NewModeWindow(DocumentMode::Bill); }},
        {C::WindowCascade, own(&TMainForm::dxBarWindowCascadeClick)},
        {C::WindowTileSideBySide, own(&TMainForm::dxBarWindowTileHClick)},
        {C::WindowTileStacked, own(&TMainForm::dxBarWindowTileVClick)},
        {C::WindowCloseAll, own(&TMainForm::dxBarWindowAllCloseClick)},
        {C::HelpAbout, own(&TMainForm::dxBarHelpAboutClick)},
        {C::HelpContents, [this] { OpenHelp(this, ActiveHelpContext()); }},
        // The help is one page: its contents lead to every part.
        {C::HelpSearch, [this] { OpenHelp(this, kHelpContents); }},
        {C::HomePage, [this] { OpenHomePage(); }},
        {C::CalculatorClear, [this] { calculator_->Clear(); }},
        {C::CalculatorExpression, [this] { calculator_->Calculate(); }},
        // The result is read and pasted, never run.
        {C::CalculatorResult, [] {}},
        {C::CalculatorPaste, own(&TMainForm::dxBarDentakuPasteClick)},
        {C::CalculatorTakeValue, own(&TMainForm::dxBarDentakuToValueClick)},
    };
    // The array is const, so these closures are copied, while the exports below are moved out of
    // the result they come in.
    for (const auto& [id, run] : handlers)
        handlers_[IndexOf(id)] = run;
    // Every registered export answers its own command.
    for (auto& [id, run] : ExportHandlers(*this))
        handlers_[IndexOf(id)] = std::move(run);
}

// ---- lists in the menus ----

QList<QAction*> TMainForm::ListEntries(CommandId list) const
{
    // Looked up with find because the method is const: a list that was never filled gives an empty
    // result and leaves no entry behind.
    const auto found = listEntries_.find(list);
    return found == listEntries_.end() ? QList<QAction*>() : found->second;
}

// Deleting a QAction also takes it out of the menus it was inserted in. The list is cleared
// afterwards so that no deleted pointer stays for the next call.
void TMainForm::ClearListEntries(CommandId list)
{
    for (QAction* entry : listEntries_[list])
        delete entry;
    listEntries_[list].clear();
}

// Creates one action, owned by the main window and shared by the menus that contain the list's
// item. It is recorded under the list so that ClearListEntries can delete it later.
QAction* TMainForm::AddListEntry(CommandId list, const QString& caption)
{
    // The entries stand where the list's item stands in its menu.
    QAction* anchor = Action(list);
    auto* entry = new QAction(caption, this);
    for (QMenu* menu : menus_) {
        // insertAction puts the entry directly before the anchor, so calls keep their order:
        // adding A and then B gives A, B, anchor. A menu without the anchor is passed over, as
        // insertAction would append the entry at its end.
        if (menu->actions().contains(anchor))
            menu->insertAction(anchor, entry);
    }
    listEntries_[list].append(entry);
    return entry;
}

// Rebuilds the list from nothing; without the clearing, each filling would add the same windows
// again. Entries follow the order in which the windows were created, and the active one is ticked.
// With no active window none is.
void TMainForm::FillWindowList()
{
    ClearListEntries(CommandId::WindowList);
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        QAction* entry = AddListEntry(CommandId::WindowList, sub->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(sub == active);
        // The window may be gone by the time its entry is clicked. The captured pointer is
        // therefore first compared with the current windows, and used only when it is still among
        // them.
        connect(entry, &QAction::triggered, this, [this, sub] {
            if (!mdiArea_->subWindowList().contains(sub))
                return;
            // A hidden window is still in the list, so it is shown before it is made active.
            sub->show();
            mdiArea_->setActiveSubWindow(sub);
        });
    }
}

// ---- view ----

void TMainForm::ShowZoomText()
{
    const TBaseFormInterface* window = ActiveDocumentWindow();
    // The static_cast relies on the ZoomBox action being a QWidgetAction. The qobject_cast gives
    // null when its default widget is missing or is no combo box, and then nothing is shown.
    auto* combo = qobject_cast<QComboBox*>(static_cast<QWidgetAction*>(Action(CommandId::ZoomBox))->defaultWidget());
    if (!window || !combo)
        return;
    // Showing the zoom is no request to zoom.
    const QSignalBlocker quiet(combo);
    combo->setEditText(window->GetZoomText());
}

void TMainForm::dxBarZoomPercentComboChange()
{
    TBaseFormInterface* window = ActiveDocumentWindow();
    auto* combo = qobject_cast<QComboBox*>(static_cast<QWidgetAction*>(Action(CommandId::ZoomBox))->defaultWidget());
    if (!window || !combo)
        return;
    // The point size stands in the 7th and 8th characters of the entry
    // ("145%  16ﾎﾟｲﾝﾄ"); a leading blank is allowed.
    bool ok = false;
    // For "145%  16ﾎﾟｲﾝﾄ" mid(6, 2) gives "16", and for a one-digit size " 8" is trimmed to "8". A
    // text of six characters or fewer, such as a typed "150%", gives an empty string: ok is false
    // and the zoom stays as it is.
    const int pointSize = combo->currentText().mid(6, 2).trimmed().toInt(&ok);
    if (ok)
        window->SetZoom(pointSize);
}

// ---- windows ----

void TMainForm::NewModeWindow(DocumentMode mode)
{
    // Each mode has its own sheet window; the other mode's stays closed.
    if (document_ && document_->Mode() == mode)
        OpenDocumentWindow();
}

void TMainForm::dxBarWindowCascadeClick()
{
    // Each window a title bar lower and further right than the one behind
    // it and the active one in front, so that no window hides another's
    // title bar; all of one size, the front one reaching the far corner.
    QList<QMdiSubWindow*> windows = ArrangeableWindows();
    if (windows.isEmpty())
        return;
    // The active window goes to the end of the list, which is drawn last and so lies in front. If
    // there is none, or it is minimized and not in the list, creation order stays.
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    if (windows.removeOne(active))
        windows.append(active);
    // With an area of 1000 x 600, a title bar of 30 and 4 windows, 600 / 2 / 3 = 100 is cut to a
    // step of 30. The size is 910 x 510, and the last window at (90, 90) ends at (1000, 600). With
    // 31 windows the step is 600 / 2 / 30 = 10.
    const QRect area = mdiArea_->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    const int titleBar = windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first());
    // Many windows share half the height between their steps.
    const int step = count > 1 ? std::clamp(area.height() / 2 / (count - 1), 1, titleBar) : 0;
    // The step is at least 1, so a great many windows would shrink the size without end; half the
    // area is the lower bound. With a height of 600 and 401 windows, 600 - 400 = 200 is raised to
    // 300.
    const QSize size(std::max(area.width() - step * (count - 1), area.width() / 2),
                     std::max(area.height() - step * (count - 1), area.height() / 2));
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = windows.at(i);
        // A maximized window goes back to its normal state first, so that the geometry set next
        // applies to it.
        sub->showNormal();
        sub->setGeometry(QRect(QPoint(step * i, step * i), size));
        // Raised in list order, each window covers the one before it.
        sub->raise();
    }
    // Gives the activation back to the window that had it before the loop.
    if (active)
        mdiArea_->setActiveSubWindow(active);
}

void TMainForm::dxBarWindowTileHClick()
{
    // Horizontal means columns side by side, Vertical means rows one above the other.
    TileDocumentWindows(Qt::Horizontal);
}

void TMainForm::dxBarWindowTileVClick()
{
    TileDocumentWindows(Qt::Vertical);
}

// Hidden and minimized windows are left out, so cascading and tiling neither move them nor reserve
// room for them.
QList<QMdiSubWindow*> TMainForm::ArrangeableWindows() const
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    }
    return windows;
}

void TMainForm::TileDocumentWindows(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow*> windows = ArrangeableWindows();
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea_->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = windows.at(i);
        sub->showNormal();
        if (orientation == Qt::Horizontal) {
            // Both edges are computed from the full width, multiplied before dividing, so rounding
            // leaves no gap: 1000 for 3 windows gives the edges 0, 333, 666 and 1000, and the
            // widths 333, 333 and 334.
            const int left = area.width() * i / count;
            sub->setGeometry(left, 0, area.width() * (i + 1) / count - left, area.height());
        } else {
            // The same for rows: a height of 500 for 3 windows gives 166, 167 and 167.
            const int top = area.height() * i / count;
            sub->setGeometry(0, top, area.width(), area.height() * (i + 1) / count - top);
        }
    }
}

void TMainForm::dxBarWindowAllCloseClick()
{
    CloseDocumentWindows();
}

// ---- units ----

void TMainForm::dxBarTaniClick()
{
    TTaniDlg dialog(this);
    TBaseFormInterface* window = ActiveDocumentWindow();
    // The chosen unit goes into the current cell as if typed there.
    QString unit = window ? window->CurrentCellText() : QString();
    // The dialog opens even without a document window; the choice then has nowhere to go and is
    // dropped.
    if (dialog.Execute(unit) && window)
        window->TypeIntoCurrentCell(unit);
}

// ---- charts ----

void TMainForm::dxBarDispGraphClick()
{
    const TJQData* job = document_ ? document_->Data() : nullptr;
    if (!job)
        return;
    const TBaseFormInterface* window = ActiveDocumentWindow();
    // The charts start on the active window's month; a failure in them
    // only ends the command.
    try {
        // Loading and running both stand inside the try, and the month is 0 when no document
        // window is active. An exception not derived from std::exception still leaves this method.
        TChartDlg dialog(ProgramWindowContext(), this);
        dialog.Load(job, window ? window->GetMonth() : 0);
        RunDialog(dialog);
    } catch (const std::exception&) {
    }
}

// ---- calculator ----

void TMainForm::dxBarDentakuPasteClick()
{
    // The result travels by the clipboard, so it has to be there before the paste command runs.
    // Whatever the clipboard held is replaced.
    QGuiApplication::clipboard()->setText(calculator_->Result());
    RunCommand(CommandId::EditPaste);
}

void TMainForm::dxBarDentakuToValueClick()
{
    const TBaseFormInterface* window = ActiveDocumentWindow();
    if (!window)
        return;
    // The bar is shown first so that the user sees the number arrive. Without a bar the calculator
    // still takes it.
    if (QToolBar* bar = barManager_->Bar(BarId::Calculator))
        bar->show();
    calculator_->TakeNumber(window->GetCellNumberText());
}

int TMainForm::ActiveHelpContext() const
{
    const TBaseFormInterface* window = ActiveDocumentWindow();
    if (!window)
        return kHelpContents;
    switch (window->Kind()) {
        case DocumentWindowKind::Estimate:
            // The condition covers both tests: a document with change number 2 gives 1010, while
            // change number 0 or no document gives 1000.
            return document_ && document_->ChangeNumber() != 0 ? 1010 : 1000;
        case DocumentWindowKind::Billing:
            return 2000;
        case DocumentWindowKind::Monthly:
            return 3000;
    }
    // Reached for a kind that has no case above.
    return kHelpContents;
}

void TMainForm::OpenHomePage()
{
    const QString address = QString::fromStdString(CurrentSettings().homePage);
    if (address.isEmpty()) {
        Ask(QMessageBox::Information, QStringLiteral("JQ"),
            QStringLiteral("ホームページのアドレスが設定されていません。"), QMessageBox::Ok);
        return;
    }
    // Used for a failure seen at once and also handed to ShellOpen. The QPointer turns null when
    // the main window is destroyed, so a call after that does nothing; the address is copied for
    // the same reason.
    auto tell = [form = QPointer<TMainForm>(this), address] {
        if (form)
            form->Ask(QMessageBox::Warning, QStringLiteral("JQ"), ShellOpenFailureText(address), QMessageBox::Ok);
    };
    if (!ShellOpen(address, tell))
        tell();
}

}  // namespace jq
