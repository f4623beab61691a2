/*
 * Fills standard descriptors 0 to 2 that are closed at start with /dev/null and records which ones
 * were closed, so files opened later cannot take those numbers; WidenPipe enlarges a pipe's buffer
 * where the platform allows.
 */
#include "files/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

namespace kerbo {

namespace {

bool closed[3];

} // namespace

void HoldClosedStandardStreams()
{
    for (int fd = 0; fd < 3; ++fd) {
        // Open descriptors, and fcntl failures other than EBADF, are skipped.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: `fd` itself, the ones below it being open.
        const int standIn = ::open("/dev/null", O_PATH | O_CLOEXEC);
        if (standIn >= 0 && standIn != fd) {
            ::dup2(standIn, fd);
            ::close(standIn);
        }
        // The slot is marked closed even where /dev/null could not be opened.
        closed[fd] = true;
    }
}

bool StandardStreamClosed(int fd)
{
    return fd >= 0 && fd < 3 && closed[fd];
}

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
