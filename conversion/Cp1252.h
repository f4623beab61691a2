#pragma once

#include <cstddef>
#include <functional>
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
// is no part of a valid UTF-8 character (as DecodeUtf8 reads it: no
// overlong form, no surrogate) becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);

// The same conversions for texts too large to copy whole: their result
// handed to `take` in pieces, in order. Long runs of plain ASCII, which both
// encodings write alike, are lent as they stand in the text; everything else
// is converted into pieces of a bounded size. A piece is valid during its
// call of `take`. An empty text gives no piece.
void Cp1252ToUtf8(std::string_view bytes, const std::function<void(std::string_view)>& take);
void Utf8ToCp1252(std::string_view utf8, const std::function<void(std::string_view)>& take);

// The size of Cp1252ToUtf8(bytes), without making it.
std::size_t Utf8Size(std::string_view bytes);

// The character of one byte: its Unicode code point.
char32_t Cp1252Character(unsigned char byte);

// The length of the run of plain ASCII (bytes 1 to 127, the same in both
// encodings) at the start of `text`.
std::size_t PlainAsciiRun(std::string_view text);

} // namespace kerbo
