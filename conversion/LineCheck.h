#pragma once

#include "conversion/Notes.h"
#include "conversion/StoredLineStream.h"

#include <string>
#include <string_view>

namespace kerbo {

// What is wrong with one route value: empty when it is a decimal number
// ("-12.345", "+7", "90.00000") within -limit to limit.
std::string CheckValue(std::string_view value, int limit, const char* what);

// The notes of a check of one counted line of a list, LINE being the line
// of the file the stored line starts on: for a converted line, each value
// (lat in field 13, lon in field 12) that is not a decimal number in range;
// for a skipped line after the header, why it was skipped. Returns the
// number of bad values; skipped lines are no fault.
std::size_t CheckLine(const StoredLine& line, bool converted, Notes& notes);

} // namespace kerbo
