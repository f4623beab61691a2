#include "files/StandardStreams.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace kerbo {

void WidenPipe([[maybe_unused]] int fd)
{
#if defined(F_SETPIPE_SZ)
    constexpr int kPipeSize = 1 << 20;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode))
        ::fcntl(fd, F_SETPIPE_SZ, kPipeSize);
#endif
}

} // namespace kerbo
