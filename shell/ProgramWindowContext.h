#pragma once
// The one place the program makes the context its windows and dialogs are
// given: the program's window services, which the start-up fills, and the
// settings value of the store in force, live, so a saved change reaches
// open windows. Windows and dialogs never reach these themselves; they use
// their context.

#include "WindowContext.h"

namespace jq {

WindowContext ProgramWindowContext();

// The program's window services.
TWindowServices& WindowServices();
void SetWindowServices(TWindowServices services);

}  // namespace jq
