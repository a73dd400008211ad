// The main window's editing, view and window commands, each passed to the
// active document window, and the lists the menus fill when they open.

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QWidgetAction>

#include "TMainForm.h"
#include "TMitsumoriForm.h"
#include "TVRGrid.h"
#include "TaniDialog.h"

namespace jq {

namespace {

// A command of every document window, run on the active one.
using WindowOperation = void (TBaseFormInterface::*)();
struct WindowCommand {
    const char* name;
    WindowOperation run;
};
constexpr WindowCommand kWindowCommands[] = {
    {"dxBarEditUndo", &TBaseFormInterface::Undo},
    {"dxBarEditCut", &TBaseFormInterface::Cut},
    {"dxBarEditCopy", &TBaseFormInterface::Copy},
    {"dxBarEditPaste", &TBaseFormInterface::Paste},
    {"dxBarEditPasteAs", &TBaseFormInterface::PasteSpecial},
    {"dxBarEditClear", &TBaseFormInterface::ClearCells},
    {"dxBarMultiLineEdit", &TBaseFormInterface::MultiLineEdit},
    {"dxBarEditSelectAll", &TBaseFormInterface::SelectAll},
    {"dxBarEditFind", &TBaseFormInterface::Find},
    {"dxBarInsertNewPage", &TBaseFormInterface::TogglePageBreak},
    {"dxBarWindowKotei", &TBaseFormInterface::ToggleFixedCols},
};

// A command of the estimate window only.
using EstimateOperation = void (TMitsumoriForm::*)();
struct EstimateCommand {
    const char* name;
    EstimateOperation run;
};
constexpr EstimateCommand kEstimateCommands[] = {
    {"dxBarEditDeleteLine", &TMitsumoriForm::DeleteRows},
    {"dxBarEditChangeNode", &TMitsumoriForm::ChangeKindByDialog},
    {"dxBarInsertLine", &TMitsumoriForm::InsertNode},
    {"dxBarInsSelect", &TMitsumoriForm::InsertByDialog},
    {"dxBarInsertUtiwake", &TMitsumoriForm::InsertUtiwake},
    {"dxBarInsertTytle", &TMitsumoriForm::InsertTitleAndSubtotal},
    {"dxBarInsertTytleOnly", &TMitsumoriForm::InsertTytleOnly},
    {"dxBarInsertNode", &TMitsumoriForm::InsertNode},
    {"dxBarInsertIssiki", &TMitsumoriForm::InsertIssiki},
    {"dxBarInsertKeihi", &TMitsumoriForm::InsertKeihi},
    {"dxBarInsertSyokei", &TMitsumoriForm::InsertSyokei},
    {"dxBarInsertRuikei", &TMitsumoriForm::InsertRuikei},
    {"dxBarInsertVoid", &TMitsumoriForm::InsertVoid},
    {"dxBarMoveLeft", &TMitsumoriForm::CopyToEstimate},
    {"dxBarMoveRight", &TMitsumoriForm::CopyToRevised},
    {"dxBarLoadFromDB", &TMitsumoriForm::InsertFromDatabase},
    {"dxBarAppendDB", &TMitsumoriForm::RegisterToDatabase},
};

// The change-kind items and the row kind each makes.
struct KindCommand {
    const char* name;
    uint8_t kind;
};
constexpr KindCommand kKindCommands[] = {
    {"dxBarChangeToNode", 1},   {"dxBarChangeToIssiki", 2}, {"dxBarChangeToSyokei", 4}, {"dxBarChangeToRuikei", 5},
    {"dxBarChangeToTytle", 6},  {"dxBarChangeToVoid", 7},   {"dxBarChangeToKeihi", 10},
};

}  // namespace

void TMainForm::RegisterHandlers()
{
    using Own = void (TMainForm::*)();
    const std::pair<const char*, Own> own[] = {
        {"dxBarFileNew", &TMainForm::dxBarFileNewClick},
        {"dxBarFileOpen", &TMainForm::dxBarFileOpenClick},
        {"dxBarFileSave", &TMainForm::dxBarFileSaveClick},
        {"dxBarFileSaveAs", &TMainForm::dxBarFileSaveAsClick},
        {"dxBarFileExit", &TMainForm::dxBarFileExitClick},
        {"dxBarOptionKankyo", &TMainForm::dxBarOptionKankyoClick},
        {"dxBarHelpAbout", &TMainForm::dxBarHelpAboutClick},
        {"dxBarZoomZoomIn", &TMainForm::dxBarZoomZoomInClick},
        {"dxBarZoomout", &TMainForm::dxBarZoomoutClick},
        {"dxBarZoomDefault", &TMainForm::dxBarZoomDefaultClick},
        {"dxBarZoomPercentCombo", &TMainForm::dxBarZoomPercentComboChange},
        {"dxBarWindowMitsumoriCreate", &TMainForm::dxBarWindowMitsumoriCreateClick},
        {"dxBarWindowCascade", &TMainForm::dxBarWindowCascadeClick},
        {"dxBarWindowTileH", &TMainForm::dxBarWindowTileHClick},
        {"dxBarWindowTileV", &TMainForm::dxBarWindowTileVClick},
        {"dxBarWindowAllClose", &TMainForm::dxBarWindowAllCloseClick},
        {"dxBarTani", &TMainForm::dxBarTaniClick},
    };
    for (const auto& [name, run] : own)
        handlers_[QString::fromLatin1(name)] = [this, run = run] { (this->*run)(); };
    // A forwarded command does nothing when its window is not active.
    for (const WindowCommand& command : kWindowCommands) {
        handlers_[QString::fromLatin1(command.name)] = [this, run = command.run] {
            if (TBaseFormInterface* window = ActiveDocumentWindow())
                (window->*run)();
        };
    }
    for (const EstimateCommand& command : kEstimateCommands) {
        handlers_[QString::fromLatin1(command.name)] = [this, run = command.run] {
            if (TMitsumoriForm* estimate = ActiveEstimateWindow())
                (estimate->*run)();
        };
    }
    for (const KindCommand& command : kKindCommands) {
        handlers_[QString::fromLatin1(command.name)] = [this, kind = command.kind] {
            if (TMitsumoriForm* estimate = ActiveEstimateWindow())
                estimate->ChangeKind(kind);
        };
    }
}

TMitsumoriForm* TMainForm::ActiveEstimateWindow() const
{
    return dynamic_cast<TMitsumoriForm*>(ActiveDocumentWindow());
}

// ---- lists in the menus ----

QList<QAction*> TMainForm::ListEntries(const QString& listName) const
{
    const auto found = listEntries_.find(listName);
    return found == listEntries_.end() ? QList<QAction*>() : found->second;
}

void TMainForm::ClearListEntries(const QString& listName)
{
    for (QAction* entry : listEntries_[listName])
        delete entry;
    listEntries_[listName].clear();
}

QAction* TMainForm::AddListEntry(const QString& listName, const QString& caption)
{
    // The entries stand where the list's item stands in its menu.
    QAction* anchor = actions_.at(listName);
    auto* entry = new QAction(caption, this);
    for (const auto& [name, menu] : menus_) {
        if (menu->actions().contains(anchor))
            menu->insertAction(anchor, entry);
    }
    listEntries_[listName].append(entry);
    return entry;
}

void TMainForm::FillWindowList()
{
    ClearListEntries(QStringLiteral("dxBarListWindows"));
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        QAction* entry = AddListEntry(QStringLiteral("dxBarListWindows"), sub->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(sub == active);
        connect(entry, &QAction::triggered, this, [this, sub] {
            if (!mdiArea_->subWindowList().contains(sub))
                return;
            sub->show();
            mdiArea_->setActiveSubWindow(sub);
        });
    }
}

// ---- view ----

void TMainForm::ShowZoomText()
{
    const TBaseFormInterface* window = ActiveDocumentWindow();
    auto* combo = qobject_cast<QComboBox*>(
        static_cast<QWidgetAction*>(actions_.at(QStringLiteral("dxBarZoomPercentCombo")))->defaultWidget());
    if (!window || !combo)
        return;
    // Showing the zoom is no request to zoom.
    const QSignalBlocker quiet(combo);
    combo->setEditText(window->GetZoomText());
}

void TMainForm::dxBarZoomZoomInClick()
{
    if (TBaseFormInterface* window = ActiveDocumentWindow()) {
        window->ZoomIn();
        ShowZoomText();
    }
}

void TMainForm::dxBarZoomoutClick()
{
    if (TBaseFormInterface* window = ActiveDocumentWindow()) {
        window->ZoomOut();
        ShowZoomText();
    }
}

void TMainForm::dxBarZoomDefaultClick()
{
    if (TBaseFormInterface* window = ActiveDocumentWindow()) {
        window->ZoomDefault();
        ShowZoomText();
    }
}

void TMainForm::dxBarZoomPercentComboChange()
{
    TBaseFormInterface* window = ActiveDocumentWindow();
    auto* combo = qobject_cast<QComboBox*>(
        static_cast<QWidgetAction*>(actions_.at(QStringLiteral("dxBarZoomPercentCombo")))->defaultWidget());
    if (!window || !combo)
        return;
    // The point size stands in the 7th and 8th characters of the entry
    // ("145%  16ﾎﾟｲﾝﾄ"); a leading blank is allowed.
    bool ok = false;
    const int pointSize = combo->currentText().mid(6, 2).trimmed().toInt(&ok);
    if (ok)
        window->SetZoom(pointSize);
}

// ---- windows ----

void TMainForm::dxBarWindowMitsumoriCreateClick()
{
    if (document_ && document_->Mode() == 0)
        OpenDocumentWindow();
}

void TMainForm::dxBarWindowCascadeClick()
{
    mdiArea_->cascadeSubWindows();
}

void TMainForm::dxBarWindowTileHClick()
{
    TileDocumentWindows(Qt::Horizontal);
}

void TMainForm::dxBarWindowTileVClick()
{
    TileDocumentWindows(Qt::Vertical);
}

void TMainForm::TileDocumentWindows(Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    }
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea_->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = windows.at(i);
        sub->showNormal();
        if (orientation == Qt::Horizontal) {
            const int left = area.width() * i / count;
            sub->setGeometry(left, 0, area.width() * (i + 1) / count - left, area.height());
        } else {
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
    TMitsumoriForm* estimate = ActiveEstimateWindow();
    if (!estimate) {
        QString unit;
        dialog.Execute(unit);
        return;
    }
    // The chosen unit goes into the current cell as if typed there.
    TVRGrid* grid = estimate->grid();
    const int col = grid->Col();
    const int row = grid->Row();
    const TNodeBase* node = estimate->GetRowNode(row - grid->FixedRows());
    QString unit = node ? estimate->CellText(col, *node, row - grid->FixedRows()) : QString();
    if (dialog.Execute(unit))
        estimate->CommitCell(col, row, unit, true);
}

}  // namespace jq
