#pragma once

#include "files/Descriptor.h"
#include "files/FileIdentity.h"
#include "files/SaveSignals.h"

#include <string>
#include <sys/types.h>

namespace kerbo::detail {

// A new file in a folder, written first and named last: unnamed where the
// file system allows (then even SIGKILL leaves nothing), else under a short
// hidden name that SIGINT, SIGTERM and SIGHUP remove. Names are made
// relative to the folder's descriptor, so a path of any length has room for
// them. Destroyed unnamed, the file is gone.
// What PutInPlace returns where the name held another file than the one to
// replace: no error number of the system's.
inline constexpr int kNameSwapped = -1;

class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Makes the file in `folder` (a descriptor that is duplicated, so it
    // may go) with `mode` before the umask and the folder's default ACL;
    // false with errno set where that fails.
    bool Create(int folder, mode_t mode);

    int Get() const { return file_.Get(); }

    // Gives the file the name `name` in its folder, in one step. With a
    // `replaced` file, over that file alone: the two exchange their names,
    // and where the name turns out to have held another file meanwhile the
    // exchange is undone (kNameSwapped). Without one, only where nothing is
    // (EEXIST), also where the file system has no rename that refuses.
    // Returns 0, or the error number; the file is then still unnamed or
    // under its temporary name, and removed with this object.
    int PutInPlace(const std::string& name, const FileIdentity* replaced);

private:
    int NameTemporarily();
    int Rename(const std::string& name, bool replace);
    int Exchange(const std::string& name, const FileIdentity& replaced);

    Descriptor folder_;
    Descriptor file_;
    TemporaryName name_; // where the file has one
};

// An unnamed file in `folder` for bytes that wait, readable and writable by
// its owner alone: a temporary file whose name, where it needs one, goes at
// once. Invalid, with errno set, where the folder takes no new file.
Descriptor UnnamedFileIn(int folder);

// The same in the folder named `folder` ("" for the current one).
Descriptor UnnamedFileAt(const std::string& folder);

} // namespace kerbo::detail
