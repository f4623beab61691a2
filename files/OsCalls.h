#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace kerbo::os {

#ifdef _WIN32
// The system calls through which loading and saving open, move bytes and put
// a saved file in place. Tests swap single entries to make a call fail, or to
// act as another program would, at a chosen point; the program never changes
// them.
struct Calls {
    HANDLE(WINAPI* createFile)
    (LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
     HANDLE model);
    BOOL(WINAPI* readFile)(HANDLE file, LPVOID buffer, DWORD count, LPDWORD got, LPOVERLAPPED overlapped);
    BOOL(WINAPI* writeFile)(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD put, LPOVERLAPPED overlapped);
    BOOL(WINAPI* flushFileBuffers)(HANDLE file);
    BOOL(WINAPI* replaceFile)
    (LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude, LPVOID reserved);
    BOOL(WINAPI* moveFileEx)(LPCWSTR from, LPCWSTR to, DWORD flags);
    DWORD(WINAPI* getFileAttributes)(LPCWSTR name);
    // Reserving and cutting a file written in place.
    BOOL(WINAPI* setFileInformation)(HANDLE file, FILE_INFO_BY_HANDLE_CLASS what, LPVOID info, DWORD size);
    // The waits between the tries of a refused open or replace.
    void(WINAPI* sleep)(DWORD milliseconds);
};
#else

// The system calls through which loading and saving open, lock, move bytes,
// give rights and put a saved file in place: every call of theirs that a test
// steers goes through here, none around it. Tests swap single entries to make
// a call fail, or to act as another program would at a chosen point; the
// program never changes them. Names are opened relative to a folder's
// descriptor (AT_FDCWD for the current folder), as openat does.
struct Calls {
    ssize_t (*read)(int fd, void* buffer, size_t count);
    ssize_t (*write)(int fd, const void* buffer, size_t count);
    int (*fsync)(int fd);
    int (*open)(int folder, const char* name, int flags, mode_t mode);
    int (*fstat)(int fd, struct stat* info);
    int (*flock)(int fd, int operation);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    // posix_fallocate: returns the error number itself, 0 on success.
    int (*fallocate)(int fd, off_t offset, off_t length);
    // renameat within the file system.
    int (*rename)(int fromFolder, const char* from, int toFolder, const char* to);
    // The same, failing with EEXIST where `to` exists (RENAME_NOREPLACE).
    int (*renameNoReplace)(int fromFolder, const char* from, int toFolder, const char* to);
    // The two names exchange their files, in one step (RENAME_EXCHANGE).
    int (*exchange)(int fromFolder, const char* from, int toFolder, const char* to);
    // A new name for a file, following `from` when it is a link (linkat with
    // AT_SYMLINK_FOLLOW, which gives a name to /proc/self/fd/N).
    int (*link)(int fromFolder, const char* from, int toFolder, const char* to);
};
#endif

Calls& Current();

} // namespace kerbo::os
