#pragma once

#include <string>
#include <string_view>

namespace kerbo {

// The text as a text area stores it, in one pass: a CR LF pair stays one line
// break, every other CR and every LF becomes a CR LF of its own, and the text
// ends before its first NUL.
std::string NormaliseLineBreaks(std::string_view text);

// Whether `text` is already in that form: no NUL, every CR the start of a
// CR LF and every LF its end.
bool IsNormalised(std::string_view text);

inline constexpr std::string_view kLineBreak = "\r\n";

} // namespace kerbo
