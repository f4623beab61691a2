#pragma once

#include <string_view>

namespace kerbo::detail {

// Writes all of `bytes` through the system-call seam; false with errno set
// when that fails.
bool WriteAll(int fd, std::string_view bytes);

} // namespace kerbo::detail
