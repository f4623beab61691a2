#pragma once

namespace kerbo {

// The descriptors of standard input and output: the same numbers in the C
// library of every system.
inline constexpr int kStandardInputFd = 0;
inline constexpr int kStandardOutputFd = 1;

// A pipe on `fd` that holds more makes fewer turns between writer and
// reader; where the system has no such request, or refuses it, nothing
// changes.
void WidenPipe(int fd);

} // namespace kerbo
