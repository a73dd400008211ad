#pragma once
// The program's start-up around the main window: the forms that live for
// the whole run, and the last word on an exception nobody caught.

#include <QString>

#include <memory>

#include "TMainForm.h"

class QMessageBox;

namespace jq {

class SettingsStore;
class TMainForm;
class TMultiEditDialog;
class TNodeTypeDialog;
class TOptionDlg;

// What the program gives its main window: its documents are job files, its
// document windows the sheet windows of the open job. `form` is where the
// main window will stand once made.
TMainForm::Services ProgramServices(TMainForm* const& form);

// Made right after the main window, owned by it: the settings store, which
// loads the settings at once. The item-kind picker, the settings dialog and
// the two-line editor wait for their first use (the window services and the
// settings command make them through the functions below); the one made
// then serves the rest of the run.
struct StartUpForms {
    SettingsStore* settings = nullptr;
};
StartUpForms CreateStartUpForms(TMainForm& mainForm);

// The main window's one form of each kind, made on the first call.
TNodeTypeDialog& NodeTypePicker(TMainForm& mainForm);
TOptionDlg& OptionDialog(TMainForm& mainForm);
TMultiEditDialog& TwoLineEditor(TMainForm& mainForm);

// The box for an exception that escaped to the main routine: its message
// alone, without caption or icon.
std::unique_ptr<QMessageBox> EscapedErrorBox(const QString& message);

}  // namespace jq
