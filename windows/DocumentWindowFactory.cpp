/*
 * Keeps one table from window kind to maker, which both registration and creation reach through
 * Makers(). The mode overload only picks a kind, so a maker registered for Estimate or Billing
 * also serves requests by mode.
 */
#include "DocumentWindowFactory.h"

#include <map>
#include <utility>

#include "TDekidakaForm.h"
#include "TMitsumoriForm.h"
#include "TTukibetsuForm.h"

namespace jq {

namespace {

std::map<DocumentWindowKind, DocumentWindowMaker>& Makers()
{
    // Built on the first call, so a registration made during static initialisation already finds
    // the three entries.
    static std::map<DocumentWindowKind, DocumentWindowMaker> makers = {
        {DocumentWindowKind::Estimate,
         [](TJQData* data, const WindowContext& context) -> QWidget* { return new TMitsumoriForm(data, context); }},
        {DocumentWindowKind::Billing,
         [](TJQData* data, const WindowContext& context) -> QWidget* { return new TDekidakaForm(data, context); }},
        {DocumentWindowKind::Monthly,
         [](TJQData* data, const WindowContext& context) -> QWidget* { return new TTukibetsuForm(data, context); }},
    };
    return makers;
}

}  // namespace

DocumentWindowMaker RegisterDocumentWindow(DocumentWindowKind kind, DocumentWindowMaker make)
{
    // A kind without an entry gets an empty one here, so the caller receives an empty maker;
    // putting that back makes CreateDocumentWindow give null again.
    DocumentWindowMaker& slot = Makers()[kind];
    return std::exchange(slot, std::move(make));
}

QWidget* CreateDocumentWindow(DocumentWindowKind kind, TJQData* data, const WindowContext& context)
{
    const auto found = Makers().find(kind);
    if (!data || found == Makers().end() || !found->second)
        return nullptr;
    return found->second(data, context);
}

QWidget* CreateDocumentWindow(TJQData* data, DocumentMode mode, const WindowContext& context)
{
    return CreateDocumentWindow(
        mode == DocumentMode::Estimate ? DocumentWindowKind::Estimate : DocumentWindowKind::Billing, data, context);
}

}  // namespace jq
