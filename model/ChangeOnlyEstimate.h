#pragma once
// The change-only estimate: a change contract turned into a new untitled
// first-contract estimate of the changed items only, for asking prices of
// the change alone.

namespace jq {

class TJQData;

// The undo group goes first (it points at rows about to go), then every
// item row whose amount did not change; the rows left carry the change in
// both value columns; the months are cleared, the change number becomes 0,
// the mode estimate, the name kChangeOnlyEstimateName.
void MakeChangeOnlyEstimate(TJQData& data);

// The untitled name of the change-only estimate.
inline constexpr const char* kChangeOnlyEstimateName = "無題.Jq6";

}  // namespace jq
