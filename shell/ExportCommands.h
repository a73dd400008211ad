#pragma once
// The main window's export commands, registered as formats: the estimate,
// the bill of a month and the monthly table into Excel workbooks, and the
// BCS.CSV file. Each asks for the file, writes it with the document held
// still, reports a failure or offers to open what was written. A new
// export is one registered row and its writer; nothing here knows one
// export from another.

#include <QMessageBox>
#include <QString>

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "CommandId.h"
#include "ExportWriters.h"
#include "PrintRequest.h"
#include "UserSettings.h"

class QWidget;

namespace jq {

class TJQData;
class TMainForm;

// One export: the command that runs it, the file dialog's filter and the
// suffix it appends, the template the file starts from (null: none) and
// what writes it.
struct ExportFormat {
    CommandId command;
    const char* filter;
    const char* suffix;
    TemplateChoice templateFile;
    ExportWriter write;
};

inline constexpr char kExportFailedText[] = "作業に失敗しました。\n\n";
inline constexpr char kExportDoneText[] = "ファイルを変換しました。開きますか？";
inline constexpr char kExportDoneCaption[] = "ファイル変換";
inline constexpr char kExportDialogTitle[] = "エクスポートするファイル";

struct ExportEnvironment {
    QWidget* window = nullptr;  // parent of the dialogs, held still while the export runs
    TJQData* document = nullptr;
    UserSettings settings;  // the settings in force
    // What the active window would print (the bill's month).
    PrintRequest request{PrintForm::None, 1};
    QString templateFolder;  // "DB" beside the program
    // The save dialog given its filter, default suffix and proposed name;
    // empty when cancelled. The default shows QFileDialog.
    std::function<QString(const QString& filter, const QString& suffix, const QString& proposed)> saveFileName;
    // The default shows a message box.
    std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        messageBox;
    // Opens a written file with the desktop's program for it.
    std::function<bool(const QString& path)> openFile;
};

// The registered exports, the program's own first.
std::span<const ExportFormat> ExportFormats();
// Adds an export, or replaces the one registered for its command.
void RegisterExportFormat(ExportFormat format);
void UnregisterExportFormat(CommandId command);

// Runs one export; true when a file was written.
bool RunExport(const ExportFormat& format, ExportEnvironment& environment);
// Runs the export registered for the command; false when there is none.
bool RunExportCommand(CommandId command, ExportEnvironment& environment);

// The environment of the main window: its document, what its active window
// would print, the settings given and the templates beside the program.
ExportEnvironment MainWindowExportEnvironment(TMainForm& form, const UserSettings& settings);

// The main window's handler of each registered export command, each run
// with the settings in force when it runs.
std::vector<std::pair<CommandId, std::function<void()>>> ExportHandlers(TMainForm& form);

}  // namespace jq
