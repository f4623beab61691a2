#pragma once

#include <sys/types.h>

namespace kerbo::os {

// The system calls through which loading and saving move bytes and put a
// saved file in place. Tests swap single entries to make a call fail at a
// chosen point; the program never changes them.
struct Calls {
    ssize_t (*read)(int fd, void* buffer, size_t count);
    ssize_t (*write)(int fd, const void* buffer, size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

Calls& Current();

} // namespace kerbo::os
