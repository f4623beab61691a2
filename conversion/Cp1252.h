#pragma once

#include <string>
#include <string_view>

namespace kerbo {

// The text areas show the bytes of a list as Windows-1252, the code page the
// lists come from, and hold them as UTF-8. Every byte has a character: the
// five that Windows-1252 leaves undefined show as the control characters of
// the same number, so a text goes into an area and comes out byte for byte.
// Line breaks pass unchanged.

std::string Cp1252ToUtf8(std::string_view bytes);

// Each character that Windows-1252 cannot hold, each NUL and each byte that
// is no part of a valid UTF-8 character becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);

} // namespace kerbo
