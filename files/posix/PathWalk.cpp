/*
 * Finds where a path leads one name at a time, each name opened with O_PATH and O_NOFOLLOW
 * relative to the folder descriptor reached so far. Symbolic links are read through their own
 * descriptor, and their target's names are put in front of the names still to walk. Walk leaves
 * the result in a WalkedPath: the last folder, the last name, the file found there with its stat,
 * and whether links led there. WalkTo and WalkToOpen turn the error number Walk returns into an
 * exception. Reopen is then called on that result to get a descriptor with real access flags.
 */
#include "files/posix/PathWalk.h"

#include "files/FileErrors.h"
#include "files/OsCalls.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace kerbo::detail {

namespace {

// The count covers every link followed over the whole walk, not one chain, so a path with 41 links
// in all fails with ELOOP.
constexpr int kMaxLinks = 40; // as the kernel counts them

// The names of `path` in order, "." and empty ones left out.
void PushNames(std::deque<std::string>& names, const std::string& path)
{
    // The names are gathered apart and inserted at the front, so a link's target is walked before
    // the rest of the path: queue {c} with target "x/y" becomes {x, y, c}.
    std::deque<std::string> ahead;
    // Testing `at <= size` takes the last name even where no slash ends it: "a//b/." splits into
    // "a", "", "b" and ".", and only a and b are kept.
    for (std::size_t at = 0; at <= path.size();) {
        // find gives npos once no slash is left, and min clamps that to the end of the path.
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string name = path.substr(at, end - at);
        if (!name.empty() && name != ".")
            ahead.push_back(name);
        at = end + 1;
    }
    names.insert(names.begin(), ahead.begin(), ahead.end());
}

int OpenPath(int folder, const char* name)
{
    // O_PATH needs no read permission, so a folder that may only be searched still opens.
    // O_NOFOLLOW makes a link open as the link itself, so the walk sees it instead of the kernel
    // following it.
    return os::Current().open(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC, 0);
}

bool StickyWorldWritable(const struct stat& folder)
{
    // True only where both the sticky bit and write for others are set, as on a folder with mode
    // 1777.
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

bool OnProc(int folder)
{
    struct statfs system {};
    // Where fstatfs fails, the folder counts as not on /proc.
    return ::fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// The walk itself: 0, or the error number that ends it.
int Walk(const std::string& path, WalkedPath& at)
{
    if (path.empty())
        return ENOENT;
    // A name that must be a folder is nothing a file can be saved under.
    if (path.back() == '/' || path.ends_with("/.") || path == "." || path.ends_with("/..") || path == "..")
        return EISDIR;

    std::deque<std::string> names;
    PushNames(names, path);
    // An absolute path starts at "/"; its leading slashes were already dropped by PushNames.
    at.folder.Reset(OpenPath(AT_FDCWD, path.front() == '/' ? "/" : "."));
    if (!at.folder.Valid())
        return errno;
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        const bool last = names.empty();
        // Each name, ".." included, is opened relative to the folder descriptor held now, never
        // through a path string.
        Descriptor file(OpenPath(at.folder.Get(), name.c_str()));
        if (!file.Valid()) {
            // Only a missing last name is allowed: `file` stays invalid and `name` is the name to
            // create. A missing name earlier on returns ENOENT.
            if (errno == ENOENT && last) {
                at.name = name; // a new name, or a dangling link's
                return 0;
            }
            return errno;
        }
        struct stat info {};
        if (os::Current().fstat(file.Get(), &info) != 0)
            return errno;
        if (S_ISLNK(info.st_mode)) {
            if (++links > kMaxLinks)
                return ELOOP;
            struct stat folderInfo {};
            if (os::Current().fstat(at.folder.Get(), &folderInfo) != 0)
                return errno;
            // In a sticky world-writable folder, a link is followed only if its owner is the
            // effective user or the folder's owner; any other owner gives EACCES.
            if (StickyWorldWritable(folderInfo) && info.st_uid != ::geteuid() &&
                info.st_uid != folderInfo.st_uid)
                return EACCES;
            if (last && OnProc(at.folder.Get())) {
                // /proc/PID/fd/N and its kind name an open file that has no
                // path to follow: the kernel alone can open it, and what it
                // opens is judged as any other file.
                Descriptor opened(os::Current().open(at.folder.Get(), name.c_str(), O_PATH | O_CLOEXEC, 0));
                // This open has no O_NOFOLLOW, so the kernel follows the /proc link to the open
                // file, and `info` is then taken from what it opened.
                if (!opened.Valid() || os::Current().fstat(opened.Get(), &info) != 0)
                    return errno;
                at.name = name;
                at.file = std::move(opened);
                at.info = info;
                at.viaLink = true;
                at.kernelLink = true;
                return 0;
            }
            // With an empty name, readlinkat reads the link that the O_PATH descriptor itself
            // refers to. A result that fills the PATH_MAX buffer may be cut short, so it gives
            // ENAMETOOLONG.
            std::string target(PATH_MAX, '\0');
            const ssize_t length = ::readlinkat(file.Get(), "", target.data(), target.size());
            if (length < 0)
                return errno;
            if (length == 0)
                return ENOENT;
            if (static_cast<std::size_t>(length) >= target.size())
                return ENAMETOOLONG;
            target.resize(static_cast<std::size_t>(length));
            // A target that can only name a folder is refused for the last name, just as the path
            // itself is refused above.
            if (last && (target.back() == '/' || target.ends_with("/.") || target.ends_with("/..") ||
                         target == "." || target == ".."))
                return EISDIR;
            // An absolute target restarts at the root. A relative one goes on from `at.folder`,
            // which is still the folder that holds the link.
            if (target.front() == '/') {
                at.folder.Reset(OpenPath(AT_FDCWD, "/"));
                if (!at.folder.Valid())
                    return errno;
            }
            PushNames(names, target);
            // `at.name` is then set later from the target's own last name, and this flag keeps the
            // fact that a link led there.
            if (last)
                at.viaLink = true;
            if (names.empty())
                return EISDIR; // a link to "/"
            continue;
        }
        // Every name before the last must be a folder. Moving `file` into `at.folder` closes the
        // folder held before it.
        if (!last) {
            if (!S_ISDIR(info.st_mode))
                return ENOTDIR;
            at.folder = std::move(file);
            continue;
        }
        at.name = name;
        at.file = std::move(file);
        at.info = info;
        return 0;
    }
    return EISDIR; // the path names "/" itself
}

} // namespace

WalkedPath WalkTo(const std::string& path)
{
    WalkedPath at;
    if (const int error = Walk(path, at))
        throw EFCreateError(path, error);
    return at;
}

WalkedPath WalkToOpen(const std::string& path)
{
    WalkedPath at;
    if (const int error = Walk(path, at))
        throw EFOpenError(path, error);
    return at;
}

int Reopen(const WalkedPath& at, int flags)
{
    const std::string self = "/proc/self/fd/" + std::to_string(at.file.Get());
    const int fd = os::Current().open(AT_FDCWD, self.c_str(), flags, 0);
    // The name is opened again only where /proc/self/fd gave ENOENT and cannot be searched. Any
    // other result, failures included, is returned as it is.
    if (fd >= 0 || errno != ENOENT || ::access("/proc/self/fd", X_OK) == 0)
        return fd;
    // O_NOFOLLOW makes the open fail on a link put under the name since the walk, instead of
    // following it.
    Descriptor again(os::Current().open(at.folder.Get(), at.name.c_str(), flags | O_NOFOLLOW, 0));
    struct stat info {};
    if (!again.Valid() || os::Current().fstat(again.Get(), &info) != 0)
        return -1;
    // The device and inode must match the stat taken during the walk.
    if (info.st_dev != at.info.st_dev || info.st_ino != at.info.st_ino) {
        errno = EBUSY; // swapped by another program meanwhile
        return -1;
    }
    return again.Release();
}

} // namespace kerbo::detail
