#include "TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <exception>
#include <utility>

#include "AppSettings.h"
#include "CalculatorBar.h"
#include "CommandIcons.h"
#include "DocumentFiles.h"
#include "ExportCommands.h"
#include "MainCommandTable.h"
#include "OwnedDialog.h"
#include "PathDisplay.h"
#include "PrivateMessageEvent.h"
#include "TAboutDialog.h"
#include "TBarManager.h"
#include "SettingsStore.h"
#include "TOptionDlg.h"
#include "TWaitCursor.h"
#include "WholeLinesMessageBox.h"
#include "WindowCaption.h"

namespace jq {

namespace {

constexpr const char* kApplicationTitle = kProgramCaption;

// The menu and bar items without their access keys and dots, as hints.
QString HintOf(const QString& caption)
{
    // Compiled once: every command's caption passes here at start-up.
    static const QRegularExpression accessKey(QStringLiteral("\\(&?[A-Z]\\)"));
    QString hint = caption;
    hint.remove(accessKey);
    hint.remove(QStringLiteral("..."));
    hint.remove(QLatin1Char('&'));
    return hint;
}

// The face of the bars: the smaller face of the menus, so that the standard
// bar fits beside the others. The widgets on the bars take it when made:
// until a bar takes one in it has no parent, and its texts laid out in the
// toolkit's own face would load a second Japanese font only to drop it.
QFont BarFont()
{
    QFont font(QStringLiteral("Yu Gothic UI Semilight"));
    font.setPixelSize(12);
    return font;
}

QWidgetAction* NewWidgetAction(QObject* parent, QWidget* widget)
{
    auto* action = new QWidgetAction(parent);
    action->setDefaultWidget(widget);
    return action;
}

// The widget a command shows on a bar; null for a plain button.
QWidget* NewBarWidget(BarWidget kind)
{
    switch (kind) {
        case BarWidget::ZoomBox: {
            auto* combo = new QComboBox;
            combo->setFont(BarFont());
            for (const char* entry :
                 {"80%    9ﾎﾟｲﾝﾄ", "90%   10ﾎﾟｲﾝﾄ", "100%  11ﾎﾟｲﾝﾄ", "110%  12ﾎﾟｲﾝﾄ", "120%  13ﾎﾟｲﾝﾄ", "130%  14ﾎﾟｲﾝﾄ",
                  "145%  16ﾎﾟｲﾝﾄ", "175%  19ﾎﾟｲﾝﾄ", "200%  22ﾎﾟｲﾝﾄ"})
                combo->addItem(QString::fromUtf8(entry));
            combo->setEditable(true);
            combo->lineEdit()->setReadOnly(true);
            combo->setEditText(QStringLiteral("100%"));
            combo->setFixedWidth(150);
            return combo;
        }
        case BarWidget::ExpressionBox: {
            auto* combo = new QComboBox;
            combo->setFont(BarFont());
            combo->setEditable(true);
            combo->setFixedWidth(157);
            return combo;
        }
        case BarWidget::ResultBox: {
            auto* result = new QLineEdit;
            result->setFont(BarFont());
            result->setReadOnly(true);
            return result;
        }
        case BarWidget::Button:
        case BarWidget::List:
        case BarWidget::Menu:
            break;
    }
    return nullptr;
}

}  // namespace

TMainForm::TMainForm(Services services, QWidget* parent) : QMainWindow(parent), services_(std::move(services))
{
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    // The document windows show the program's picture, not the toolkit's.
    setWindowIcon(GlyphIcon(QStringLiteral("見"), QColor(kFileTile)));
    QFont formFont(QStringLiteral("Yu Gothic UI Semilight"));
    formFont.setPixelSize(15);
    setFont(formFont);
    resize(898, 735);

    if (services_.createDocument) {
        document_ = services_.createDocument(QString::fromUtf8(kUntitledName));
        document_->SetNoUndo(CurrentSettings().noUndo);
        documentMessages_.Watch(document_->Data());
        document_->SetModified(false);
    }

    RegisterHandlers();
    BuildCommands();
    calculator_ = new CalculatorBar(
        qobject_cast<QComboBox*>(static_cast<QWidgetAction*>(Action(CommandId::CalculatorExpression))->defaultWidget()),
        qobject_cast<QLineEdit*>(static_cast<QWidgetAction*>(Action(CommandId::CalculatorResult))->defaultWidget()),
        Action(CommandId::CalculatorResult), this);
    // The reason a calculation failed stands where the hints stand.
    calculator_->failureShown = [this](const QString& failure) { statusPanels_[3]->setText(failure); };
    BuildMenus();
    BuildToolBars();
    BuildStatusArea();

    barManager_->Restore(*OpenAppSettings());

    SetPrivateMessageReceiver(this);
    qApp->installEventFilter(this);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateMenuState);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::ScheduleIdle);
    UpdateMenuState();

    if (services_.splashSeconds > 0) {
        TAboutDialog splash;
        splash.ShowSplash(services_.splashSeconds);
    }
}

TMainForm::~TMainForm()
{
    // The child widgets outlive the members: the MDI area must not ask
    // for the command state once the document is gone.
    disconnect(mdiArea_, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    if (PrivateMessageReceiver() == this)
        SetPrivateMessageReceiver(nullptr);
}

bool TMainForm::RuleAllows(CommandId id) const
{
    return MenuStates(CurrentMenuStateInput())[IndexOf(id)];
}

QString TMainForm::StatusPanelText(int panel) const
{
    return statusPanels_[panel]->text();
}

bool TMainForm::IsProgressShown() const
{
    return !ProgressPanel->isHidden();
}

// ---- building the window ----

void TMainForm::BuildCommands()
{
    for (const CommandItem& item : CommandItems()) {
        if (item.widget == BarWidget::Menu)
            continue;  // the menu's own item stands for it once the menus are made
        QWidget* widget = NewBarWidget(item.widget);
        QAction* action = widget ? NewWidgetAction(this, widget) : new QAction(this);
        if (item.widget == BarWidget::ZoomBox)
            connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this,
                    [this] { RunCommand(CommandId::ZoomBox); });
        const QString caption = QString::fromUtf8(item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setText(caption);
        action->setStatusTip(HintOf(caption));
        action->setIconText(HintOf(caption));
        if (item.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        action->setCheckable(item.checkable);
        // A list shows its entries, not itself.
        action->setVisible(!item.hidden && item.widget != BarWidget::List);
        if (item.glyph.text)
            action->setIcon(GlyphIcon(QString::fromUtf8(item.glyph.text), QColor(item.glyph.tile)));
        connect(action, &QAction::triggered, this, [this, id = item.id] { RunCommand(id); });
        actions_[IndexOf(item.id)] = action;
    }
}

void TMainForm::FillContainer(QWidget* container, std::span<const LayoutEntry> items)
{
    for (const LayoutEntry& entry : items) {
        switch (entry.kind()) {
            case LayoutEntry::Kind::Separator: {
                auto* separator = new QAction(container);
                separator->setSeparator(true);
                container->addAction(separator);
                break;
            }
            case LayoutEntry::Kind::Menu:
                container->addAction(Menu(entry.menu())->menuAction());
                break;
            case LayoutEntry::Kind::Command:
                container->addAction(Action(entry.command()));
                break;
            case LayoutEntry::Kind::Exports:
                for (const ExportFormat& format : ExportFormats())
                    container->addAction(Action(format.command));
                break;
        }
    }
}

void TMainForm::BuildMenus()
{
    // Sub-menus first: the menus and bars hold them.
    for (const MenuLayout& layout : SubMenus()) {
        auto* menu = new QMenu(QString::fromUtf8(layout.caption), this);
        menu->setObjectName(QString::fromLatin1(layout.name));
        menus_[IndexOf(layout.id)] = menu;
    }
    for (const MenuLayout& layout : SubMenus())
        FillContainer(Menu(layout.id), layout.items);
    for (const CommandItem& item : CommandItems()) {
        if (item.dropDown)
            Action(item.id)->setMenu(Menu(*item.dropDown));
    }
    for (const MenuLayout& layout : MainMenus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(layout.caption));
        menu->setObjectName(QString::fromLatin1(layout.name));
        menus_[IndexOf(layout.id)] = menu;
        FillContainer(menu, layout.items);
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::UpdateMenuState);
    }
    for (const CommandItem& item : CommandItems()) {
        if (item.menu)
            actions_[IndexOf(item.id)] = Menu(*item.menu)->menuAction();
    }
    connect(Menu(MenuId::File), &QMenu::aboutToShow, this, &TMainForm::FillHistoryList);
    connect(Menu(MenuId::Window), &QMenu::aboutToShow, this, &TMainForm::FillWindowList);
}

void TMainForm::BuildToolBars()
{
    barManager_ =
        new TBarManager(this, [this](QToolBar* bar, std::span<const LayoutEntry> items) { FillToolBar(bar, items); });
    barManager_->BuildBars();
    connect(barManager_, &TBarManager::CustomizingChanged, this, &TMainForm::UpdateMenuState);
}

void TMainForm::FillToolBar(QToolBar* bar, std::span<const LayoutEntry> items)
{
    bar->setFont(BarFont());
    FillContainer(bar, items);
    QList<QToolButton*> buttons;
    for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (!button)
            continue;
        // A large button with a drop-down opens it on any click.
        if (action->menu())
            button->setPopupMode(QToolButton::InstantPopup);
        buttons << button;
    }
    // The pictures and captions of a tall bar line up under one another:
    // its buttons are all as wide as the widest. Only such a bar measures
    // its buttons here; the others are measured when they are first shown.
    if (bar->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
        int widest = 0;
        for (QToolButton* button : buttons)
            widest = std::max(widest, button->sizeHint().width());
        for (QToolButton* button : buttons)
            button->setMinimumWidth(widest);
    }
}

void TMainForm::BuildStatusArea()
{
    mdiArea_ = new QMdiArea;
    mdiArea_->setBackground(palette().brush(QPalette::Dark));

    ProgressPanel = new QWidget;
    ProgressPanel->setFixedHeight(26);
    Bar = new QProgressBar;
    Bar->setRange(0, 100);
    Bar->setValue(100);
    Bar->setFormat(QStringLiteral("%p%"));
    auto* progressLayout = new QHBoxLayout(ProgressPanel);
    progressLayout->setContentsMargins(2, 2, 2, 2);
    progressLayout->addWidget(Bar);
    ProgressPanel->hide();

    auto* centre = new QWidget;
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    centreLayout->addWidget(mdiArea_, 1);
    centreLayout->addWidget(ProgressPanel);
    setCentralWidget(centre);

    const int widths[] = {64, 64, 120, 0};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel;
        panel->setFrameStyle(QFrame::Panel | (i == 0 ? QFrame::Raised : QFrame::Sunken));
        if (widths[i] > 0) {
            panel->setFixedWidth(widths[i]);
            panel->setAlignment(Qt::AlignCenter);
        }
        statusBar()->addWidget(panel, widths[i] > 0 ? 0 : 1);
        statusPanels_[i] = panel;
    }
}

// ---- commands and their state ----

void TMainForm::RunCommand(CommandId id)
{
    const CommandItem& target = RunsItem(id);
    TBaseFormInterface* window = ActiveDocumentWindow();
    // Commands see the committed cell value, worked out, except the two
    // that work on the cell being edited itself. The commit's messages run
    // first: a save must not be followed by the mark of what it saved.
    if (window && target.id != CommandId::InsertRow && target.id != CommandId::EditClear)
        CommitPendingEdits();
    if (const Handler& handler = handlers_[IndexOf(target.id)])
        handler();
    else if (target.rule == EnableRule::ActiveWindow && window)
        window->Run(target.id);
}

MenuStateInput TMainForm::CurrentMenuStateInput() const
{
    MenuStateInput input;
    if (const TBaseFormInterface* window = ActiveDocumentWindow()) {
        input.window = true;
        input.kind = window->Kind();
        for (const CommandItem& item : CommandItems()) {
            if (item.rule == EnableRule::ActiveWindow && window->Enabled(item.id))
                input.windowEnabled.insert(item.id);
        }
    }
    if (document_)
        input.documentMode = document_->Mode();
    return input;
}

void TMainForm::UpdateMenuState()
{
    // A command is offered when it can run here and now; a command of the
    // main window whose handler is not connected yet stays disabled.
    const CommandStates states = MenuStates(CurrentMenuStateInput());
    for (const CommandItem& item : CommandItems()) {
        const CommandItem& runs = RunsItem(item.id);
        const bool runnable = handlers_[IndexOf(runs.id)] || runs.rule == EnableRule::ActiveWindow ||
                              item.dropDown.has_value() || item.widget == BarWidget::List ||
                              item.widget == BarWidget::Menu;
        // After a full reset of the bars nothing more is customised this run.
        const bool offered =
            runs.id != CommandId::CustomizeToolBars || !barManager_ || barManager_->CustomizingAllowed();
        Action(item.id)->setEnabled(runnable && offered && states[IndexOf(item.id)]);
    }
    const TBaseFormInterface* window = ActiveDocumentWindow();
    Action(CommandId::EditUndo)
        ->setText(QStringLiteral("元に戻す(&U) ") + (window ? window->GetUndoCaption() : QString()));
}

void TMainForm::ScheduleIdle()
{
    if (idlePending_)
        return;
    idlePending_ = true;
    QMetaObject::invokeMethod(this, &TMainForm::AppIdle, Qt::QueuedConnection);
}

void TMainForm::AppIdle()
{
    idlePending_ = false;
    UpdateMenuState();
    for (TBaseFormInterface* window : DocumentWindows())
        window->UpdateInfoPanel();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // What the user does changes the selection, the clipboard or the active
    // window: refresh the command state once the queue has emptied.
    switch (event->type()) {
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::FocusIn:
            ScheduleIdle();
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- document windows ----

void TMainForm::AddDocumentWindow(QWidget* window)
{
    if (!window)
        return;
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The only window fills the area; one beside others opens as large as
    // its sheet asks, as far as the area has room. The sheet is set up as
    // the window is first shown, so it is measured after that.
    if (mdiArea_->subWindowList().size() == 1) {
        sub->showMaximized();
    } else {
        window->show();
        sub->resize(sub->sizeHint().boundedTo(mdiArea_->viewport()->size()));
    }
    mdiArea_->setActiveSubWindow(sub);
    UpdateMenuState();
}

TBaseFormInterface* TMainForm::ActiveDocumentWindow() const
{
    // The current sub-window stays current while another top-level window
    // (a dialog) has the focus, as the commands expect.
    const QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    return sub ? dynamic_cast<TBaseFormInterface*>(sub->widget()) : nullptr;
}

std::vector<TBaseFormInterface*> TMainForm::DocumentWindows() const
{
    std::vector<TBaseFormInterface*> windows;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* window = dynamic_cast<TBaseFormInterface*>(sub->widget()))
            windows.push_back(window);
    }
    return windows;
}

// ---- status bar and caption ----

void TMainForm::UpdateStatusBar()
{
    for (int i = 0; i < 3; ++i)
        statusPanels_[i]->clear();
    if (!document_)
        return;
    if (document_->IsModified())
        statusPanels_[1]->setText(QStringLiteral("変更"));
    QString mode;
    if (document_->Mode() == DocumentMode::Estimate) {
        mode = document_->ChangeNumber() == 0 ? QStringLiteral("見積り") : QStringLiteral("変更契約");
        if (CurrentSettings().mitsumoriStyle == 0)
            mode += QStringLiteral("(汎用)");
    } else {
        mode = QStringLiteral("請求書");
    }
    statusPanels_[2]->setText(mode);
}

void TMainForm::UpdateCaption()
{
    QString caption = QString::fromLatin1(kApplicationTitle);
    // An untitled job is called by its name, not by the file name that
    // Save As will propose for it.
    if (document_ && IsUntitled(document_->FileName()))
        caption += QStringLiteral(" - ") + QString::fromUtf8(kUntitledName);
    else if (document_)
        caption += QStringLiteral(" - ") + ShortenPathForDisplay(document_->FileName(), fontMetrics(), 200);
    setWindowTitle(caption);
}

// ---- private messages ----

bool TMainForm::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    switch (static_cast<int>(type)) {
        case UM_RECALC:
        case UM_RECALC_TREE:
        case UM_RECALC_MOVED:
        case UM_MODIFIED:
            NoteDocumentMessage(type);
            return true;
        case UM_RECALC_ROWS:
            // Sent while the edit stands: the document notes the rows now,
            // the work waits for the flush.
            if (const auto* message = dynamic_cast<const RowsMessageEvent*>(event); message && document_) {
                document_->NoteChangedRows(message->Rows());
                NoteDocumentMessage(type);
            } else {
                NoteDocumentMessage(UM_RECALC);
            }
            return true;
        case UM_OPEN_COMMANDLINE:
            WMOpenCommandLine();
            return true;
        case UM_PROGRESS: {
            const auto* message = dynamic_cast<const PrivateMessageEvent*>(event);
            WMProgress(message ? message->WParam() : 0, message ? message->LParam() : 0);
            return true;
        }
        case QEvent::StatusTip:
            statusPanels_[3]->setText(static_cast<QStatusTipEvent*>(event)->tip());
            return true;
        default:
            return QMainWindow::event(event);
    }
}

void TMainForm::NoteDocumentMessage(QEvent::Type type)
{
    // Without a document the messages mean nothing.
    if (!document_)
        return;
    switch (static_cast<int>(type)) {
        case UM_RECALC:
            pending_ |= kPendingRecalc;
            break;
        case UM_RECALC_TREE:
            pending_ |= kPendingTree;
            break;
        case UM_RECALC_ROWS:
            pending_ |= kPendingRows;
            break;
        case UM_RECALC_MOVED:
            pending_ |= kPendingMoved;
            break;
        default:
            pending_ |= kPendingModified;
            break;
    }
    if (flushQueued_)
        return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(this, &TMainForm::FlushDocumentMessages, Qt::QueuedConnection);
}

void TMainForm::FlushDocumentMessages()
{
    // Copies posted to this window meanwhile join this flush; nothing else
    // in the queue is delivered from here.
    for (int type : {UM_RECALC, UM_RECALC_TREE, UM_RECALC_MOVED, UM_MODIFIED})
        QCoreApplication::sendPostedEvents(this, type);
    flushQueued_ = false;
    const int work = std::exchange(pending_, 0);
    if (!document_ || work == 0)
        return;
    document_->SetModified(true);
    if (work & (kPendingRecalc | kPendingTree)) {
        statusPanels_[0]->setText(QStringLiteral("計算"));
        TWaitCursor hourglass;
        document_->Recompute();
        TWaitCursor refreshing(Qt::BusyCursor);
        for (TBaseFormInterface* window : DocumentWindows()) {
            if (work & kPendingTree)
                window->RefreshAll();
            else
                window->RefreshView();
        }
    } else if (work & (kPendingRows | kPendingMoved)) {
        // Only noted rows changed their figures, and row commands changed
        // the rows of a few tables: those tables are worked out, and the
        // windows rebuild only what shows them.
        std::vector<TNodeBase*> moved;
        const bool narrow = document_->RecomputeNoted(moved);
        for (TBaseFormInterface* window : DocumentWindows()) {
            if (work & kPendingMoved) {
                if (narrow)
                    window->RefreshTables(moved);
                else
                    window->RefreshAll();
            } else if (work & kPendingModified) {
                window->RefreshView();
            } else {
                window->RefreshFigures();
            }
        }
    } else {
        for (TBaseFormInterface* window : DocumentWindows())
            window->RefreshView();
    }
    UpdateStatusBar();
    ScheduleIdle();
}

void TMainForm::CommitPendingEdits()
{
    if (TBaseFormInterface* window = ActiveDocumentWindow())
        window->EndEdit();
    FlushDocumentMessages();
}

void TMainForm::WMOpenCommandLine()
{
    if (services_.arguments.isEmpty())
        return;
    // An absolute name, so that the caption and the recent files name the
    // file wherever the program was started from.
    const QString path = QFileInfo(services_.arguments.first()).absoluteFilePath();
    std::unique_ptr<JobDocument> opened =
        ReadDocumentFile(path, FileKindOf(path), path + QStringLiteral(" を読み込むことができませんでした。"));
    if (!opened)
        return;  // the start-up document stays, so nothing names the unread file
    TakeDocument(std::move(opened));
    convertedName_ = IsConvertedKind(FileKindOf(path));
    UpdateStatusBar();
    UpdateCaption();
    OpenDocumentWindow();
}

void TMainForm::WMProgress(int position, int maximum)
{
    if (position == 0 && maximum == 0) {
        ProgressPanel->hide();
        return;
    }
    ProgressPanel->show();
    // A maximum below the minimum is ignored; the maximum goes first so
    // that a position beyond the old maximum is kept.
    if (maximum >= Bar->minimum())
        Bar->setMaximum(maximum);
    Bar->setValue(std::clamp(position, Bar->minimum(), Bar->maximum()));
}

// ---- closing ----

QMessageBox::StandardButton TMainForm::Ask(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                           QMessageBox::StandardButtons buttons)
{
    if (services_.messageBox)
        return services_.messageBox(icon, caption, text, buttons);
    WholeLinesMessageBox box(icon, caption, text, buttons, this);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int TMainForm::RunDialog(QDialog& dialog)
{
    return services_.runDialog ? services_.runDialog(dialog) : dialog.exec();
}

QMessageBox::StandardButton TMainForm::AskSave()
{
    // Only the folders give way: the file name tells which job is meant.
    const QString path = document_ ? ShortenFoldersForDisplay(document_->FileName(), fontMetrics(), 170) : QString();
    return Ask(QMessageBox::Information, QStringLiteral("ZOvazozi"),
               QStringLiteral("ファイル ") + path + QStringLiteral("の内容は変更されています。\n\r保存しますか？"),
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    CommitPendingEdits();
    if (IsModified()) {
        switch (AskSave()) {
            case QMessageBox::Yes:
                // Saved, and the program stays open with the saved document.
                RunCommand(CommandId::FileSave);
                event->ignore();
                return;
            case QMessageBox::No:
                break;
            default:
                event->ignore();
                return;
        }
    }
    barManager_->Save(*OpenAppSettings());
    // The program may be started again the moment this window is gone, so
    // nothing that holds the document or a file waits for the destructor:
    // the closed windows go now (they point into the document), then the
    // document, then the dialogs kept for the run (the catalogue's
    // database among them). A dialog still running modally stays.
    mdiArea_->closeAllSubWindows();
    for (QMdiSubWindow* sub : mdiArea_->findChildren<QMdiSubWindow*>()) {
        if (sub->isHidden())
            delete sub;
    }
    documentMessages_.Watch(nullptr);
    document_.reset();
    for (QDialog* dialog : findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (dialog->property(kOwnedDialogProperty).toBool() && !(dialog->isVisible() && dialog->isModal()))
            delete dialog;
    }
    event->accept();
}

// ---- command handlers ----

void TMainForm::dxBarFileExitClick()
{
    // As every command that gives up the document, Exit closes the windows
    // first; closing the main window then asks the one save prompt. A value
    // still being typed is committed and counted before the windows go.
    CommitPendingEdits();
    CloseDocumentWindows();
    close();
}

void TMainForm::SetSettings(SettingsStore* store, std::function<TOptionDlg*()> dialog)
{
    if (settings_)
        disconnect(settings_, nullptr, this, nullptr);
    settings_ = store;
    optionDialog_ = std::move(dialog);
    if (!settings_)
        return;
    connect(settings_, &SettingsStore::Changed, this, &TMainForm::SettingsChanged);
    if (document_)
        document_->SetNoUndo(settings_->Value().noUndo);
}

void TMainForm::dxBarOptionKankyoClick()
{
    TOptionDlg* dialog = settings_ && optionDialog_ ? optionDialog_() : nullptr;
    if (!dialog)
        return;
    UserSettings value = settings_->Value();
    if (dialog->Execute(value))
        settings_->Save(value);
}

void TMainForm::SettingsChanged(const UserSettings& value)
{
    if (document_)
        document_->SetNoUndo(value.noUndo);
    // The formats and colours show at once.
    for (TBaseFormInterface* window : DocumentWindows())
        window->RefreshView();
    UpdateStatusBar();
    UpdateMenuState();
}

void TMainForm::dxBarHelpAboutClick()
{
    TAboutDialog about(this);
    about.exec();
}

}  // namespace jq
