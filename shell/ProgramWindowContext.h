#pragma once
// The one place the program makes the context its windows and dialogs are
// given: the window services the start-up fills and the settings value of
// the store in force, live, so a saved change reaches open windows.

#include "WindowContext.h"

namespace jq {

WindowContext ProgramWindowContext();

}  // namespace jq
