#include "files/OutputFile.h"

#include "files/FileNames.h"
#include "files/OsCalls.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kerbo {

namespace {

std::string FolderOf(const std::string& path)
{
    const std::string name = FileNamePart(path, PathStyle::Posix);
    std::string folder = path.substr(0, path.size() - name.size());
    return folder.empty() ? "./" : folder;
}

// Writes all of `bytes`; false with errno set when that fails.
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

// A short name that fits beside any legal target name.
std::string TemporaryNameIn(const std::string& folder)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long value = static_cast<unsigned long>(now.tv_nsec) ^
                          (static_cast<unsigned long>(::getpid()) << 16) ^ (++counter * 2654435761u);
    std::string name = folder + ".kerbo-";
    for (int i = 0; i < 6; ++i) {
        name += kLetters[value % (sizeof kLetters - 1)];
        value /= sizeof kLetters - 1;
    }
    return name;
}

bool UnnamedFilesUsable()
{
    // An unnamed file gets its name through /proc/self/fd.
    return ::access("/proc/self/fd", X_OK) == 0;
}

// Where the last symbolic link of a name leads, and what is there.
struct Resolved {
    std::string path;
    struct stat info {};
    bool exists = false; // something other than a link is at `path`
    bool viaLink = false;
    bool descriptor = false; // a link of /proc: an open descriptor's file
};

bool StickyWorldWritable(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

Resolved Resolve(const std::string& path)
{
    Resolved r;
    r.path = path;
    for (int hops = 0; hops < 40; ++hops) {
        if (::lstat(r.path.c_str(), &r.info) != 0) {
            if (errno == ENOENT)
                return r; // a new name, or a dangling link
            throw EFCreateError(path, errno);
        }
        if (!S_ISLNK(r.info.st_mode)) {
            r.exists = true;
            return r;
        }
        const std::string folder = FolderOf(r.path);
        struct stat folderInfo {};
        if (::stat(folder.c_str(), &folderInfo) != 0)
            throw EFCreateError(path, errno);
        // The kernel's protected-symlinks rule, whether or not it is on: in
        // a sticky world-writable folder only our own links or the folder
        // owner's are followed.
        if (StickyWorldWritable(folderInfo) && r.info.st_uid != ::geteuid() &&
            r.info.st_uid != folderInfo.st_uid)
            throw EFCreateError(path, EACCES);
        r.viaLink = true;
        struct statfs system {};
        if (::statfs(folder.c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC) {
            r.descriptor = true;
            return r;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(r.path.c_str(), target.data(), target.size());
        if (length < 0)
            throw EFCreateError(path, errno);
        target.resize(static_cast<std::size_t>(length));
        r.path = target.starts_with('/') ? target : folder + target;
    }
    throw EFCreateError(path, ELOOP);
}

// The number N of a link /proc/self/fd/N (/dev/fd/N, /proc/PID/fd/N of this
// process); -1 for any other link.
int OwnDescriptor(const std::string& link)
{
    const std::string name = FileNamePart(link, PathStyle::Posix);
    const std::string folder = FolderOf(link);
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    if (folder != "/proc/self/fd/" && folder != "/proc/thread-self/fd/" && folder != "/dev/fd/" &&
        folder != "/proc/" + std::to_string(::getpid()) + "/fd/")
        return -1;
    return std::stoi(name);
}

// A rename in a sticky folder needs the file or the folder to be ours.
bool NotOursToRename(const std::string& folder, const struct stat& file)
{
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || !(folderInfo.st_mode & S_ISVTX))
        return false;
    const uid_t me = ::geteuid();
    return me != 0 && file.st_uid != me && folderInfo.st_uid != me;
}

// Takes the rights and, where allowed, the owner of a replaced file, or the
// usual rights of a new file.
void TakeOverRights(int fd, const struct stat* old)
{
    if (old) {
        if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
            // Only the owner's rights are kept then; the group and owner are
            // those of whoever saves.
        }
        ::fchmod(fd, old->st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

// Extended attributes, ACLs among them (system.posix_acl_access), as far as
// we may set them; a name we may not set (security.*, trusted.*) is skipped.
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

OutputFile::OutputFile(const std::string& path, bool replace) : name_(path), replace_(replace)
{
    if (path.empty())
        throw EFCreateError(path, ENOENT);
    const Resolved r = Resolve(path);
    if (r.descriptor) {
        // Standard output under another name: written where it stands, as
        // "-" would be, so a log it goes to is added to, never emptied.
        if (const int own = OwnDescriptor(r.path); own >= 0) {
            out_.Reset(::fcntl(own, F_DUPFD_CLOEXEC, 0));
            if (!out_.Valid())
                throw EFCreateError(path, errno);
            return;
        }
        OpenDirect(r.path, O_APPEND);
        return;
    }
    if (r.exists && S_ISDIR(r.info.st_mode))
        throw EFCreateError(path, EISDIR);
    if (r.exists && !S_ISREG(r.info.st_mode)) {
        OpenDirect(r.path, 0);
        return;
    }
    if ((r.exists || r.viaLink) && !replace)
        throw EFileExists(path);
    target_ = r.path;
    folder_ = FolderOf(target_);
    mode_ = Mode::Replace;
    if (!r.exists) {
        if (!CreateTemporary())
            throw EFCreateError(path, errno);
        TakeOverRights(out_.Get(), nullptr);
        return;
    }

    // The old file must be writable and nobody else's: the exclusive lock is
    // held until the new text has taken its place.
    oldFile_.Reset(os::Current().open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0));
    if (!oldFile_.Valid())
        throw EFCreateError(path, errno);
    if (os::Current().flock(oldFile_.Get(), LOCK_EX | LOCK_NB) != 0)
        throw EFCreateError(path, errno);
    struct stat old {};
    if (os::Current().fstat(oldFile_.Get(), &old) != 0)
        throw EFCreateError(path, errno);
    if (old.st_nlink > 1 || NotOursToRename(folder_, old)) {
        StartInPlace();
        return;
    }
    if (!CreateTemporary()) {
        if (errno != EACCES && errno != EPERM && errno != EROFS)
            throw EFCreateError(path, errno);
        StartInPlace(); // the folder allows no new file
        return;
    }
    TakeOverRights(out_.Get(), &old);
    CopyAttributes(oldFile_.Get(), out_.Get());
}

OutputFile::OutputFile(int fd, std::string name) : name_(std::move(name)), out_(fd, false) {}

OutputFile::~OutputFile() = default;

void OutputFile::OpenDirect(const std::string& path, int flags)
{
    mode_ = Mode::Direct;
    out_.Reset(os::Current().open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flags, 0));
    if (!out_.Valid())
        throw EFCreateError(name_, errno);
}

bool OutputFile::CreateTemporary()
{
    if (UnnamedFilesUsable()) {
        out_.Reset(os::Current().open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (out_.Valid())
            return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        detail::SignalsHeld held;
        temporary_.Set(TemporaryNameIn(folder_));
        out_.Reset(os::Current().open(
            temporary_.Path().c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
        if (out_.Valid())
            return true;
        const int error = errno;
        temporary_.Forget(); // not ours
        errno = error;
        if (error != EEXIST)
            return false;
    }
    return false;
}

void OutputFile::StartInPlace()
{
    mode_ = Mode::InPlace;
    // The text waits outside the target until it is complete, so a failed or
    // interrupted save never changes a byte of it.
    const char* folder = std::getenv("TMPDIR");
    const std::string staging = folder && *folder ? folder : "/tmp";
    out_.Reset(::open(staging.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (out_.Valid())
        return;
    {
        detail::SignalsHeld held;
        detail::TemporaryName name;
        name.Set(TemporaryNameIn(staging + "/"));
        out_.Reset(::open(name.Path().c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
        if (!out_.Valid())
            name.Forget();
    } // the name goes at once, the open file stays
    stagedInMemory_ = !out_.Valid();
}

void OutputFile::Write(std::string_view bytes)
{
    if (failed_ || committed_)
        throw EWriteError(name_, EIO);
    if (stagedInMemory_) {
        staged_.append(bytes);
    } else if (!WriteAll(out_.Get(), bytes)) {
        failed_ = true;
        throw EWriteError(name_, errno);
    }
    written_ += bytes.size();
}

void OutputFile::Commit()
{
    if (failed_ || committed_)
        throw EWriteError(name_, EIO);
    if (mode_ == Mode::Replace)
        CommitReplace();
    else if (mode_ == Mode::InPlace)
        CommitInPlace();
    committed_ = true;
}

void OutputFile::CommitReplace()
{
    if (os::Current().fsync(out_.Get()) != 0) {
        failed_ = true;
        throw EWriteError(name_, errno);
    }
    if (temporary_.Empty())
        LinkUnnamed();
    else
        RenameNamed();
    // The new name on disk as well; a failure here loses nothing written.
    detail::Descriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid())
        ::fsync(folder.Get());
}

void OutputFile::LinkUnnamed()
{
    const std::string self = "/proc/self/fd/" + std::to_string(out_.Get());
    if (!replace_) {
        // Refuses a name that exists by now.
        if (os::Current().link(self.c_str(), target_.c_str()) == 0)
            return;
        failed_ = true;
        if (errno == EEXIST)
            throw EFileExists(name_);
        throw EWriteError(name_, errno);
    }
    for (int attempt = 0;; ++attempt) {
        detail::SignalsHeld held;
        temporary_.Set(TemporaryNameIn(folder_));
        if (os::Current().link(self.c_str(), temporary_.Path().c_str()) == 0)
            break;
        const int error = errno;
        temporary_.Forget();
        if (error != EEXIST || attempt == 100) {
            failed_ = true;
            throw EWriteError(name_, error);
        }
    }
    RenameNamed();
}

void OutputFile::RenameNamed()
{
    const char* from = temporary_.Path().c_str();
    if (replace_) {
        if (os::Current().rename(from, target_.c_str()) != 0) {
            failed_ = true;
            throw EWriteError(name_, errno);
        }
        temporary_.Forget();
        return;
    }
    if (os::Current().renameNoReplace(from, target_.c_str()) == 0) {
        temporary_.Forget();
        return;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        failed_ = true;
        if (errno == EEXIST)
            throw EFileExists(name_);
        throw EWriteError(name_, errno);
    }
    // The file system has no such rename: a second name refuses an existing
    // one just as well.
    if (os::Current().link(from, target_.c_str()) != 0) {
        failed_ = true;
        if (errno == EEXIST)
            throw EFileExists(name_);
        throw EWriteError(name_, errno);
    }
    temporary_.Remove();
}

void OutputFile::CommitInPlace()
{
    // Once the first byte of the old file changes, the new text is written
    // whole: a signal that would end the process waits until then.
    detail::SignalsHeld held;
    const int fd = oldFile_.Get();
    failed_ = true; // until the last step succeeds
    if (written_ > 0) {
        // A full disk fails here, before a byte of the old file changes.
        const int error = os::Current().fallocate(fd, 0, static_cast<off_t>(written_));
        if (error != 0)
            throw EWriteError(name_, error);
    }
    if (::lseek(fd, 0, SEEK_SET) != 0)
        throw EWriteError(name_, errno);
    if (stagedInMemory_) {
        if (!WriteAll(fd, staged_))
            throw EWriteError(name_, errno);
    } else {
        std::string block(std::size_t{1} << 16, '\0');
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(out_.Get(), block.data(), block.size(), at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw EWriteError(name_, errno);
            if (got == 0)
                break;
            if (!WriteAll(fd, std::string_view(block.data(), static_cast<std::size_t>(got))))
                throw EWriteError(name_, errno);
            at += got;
        }
    }
    if (::ftruncate(fd, static_cast<off_t>(written_)) != 0 || os::Current().fsync(fd) != 0)
        throw EWriteError(name_, errno);
    failed_ = false;
}

} // namespace kerbo
