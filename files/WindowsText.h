#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace kerbo {

// Names are UTF-8 inside the program; the wide Windows calls take UTF-16.
std::wstring ToWide(std::string_view utf8);
std::string ToUtf8(std::wstring_view wide);

// The name the wide file calls get for `path`: full, normalised as Windows
// normalises a name ("/" and "\" alike, "." and ".." resolved) and with the
// prefix \\?\, so that a path of 260 characters or more works as any other;
// a device (NUL, CON) stays \\.\NAME. Messages keep the path as
// the user gave it, never this name.
std::wstring SystemName(std::string_view path);

} // namespace kerbo

#endif
