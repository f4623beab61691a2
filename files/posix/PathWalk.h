#pragma once

#include "files/Descriptor.h"

#include <string>
#include <sys/stat.h>

namespace kerbo::detail {

// Where a path leads, found one name at a time from an opened folder: every
// symbolic link on the way is read through a descriptor of the link itself
// and followed by us, never by the kernel, so nothing swapped in between can
// redirect it. In a sticky world-writable folder a link is followed only
// where the kernel's protected-symlinks rule would follow it (it is ours, or
// the folder owner's), whatever the system's setting.
struct WalkedPath {
    Descriptor folder;    // the folder that holds the last name (O_PATH)
    std::string name;     // the last name in it
    Descriptor file;      // what is there (O_PATH, never a link); none for a new name
    struct stat info {};  // of `file`
    bool viaLink = false; // the name given is a link (a dangling one, where `file` is none)
    // `file` was reached through a link of /proc that names an open file
    // (/proc/PID/fd/N): it has no name in `folder` that could be replaced.
    bool kernelLink = false;
};

// Fails with EFCreateError for `path`: a folder on the way is missing, is
// no folder, may not be searched, or is reached through a link that must not
// be followed (EACCES); too many links (ELOOP).
WalkedPath WalkTo(const std::string& path);

// The same for a file to be read: fails with EFOpenError.
WalkedPath WalkToOpen(const std::string& path);

// Opens with `flags` exactly the file that the walk found: through
// /proc/self/fd the kernel reopens that inode, whatever the name now is.
// Without /proc the name is opened again, and refused (EBUSY) unless it
// still holds the same file. Returns the descriptor, or -1 with errno set.
int Reopen(const WalkedPath& at, int flags);

} // namespace kerbo::detail
