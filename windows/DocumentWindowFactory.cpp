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
    static std::map<DocumentWindowKind, DocumentWindowMaker> makers = {
        {DocumentWindowKind::Estimate, [](TJQData* data) -> QWidget* { return new TMitsumoriForm(data); }},
        {DocumentWindowKind::Billing, [](TJQData* data) -> QWidget* { return new TDekidakaForm(data); }},
        {DocumentWindowKind::Monthly, [](TJQData* data) -> QWidget* { return new TTukibetsuForm(data); }},
    };
    return makers;
}

}  // namespace

DocumentWindowMaker RegisterDocumentWindow(DocumentWindowKind kind, DocumentWindowMaker make)
{
    DocumentWindowMaker& slot = Makers()[kind];
    return std::exchange(slot, std::move(make));
}

QWidget* CreateDocumentWindow(DocumentWindowKind kind, TJQData* data)
{
    const auto found = Makers().find(kind);
    if (!data || found == Makers().end() || !found->second)
        return nullptr;
    return found->second(data);
}

QWidget* CreateDocumentWindow(TJQData* data, DocumentMode mode)
{
    return CreateDocumentWindow(
        mode == DocumentMode::Estimate ? DocumentWindowKind::Estimate : DocumentWindowKind::Billing, data);
}

}  // namespace jq
