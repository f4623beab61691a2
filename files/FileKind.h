#pragma once

#include <string>

namespace kerbo {

// Whether `path` names a regular file, links followed: not a folder, a
// device or a FIFO, and not missing.
bool IsRegularFile(const std::string& path);

} // namespace kerbo
