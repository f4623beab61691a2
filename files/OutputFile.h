#pragma once

#include "files/Descriptor.h"
#include "files/FileErrors.h"
#include "files/SaveSignals.h"
#include "files/FileIdentity.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kerbo {

#ifndef _WIN32
namespace detail {
struct WalkedPath;
class TemporaryFile;
class InPlaceWrite;
} // namespace detail
#endif

// On Windows: a new name or an existing file is written into a temporary
// file in the same folder (opened by nobody else), flushed and put in place
// with ReplaceFileW or MoveFileExW; the target is held open without sharing
// meanwhile, so no other program opens it. A program that holds the target
// or the new file for a moment (a virus scanner) is waited for, about a
// second; one that holds it longer makes the save fail. A file with other
// hard links, or in a folder that refuses new files, is written in place. A
// device (NUL, CON) is written directly. Names of any length work: the wide
// calls get them with the \\?\ prefix.
//
// A save in progress: the text is written in pieces and put in place by
// Commit. Destroyed without Commit, it leaves an old file whole and no
// temporary file behind; SIGINT, SIGTERM and SIGHUP during the save remove
// the temporary file too.
//
// What the target is decides how it is written, never its path. On POSIX
// the path is walked one name at a time from an opened folder, every link
// followed by us (in a sticky world-writable folder only where the kernel's
// protected-symlinks rule would follow it, whatever the system's setting),
// and the last name is opened once without following a link: every decision
// after is made from what was opened and carried out through it, so nothing
// swapped under the name meanwhile is ever written. The last step, too,
// replaces only the file that was found: the new file and the name
// exchange their files, and where the name held another one by then the
// exchange is undone and the save fails; a name that was new takes nothing's
// place.
// - a regular file, or a new name, is replaced atomically: the text goes into
//   a new file in the target's folder (unnamed where the file system allows,
//   so that even SIGKILL leaves nothing), is flushed and takes the target's
//   place. A new file gets what its folder gives (the umask, a default ACL);
//   a replaced file keeps its owner, group, permissions, extended attributes
//   and ACLs (set-ID bits only where root saves). A symbolic link stays; the
//   file it names is written.
// - where that is impossible or would break what the user relies on (the
//   folder allows no new file, the file is not ours to rename in a sticky
//   folder, it has other hard links, its owner or group cannot be kept), the
//   file is written in place: the text waits in a staging file (beside the
//   target, else in TMPDIR), the new size is reserved first, so a full disk
//   fails before a byte changes. While it is copied over the old file every
//   catchable signal that would end the process waits; SIGKILL cannot, and
//   can leave a file with the start of the new text and the old one's end.
// - in a sticky world-writable folder a FIFO or file that belongs neither
//   to the saver nor to the folder's owner is refused, as the kernel's
//   protected_fifos and protected_regular would refuse it.
// - a FIFO or a device is written directly, never truncated or replaced; a
//   FIFO that nobody reads fails at once. This process's own standard
//   output (/dev/stdout, /dev/fd/1, /proc/self/fd/1) is written where it
//   stands; any other /proc/PID/fd/N or /dev/fd/N is judged by the file it
//   opens, and a regular file there, having no name to replace, is written
//   in place. A socket, and the files of /proc and /sys, are no files to
//   save in.
class OutputFile {
public:
    // Starts a save to `path`. Without `replace` an existing name (a dangling
    // link included) is refused with EFileExists, also when it appears while
    // the text is written; a FIFO or device is written all the same. Fails
    // with EFCreateError: the target or the new file cannot be created, the
    // target is a folder, is locked by another program, or is reached through
    // a stranger's link, or is a stranger's FIFO or file, in a sticky
    // world-writable folder.
    // `check` is shown the file found at the target (an old file, a FIFO, a
    // device), as opened, before anything is done to it; it throws to refuse
    // it.
    using TargetCheck = std::function<void(const FileIdentity&)>;
    OutputFile(const std::string& path, bool replace, const TargetCheck& check = {});

    // Writes to a descriptor that is already open (standard output) and stays
    // open; `name` stands for it in messages.
    OutputFile(int fd, std::string name);

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Fails with EWriteError.
    void Write(std::string_view bytes);

    // Puts the text in place. Fails with EWriteError, or EFileExists when the
    // name appeared meanwhile and must not be replaced; the old file is then
    // unchanged.
    void Commit();

    const std::string& Name() const { return name_; }

    // The file the text goes to: before Commit the one found at the target
    // (none for a new name), after it the file that holds the new text.
    std::optional<FileIdentity> Identity() const { return identity_; }

    // Whether the bytes go straight to the target (standard output, a FIFO,
    // a device), where Write cannot be taken back.
    bool WritesDirectly() const { return mode_ == Mode::Direct; }

private:
    std::optional<FileIdentity> identity_;
#ifdef _WIN32
    enum class Mode { Direct, Replace, InPlace };

    void StartInPlace();
    void CommitReplace();
    void CommitInPlace();

    std::string name_;
    std::wstring systemName_; // name_ as the wide calls take it
    Mode mode_ = Mode::Direct;
    bool replace_ = false;
    bool committed_ = false;
    bool failed_ = false;
    bool targetExists_ = false;
    bool deletedOnClose_ = false;     // the temporary or staging file goes with its handle
    detail::Handle target_;           // the old file, held without sharing while we write
    detail::Handle out_;              // what Write writes to: the new file, or in place the staging file
    detail::TemporaryName temporary_; // the temporary file, where there is one
    std::uint64_t written_ = 0;
    bool stagedInMemory_ = false; // in place, where no staging file could be made
    std::string staged_;
#else
    enum class Mode { Direct, Replace, InPlace };

    void OpenExisting(detail::WalkedPath& at);
    void StartReplace(detail::WalkedPath& at);
    void StartInPlace();
    void CommitReplace();
    [[noreturn]] void FailWrite(int error);

    std::string name_;
    Mode mode_ = Mode::Direct;
    bool replace_ = false;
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
#endif
};

} // namespace kerbo
