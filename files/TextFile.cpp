#include "files/TextFile.h"

#include "files/FileNames.h"
#include "files/OsCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace kerbo {

std::string OpenErrorMessage(const std::string& path)
{
    return "Datei " + path + " kann nicht geöffnet werden";
}

std::string CreateErrorMessage(const std::string& path)
{
    return "Datei " + path + " kann nicht erstellt werden";
}

std::string ReadErrorMessage(const std::string& path)
{
    return "Datei " + path + " kann nicht gelesen werden";
}

std::string TooLargeMessage(const std::string& path)
{
    return "Datei " + path + " ist zu groß";
}

namespace {

// Closes a descriptor on every path.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }

    int Get() const { return fd_; }
    void Reset(int fd)
    {
        Close();
        fd_ = fd;
    }
    bool Valid() const { return fd_ >= 0; }
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Reads `count` bytes into `buffer`; false when the file fails or ends first.
bool ReadExactly(int fd, char* buffer, std::size_t count)
{
    while (count > 0) {
        const ssize_t got = os::Current().read(fd, buffer, count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

// Reads up to the end of a stream whose size is not known beforehand.
void ReadToEnd(int fd, std::string& text, const std::string& name)
{
    std::size_t used = 0;
    for (;;) {
        if (text.size() - used < 65536)
            text.resize(text.size() < 65536 ? 131072 : text.size() * 2);
        const ssize_t got = os::Current().read(fd, text.data() + used, text.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError(ReadErrorMessage(name));
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
        if (static_cast<std::int64_t>(used) >= kMaxFileSize)
            throw EReadError(TooLargeMessage(name));
    }
    text.resize(used);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = os::Current().write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::string name = FileNamePart(path, PathStyle::Posix);
    std::string folder = path.substr(0, path.size() - name.size());
    return folder.empty() ? "./" : folder;
}

// Paths under /dev and /proc name streams and descriptors (/dev/stdout,
// /proc/self/fd/1): they are written where they point, never replaced.
bool NamesStream(const std::string& path)
{
    return path.starts_with("/dev/") || path.starts_with("/proc/");
}

// Opens the target of a save that is written in place, truncating it.
void SaveDirectly(std::string_view text, const std::string& path)
{
    Descriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid())
        throw EFCreateError(CreateErrorMessage(path));
    if (!WriteAll(file.Get(), text))
        throw EWriteError(kWriteErrorMessage);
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

// A new file beside the target that is removed again unless it took the
// target's place: whatever ends the save early leaves nothing behind.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string pattern)
        : path_(std::move(pattern)),
          file_(::mkostemp(path_.data(), O_CLOEXEC))
    {
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!file_.Valid() || renamed_)
            return;
        file_.Close();
        ::unlink(path_.c_str());
    }

    bool Valid() const { return file_.Valid(); }
    int Get() const { return file_.Get(); }
    const std::string& Path() const { return path_; }
    // Puts the file in place of `target`; false when that fails.
    bool RenameTo(const std::string& target)
    {
        renamed_ = os::Current().rename(path_.c_str(), target.c_str()) == 0;
        return renamed_;
    }

private:
    std::string path_;
    Descriptor file_;
    bool renamed_ = false;
};

} // namespace

void LoadTextFile(LineList& list, int fd, const std::string& name)
{
    std::string text;
    ReadToEnd(fd, text, name);
    list.TakeText(std::move(text));
}

void LoadTextFile(LineList& list, const std::string& path)
{
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid())
        throw EFOpenError(OpenErrorMessage(path));
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode))
        throw EFOpenError(OpenErrorMessage(path));
    if (!S_ISREG(info.st_mode)) {
        LoadTextFile(list, file.Get(), path);
        return;
    }
    // The lock goes with the descriptor and ends when it is closed.
    if (::flock(file.Get(), LOCK_SH | LOCK_NB) != 0)
        throw EFOpenError(OpenErrorMessage(path));
    if (info.st_size >= kMaxFileSize)
        throw EReadError(TooLargeMessage(path));
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    if (!ReadExactly(file.Get(), text.data(), text.size()))
        throw EReadError(ReadErrorMessage(path));
    list.TakeText(std::move(text));
}

void SaveTextFile(const LineList& list, int fd)
{
    std::string buffer;
    if (!WriteAll(fd, list.TextView(buffer)))
        throw EWriteError(kWriteErrorMessage);
}

void SaveTextFile(const LineList& list, const std::string& path)
{
    if (path.empty())
        throw EFCreateError(CreateErrorMessage(path));
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        throw EFCreateError(CreateErrorMessage(path));
    std::string buffer;
    const std::string_view text = list.TextView(buffer);
    if ((exists && !S_ISREG(old.st_mode)) || NamesStream(path)) {
        SaveDirectly(text, path);
        return;
    }

    // A symbolic link stays; the file it points to is replaced.
    std::string target = path;
    if (exists) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }

    // The old file must be writable and nobody else's: the exclusive lock is
    // held until the new file has taken its place.
    Descriptor oldFile(-1);
    if (exists) {
        oldFile.Reset(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (!oldFile.Valid() || ::flock(oldFile.Get(), LOCK_EX | LOCK_NB) != 0)
            throw EFCreateError(CreateErrorMessage(path));
    }

    TemporaryFile newFile(FolderOf(target) + "." + FileNamePart(target, PathStyle::Posix) + ".XXXXXX");
    if (!newFile.Valid())
        throw EFCreateError(CreateErrorMessage(path));
    TakeOverRights(newFile.Get(), exists ? &old : nullptr);
    if (!WriteAll(newFile.Get(), text) || os::Current().fsync(newFile.Get()) != 0 ||
        !newFile.RenameTo(target))
        throw EWriteError(kWriteErrorMessage);
    // The new name on disk as well; a failure here loses nothing written.
    Descriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid())
        ::fsync(folder.Get());
}

} // namespace kerbo
