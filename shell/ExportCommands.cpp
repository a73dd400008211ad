/*
 * Keeps the table of export formats and runs one of them from file dialog to finished file. A menu
 * handler builds an ExportEnvironment from the main window, the command picks its format, and
 * RunExport asks for a name, calls the format's writer and reports the outcome. Functions set in
 * the environment replace the dialogs and the opening of the file; otherwise the Qt ones run. The
 * format table and the last chosen name are shared by the whole program.
 */
#include "ExportCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <exception>

#include "DocumentMessages.h"
#include "DocumentWindow.h"
#include "FileDialogColumns.h"
#include "KentikuConvert.h"
#include "ShellOpen.h"
#include "TJQData.h"
#include "TMainForm.h"
#include "SettingsStore.h"
#include "TWaitCursor.h"
#include "WholeLinesMessageBox.h"

namespace jq {

namespace {

// The name chosen in the previous export of the run, proposed again.
QString& LastExportName()
{
    // Kept in memory only, so the first export of each run proposes no name.
    static QString name;
    return name;
}

// Holds the document still while an export lets the window repaint: the
// window takes no input and no window of the program may close.
class ExportHold : public QObject {
public:
    explicit ExportHold(QWidget* window) : window_(window)
    {
        // A window that was already disabled is left alone, and reenable_ stays false so that the
        // destructor does not enable what this hold never disabled.
        if (window_ && window_->isEnabled()) {
            window_->setEnabled(false);
            reenable_ = true;
        }
        qApp->installEventFilter(this);
    }
    ~ExportHold() override
    {
        qApp->removeEventFilter(this);
        if (reenable_ && window_)
            window_->setEnabled(true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on qApp, the filter sees the events of every object on the main thread.
        // Returning true stops the close event before the window gets it.
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    // A plain pointer: the window must outlive the hold.
    QWidget* window_;
    bool reenable_ = false;
};

void ShowProgress(int position, int maximum)
{
    PostProgress(position, maximum);
    // Lets the window repaint between two steps of the writer. Keys and clicks are not dropped but
    // wait in the queue.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Needs only the box function and a parent, not the whole environment, so RunExport's tell can
// still call it once the environment is gone.
QMessageBox::StandardButton Ask(const decltype(ExportEnvironment::messageBox)& messageBox, QWidget* window,
                                QMessageBox::Icon icon, const QString& caption, const QString& text,
                                QMessageBox::StandardButtons buttons)
{
    if (messageBox)
        return messageBox(icon, caption, text, buttons);
    WholeLinesMessageBox box(icon, caption, text, buttons, window);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton Ask(ExportEnvironment& environment, QMessageBox::Icon icon, const QString& caption,
                                const QString& text, QMessageBox::StandardButtons buttons)
{
    return Ask(environment.messageBox, environment.window, icon, caption, text, buttons);
}

QString AskFileName(ExportEnvironment& environment, const QString& filter, const QString& suffix)
{
    if (environment.saveFileName)
        return environment.saveFileName(filter, suffix, LastExportName());
    return MakeFileDialog(environment.window, FileDialogKind::Save, QString::fromUtf8(kExportDialogTitle),
                          LastExportName(), {filter}, suffix)
        ->Choose();
}

constexpr char kWorkbookFilter[] = "EXCELﾜｰｸｼｰﾄ (*.xlsx)";

std::vector<ExportFormat>& Registered()
{
    // Built on the first call, so a format may be registered from another file's start-up code and
    // still find the program's own rows ahead of it.
    static std::vector<ExportFormat> formats = {
        {CommandId::ExportEstimateWorkbook, kWorkbookFilter, "xlsx", EstimateTemplate, WriteWorkbook},
        {CommandId::ExportBillWorkbook, kWorkbookFilter, "xlsx", FixedTemplate<kSeikyuTemplate>, WriteWorkbook},
        {CommandId::ExportMonthlyWorkbook, kWorkbookFilter, "xlsx", FixedTemplate<kTsukibetsuTemplate>, WriteWorkbook},
        {CommandId::ExportBcsCsv, "BCS.CSV (*.CSV *.csv)", "CSV", nullptr, WriteBcsCsv},
    };
    return formats;
}

}  // namespace

// A view of the live table: registering or unregistering a format can leave an older span
// dangling, so fetch it anew afterwards.
std::span<const ExportFormat> ExportFormats()
{
    return Registered();
}

void RegisterExportFormat(ExportFormat format)
{
    std::vector<ExportFormat>& formats = Registered();
    for (ExportFormat& registered : formats) {
        // Replacing in place keeps the format's position, so a new bill export stays second in the
        // list.
        if (registered.command == format.command) {
            registered = std::move(format);
            return;
        }
    }
    formats.push_back(std::move(format));
}

void UnregisterExportFormat(CommandId command)
{
    std::erase_if(Registered(), [command](const ExportFormat& format) { return format.command == command; });
}

bool RunExport(const ExportFormat& format, ExportEnvironment& environment)
{
    if (!environment.document)
        return false;
    const QString path = AskFileName(environment, QString::fromUtf8(format.filter), QString::fromUtf8(format.suffix));
    if (path.isEmpty())
        return false;
    // Noted before the writing, so the name is proposed again after a failed export too.
    LastExportName() = path;
    QString failure;
    {
        // The block ends the hold and the wait cursor before a message box appears; otherwise the
        // box would open over a disabled window.
        TWaitCursor wait;
        ExportHold hold(environment.window);
        try {
            TJQData& document = *environment.document;
            // Built inside the try, so that an exception from choosing the template is reported
            // like one from the writer.
            const ExportJob job{document,
                                environment.settings,
                                environment.request,
                                QDir::toNativeSeparators(path).toStdString(),
                                environment.templateFolder.toStdString(),
                                format.templateFile ? format.templateFile(document, environment.settings) : "",
                                ShowProgress};
            format.write(job);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("不明なエラー");
        }
    }
    // Reached after success and failure alike, so the progress ends either way.
    PostProgress(0, 0);
    // Tests for null, not empty: an exception without text still counts as a failure.
    if (!failure.isNull()) {
        Ask(environment, QMessageBox::NoIcon, QString(), QString::fromUtf8(kExportFailedText) + failure,
            QMessageBox::Ok);
        return false;
    }
    if (Ask(environment, QMessageBox::Question, QString::fromUtf8(kExportDoneCaption),
            QString::fromUtf8(kExportDoneText), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        // A workbook nothing would open is said, not silently left, also
        // when the desktop takes its time to find that out.
        auto tell = [messageBox = environment.messageBox, window = QPointer<QWidget>(environment.window), path] {
            // May run after RunExport has returned, hence the copies of the box function and the
            // path. The QPointer turns null when the window is destroyed, and the box then has no
            // parent.
            Ask(messageBox, window.data(), QMessageBox::Warning, QString::fromUtf8(kExportDoneCaption),
                ShellOpenFailureText(path), QMessageBox::Ok);
        };
        if (!(environment.openFile ? environment.openFile(path) : ShellOpen(path, tell)))
            tell();
    }
    return true;
}

bool RunExportCommand(CommandId command, ExportEnvironment& environment)
{
    for (const ExportFormat& format : ExportFormats()) {
        if (format.command == command)
            return RunExport(format, environment);
    }
    return false;
}

ExportEnvironment MainWindowExportEnvironment(TMainForm& form, const UserSettings& settings)
{
    ExportEnvironment environment;
    environment.window = &form;
    if (JobDocument* document = form.Document())
        environment.document = document->Data();
    environment.settings = settings;
    // Without an active window the request keeps its default, PrintForm::None.
    if (TBaseFormInterface* window = form.ActiveDocumentWindow())
        environment.request = window->RequestedPrint();
    environment.templateFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/DB");
    return environment;
}

std::vector<std::pair<CommandId, std::function<void()>>> ExportHandlers(TMainForm& form)
{
    std::vector<std::pair<CommandId, std::function<void()>>> handlers;
    for (const ExportFormat& format : ExportFormats()) {
        // Captures the command, not the format, because the table may change before the handler
        // runs; the format is looked up again each time. The form is held by reference and must
        // outlive the handlers.
        handlers.emplace_back(format.command, [&form, command = format.command] {
            ExportEnvironment environment = MainWindowExportEnvironment(form, CurrentSettings());
            RunExportCommand(command, environment);
        });
    }
    return handlers;
}

}  // namespace jq
