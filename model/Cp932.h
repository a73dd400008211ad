#pragma once
// Conversion between the program's UTF-8 texts and code page 932, the
// encoding of everything outside the program (data files, clipboard records,
// INI files, old formats). This is the only place that calls iconv.

#include <cstddef>
#include <string>
#include <string_view>

namespace jq {

// True for a byte that starts a double-byte character of code page 932.
bool IsCp932LeadByte(unsigned char byte);

// UTF-8 to code page 932. A character code page 932 cannot hold, and a broken
// UTF-8 sequence, becomes "?".
std::string ToCp932(std::string_view utf8);

// Code page 932 to UTF-8. An undefined byte or pair, and a lead byte at the
// very end, becomes "?".
std::string FromCp932(std::string_view cp932);

// Number of bytes the text takes in code page 932.
std::size_t Cp932Length(std::string_view utf8);

// The longest head of a code page 932 text that fits in maxBytes without
// splitting a double-byte character.
std::string_view CutCp932Bytes(std::string_view cp932, std::size_t maxBytes);

// The same cut applied to a UTF-8 text, counted in code page 932 bytes.
std::string CutToCp932Length(std::string_view utf8, std::size_t maxBytes);

// UTF-8 text with every character code page 932 cannot hold replaced by "?",
// so what the screen shows is what the file keeps.
std::string Cp932Safe(std::string_view utf8);

namespace detail {
// The conversions straight through iconv, which the two above must match
// byte for byte (they keep the characters met before).
std::string ToCp932ThroughIconv(std::string_view utf8);
std::string FromCp932ThroughIconv(std::string_view cp932);
}  // namespace detail

}  // namespace jq
