#include "files/OsCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kerbo::os {

Calls& Current()
{
    static Calls calls{
        ::read,
        ::write,
        ::fsync,
        ::rename,
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        ::fstat,
        ::flock,
        ::posix_fallocate,
        [](const char* from, const char* to) {
            return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
        },
        [](const char* from, const char* to) {
            return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
        },
    };
    return calls;
}

} // namespace kerbo::os
