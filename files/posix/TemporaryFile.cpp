#include "files/posix/TemporaryFile.h"

#include "files/OsCalls.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kerbo::detail {

namespace {

constexpr int kAttempts = 100;

// A short hidden name that fits wherever a name fits.
std::string NewTemporaryName()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long value = static_cast<unsigned long>(now.tv_nsec) ^
                          (static_cast<unsigned long>(::getpid()) << 16) ^ (++counter * 2654435761u);
    std::string name = ".kerbo-";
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

} // namespace

TemporaryFile::~TemporaryFile() = default;

bool TemporaryFile::Create(int folder, mode_t mode)
{
    folder_.Reset(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!folder_.Valid())
        return false;
    if (UnnamedFilesUsable()) {
        file_.Reset(os::Current().open(folder_.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (file_.Valid())
            return true;
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        SignalsHeld held;
        const std::string name = NewTemporaryName();
        name_.Set(folder_.Get(), name);
        file_.Reset(os::Current().open(folder_.Get(),
                                       name.c_str(),
                                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                       mode));
        if (file_.Valid())
            return true;
        const int error = errno;
        name_.Forget(); // not ours
        errno = error;
        if (error != EEXIST)
            return false;
    }
    return false;
}

int TemporaryFile::PutInPlace(const std::string& name, const FileIdentity* replaced)
{
    if (name_.Empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
        // A second name refuses an existing one.
        if (!replaced)
            return os::Current().link(AT_FDCWD, self.c_str(), folder_.Get(), name.c_str()) == 0 ? 0 : errno;
        if (const int error = NameTemporarily())
            return error;
    }
    if (!replaced)
        return Rename(name, false);
    return Exchange(name, *replaced);
}

namespace {

// Whether `name` in `folder` is the file `file` (itself, not a link to it).
bool Holds(int folder, const std::string& name, const std::optional<FileIdentity>& file)
{
    struct stat info {};
    const Descriptor there(os::Current().open(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC, 0));
    return file && there.Valid() && os::Current().fstat(there.Get(), &info) == 0 &&
           FileIdentity{info.st_dev, info.st_ino} == *file;
}

} // namespace

int TemporaryFile::Exchange(const std::string& name, const FileIdentity& replaced)
{
    const int folder = folder_.Get();
    const std::string temporary = name_.Path();
    // The temporary name holds the old file or, undone, the new one again:
    // a signal meanwhile must not remove what is under it.
    SignalsHeld held;
    if (os::Current().exchange(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        // A file system without the exchange: the plain rename, which
        // replaces whatever the name holds now.
        return Rename(name, true);
    }
    if (Holds(folder, temporary, replaced)) {
        name_.Remove(); // the old file's last name here
        return 0;
    }
    // Another program put something else under the name after it was
    // looked at: it gets its name back, and nothing is replaced. Where that
    // program has moved the new file on meanwhile, what the temporary name
    // holds after the undoing is not ours to remove.
    os::Current().exchange(folder, temporary.c_str(), folder, name.c_str());
    if (!Holds(folder, temporary, DescriptorIdentity(file_.Get())))
        name_.Forget();
    return kNameSwapped;
}

int TemporaryFile::NameTemporarily()
{
    const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
    for (int attempt = 0;; ++attempt) {
        SignalsHeld held;
        const std::string name = NewTemporaryName();
        name_.Set(folder_.Get(), name);
        if (os::Current().link(AT_FDCWD, self.c_str(), folder_.Get(), name.c_str()) == 0)
            return 0;
        const int error = errno;
        name_.Forget();
        if (error != EEXIST || attempt == kAttempts)
            return error;
    }
}

int TemporaryFile::Rename(const std::string& name, bool replace)
{
    const int folder = folder_.Get();
    const char* from = name_.Path().c_str();
    if (replace) {
        if (os::Current().rename(folder, from, folder, name.c_str()) != 0)
            return errno;
        name_.Forget();
        return 0;
    }
    if (os::Current().renameNoReplace(folder, from, folder, name.c_str()) == 0) {
        name_.Forget();
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // The file system has no such rename: a second name refuses an existing
    // one just as well.
    if (os::Current().link(folder, from, folder, name.c_str()) != 0)
        return errno;
    name_.Remove();
    return 0;
}

Descriptor UnnamedFileIn(int folder)
{
    TemporaryFile file;
    if (!file.Create(folder, 0600))
        return Descriptor();
    return Descriptor(::fcntl(file.Get(), F_DUPFD_CLOEXEC, 0));
}

Descriptor UnnamedFileAt(const std::string& folder)
{
    const Descriptor opened(os::Current().open(
        AT_FDCWD, folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (!opened.Valid())
        return {};
    return UnnamedFileIn(opened.Get());
}

} // namespace kerbo::detail
