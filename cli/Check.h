#pragma once

#include "conversion/StoredLineStream.h"

#include <string>
#include <string_view>

namespace kerbo::cli {

// What is wrong with one route value: empty when it is a decimal number
// ("-12.345", "+7", "90.00000") within -limit to limit.
std::string CheckValue(std::string_view value, int limit, const char* what);

// The notes of --check on one counted line of the list `name`, appended to
// `notes` as "NAME:LINE: message" lines, LINE being the line of the file the
// stored line starts on: for a converted line, each value (lat in field 13,
// lon in field 12) that is not a decimal number in range; for a skipped line
// after the header, why it was skipped. Returns the number of bad values;
// skipped lines are no fault.
std::size_t CheckLine(const StoredLine& line, bool converted, std::string_view name, std::string& notes);

} // namespace kerbo::cli
