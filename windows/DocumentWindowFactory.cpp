#include "DocumentWindowFactory.h"

#include "TMitsumoriForm.h"

namespace jq {

QWidget* CreateDocumentWindow(TJQData* data, int mode)
{
    if (!data)
        return nullptr;
    switch (mode) {
    case 0:
        return new TMitsumoriForm(data);
    default:
        // The billing window comes with bill mode; until then a job in bill
        // mode opens without a sheet window.
        return nullptr;
    }
}

}  // namespace jq
