#pragma once

#include "files/Descriptor.h"
#include "files/FileErrors.h"
#include "files/SaveSignals.h"
#include "files/FileIdentity.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kerbo {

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
// What the target is decides how it is written, never its path:
// - a regular file, or a new name, is replaced atomically: the text goes into
//   a new file in the target's folder (unnamed where the file system allows,
//   so that even SIGKILL leaves nothing), is flushed and takes the target's
//   place. Permissions, owner, extended attributes and ACLs of a replaced file
//   are kept. A symbolic link stays; the file it names is written.
// - where that is impossible or would break what the user relies on (the
//   folder allows no new file, the file is not ours to rename in a sticky
//   folder, it has other hard links), the file is written in place: the new
//   size is reserved first, so a full disk fails before a byte changes.
// - anything else that exists (a FIFO, a device, standard output under any
//   name) is written directly, never truncated or replaced.
class OutputFile {
public:
    // Starts a save to `path`. Without `replace` an existing name (a dangling
    // link included) is refused with EFileExists, also when it appears while
    // the text is written; a FIFO or device is written all the same. Fails
    // with EFCreateError: the target or the new file cannot be created, the
    // target is a folder, is locked by another program, or is reached through
    // a stranger's link in a sticky world-writable folder.
    OutputFile(const std::string& path, bool replace);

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

private:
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

    void OpenDirect(const std::string& path, int flags);
    bool CreateTemporary();
    void StartInPlace();
    void CommitReplace();
    void CommitInPlace();
    void LinkUnnamed();
    void RenameNamed();

    std::string name_;
    Mode mode_ = Mode::Direct;
    bool replace_ = false;
    bool committed_ = false;
    bool failed_ = false;
    std::string target_;              // the file put in place (links followed)
    std::string folder_;              // its folder, with a final "/"
    detail::Descriptor oldFile_;      // the old file, locked, where there is one
    detail::Descriptor out_;          // what Write writes to
    detail::TemporaryName temporary_; // the named temporary file, where there is one
    std::uint64_t written_ = 0;
    bool stagedInMemory_ = false; // in place, where no staging file could be made
    std::string staged_;
#endif
};

} // namespace kerbo
