#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kerbo::ui {

// The text areas show the bytes of a list as Windows-1252, the code page the
// lists come from. Every byte has a character: the five that Windows-1252
// leaves undefined show as the control characters of the same number, so a
// text goes into an area and comes out byte for byte.
//
// Line breaks cross over as well: CR LF in the bytes is one "\n" in the area.

// `bytes`, with only CR LF breaks and no NUL, as the area's text.
QString DecodeCp1252(std::string_view bytes);

// The area's text as bytes: each break as CR LF, each character that
// Windows-1252 cannot hold as "?".
std::string EncodeCp1252(QStringView text);

} // namespace kerbo::ui
