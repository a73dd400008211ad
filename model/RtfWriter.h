#pragma once
// Writes a RichText as RTF in code page 932: seven-bit text only, every byte
// from 0x80 on and both bytes of a double-byte character as \'hh, \uN with
// a "?" fallback for characters code page 932 cannot hold. Only what changes
// from one run to the next is written, as the word processors do.

#include <string>

#include "RichText.h"

namespace jq {

std::string WriteRtf(const RichText& text);

}  // namespace jq
