#include "files/StandardStreams.h"

#include <windows.h>

namespace kerbo {

// A Windows process started without a standard handle has none to reuse:
// nothing to hold.
void HoldClosedStandardStreams() {}

bool StandardStreamClosed(int fd)
{
    const HANDLE handle = ::GetStdHandle(fd == kStandardInputFd ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

// A Windows pipe keeps the size its maker gave it.
void WidenPipe(int) {}

} // namespace kerbo
