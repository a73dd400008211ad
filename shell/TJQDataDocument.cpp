#include "TJQDataDocument.h"

#include "ImportDosData.h"

namespace jq {

bool TJQDataDocument::ImportDos(QString& errorText)
{
    std::string error;
    if (ImportDosData(*data_, error))
        return true;
    errorText = QString::fromStdString(error);
    return false;
}

}  // namespace jq
