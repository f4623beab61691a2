/*
 * Identifies a file by device and inode number, through stat for a path (links followed) or fstat
 * for an open descriptor; nullopt where that call fails.
 */
#include "files/FileIdentity.h"

#include <sys/stat.h>

namespace kerbo {

std::optional<FileIdentity> TargetIdentity(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<FileIdentity> DescriptorIdentity(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

} // namespace kerbo
