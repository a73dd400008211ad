#pragma once
// The program's start-up around the main window: the forms that live for
// the whole run, and the last word on an exception nobody caught.

#include <QString>

#include <memory>

class QMessageBox;

namespace jq {

class SettingsStore;
class TMainForm;
class TMultiEditDialog;
class TNodeTypeDialog;
class TOptionDlg;

// Made right after the main window, owned by it, in this order: the
// item-kind picker, the settings store (loading the settings) with its
// dialog, and the two-line editor. The window services run the one picker
// and the one two-line editor.
struct StartUpForms {
    TNodeTypeDialog* nodeTypeDialog = nullptr;
    SettingsStore* settings = nullptr;
    TOptionDlg* optionDialog = nullptr;
    TMultiEditDialog* multiEditDialog = nullptr;
};
StartUpForms CreateStartUpForms(TMainForm& mainForm);

// The box for an exception that escaped to the main routine: its message
// alone, without caption or icon.
std::unique_ptr<QMessageBox> EscapedErrorBox(const QString& message);

}  // namespace jq
