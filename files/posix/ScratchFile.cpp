/*
 * Holds bytes that are written first and read back afterwards, in an unnamed file in the given
 * folder, or in the temporary folder where that fails. The name used in error messages says which
 * folder holds it. The first Read rewinds to the start.
 */
#include "files/ScratchFile.h"

#include "files/FileErrors.h"
#include "files/OsCalls.h"
#include "files/posix/TemporaryFile.h"
#include "files/posix/WriteAll.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace kerbo {

struct ScratchFile::File {
    detail::Descriptor fd;
};

std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    // An unset or empty TMPDIR gives "/tmp".
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

std::string ScratchName(const std::string& folder)
{
    return "Zwischenspeicher in " + (folder.empty() ? std::string(".") : folder);
}

ScratchFile::ScratchFile(const std::string& folder) : file_(std::make_unique<File>())
{
    std::string at = folder;
    file_->fd = detail::UnnamedFileAt(at);
    // The second try is skipped where the given folder already is the temporary one.
    if (!file_->fd.Valid() && at != TemporaryFolder()) {
        at = TemporaryFolder();
        file_->fd = detail::UnnamedFileAt(at);
    }
    name_ = ScratchName(at);
    if (!file_->fd.Valid())
        throw EWriteError(name_, errno);
}

ScratchFile::~ScratchFile() = default;

void ScratchFile::Write(std::string_view bytes)
{
    if (!detail::WriteAll(file_->fd.Get(), bytes))
        throw EWriteError(name_, errno);
}

std::size_t ScratchFile::Read(char* to, std::size_t size)
{
    // Only the first read seeks to the start; later reads go on from where the last one ended.
    if (!reading_) {
        reading_ = true;
        if (::lseek(file_->fd.Get(), 0, SEEK_SET) != 0)
            throw EReadError(name_, errno);
    }
    for (;;) {
        const ssize_t got = os::Current().read(file_->fd.Get(), to, size);
        // A return of 0 means the end of the bytes written. EINTR is retried.
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw EReadError(name_, errno);
    }
}

} // namespace kerbo
