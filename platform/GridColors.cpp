#include "GridColors.h"

namespace jq {

QColor GridInputColor(0xFF, 0xFF, 0xE1);
bool GridColorEnabled = true;

}  // namespace jq
