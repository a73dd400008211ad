/*
 * Ties the main window to the rest of the program by filling sets of callbacks. ProgramServices
 * supplies those that make documents and their windows, and CreateStartUpForms loads the settings
 * and then installs the window services. The callbacks reach the dialogs through NodeTypePicker,
 * OptionDialog and TwoLineEditor when they run, so no dialog is made before it is wanted. Those of
 * CreateStartUpForms hold the main window by reference and must not be called after it is gone.
 */
#include "StartUp.h"

#include <QMessageBox>

#include "DocumentReports.h"
#include "DocumentWindowFactory.h"
#include "GridColors.h"
#include "OwnedDialog.h"
#include "PictureReport.h"
#include "PrinterCommands.h"
#include "ProgramWindowContext.h"
#include "SettingsStore.h"
#include "TBarManager.h"
#include "TJQDataDocument.h"
#include "TMultiEditDialog.h"
#include "TNodeTypeDialog.h"
#include "TOptionDlg.h"
#include "TWindowServices.h"

namespace jq {

TNodeTypeDialog& NodeTypePicker(TMainForm& mainForm)
{
    return OwnedDialog<TNodeTypeDialog>(&mainForm, [&mainForm](QWidget*) {
        // The picker's buttons run the main window's insert and change-kind
        // commands and give the keys back to the active window's sheet.
        auto* picker = new TNodeTypeDialog(ProgramWindowContext(), &mainForm);
        picker->SetCommands({
            [&mainForm](CommandId id) { return mainForm.Action(id); },
            [&mainForm]() -> QWidget* {
                // Asked for at each call, as the active window changes while the picker stays.
                // With no active document window the answer is null.
                const TBaseFormInterface* window = mainForm.ActiveDocumentWindow();
                return window ? window->InputControl() : nullptr;
            },
        });
        return picker;
    });
}

TOptionDlg& OptionDialog(TMainForm& mainForm)
{
    return OwnedDialog<TOptionDlg>(&mainForm, [&mainForm](QWidget* parent) {
        auto* dialog = new TOptionDlg(parent);
        dialog->SetBarManager(&mainForm.BarManager());
        return dialog;
    });
}

TMultiEditDialog& TwoLineEditor(TMainForm& mainForm)
{
    return OwnedDialog<TMultiEditDialog>(&mainForm);
}

TMainForm::Services ProgramServices(TMainForm* const& form)
{
    TMainForm::Services services;
    services.createDocument = [](const QString& path) -> std::unique_ptr<JobDocument> {
        return std::make_unique<TJQDataDocument>(path);
    };
    // Captures the pointer variable itself, not its value: form may still be null now and is read
    // at each call. The variable must therefore live as long as these services.
    services.createDocumentWindow = [&form](DocumentMode mode) -> QWidget* {
        JobDocument* document = form ? form->Document() : nullptr;
        return CreateDocumentWindow(document ? document->Data() : nullptr, mode, ProgramWindowContext());
    };
    return services;
}

StartUpForms CreateStartUpForms(TMainForm& mainForm)
{
    StartUpForms forms;
    forms.settings = new SettingsStore(&mainForm);
    forms.settings->Load();
    mainForm.SetSettings(forms.settings, [&mainForm] { return &OptionDialog(mainForm); });

    // Starts from the services already set and replaces only the members below, so the others keep
    // their values when SetWindowServices puts the whole set back.
    TWindowServices services = WindowServices();
    services.gridInputColor = [] { return GridInputColor; };
    services.mainAction = [&mainForm](CommandId id) { return mainForm.Action(id); };
    services.pickNodeType = [&mainForm](bool changeMode) {
        TNodeTypeDialog& picker = NodeTypePicker(mainForm);
        if (changeMode)
            picker.ExecuteChange();
        else
            picker.ExecuteInsert();
    };
    services.editTwoLines = [&mainForm](QWidget*, QString& text) { return TwoLineEditor(mainForm).Execute(text); };
    services.printPicture = PrintPicture;
    // The bar manager's menu effect also animates the closing windows.
    services.menuAnimations = [&mainForm] { return mainForm.BarManager().Options().menuAnimation; };
    // The cover dialogs print through the one way every form is printed.
    services.outputReport = [](QWidget* asker, const TJQData& job, const PrintRequest& request, bool preview) {
        // CurrentSettings is called for each report rather than once here, so nothing read at
        // start-up is kept.
        OutputRequestedReport(asker, job, request, CurrentSettings(),
                              preview ? ReportAction::Preview : ReportAction::Print);
    };
    services.printerSetup = [](QWidget* asker) { RunPrinterSetup(asker); };
    SetWindowServices(std::move(services));
    return forms;
}

std::unique_ptr<QMessageBox> EscapedErrorBox(const QString& message)
{
    return std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString(), message, QMessageBox::Ok);
}

}  // namespace jq
