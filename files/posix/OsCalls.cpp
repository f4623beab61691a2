/*
 * Builds the table of system calls the file code goes through, filled once with the real POSIX and
 * Linux calls in the order Calls declares its members.
 */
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
        [](int folder, const char* name, int flags, mode_t mode) {
            return ::openat(folder, name, flags, mode);
        },
        ::fstat,
        ::flock,
        ::fchown,
        ::posix_fallocate,
        ::renameat,
        [](int fromFolder, const char* from, int toFolder, const char* to) {
            // Fails with EEXIST where `to` already names a file.
            return ::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE);
        },
        [](int fromFolder, const char* from, int toFolder, const char* to) {
            // Swaps the files of the two names in one step.
            return ::renameat2(fromFolder, from, toFolder, to, RENAME_EXCHANGE);
        },
        [](int fromFolder, const char* from, int toFolder, const char* to) {
            // AT_SYMLINK_FOLLOW: a link at `from` is followed to the file it names.
            return ::linkat(fromFolder, from, toFolder, to, AT_SYMLINK_FOLLOW);
        },
    };
    return calls;
}

} // namespace kerbo::os
