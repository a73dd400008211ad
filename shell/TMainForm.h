#pragma once
// The MDI main window: owns the one open document, hosts the menus,
// toolbars and four-panel status bar, receives the private messages of the
// document windows and drives them.

#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "DocumentWindow.h"
#include "JobDocument.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QWidget;

namespace jq {

class TOptionDlg;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // What the main window is given rather than making itself, so that the
    // program and the tests can each supply their own.
    struct Services {
        // Makes the documents; without it there is no document.
        DocumentFactory createDocument;
        // Makes the document window of a mode (0 estimate, 1 bill).
        std::function<QWidget*(int mode)> createDocumentWindow;
        // Asks the user; the default shows a message box.
        std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& caption,
                                                  const QString& text, QMessageBox::StandardButtons buttons)>
            messageBox;
        // Arguments after the program name.
        QStringList arguments;
        // Length of the start-up splash; 0 shows none.
        int splashSeconds = 2;
    };

    explicit TMainForm(Services services, QWidget* parent = nullptr);
    ~TMainForm() override;

    void SetOptionDialog(TOptionDlg* optionDialog) { optionDialog_ = optionDialog; }

    JobDocument* Document() const { return document_.get(); }
    bool IsModified() const { return modified_; }
    QMdiArea* MdiArea() const { return mdiArea_; }
    // The item of the command table with this name.
    QAction* Action(const QString& name) const;
    // Whether the named command's condition holds now (the active window's
    // kind and state, the document's mode), whether or not it is connected.
    bool RuleAllows(const QString& name) const;
    QString StatusPanelText(int panel) const;
    bool IsProgressShown() const;
    QProgressBar* ProgressBar() const { return Bar; }

    // Puts a document window into the MDI area (as a new child).
    void AddDocumentWindow(QWidget* window);
    // The active document window, or null.
    TBaseFormInterface* ActiveDocumentWindow() const;

    void UpdateStatusBar();
    void UpdateCaption();
    void UpdateMenuState();

    // The save prompt; the caller goes on only on No.
    QMessageBox::StandardButton AskSave();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (TMainForm::*)();

    void BuildCommands();
    void BuildMenus();
    void BuildToolBars();
    void BuildStatusArea();
    void FillContainer(QWidget* container, const char* items);
    bool RuleHolds(int rule) const;
    void RunCommand(const QString& name);
    void ScheduleIdle();
    void AppIdle();

    // Private messages.
    bool DrainQueue(QEvent::Type type);
    void WMRecalc(QEvent::Type type);
    void WMModified();
    void WMOpenCommandLine();
    void WMProgress(int position, int maximum);
    std::vector<TBaseFormInterface*> DocumentWindows() const;

    void ReplaceDocument(const QString& path);
    QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                    QMessageBox::StandardButtons buttons);

    // Command handlers.
    void dxBarFileExitClick();
    void dxBarOptionKankyoClick();
    void dxBarHelpAboutClick();

    Services services_;
    std::unique_ptr<JobDocument> document_;  // the program's CurrentData
    bool modified_ = false;
    TOptionDlg* optionDialog_ = nullptr;

    std::map<QString, QAction*> actions_;
    std::map<QString, Handler> handlers_;
    std::map<QString, QMenu*> menus_;
    std::set<int> draining_;  // private messages whose queue is being emptied
    bool idlePending_ = false;

    QMdiArea* mdiArea_ = nullptr;
    QWidget* ProgressPanel = nullptr;
    QProgressBar* Bar = nullptr;
    QLabel* statusPanels_[4] = {};
};

}  // namespace jq
