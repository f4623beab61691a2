#include "files/StandardStreams.h"

namespace kerbo {

// A Windows pipe keeps the size its maker gave it.
void WidenPipe(int) {}

} // namespace kerbo
