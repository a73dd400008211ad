/*
 * Holds the one changeable input colour, which starts as the classic one.
 */
#include "GridColors.h"

namespace jq {

QColor GridInputColor = QColor::fromRgb(kClassicInputColor);

}  // namespace jq
