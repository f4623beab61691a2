#include "files/posix/WriteAll.h"

#include "files/OsCalls.h"

#include <cerrno>
#include <poll.h>

namespace kerbo::detail {

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = os::Current().write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor handed over in non-blocking mode (a pipe whose
            // reader is slow): wait until it takes more.
            pollfd wait{fd, POLLOUT, 0};
            ::poll(&wait, 1, -1);
            continue;
        }
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace kerbo::detail
