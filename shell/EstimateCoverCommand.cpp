/*
 * Opens the cover editor for the form's job, which must exist, after bringing its figures up to
 * date. The short overload supplies the print style and template folder, then calls the full one.
 */
#include "EstimateCoverCommand.h"

#include "AppPaths.h"
#include "JobDocument.h"
#include "ProgramWindowContext.h"
#include "SettingsStore.h"
#include "THyoushiDialog.h"
#include "TJQData.h"
#include "TMainForm.h"
#include "TRitchEditDialog.h"
#include "UserSettings.h"

namespace jq {

void EditEstimateCover(TMainForm& form)
{
    EditEstimateCover(form, CurrentSettings().mitsumoriStyle, ExecutableFolder());
}

void EditEstimateCover(TMainForm& form, int printStyle, const QString& templateFolder)
{
    JobDocument* document = form.Document();
    TJQData* job = document ? document->Data() : nullptr;
    if (!job)
        return;
    // Pending edits go in first, so that the recompute counts them.
    form.CommitPendingEdits();
    document->Recompute();
    // Opening the cover marks the job modified, cancelled or not.
    job->NoteEdited(TEditScope::Text);
    // Any other style shows no dialog, though the job is already recomputed and marked by now.
    if (printStyle == 1) {
        THyoushiDialog dialog(*job, ProgramWindowContext(), &form);
        dialog.Execute();
    } else if (printStyle == 0) {
        TRitchEditDialog dialog(*job, ProgramWindowContext(), &form);
        dialog.EditCover(templateFolder);
    }
}

}  // namespace jq
