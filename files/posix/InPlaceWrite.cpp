#include "files/posix/InPlaceWrite.h"

#include "files/FileErrors.h"
#include "files/OsCalls.h"
#include "files/SaveSignals.h"
#include "files/posix/TemporaryFile.h"
#include "files/posix/WriteAll.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace kerbo::detail {

InPlaceWrite::InPlaceWrite(int targetFolder)
{
    staging_ = UnnamedFileIn(targetFolder);
    if (staging_.Valid())
        return;
    const char* folder = std::getenv("TMPDIR");
    stagingFolder_ = folder && *folder ? folder : "/tmp";
    const Descriptor elsewhere(
        os::Current().open(AT_FDCWD, stagingFolder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (elsewhere.Valid())
        staging_ = UnnamedFileIn(elsewhere.Get());
    if (!staging_.Valid())
        throw EFCreateError(stagingFolder_, errno);
}

int InPlaceWrite::CopyOver(int target, std::uint64_t size) const
{
    // Once the first byte of the old file changes, the new text is written
    // whole: a signal that would end the process waits until then.
    SignalsHeld held;
    if (size > 0) {
        if (const int error = os::Current().fallocate(target, 0, static_cast<off_t>(size)))
            return error;
    }
    if (::lseek(target, 0, SEEK_SET) != 0)
        return errno;
    std::string block(std::size_t{1} << 16, '\0');
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(staging_.Get(), block.data(), block.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        if (!WriteAll(target, std::string_view(block.data(), static_cast<std::size_t>(got))))
            return errno;
        at += got;
    }
    if (::ftruncate(target, static_cast<off_t>(size)) != 0 || os::Current().fsync(target) != 0)
        return errno;
    return 0;
}

} // namespace kerbo::detail
