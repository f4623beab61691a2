#pragma once

#include <string>
#include <string_view>

namespace kerbo::gpx {

// The text of a GPX file as its reader reads it, in UTF-8, for showing:
// decoded by its byte-order mark (UTF-8, UTF-16 LE or BE) or, without one,
// as its XML declaration names the encoding (UTF-8, US-ASCII, ISO-8859-1,
// and the single-byte encodings of SingleByteMap); UTF-8 where it names
// none. A mark is no text and is left out. An encoding the reader does not
// know is shown as Windows-1252, as a list is: its error says why it is not
// read. The result is a view of `bytes`, where they are the text already,
// or of `buffer`.
std::string_view GpxTextForShowing(std::string_view bytes, std::string& buffer);

// The encoding the XML declaration at the start of `bytes` names; empty
// where there is no declaration or it names none.
std::string_view DeclaredEncoding(std::string_view bytes);

} // namespace kerbo::gpx
