#include "StartUp.h"

#include <QMessageBox>

#include "SettingsStore.h"
#include "TMainForm.h"
#include "TMultiEditDialog.h"
#include "TNodeTypeDialog.h"
#include "TOptionDlg.h"
#include "TWindowServices.h"

namespace jq {

StartUpForms CreateStartUpForms(TMainForm& mainForm)
{
    StartUpForms forms;
    // The picker's buttons run the main window's insert and change-kind
    // commands and give the keys back to the active window's sheet.
    forms.nodeTypeDialog = new TNodeTypeDialog(&mainForm);
    forms.nodeTypeDialog->SetCommands({
        [&mainForm](const QString& name) { return mainForm.Action(name); },
        [&mainForm]() -> QWidget* {
            const TBaseFormInterface* window = mainForm.ActiveDocumentWindow();
            return window ? window->InputControl() : nullptr;
        },
    });
    forms.settings = new SettingsStore(&mainForm);
    forms.settings->Load();
    forms.optionDialog = new TOptionDlg(&mainForm);
    mainForm.SetSettings(forms.settings, forms.optionDialog);
    forms.multiEditDialog = new TMultiEditDialog(&mainForm);

    TWindowServices services = WindowServices();
    services.mainAction = [&mainForm](const QString& name) { return mainForm.Action(name); };
    services.pickNodeType = [picker = forms.nodeTypeDialog](bool changeMode) {
        if (changeMode)
            picker->ExecuteChange();
        else
            picker->ExecuteInsert();
    };
    services.editTwoLines = [editor = forms.multiEditDialog](QWidget*, QString& text) { return editor->Execute(text); };
    SetWindowServices(std::move(services));
    return forms;
}

std::unique_ptr<QMessageBox> EscapedErrorBox(const QString& message)
{
    return std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString(), message, QMessageBox::Ok);
}

}  // namespace jq
