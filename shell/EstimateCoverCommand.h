#pragma once
// The cover command in estimate mode: the contractor's cover dialog or the
// free rich-text cover editor, by the estimate print style.

#include <QString>

namespace jq {

class TMainForm;

// Recomputes the job and marks it modified (opening the cover counts as a
// change, also when it is cancelled), then runs the cover of the print
// style: 1 the contractor's form, 0 the rich-text cover from the template
// in templateFolder.
void EditEstimateCover(TMainForm& form);
void EditEstimateCover(TMainForm& form, int printStyle, const QString& templateFolder);

}  // namespace jq
