#pragma once
// Field encodings of node records and data-file blocks: every field is an
// int32 byte count followed by its bytes. Texts are UTF-8 in memory and code
// page 932 in the stream, stored with a closing 0 byte (count = bytes + 1).
// Writers give false when the stream takes fewer bytes than asked. Readers
// give false on a count that does not fit the field or exceeds the bytes
// left, step back to the field's start then, and never allocate more than
// the bytes the stream still holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ByteStream.h"

namespace jq {

bool WriteStringField(ByteStream& s, std::string_view utf8);
bool WriteCStringField(ByteStream& s, std::string_view utf8);
bool WriteDoubleField(ByteStream& s, double value);
bool WriteDoubleArrayField(ByteStream& s, const double* values, int count);
bool WriteIntField(ByteStream& s, int32_t value);
bool WriteIntArrayField(ByteStream& s, const int32_t* values, int count);
bool WriteBoolField(ByteStream& s, bool value);
bool WriteDateField(ByteStream& s, double date);
// Memo bytes (rich text) are kept as they are, no conversion.
bool WriteMemoField(ByteStream& s, const std::string& bytes);

// Texts end at their first 0 byte; a count of 0 gives the empty text.
bool ReadStringField(ByteStream& s, std::string& utf8);
// A count above maxLength is cut to maxLength and only that many bytes are
// read (the block markers are probed this way).
bool ReadCStringField(ByteStream& s, std::string& utf8, int maxLength);
bool ReadDoubleField(ByteStream& s, double& value);
bool ReadDoubleArrayField(ByteStream& s, double* values, int count);
bool ReadIntField(ByteStream& s, int32_t& value);
bool ReadIntArrayField(ByteStream& s, int32_t* values, int count);
bool ReadBoolField(ByteStream& s, bool& value);
// Keeps only the date part of the stored date-time; NaN or infinity fails.
bool ReadDateField(ByteStream& s, double& date);
bool ReadMemoField(ByteStream& s, std::string& bytes);

}  // namespace jq
