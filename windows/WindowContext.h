#pragma once
// What a document window or dialog is given when it is made: the services
// of the main window and the settings value in force. Both are held by
// whoever makes the context (the shell for the program, a test for its
// windows) and outlive every window given it; the settings are the live
// value, so a change made in the settings dialog reaches open windows.

#include "SheetDefinition.h"
#include "TWindowServices.h"
#include "UserSettings.h"

namespace jq {

struct WindowContext {
    TWindowServices* services = nullptr;
    const UserSettings* settings = nullptr;

    TWindowServices& Services() const { return *services; }
    const UserSettings& Settings() const { return *settings; }
    sheets::NumberFormats Formats() const { return sheets::NumberFormats::FromSettings(*settings); }
};

// A window's or dialog's hold on its context: Services() and Settings()
// read as the globals they replace did.
class WithWindowContext {
public:
    explicit WithWindowContext(const WindowContext& context) : context_(context) {}

    const WindowContext& Context() const { return context_; }
    TWindowServices& Services() const { return context_.Services(); }
    const UserSettings& Settings() const { return context_.Settings(); }

private:
    WindowContext context_;
};

}  // namespace jq
