#include "DocumentWindowFactory.h"

#include "TDekidakaForm.h"
#include "TMitsumoriForm.h"

namespace jq {

QWidget* CreateDocumentWindow(TJQData* data, int mode)
{
    if (!data)
        return nullptr;
    switch (mode) {
        case 0:
            return new TMitsumoriForm(data);
        case 1:
            return new TDekidakaForm(data);
        default:
            return nullptr;
    }
}

}  // namespace jq
