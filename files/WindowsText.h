#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace kerbo {

// Names are UTF-8 inside the program; the wide Windows calls take UTF-16.
std::wstring ToWide(std::string_view utf8);
std::string ToUtf8(std::wstring_view wide);

} // namespace kerbo

#endif
