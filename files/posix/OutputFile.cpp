// How a save goes on POSIX. The path is walked one name at a time from an
// opened folder, every link followed by us (in a sticky world-writable folder
// only where the kernel's protected-symlinks rule would follow it, whatever
// the system's setting), and the last name is opened once without following
// a link: every decision after is made from what was opened and carried out
// through it. The last step, too, replaces only the file that was found: the
// new file and the name exchange their files, and where the name held
// another one by then the exchange is undone and the save fails; a name that
// was new takes nothing's place.
// - the new file of a replace is unnamed where the file system allows, so
//   that even SIGKILL leaves nothing. A new file gets the umask and the
//   folder's default ACL; a replaced file keeps its owner, group,
//   permissions, extended attributes and ACLs (set-ID bits only where root
//   saves).
// - a file that is not ours to rename in a sticky folder, or whose owner,
//   group or ACL cannot be kept, is written in place (InPlaceWrite).
// - in a sticky world-writable folder a FIFO or file that belongs neither to
//   the saver nor to the folder's owner is refused, as the kernel's
//   protected_fifos and protected_regular would refuse it.
// - a FIFO that nobody reads fails at once. This process's own standard
//   output (/dev/stdout, /dev/fd/1, /proc/self/fd/1) is written where it
//   stands; any other /proc/PID/fd/N or /dev/fd/N is judged by the file it
//   opens, and a regular file there, having no name to replace, is written
//   in place.
// The parts live beside this file: the walk along the path (PathWalk), the
// new file and its naming (TemporaryFile), owner and rights (FileRights), the
// write in place (InPlaceWrite).
#include "files/OutputFile.h"

#include "files/Descriptor.h"
#include "files/OsCalls.h"
#include "files/StandardStreams.h"
#include "files/posix/FileRights.h"
#include "files/posix/InPlaceWrite.h"
#include "files/posix/PathWalk.h"
#include "files/posix/TemporaryFile.h"
#include "files/posix/WriteAll.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace kerbo {

namespace {

constexpr int kWriteFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Whether the walk ended on this process's own standard output: the link
// /proc/self/fd/1 (/dev/stdout, /dev/fd/1), opening the very file that
// descriptor 1 holds. Any other descriptor's link, this process's or
// another's, is judged by what it opens.
bool IsOwnStandardOutput(const detail::WalkedPath& at)
{
    struct stat folder {};
    struct stat own {};
    struct stat out {};
    return at.kernelLink && at.name == "1" && ::fstat(at.folder.Get(), &folder) == 0 &&
           ::stat("/proc/self/fd", &own) == 0 && folder.st_dev == own.st_dev && folder.st_ino == own.st_ino &&
           ::fstat(kStandardOutputFd, &out) == 0 && out.st_dev == at.info.st_dev &&
           out.st_ino == at.info.st_ino;
}

// Files of the kernel's own file systems (/proc, /sys) are settings and
// reports, not files a text is saved in.
bool KernelFile(int fd)
{
    struct statfs system {};
    return ::fstatfs(fd, &system) == 0 && (system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC);
}

// In a sticky world-writable folder a FIFO or file that is neither ours
// nor the folder owner's was put there by someone else for us to write
// into: the kernel's protected_fifos and protected_regular refuse it to an
// open that creates, and so does a save, whatever the system's setting.
bool PlantedByAStranger(int folder, const struct stat& file)
{
    if (!S_ISFIFO(file.st_mode) && !S_ISREG(file.st_mode))
        return false;
    struct stat folderInfo {};
    if (os::Current().fstat(folder, &folderInfo) != 0 || !(folderInfo.st_mode & S_ISVTX) ||
        !(folderInfo.st_mode & S_IWOTH))
        return false;
    return file.st_uid != ::geteuid() && file.st_uid != folderInfo.st_uid;
}

// A folder that only takes new names (append-only, chattr +a): no name
// made there goes again, so no temporary name may be made there.
bool AppendOnlyFolder(int folder)
{
    const detail::Descriptor opened(
        os::Current().open(folder, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC, 0));
    int flags = 0;
    return opened.Valid() && ::ioctl(opened.Get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL);
}

// Where the file cannot be renamed over at all: in an append-only folder,
// or where it is a mount point (a bind mount), which a rename refuses as
// busy.
bool NoRenameThere(int folder, int file)
{
    struct statx info {};
    if (::statx(file, "", AT_EMPTY_PATH, 0, &info) == 0 &&
        (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return true;
    return AppendOnlyFolder(folder);
}

// A rename in a sticky folder needs the file or the folder to be ours.
bool NotOursToRename(int folder, const struct stat& file)
{
    struct stat folderInfo {};
    if (os::Current().fstat(folder, &folderInfo) != 0 || !(folderInfo.st_mode & S_ISVTX))
        return false;
    const uid_t me = ::geteuid();
    return me != 0 && file.st_uid != me && folderInfo.st_uid != me;
}

// Whether creating a file failed because the folder takes no new file from
// us, which a write in place gets round; any other failure is the save's.
bool FolderRefusesNewFile(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

class OutputFile::Save {
public:
    Save(const std::string& path, IfExists ifExists, const TargetCheck& check);
    Save(int fd, std::string name);
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    void Write(std::string_view bytes);
    void Commit();

    const std::string& Name() const { return name_; }
    std::optional<FileIdentity> Identity() const { return identity_; }
    bool WritesDirectly() const { return mode_ == Mode::Direct; }

private:
    enum class Mode { Direct, Replace, InPlace };

    void OpenExisting(detail::WalkedPath& at);
    void StartReplace(detail::WalkedPath& at);
    void StartInPlace();
    void CommitReplace();
    [[noreturn]] void FailWrite(int error);

    std::string name_;
    IfExists ifExists_ = IfExists::Refuse;
    std::optional<FileIdentity> identity_;
    Mode mode_ = Mode::Direct;
    bool committed_ = false;
    bool failed_ = false;
    detail::Descriptor folder_;                        // the folder that holds the target's last name
    std::string last_;                                 // that name, links followed
    detail::Descriptor oldFile_;                       // the old file, locked, where there is one
    detail::Descriptor out_;                           // what a direct save writes to
    std::unique_ptr<detail::TemporaryFile> temporary_; // the new file of a replace
    std::unique_ptr<detail::InPlaceWrite> inPlace_;    // the staged text of a write in place
    int writeTo_ = -1;
    std::uint64_t written_ = 0;
};

OutputFile::Save::Save(const std::string& path, IfExists ifExists, const TargetCheck& check)
    : name_(path),
      ifExists_(ifExists)
{
    detail::WalkedPath at = detail::WalkTo(path);
    if (at.file.Valid()) {
        identity_ = FileIdentity{at.info.st_dev, at.info.st_ino};
        if (check)
            check(*identity_);
    }
    if (IsOwnStandardOutput(at)) {
        // Written where it stands, as "-" would be, so a log it goes to is
        // added to, never emptied.
        out_.Reset(::fcntl(kStandardOutputFd, F_DUPFD_CLOEXEC, 0));
        if (!out_.Valid())
            throw EFCreateError(path, errno);
        writeTo_ = out_.Get();
        return;
    }
    if (at.file.Valid()) {
        OpenExisting(at);
        return;
    }
    if (at.viaLink && ifExists_ == IfExists::Refuse)
        throw EFileExists(path);
    StartReplace(at);
}

OutputFile::Save::Save(int fd, std::string name)
    : name_(std::move(name)),
      identity_(DescriptorIdentity(fd)),
      out_(fd, false),
      writeTo_(fd)
{
}
void OutputFile::Save::OpenExisting(detail::WalkedPath& at)
{
    const mode_t type = at.info.st_mode & S_IFMT;
    if (!at.kernelLink && PlantedByAStranger(at.folder.Get(), at.info))
        throw EFCreateError(name_, EACCES);
    if (type == S_IFDIR)
        throw EFCreateError(name_, EISDIR);
    if (type == S_IFSOCK)
        throw EFCreateError(name_, kNotAFileReason);
    if (type != S_IFREG) {
        // A FIFO or a device is written where it is, never replaced. A FIFO
        // that nobody reads fails at once instead of waiting for a reader.
        out_.Reset(detail::Reopen(at, kWriteFlags));
        if (!out_.Valid())
            throw EFCreateError(name_,
                                type == S_IFIFO && errno == ENXIO ? kNoReaderReason : ReasonFor(errno));
        const int flags = ::fcntl(out_.Get(), F_GETFL);
        if (flags < 0 || ::fcntl(out_.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
            throw EFCreateError(name_, errno);
        writeTo_ = out_.Get();
        return;
    }
    if (KernelFile(at.file.Get()))
        throw EFCreateError(name_, kNotAFileReason);
    if (ifExists_ == IfExists::Refuse)
        throw EFileExists(name_);

    // The old file must be writable and nobody else's: the exclusive lock is
    // held until the new text has taken its place.
    oldFile_.Reset(detail::Reopen(at, kWriteFlags));
    if (!oldFile_.Valid())
        throw EFCreateError(name_, errno);
    if (os::Current().flock(oldFile_.Get(), LOCK_EX | LOCK_NB) != 0)
        throw EFCreateError(name_, errno);
    struct stat old {};
    if (os::Current().fstat(oldFile_.Get(), &old) != 0)
        throw EFCreateError(name_, errno);
    folder_ = std::move(at.folder);
    last_ = std::move(at.name);
    // A file reached through /proc/PID/fd/N has no name here to replace.
    if (at.kernelLink || old.st_nlink > 1 || NotOursToRename(folder_.Get(), old) ||
        NoRenameThere(folder_.Get(), oldFile_.Get())) {
        StartInPlace();
        return;
    }
    mode_ = Mode::Replace;
    temporary_ = std::make_unique<detail::TemporaryFile>();
    if (!temporary_->Create(folder_.Get(), 0600)) {
        if (!FolderRefusesNewFile(errno))
            throw EFCreateError(name_, errno);
        StartInPlace(); // the folder allows no new file
        return;
    }
    if (!detail::TakeOverOwner(temporary_->Get(), old)) {
        StartInPlace(); // the file would change hands
        return;
    }
    if (!detail::TakeOverRights(oldFile_.Get(), temporary_->Get(), old)) {
        StartInPlace(); // the file's access would change
        return;
    }
    writeTo_ = temporary_->Get();
}

void OutputFile::Save::StartReplace(detail::WalkedPath& at)
{
    // A new file gets what its folder gives: the umask and a default ACL
    // act on the usual mode, and nothing is set afterwards.
    mode_ = Mode::Replace;
    folder_ = std::move(at.folder);
    last_ = std::move(at.name);
    temporary_ = std::make_unique<detail::TemporaryFile>();
    if (!temporary_->Create(folder_.Get(), 0666))
        throw EFCreateError(name_, errno);
    writeTo_ = temporary_->Get();
}

void OutputFile::Save::StartInPlace()
{
    mode_ = Mode::InPlace;
    temporary_.reset();
    inPlace_ = std::make_unique<detail::InPlaceWrite>(folder_.Get(), !AppendOnlyFolder(folder_.Get()));
    writeTo_ = inPlace_->Staging();
}

void OutputFile::Save::FailWrite(int error)
{
    failed_ = true;
    if (error == EEXIST)
        throw EFileExists(name_);
    throw EWriteError(name_, error);
}

void OutputFile::Save::Write(std::string_view bytes)
{
    if (failed_ || committed_)
        throw EWriteError(name_, EIO);
    if (!detail::WriteAll(writeTo_, bytes)) {
        // A staging file elsewhere is no part of the target: its own folder
        // is named when it fails.
        if (mode_ == Mode::InPlace && !inPlace_->StagingFolder().empty()) {
            failed_ = true;
            throw EWriteError(inPlace_->StagingFolder(), errno);
        }
        FailWrite(errno);
    }
    written_ += bytes.size();
}

void OutputFile::Save::Commit()
{
    if (failed_ || committed_)
        throw EWriteError(name_, EIO);
    if (mode_ == Mode::Replace) {
        CommitReplace();
        identity_ = DescriptorIdentity(temporary_->Get());
    } else if (mode_ == Mode::InPlace) {
        if (const int error = inPlace_->CopyOver(oldFile_.Get(), written_))
            FailWrite(error);
    }
    committed_ = true;
}

void OutputFile::Save::CommitReplace()
{
    if (os::Current().fsync(temporary_->Get()) != 0)
        FailWrite(errno);
    // An old file is replaced only where the name still holds it; a new
    // name takes nothing's place.
    const int error = temporary_->PutInPlace(last_, identity_ ? &*identity_ : nullptr);
    if (error == detail::kNameSwapped) {
        failed_ = true;
        throw EWriteError(name_, kSwappedReason);
    }
    if (error != 0)
        FailWrite(error);
    // The new name on disk as well; a failure here loses nothing written.
    const detail::Descriptor folder(
        os::Current().open(folder_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (folder.Valid())
        os::Current().fsync(folder.Get());
}

OutputFile::OutputFile(const std::string& path, IfExists ifExists, const TargetCheck& check)
    : save_(std::make_unique<Save>(path, ifExists, check))
{
}

OutputFile::OutputFile(int fd, std::string name) : save_(std::make_unique<Save>(fd, std::move(name))) {}

OutputFile::~OutputFile() = default;

void OutputFile::Write(std::string_view bytes)
{
    save_->Write(bytes);
}
void OutputFile::Commit()
{
    save_->Commit();
}
const std::string& OutputFile::Name() const
{
    return save_->Name();
}
std::optional<FileIdentity> OutputFile::Identity() const
{
    return save_->Identity();
}
bool OutputFile::WritesDirectly() const
{
    return save_->WritesDirectly();
}

} // namespace kerbo
