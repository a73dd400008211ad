/*
 * Keeps one services object for the whole run; SetWindowServices assigns into it, so pointers
 * already handed out stay valid.
 */
#include "ProgramWindowContext.h"

#include <utility>

#include "SettingsStore.h"

namespace jq {

WindowContext ProgramWindowContext()
{
    return {&WindowServices(), &CurrentSettings()};
}

TWindowServices& WindowServices()
{
    static TWindowServices services;
    return services;
}

void SetWindowServices(TWindowServices services)
{
    WindowServices() = std::move(services);
}

}  // namespace jq
