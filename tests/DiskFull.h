#pragma once

// Every write of loading and saving fails as on a full disk while a DiskFull
// lives; the next test writes again even when a check fails in between.

#include "files/OsCalls.h"

#ifndef _WIN32
#include <cerrno>
#endif

namespace kerbo::testing {

class DiskFull {
public:
#ifdef _WIN32
    DiskFull() : write_(os::Current().writeFile)
    {
        os::Current().writeFile = [](HANDLE, LPCVOID, DWORD, LPDWORD put, LPOVERLAPPED) -> BOOL {
            *put = 0;
            ::SetLastError(ERROR_DISK_FULL);
            return FALSE;
        };
    }
    ~DiskFull()
    {
        os::Current().writeFile = write_;
    }
#else
    DiskFull() : write_(os::Current().write)
    {
        os::Current().write = [](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
    }
    ~DiskFull()
    {
        os::Current().write = write_;
    }
#endif
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
#ifdef _WIN32
    decltype(os::Calls::writeFile) write_;
#else
    decltype(os::Calls::write) write_;
#endif
};

} // namespace kerbo::testing
