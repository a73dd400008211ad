#pragma once
// Fakes for the main window's tests: a document that records what is asked
// of it and reads and writes small real files, a document window that
// records its refreshes, and a fixture that builds the main window with the
// message box and the file dialogs answered by the test.

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DocumentWindow.h"
#include "DocumentWindowFactory.h"
#include "JobDocument.h"
#include "MainCommandTable.h"
#include "PrivateMessageEvent.h"
#include "QtTestEnvironment.h"
#include "ProgramWindowContext.h"
#include "SettingsStore.h"
#include "TJQDataDocument.h"
#include "TMainForm.h"
#include "TWindowServices.h"

namespace jq::test {

using Log = std::vector<std::string>;

// The program's window services, those its window context hands the
// windows and dialogs, changed for one test: a test sets members through
// it; the services as they were come back when it goes.
class ProgramServicesForTest {
public:
    ProgramServicesForTest() : saved_(WindowServices()) {}
    ~ProgramServicesForTest() { WindowServices() = std::move(saved_); }
    ProgramServicesForTest(const ProgramServicesForTest&) = delete;
    ProgramServicesForTest& operator=(const ProgramServicesForTest&) = delete;

    TWindowServices* operator->() const { return &WindowServices(); }

private:
    TWindowServices saved_;
};

// The main window's menu that holds the command's item (the list it fills
// as it opens, for a list command), or null.
inline QMenu* MenuHolding(const TMainForm& form, CommandId id)
{
    for (QObject* holder : form.Action(id)->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    return nullptr;
}

// The main window's toolbar that holds the command's item, or null.
inline QToolBar* BarHolding(const TMainForm& form, CommandId id)
{
    for (QObject* holder : form.Action(id)->associatedObjects())
        if (auto* bar = qobject_cast<QToolBar*>(holder))
            return bar;
    return nullptr;
}

// Delivers what is posted, then what that posted in turn (the main
// window's queued flush of the document messages).
inline void DeliverPosted()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
}

struct DocumentSetup {
    enum class Reading { Reads, Fails, Throws } reading = Reading::Reads;
    DocumentMode mode = DocumentMode::Estimate;
    int changeNumber = 0;
    // Files whose reading fails whatever `reading` says.
    std::set<QString> unreadable;
    bool saveFails = false;
};

// A document whose "file" is its content text.
class FakeDocument : public JobDocument {
public:
    FakeDocument(QString path, const DocumentSetup& setup, Log& log) : path_(std::move(path)), setup_(setup), log_(log)
    {
    }
    QString FileName() const override { return path_; }
    void SetFileName(const QString& path) override { path_ = path; }
    int ChangeNumber() const override { return setup_.changeNumber; }
    DocumentMode Mode() const override { return setup_.mode; }
    bool IsModified() const override { return modified_; }
    void SetModified(bool modified) override { modified_ = modified; }
    bool Load() override
    {
        log_.push_back("load");
        if (setup_.reading == DocumentSetup::Reading::Throws)
            throw std::runtime_error("cannot open");
        if (setup_.reading == DocumentSetup::Reading::Fails || setup_.unreadable.count(path_))
            return false;
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly))
            content = QString::fromUtf8(file.readAll());
        modified_ = false;
        return true;
    }
    bool ImportDos(QString& errorText) override
    {
        log_.push_back("import");
        if (setup_.unreadable.count(path_)) {
            errorText = QStringLiteral("DOS版のデータではありません");
            return false;
        }
        return true;
    }
    void ConvertTaxRow() override { log_.push_back("convert"); }
    bool Save() override
    {
        log_.push_back("save");
        if (setup_.saveFails)
            return false;
        QSaveFile file(path_);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(content.toUtf8());
        if (!file.commit())
            return false;
        modified_ = false;
        return true;
    }
    QString FileErrorText() const override { return {}; }
    void Recompute() override { log_.push_back("recompute"); }
    void SetNoUndo(bool value) override { noUndo = value; }

    QString content = QStringLiteral("job");
    bool noUndo = false;

private:
    QString path_;
    DocumentSetup setup_;
    Log& log_;
    bool modified_ = false;
};

// A document window that answers for the commands every sheet window has
// and for the commands given as its own, and logs what it is asked to run.
class FakeWindow : public QWidget, public TBaseFormInterface {
public:
    FakeWindow(DocumentWindowKind kind, std::string name, Log& log, std::set<CommandId> own = {})
        : own(std::move(own)), kind_(kind), name_(std::move(name)), log_(log)
    {
        // The row commands of an estimate window, as the real one has them.
        if (kind == DocumentWindowKind::Estimate && this->own.empty())
            this->own = {CommandId::DeleteRows, CommandId::InsertRow, CommandId::InsertItem};
    }
    DocumentWindowKind Kind() const override { return kind_; }
    bool Enabled(CommandId id) const override
    {
        switch (id) {
            case CommandId::EditUndo:
                return !undoCaption.isEmpty();
            case CommandId::EditCut:
            case CommandId::EditClear:
                return canEditSelection;
            case CommandId::EditCopy:
            case CommandId::EditSelectAll:
                return true;
            default:
                return own.count(id) > 0;
        }
    }
    bool Answers(CommandId id) const override
    {
        switch (id) {
            case CommandId::EditUndo:
            case CommandId::EditCut:
            case CommandId::EditCopy:
            case CommandId::EditClear:
            case CommandId::EditSelectAll:
            case CommandId::ZoomIn:
                return true;
            default:
                return own.count(id) > 0;
        }
    }
    bool Run(CommandId id) override
    {
        switch (id) {
            case CommandId::EditUndo:
                log_.push_back("undo:" + name_);
                return true;
            case CommandId::EditCut:
                log_.push_back("cut:" + name_);
                return true;
            case CommandId::EditCopy:
                log_.push_back("copy:" + name_);
                return true;
            case CommandId::EditClear:
                log_.push_back("clear:" + name_);
                return true;
            case CommandId::ZoomIn:
                log_.push_back("zoomin");
                return true;
            default:
                if (!own.count(id))
                    return false;
                log_.push_back(std::string("run:") + FindCommandItem(id).name + ":" + name_);
                return true;
        }
    }
    void RefreshView() override { log_.push_back("view:" + name_); }
    void RefreshAll() override { log_.push_back("all:" + name_); }
    void UpdateInfoPanel() override {}
    void EndEdit() override
    {
        log_.push_back("endedit:" + name_);
        // As the real windows: a committed edit posts its message, it does
        // not mark the document itself.
        if (std::exchange(editOpen, false))
            PostPrivateMessage(UM_MODIFIED);
    }
    PrintRequest RequestedPrint() const override { return {}; }
    void SetZoom(int pointSize) override { log_.push_back("zoom:" + std::to_string(pointSize)); }
    QString GetZoomText() const override { return "118%"; }
    QString GetUndoCaption() const override { return undoCaption; }
    int GetMonth() const override { return 0; }

    QString undoCaption;
    bool canEditSelection = false;
    bool editOpen = false;    // a cell edit is open; ending it commits a text
    std::set<CommandId> own;  // the window's own commands, always enabled

private:
    DocumentWindowKind kind_;
    std::string name_;
    Log& log_;
};

struct Question {
    QMessageBox::Icon icon;
    QString caption, text;
};

class MainFormFixture : public ::testing::Test {
protected:
    ScopedSettingsFolder folder_;
    Log log_;
    DocumentSetup setup_;
    std::vector<Question> questions_;
    QMessageBox::StandardButton answer_ = QMessageBox::No;
    std::vector<DocumentMode> windowModes_;

    // Forgets what earlier cases of a table recorded.
    void ClearRecords()
    {
        log_.clear();
        questions_.clear();
        windowModes_.clear();
    }
    // What the file dialogs answer ("" cancels) and what they were offered.
    QString openAnswer_, saveAnswer_;
    // The program's own open and save dialogs instead of the answers above.
    bool realFileDialogs_ = false;
    std::vector<QString> savesProposed_;
    // Makes the documents instead of FakeDocument when set.
    DocumentFactory documentFactory_;
    // Makes the document windows instead of FakeWindow when set.
    std::function<QWidget*(DocumentMode mode)> windowFactory_;
    // Answers the main window's own dialogs instead of showing them when set.
    std::function<int(QDialog& dialog)> dialogRunner_;
    // Answers the new-document wizard; unset, the wizard is accepted as it
    // opens (a new estimate, this month, no template).
    std::function<int(QDialog& wizard)> wizardRunner_;

    std::unique_ptr<TMainForm> MakeForm(QStringList arguments = {}, bool withDocument = true)
    {
        TMainForm::Services services;
        if (withDocument) {
            services.createDocument = [this](const QString& path) -> std::unique_ptr<JobDocument> {
                if (documentFactory_)
                    return documentFactory_(path);
                return std::make_unique<FakeDocument>(path, setup_, log_);
            };
        }
        services.createDocumentWindow = [this](DocumentMode mode) -> QWidget* {
            windowModes_.push_back(mode);
            if (windowFactory_)
                return windowFactory_(mode);
            return new FakeWindow(
                mode == DocumentMode::Estimate ? DocumentWindowKind::Estimate : DocumentWindowKind::Billing, "opened",
                log_);
        };
        services.messageBox = [this](QMessageBox::Icon icon, const QString& caption, const QString& text,
                                     QMessageBox::StandardButtons) {
            questions_.push_back({icon, caption, text});
            return answer_;
        };
        if (!realFileDialogs_) {
            services.openFileName = [this](const QString&) { return openAnswer_; };
            services.saveFileName = [this](const QString& proposed) {
                savesProposed_.push_back(proposed);
                return saveAnswer_;
            };
        }
        if (dialogRunner_)
            services.runDialog = [this](QDialog& dialog) { return dialogRunner_(dialog); };
        services.runFileNewWizard = [this](QDialog& wizard) {
            return wizardRunner_ ? wizardRunner_(wizard) : int(QDialog::Accepted);
        };
        services.arguments = std::move(arguments);
        services.splashSeconds = 0;
        auto form = std::make_unique<TMainForm>(std::move(services));
        form->show();
        return form;
    }

    FakeWindow* AddWindow(TMainForm& form, DocumentWindowKind kind, const std::string& name,
                          std::set<CommandId> own = {})
    {
        auto* window = new FakeWindow(kind, name, log_, std::move(own));
        form.AddDocumentWindow(window);
        return window;
    }

    static void Post(QEvent::Type type, int count)
    {
        for (int i = 0; i < count; ++i)
            PostPrivateMessage(type);
    }

    static FakeDocument& Doc(TMainForm& form) { return *static_cast<FakeDocument*>(form.Document()); }

    QString FilePath(const QString& name) const { return QDir(folder_.Path()).filePath(name); }
    static QString Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }
    static void Write(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
};

// The main window over the program's own job and sheet windows, with the
// settings store loaded; a test keeps the window it makes in form_.
class JobFormFixture : public MainFormFixture {
protected:
    void SetUp() override
    {
        documentFactory_ = [](const QString& path) { return std::make_unique<TJQDataDocument>(path); };
        windowFactory_ = [this](DocumentMode mode) {
            return CreateDocumentWindow(Data(), mode, ProgramWindowContext());
        };
        settings_.Load();
    }
    TJQData* Data() const { return static_cast<TJQDataDocument*>(form_->Document())->Data(); }

    SettingsStore settings_;
    TMainForm* form_ = nullptr;
};

}  // namespace jq::test
