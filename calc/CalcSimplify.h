#pragma once
// Rewriting an operation list into an equivalent, smaller one before it is
// evaluated: constants folded, redundant parentheses removed, repeated
// variables turned into powers, like terms combined.

#include "CalcOp.h"

namespace jq {

// Repeats whole passes until one changes nothing.
void CalcSimplify(CalcOpList& ops);

// Only the part every evaluation needs: a call written with parentheses,
// 「mod(7,3)」, takes the group's values as its own arguments.
void CalcUnwrapCallArguments(CalcOpList& ops);

}  // namespace jq
