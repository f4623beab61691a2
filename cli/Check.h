#pragma once

#include "conversion/StoredLineStream.h"

#include <string>
#include <string_view>

namespace kerbo::cli {

// What is wrong with one route value: empty when it is a decimal number
// ("-12.345", "+7", "90.00000") within -limit to limit.
std::string CheckValue(std::string_view value, int limit, const char* what);

// GPX keeps longitudes below 180 (its schema: -180 to less than 180), so a
// route point on the antimeridian written as 180 cannot go into GPX as it
// is: the note for such a longitude, which CheckValue accepts; empty for
// every other.
std::string CheckGpxLongitude(std::string_view value);

// The notes of --check on one counted line of the list `name`, appended to
// `notes` as "NAME:LINE: message" lines, LINE being the line of the file the
// stored line starts on: for a converted line, each value (lat in field 13,
// lon in field 12) that is not a decimal number in range; for a skipped line
// after the header, why it was skipped. Returns the number of bad values;
// skipped lines are no fault.
std::size_t CheckLine(const StoredLine& line, bool converted, std::string_view name, std::string& notes);

} // namespace kerbo::cli
