#include "files/posix/FileRights.h"

#include "files/OsCalls.h"

#include <string>
#include <sys/xattr.h>
#include <unistd.h>

namespace kerbo::detail {

namespace {

void CopyAttributes(int from, int to)
{
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    std::string names(static_cast<std::size_t>(size), '\0');
    size = ::flistxattr(from, names.data(), names.size());
    if (size <= 0)
        return;
    names.resize(static_cast<std::size_t>(size));
    std::string value;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            continue;
        value.resize(static_cast<std::size_t>(length));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got >= 0)
            ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0);
    }
}

} // namespace

bool TakeOverOwner(int to, const struct stat& old)
{
    return os::Current().fchown(to, old.st_uid, old.st_gid) == 0;
}

void TakeOverRights(int from, int to, const struct stat& old)
{
    mode_t mode = old.st_mode & 07777;
    if (::geteuid() != 0)
        mode &= ~mode_t{S_ISUID | S_ISGID};
    ::fchmod(to, mode);
    CopyAttributes(from, to);
}

} // namespace kerbo::detail
