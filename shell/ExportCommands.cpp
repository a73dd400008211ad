#include "ExportCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>
#include <QWidget>

#include <exception>

#include "BcsCSV.h"
#include "DocumentWindow.h"
#include "KentikuConvert.h"
#include "PrivateMessageEvent.h"
#include "TJQData.h"
#include "TMainForm.h"
#include "SettingsStore.h"
#include "TWaitCursor.h"

namespace jq {

namespace {

// The name chosen in the previous export of the run, proposed again.
QString& LastExportName()
{
    static QString name;
    return name;
}

// Holds the document still while an export lets the window repaint: the
// window takes no input and no window of the program may close.
class ExportHold : public QObject {
public:
    explicit ExportHold(QWidget* window) : window_(window)
    {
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
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QWidget* window_;
    bool reenable_ = false;
};

void ShowProgress(int position, int maximum)
{
    PostPrivateMessage(UM_PROGRESS, position, maximum);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QMessageBox::StandardButton Ask(ExportEnvironment& environment, QMessageBox::Icon icon, const QString& caption,
                                const QString& text, QMessageBox::StandardButtons buttons)
{
    if (environment.messageBox)
        return environment.messageBox(icon, caption, text, buttons);
    QMessageBox box(icon, caption, text, buttons, environment.window);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString AskFileName(ExportEnvironment& environment, const QString& filter, const QString& suffix)
{
    if (environment.saveFileName)
        return environment.saveFileName(filter, suffix, LastExportName());
    QFileDialog dialog(environment.window, QString::fromUtf8(kExportDialogTitle), LastExportName(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// Writes the file; the message of the failure, empty on success.
QString Write(ExportCommand command, ExportEnvironment& environment, const std::string& path)
{
    TJQData& document = *environment.document;
    if (command == ExportCommand::BcsCsv) {
        TBcsCSV(document, path).Write();
        return {};
    }
    TExportKeldoranEXCEL exporter(document, path, environment.templateFolder.toStdString());
    exporter.Progress = ShowProgress;
    switch (command) {
        case ExportCommand::Estimate:
            if (document.GetChangeNumber() != 0)
                exporter.ExportHenko();
            else if (environment.mitsumoriStyle == 1)
                exporter.ExportMitsumori();
            else
                exporter.ExportMitsumoriHanyo();
            break;
        case ExportCommand::Bill:
            exporter.ExportSeikyu(environment.month);
            break;
        default:
            exporter.ExportTsukibetsu();
            break;
    }
    // Only a complete export reaches its file; a failed one is discarded
    // when the exporter goes.
    exporter.CloseBook();
    return {};
}

}  // namespace

bool RunExportCommand(ExportCommand command, ExportEnvironment& environment)
{
    if (!environment.document)
        return false;
    const bool csv = command == ExportCommand::BcsCsv;
    const QString path =
        AskFileName(environment, csv ? QStringLiteral("BCS.CSV (*.CSV *.csv)") : QStringLiteral("EXCELﾜｰｸｼｰﾄ (*.xlsx)"),
                    csv ? QStringLiteral("CSV") : QStringLiteral("xlsx"));
    if (path.isEmpty())
        return false;
    LastExportName() = path;
    QString failure;
    {
        TWaitCursor wait;
        ExportHold hold(environment.window);
        try {
            failure = Write(command, environment, QDir::toNativeSeparators(path).toStdString());
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("不明なエラー");
        }
    }
    PostPrivateMessage(UM_PROGRESS, 0, 0);
    if (!failure.isNull()) {
        Ask(environment, QMessageBox::NoIcon, QString(), QString::fromUtf8(kExportFailedText) + failure,
            QMessageBox::Ok);
        return false;
    }
    if (Ask(environment, QMessageBox::Question, QString::fromUtf8(kExportDoneCaption),
            QString::fromUtf8(kExportDoneText), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        if (environment.openFile)
            environment.openFile(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    return true;
}

ExportEnvironment MainWindowExportEnvironment(TMainForm& form)
{
    ExportEnvironment environment;
    environment.window = &form;
    if (JobDocument* document = form.Document())
        environment.document = document->Data();
    environment.mitsumoriStyle = CurrentSettings().mitsumoriStyle;
    if (TBaseFormInterface* window = form.ActiveDocumentWindow())
        environment.month = window->GetMonth();
    environment.templateFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/DB");
    return environment;
}

std::function<void()> ExportCommandHandler(TMainForm& form, const QString& name)
{
    static const std::pair<const char*, ExportCommand> kCommands[] = {
        {"dxBarExportExcelMitsumori", ExportCommand::Estimate},
        {"dxBarExportExcelSeikyu", ExportCommand::Bill},
        {"dxBarExportExcelTsukibetsu", ExportCommand::Monthly},
        {"dxBarExportCSV", ExportCommand::BcsCsv},
    };
    for (const auto& [itemName, command] : kCommands) {
        if (name == QLatin1String(itemName)) {
            return [&form, command = command] {
                ExportEnvironment environment = MainWindowExportEnvironment(form);
                RunExportCommand(command, environment);
            };
        }
    }
    return {};
}

}  // namespace jq
