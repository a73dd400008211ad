#pragma once
// The main window's export commands: the estimate, the bill of a month and
// the monthly table into Excel workbooks, and the BCS.CSV file. Each asks
// for the file, writes it with the document held still, reports a failure
// or offers to open what was written.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace jq {

class TJQData;
class TMainForm;

enum class ExportCommand { Estimate, Bill, Monthly, BcsCsv };

inline constexpr char kExportFailedText[] = "作業に失敗しました。\n\n";
inline constexpr char kExportDoneText[] = "ファイルを変換しました。開きますか？";
inline constexpr char kExportDoneCaption[] = "ファイル変換";
inline constexpr char kExportDialogTitle[] = "エクスポートするファイル";

struct ExportEnvironment {
    QWidget* window = nullptr;  // parent of the dialogs, held still while the export runs
    TJQData* document = nullptr;
    int mitsumoriStyle = 1;  // 1 the contractor's form, else the general form
    int month = 1;           // the month of the active billing window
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

// Runs one export command; true when a file was written.
bool RunExportCommand(ExportCommand command, ExportEnvironment& environment);

// The environment of the main window: its document, the active window's
// month, the settings in force and the templates beside the program.
ExportEnvironment MainWindowExportEnvironment(TMainForm& form);

// The handler of the named export item of the command table, or an empty
// function for another name: dxBarExportExcelMitsumori,
// dxBarExportExcelSeikyu, dxBarExportExcelTsukibetsu, dxBarExportCSV.
std::function<void()> ExportCommandHandler(TMainForm& form, const QString& name);

}  // namespace jq
