#pragma once
// The forms name the Windows Japanese fonts; on Linux the IPA fonts stand
// in for them with matching proportions.

namespace jq {

void InstallFontSubstitutes();

}  // namespace jq
