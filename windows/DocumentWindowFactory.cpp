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

QWidget* CreateDocumentWindow(TJQData* data, int mode)
{
    switch (mode) {
        case 0:
            return CreateDocumentWindow(DocumentWindowKind::Estimate, data);
        case 1:
            return CreateDocumentWindow(DocumentWindowKind::Billing, data);
        default:
            return nullptr;
    }
}

}  // namespace jq
