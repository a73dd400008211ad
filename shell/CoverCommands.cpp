#include "CoverCommands.h"

#include <exception>

#include "EstimateCoverCommand.h"
#include "JobDocument.h"
#include "ProgramWindowContext.h"
#include "TJQData.h"
#include "TMainForm.h"
#include "TSyogenDialog.h"

namespace jq {

void CoverCommands::EditCover(TMainForm& form)
{
    const JobDocument* document = form.Document();
    if (!document || !document->Data())
        return;
    if (document->Mode() != DocumentMode::Estimate)
        EditInvoiceCover(form);
    else
        EditEstimateCover(form);
}

void CoverCommands::EditInvoiceCover(TMainForm& form)
{
    JobDocument* document = form.Document();
    TJQData* data = document ? document->Data() : nullptr;
    if (!data)
        return;
    form.CommitPendingEdits();
    document->Recompute();
    // Opening the cover marks the job modified, cancelled or not.
    data->NoteEdited(TEditScope::Text);
    const TBaseFormInterface* window = form.ActiveDocumentWindow();
    const int month = window ? window->GetMonth() : 1;
    {
        // What the wizard writes is told once it closes.
        TEditGroup wizardEdits(*data);
        try {
            TSyogenDialog dialog(*data, ProgramWindowContext(), &form);
            dialog.SetMonth(month);
            form.RunDialog(dialog);
        } catch (const std::exception&) {
            // The wizard's own messages have been shown; the command ends here.
        }
        // The wizard wrote the month's tax and retention through their own
        // setters: the job is worked out and the windows show them.
        data->NoteEdited(TEditScope::Figures);
    }
}

}  // namespace jq
