#pragma once
// The texts of the cell grid's values and their reading back: whole numbers
// by a print pattern ("%5d", "第%d期") or a number pattern ("#,##0"),
// decimals by the model's number formatter, date-times (days since
// 1899-12-30) by a date pattern ("yyyy/mm/dd hh:nn"). Readers are strict:
// a text they cannot read wholly is refused, never read in part.

#include "GridTypes.h"

#include <QString>
#include <cstdint>

namespace jq {

// An empty pattern gives the plain decimal; a pattern with "%" is a print
// pattern for one whole number (d, u, x, X with flags "-" "0", width and
// precision); any other is a number pattern. A print pattern the grid
// cannot read gives the plain decimal.
QString FormatCellInt(const QString& pattern, std::int32_t value);
// The model's float format; an empty pattern gives the general format.
QString FormatCellDouble(const QString& pattern, double value);
// An empty pattern gives the time alone for a value within the first day,
// date and time when there is a time of day, else the date alone.
// Patterns: yyyy yy m mm d dd ddd dddd (weekday) h hh n nn s ss z zzz, m
// after h being the minutes; quoted text and other characters as they are.
// A value outside the years 1..9999 gives an empty text.
QString FormatCellDate(const QString& pattern, TDateTime value);

// Decimal whole number within 32 bits, spaces around it allowed.
bool ReadCellInt(const QString& text, std::int32_t& value);
// A finite decimal number ("1.5e3" too), spaces around it allowed.
bool ReadCellDouble(const QString& text, double& value);
// "yyyy/m/d" (or with "-" or ".", or "yyyy年m月d日"), optionally followed
// by "h:mm" or "h:mm:ss", or such a time alone; a date that does not exist
// is refused.
bool ReadCellDate(const QString& text, TDateTime& value);

}  // namespace jq
