#include "ProgramWindowContext.h"

#include "SettingsStore.h"

namespace jq {

WindowContext ProgramWindowContext()
{
    return {&WindowServices(), &CurrentSettings()};
}

}  // namespace jq
