#include "files/InputFile.h"

#include "files/OsCalls.h"
#include "files/posix/PathWalk.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kerbo {

InputFile::InputFile(const std::string& path, Waiting waiting)
    : name_(path),
      waits_(waiting == Waiting::ForInput)
{
    // Walked to as a save walks to its target: a stranger's link in a
    // sticky world-writable folder is not followed, and what was found is
    // what is opened.
    const detail::WalkedPath at = detail::WalkToOpen(path);
    if (!at.file.Valid())
        throw EFOpenError(path, ENOENT);
    if (S_ISDIR(at.info.st_mode))
        throw EFOpenError(path, EISDIR);
    if (S_ISSOCK(at.info.st_mode))
        throw EFOpenError(path, kNotAFileReason);
    // O_NONBLOCK: a FIFO without a writer must not hold the open; reading
    // then blocks as usual, unless nothing may wait.
    file_.Reset(detail::Reopen(at, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file_.Valid())
        throw EFOpenError(path, errno);
    const int flags = ::fcntl(file_.Get(), F_GETFL);
    if (flags < 0 || (waits_ && ::fcntl(file_.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0))
        throw EFOpenError(path, errno);
    TakeLock();
}

InputFile::InputFile(int fd, std::string name) : name_(std::move(name)), file_(fd, false)
{
    TakeLock();
}

InputFile::~InputFile() = default;

void InputFile::TakeLock()
{
    const int fd = file_.Get();
    struct stat info {};
    if (os::Current().fstat(fd, &info) != 0)
        throw EFOpenError(name_, errno);
    if (S_ISDIR(info.st_mode))
        throw EFOpenError(name_, EISDIR);
    identity_ = FileIdentity{info.st_dev, info.st_ino};
    regular_ = S_ISREG(info.st_mode);
    if (!regular_)
        return;
    if (os::Current().flock(fd, LOCK_SH | LOCK_NB) != 0)
        throw EFOpenError(name_, errno);
    lock_.Hold(fd);
    // Only now is the size that of a file nobody who locks is writing.
    if (os::Current().fstat(fd, &info) != 0)
        throw EFOpenError(name_, errno);
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    size_ = position >= 0 && info.st_size > position ? info.st_size - position : 0;
    left_ = size_;
}

std::size_t InputFile::ReadSome(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = os::Current().read(file_.Get(), buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waits_)
                return 0;
            // A descriptor handed over in non-blocking mode: wait for input.
            pollfd wait{file_.Get(), POLLIN, 0};
            ::poll(&wait, 1, -1);
            continue;
        }
        throw EReadError(name_, errno);
    }
}

} // namespace kerbo
