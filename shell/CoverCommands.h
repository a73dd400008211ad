#pragma once
// The main window's cover command: the cover editor of the document's mode.

namespace jq {

class TMainForm;

class CoverCommands {
public:
    // Nothing without a document; otherwise the editor of its mode.
    static void EditCover(TMainForm& form);
    // Bill mode: the invoice cover wizard on the month of the active window
    // (1 without one).
    static void EditInvoiceCover(TMainForm& form);
};

}  // namespace jq
