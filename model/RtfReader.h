#pragma once
// Reads RTF into a RichText: fonts, sizes, bold, italic, underline, colour,
// alignment, indents, bullets, tabs and paragraphs. Text is code page 932
// (\'hh pairs or raw bytes, a trail byte may be a backslash) or \uN with
// its fallback. Pictures, styles, document information and every other
// destination we do not show are skipped. Bounded: input size, nesting
// depth, word and number lengths; bad input is refused with a message.

#include <string>
#include <string_view>

#include "RichText.h"

namespace jq {

inline constexpr std::size_t kRtfMaxBytes = 16u << 20;
inline constexpr int kRtfMaxDepth = 256;

// True with the text in out; false with a message in error (out is then
// empty).
bool ReadRtf(std::string_view rtf, RichText& out, std::string& error);

}  // namespace jq
