#pragma once

#include "files/FileErrors.h"
#include "files/FileIdentity.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kerbo {

// A save in progress: the text is written in pieces and put in place by
// Commit. Destroyed without Commit, it leaves an old file whole and no
// temporary file behind; SIGINT, SIGTERM and SIGHUP during the save (Ctrl+C
// in a Windows console) remove the temporary file too.
//
// What the target is decides how it is written, never its path:
// - a regular file, or a new name, is replaced atomically: the text goes into
//   a new file in the target's folder, is flushed and takes the target's
//   place. A new file gets what its folder gives; a replaced file keeps its
//   owner, rights and attributes. A symbolic link stays; the file it names
//   is written.
// - where a replace is impossible or would break what the user relies on
//   (the folder allows no new file, the file has other hard links, its
//   access cannot be kept), the file is written in place: the text waits
//   aside until it is complete and the new size is reserved first, so a
//   failed save or a full disk leaves the old text whole.
// - a FIFO, a pipe or a device is written directly, never truncated or
//   replaced. A folder, a socket and the files of /proc and /sys are no
//   files to save in.
//
// On POSIX (files/posix/OutputFile.cpp) the path is walked one name at a time
// and every decision after is made from what was opened, so nothing swapped
// under a name meanwhile is ever written; on Windows
// (files/windows/OutputFile.cpp) the target is held open without sharing
// until the new text is in place. Each file says the rest of its system's
// way.
class OutputFile {
public:
    // What a save does where the target already names a file.
    enum class IfExists { Replace, Refuse };

    // Shown the file found at the target (an old file, a FIFO, a device), as
    // opened, before anything is done to it; throws to refuse it.
    using TargetCheck = std::function<void(const FileIdentity&)>;

    // Starts a save to `path`. With IfExists::Refuse an existing name (a
    // dangling link included) is refused with EFileExists, also when it
    // appears while the text is written; a FIFO or device is written all the
    // same. Fails with EFCreateError: the target or the new file cannot be
    // created, the target is a folder, is locked by another program, or is
    // reached through a stranger's link, or is a stranger's FIFO or file, in
    // a sticky world-writable folder.
    OutputFile(const std::string& path, IfExists ifExists, const TargetCheck& check = {});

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

    const std::string& Name() const;

    // The file the text goes to: before Commit the one found at the target
    // (none for a new name), after it the file that holds the new text.
    std::optional<FileIdentity> Identity() const;

    // Whether the bytes go straight to the target (standard output, a FIFO,
    // a device), where Write cannot be taken back.
    bool WritesDirectly() const;

private:
    // What a save holds on this system and does with it, defined by the
    // system's file.
    class Save;
    std::unique_ptr<Save> save_;
};

} // namespace kerbo
