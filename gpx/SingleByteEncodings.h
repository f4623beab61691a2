#pragma once

#include <string_view>

namespace kerbo::gpx {

// The single-byte encodings that German tools write and Expat does not know
// itself: windows-1252 and ISO-8859-15 (and Latin-1 under names Expat does
// not take). Fills `map` with the character of every byte, as Expat's
// unknown-encoding handler gives it; false for any other name. Names are
// compared as XML compares them, whatever their case.
bool SingleByteMap(std::string_view name, int (&map)[256]);

// Whether two encoding names are the same name, as XML compares them:
// whatever their case.
bool SameEncodingName(std::string_view a, std::string_view b);

} // namespace kerbo::gpx
