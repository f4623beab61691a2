#include "files/posix/InPlaceWrite.h"

#include "files/FileErrors.h"
#include "files/OsCalls.h"
#include "files/ScratchFile.h"
#include "files/posix/EndingSignals.h"
#include "files/posix/TemporaryFile.h"
#include "files/posix/WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kerbo::detail {

InPlaceWrite::InPlaceWrite(int targetFolder, bool besideTarget)
{
    if (besideTarget)
        staging_ = UnnamedFileIn(targetFolder);
    if (staging_.Valid())
        return;
    stagingFolder_ = TemporaryFolder();
    staging_ = UnnamedFileAt(stagingFolder_);
    if (!staging_.Valid())
        throw EFCreateError(stagingFolder_, errno);
}

int InPlaceWrite::CopyOver(int target, std::uint64_t size) const
{
    // Once the old file changes (its size reserved, its first byte), the new
    // text is written whole: a signal that would end the process waits
    // until then, whichever thread it reaches.
    EndingSignalsHeld held;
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
