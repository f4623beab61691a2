#pragma once

namespace kerbo {

// The descriptors of standard input and output: the same numbers in the C
// library of every system.
inline constexpr int kStandardInputFd = 0;
inline constexpr int kStandardOutputFd = 1;

// Notes which of standard input, output and error the program was started
// without. On POSIX a closed one's number then holds a stand-in that takes
// no bytes either way, so that no file opened later takes the number: the
// list read as standard output, messages written into a route file.
void HoldClosedStandardStreams();

// Whether standard input or output (`fd` 0 or 1) was closed at the start.
bool StandardStreamClosed(int fd);

// A pipe on `fd` that holds more makes fewer turns between writer and
// reader; where the system has no such request, or refuses it, nothing
// changes.
void WidenPipe(int fd);

} // namespace kerbo
