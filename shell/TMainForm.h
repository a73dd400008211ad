#pragma once
// The MDI main window: owns the one open document, hosts the menus,
// toolbars and four-panel status bar, receives the private messages of the
// document windows and drives them.

#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>

#include "DocumentMessages.h"
#include "DocumentMode.h"
#include "DocumentWindow.h"
#include "DocumentFiles.h"
#include "JobDocument.h"
#include "MainCommandTable.h"
#include "MenuState.h"

class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;
class QWidget;

namespace jq {

class CalculatorBar;
class SettingsStore;
class TBarManager;
class TOptionDlg;
struct UserSettings;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // What the main window is given rather than making itself, so that the
    // program and the tests can each supply their own.
    struct Services {
        // Makes the documents; without it there is no document.
        DocumentFactory createDocument;
        // Makes the document window of a mode (0 estimate, 1 bill).
        std::function<QWidget*(DocumentMode mode)> createDocumentWindow;
        // Asks the user; the default shows a message box.
        std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                                  QMessageBox::StandardButtons buttons)>
            messageBox;
        // The file dialogs of Open and Save As, given the proposed name;
        // an empty result means cancelled. The defaults show QFileDialog.
        std::function<QString(const QString& proposed)> openFileName;
        std::function<QString(const QString& proposed)> saveFileName;
        // Shows a dialog of the main window's commands (the mode change)
        // modally and gives its result; the default is QDialog::exec.
        std::function<int(QDialog& dialog)> runDialog;
        // Shows the new-document wizard modally and gives its result; the
        // default is QDialog::exec.
        std::function<int(QDialog& wizard)> runFileNewWizard;
        // Arguments after the program name.
        QStringList arguments;
        // Length of the start-up splash; 0 shows none.
        int splashSeconds = 2;
    };

    explicit TMainForm(Services services, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The settings store, and what gives the dialog that edits its value
    // when the user first asks for it; the main window follows every change
    // of the value (the document's undo, the windows' texts, the status bar).
    void SetSettings(SettingsStore* store, std::function<TOptionDlg*()> dialog);

    JobDocument* Document() const { return document_.get(); }
    // The open job's Modified (kept by the document itself).
    bool IsModified() const { return document_ && document_->IsModified(); }
    QMdiArea* MdiArea() const { return mdiArea_; }
    // The action of the command (the insert menu's item for its id).
    QAction* Action(CommandId id) const { return actions_[IndexOf(id)]; }
    // The menu of the id, as its layout made it.
    QMenu* Menu(MenuId id) const { return menus_[IndexOf(id)]; }
    // The toolbars, their options and their stored layout.
    TBarManager& BarManager() const { return *barManager_; }
    // Whether the command's condition holds now (the active window's kind
    // and state, the document's mode), whether or not it is connected.
    bool RuleAllows(CommandId id) const;
    // Whether the main window runs the command itself (not its window).
    bool HasHandler(CommandId id) const { return static_cast<bool>(handlers_[IndexOf(id)]); }
    QString StatusPanelText(int panel) const;
    bool IsProgressShown() const;
    QProgressBar* ProgressBar() const { return Bar; }
    CalculatorBar* Calculator() const { return calculator_; }

    // Puts a document window into the MDI area (as a new child).
    void AddDocumentWindow(QWidget* window);
    // The active document window, or null.
    TBaseFormInterface* ActiveDocumentWindow() const;

    void UpdateStatusBar();
    void UpdateCaption();
    void UpdateMenuState();

    // The save prompt; the caller goes on only on No.
    QMessageBox::StandardButton AskSave();
    // A message box through the services.
    QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                    QMessageBox::StandardButtons buttons);
    // A dialog of the main window's commands, shown through the services.
    int RunDialog(QDialog& dialog);
    // Before a command on the document: the active window's open cell edit
    // is committed and the messages it posted are counted.
    void CommitPendingEdits();
    // For a command that rebuilds the document (rows may go): the document
    // windows close first, change runs, the document is marked modified and
    // the window of its mode opens.
    void ChangeWithWindowsClosed(const std::function<void()>& change);

    // Saves the document under its name (or through Save As where the
    // name is no file of its own); true when it was written.
    bool SaveDocument();
    bool SaveDocumentAs(const QString& proposed);
    // Opens the recent file stored under the value name 1..5.
    bool OpenHistoryFile(int valueName);
    // The recent-file and window entries the menus show now, in order.
    QList<QAction*> ListEntries(CommandId list) const;
    // What the command state is worked out from at this moment.
    MenuStateInput CurrentMenuStateInput() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = std::function<void()>;

    void RegisterHandlers();
    void BuildCommands();
    void BuildMenus();
    void BuildToolBars();
    void FillToolBar(QToolBar* bar, std::span<const LayoutEntry> items);
    void BuildStatusArea();
    void FillContainer(QWidget* container, std::span<const LayoutEntry> items);
    void RunCommand(CommandId id);
    void FillHistoryList();
    void FillWindowList();
    void ClearListEntries(CommandId list);
    QAction* AddListEntry(CommandId list, const QString& caption);
    void ScheduleIdle();
    void AppIdle();

    // Private messages. The document messages only note what is pending;
    // one queued flush then recomputes and refreshes once for a burst.
    void NoteDocumentMessage(QEvent::Type type);
    void FlushDocumentMessages();
    void WMOpenCommandLine();
    void WMProgress(int position, int maximum);
    std::vector<TBaseFormInterface*> DocumentWindows() const;

    // The documents.
    // Asks the save prompt when the document is modified; true when the
    // command may replace it (No, or nothing to ask).
    bool MayReplaceDocument();
    void CloseDocumentWindows();
    // Makes the new document current: the old one's windows close first.
    void TakeDocument(std::unique_ptr<JobDocument> document);
    // Reads the file into a new document by its kind; null, after the
    // message, when it cannot be read. The open document is not touched.
    std::unique_ptr<JobDocument> ReadDocumentFile(const QString& path, DocumentFileKind kind,
                                                  const QString& failureText);
    void OpenDocumentWindow();
    void ShowOpenedDocument();
    // Backup, then the write; false after the message.
    bool WriteDocument();
    void ShowWriteFailure();
    void SettingsChanged(const UserSettings& value);

    // Command handlers.
    void dxBarFileNewClick();
    void dxBarFileNewHenkoClick();
    // File New and New change contract: the wizard on the open document.
    void RunFileNewWizard(bool changeContract);
    void dxBarFileOpenClick();
    void dxBarFileSaveClick();
    void dxBarFileSaveAsClick();
    void dxBarFileExitClick();
    void dxBarOptionKankyoClick();
    void dxBarHelpAboutClick();
    // The help context of the active document window, or of the contents.
    int ActiveHelpContext() const;
    void OpenHomePage();
    void dxBarZoomPercentComboChange();
    // 新規見積り画面 and 新規請求書画面: one more window of the mode's sheet.
    void NewModeWindow(DocumentMode mode);
    void dxBarWindowCascadeClick();
    void dxBarWindowTileHClick();
    void dxBarWindowTileVClick();
    void dxBarWindowAllCloseClick();
    void dxBarTaniClick();
    void dxBarDispGraphClick();
    void dxBarDentakuPasteClick();
    void dxBarDentakuToValueClick();
    // The zoom box shows the active window's zoom without zooming again.
    void ShowZoomText();
    // Side by side (horizontal) or one above another (vertical).
    void TileDocumentWindows(Qt::Orientation orientation);
    // The document windows an arrangement places: shown and not minimised,
    // in the order they were opened.
    QList<QMdiSubWindow*> ArrangeableWindows() const;

    Services services_;
    std::unique_ptr<JobDocument> document_;  // the program's CurrentData
    // The open job's edits, told to this window as its private messages.
    TDocumentMessages documentMessages_;
    SettingsStore* settings_ = nullptr;
    std::function<TOptionDlg*()> optionDialog_;

    std::array<QAction*, kCommandCount> actions_{};
    std::array<Handler, kCommandCount> handlers_;  // the main window's own commands
    std::array<QMenu*, kMenuCount> menus_{};
    std::map<CommandId, QList<QAction*>> listEntries_;
    // A converted older file carries a ".JQ6" name it was not read from; it
    // must not replace a file of that name unasked.
    bool convertedName_ = false;
    // Document messages noted and not flushed yet.
    enum PendingWork { kPendingRecalc = 1, kPendingTree = 2, kPendingModified = 4, kPendingRows = 8, kPendingMoved = 16 };
    int pending_ = 0;
    bool flushQueued_ = false;
    bool idlePending_ = false;

    CalculatorBar* calculator_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    TBarManager* barManager_ = nullptr;
    QWidget* ProgressPanel = nullptr;
    QProgressBar* Bar = nullptr;
    QLabel* statusPanels_[4] = {};
};

}  // namespace jq
