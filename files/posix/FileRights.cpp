#include "files/posix/FileRights.h"

#include "files/OsCalls.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <sys/xattr.h>
#include <unistd.h>

namespace kerbo::detail {

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

// The names of the extended attributes of `fd`, each ended by a NUL.
std::string AttributeNames(int fd)
{
    ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size <= 0)
        return {};
    std::string names(static_cast<std::size_t>(size), '\0');
    size = ::flistxattr(fd, names.data(), names.size());
    names.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return names;
}

template <typename Each>
void ForEachName(const std::string& names, Each each)
{
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1)
        each(names.c_str() + at);
}

// What the new file took from its folder that the old file lacks (the
// folder's default ACL, above all) goes again; the system's own labels
// (security.*) stay as the system set them. False where an ACL that would
// widen or narrow the access stays.
bool DropWhatTheOldLacks(int from, int to)
{
    bool kept = true;
    ForEachName(AttributeNames(to), [&](const char* name) {
        if (std::string_view(name).starts_with("security."))
            return;
        if (::fgetxattr(from, name, nullptr, 0) >= 0 || errno != ENODATA)
            return;
        if (::fremovexattr(to, name) != 0 && std::string_view(name) == kAccessAcl)
            kept = false;
    });
    return kept;
}

// False where the old file's ACL cannot be given to the new one.
bool CopyAttributes(int from, int to)
{
    bool copied = true;
    std::string value;
    ForEachName(AttributeNames(from), [&](const char* name) {
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            return;
        value.resize(static_cast<std::size_t>(length));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        const bool set =
            got >= 0 && ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) == 0;
        if (!set && std::string_view(name) == kAccessAcl)
            copied = false;
    });
    return copied;
}

} // namespace

bool TakeOverOwner(int to, const struct stat& old)
{
    return os::Current().fchown(to, old.st_uid, old.st_gid) == 0;
}

bool TakeOverRights(int from, int to, const struct stat& old)
{
    if (!DropWhatTheOldLacks(from, to) || !CopyAttributes(from, to))
        return false;
    // After the ACL: the mode sets its mask and the other entries as the old
    // file's mode had them.
    mode_t mode = old.st_mode & 07777;
    if (::geteuid() != 0)
        mode &= ~mode_t{S_ISUID | S_ISGID};
    return ::fchmod(to, mode) == 0;
}

} // namespace kerbo::detail
