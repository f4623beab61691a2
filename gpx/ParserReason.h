#pragma once

#include <expat.h>

#include <string>

namespace kerbo::gpx {

// Why Expat refused a file, in German for the faults files really have;
// the rare rest names Expat's own words.
std::string ParserReason(XML_Error error);

} // namespace kerbo::gpx
