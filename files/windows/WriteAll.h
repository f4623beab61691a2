#pragma once

#include <string_view>
#include <windows.h>

namespace kerbo::detail {

// Writes all of `bytes` through the system-call seam, in pieces a DWORD can
// count; false with the error in GetLastError when that fails.
bool WriteAll(HANDLE file, std::string_view bytes);

} // namespace kerbo::detail
