/*
 * Maps a Windows error code to the Why category that error messages report; every code not listed
 * here falls to Why::InputOutput.
 */
#include "files/FileErrors.h"

#include <windows.h>

namespace kerbo {

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW-w64's winerror.h lacks.
constexpr unsigned long kDiskQuotaExceeded = 1295;

} // namespace

Why WhyOfSystemError(unsigned long error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
        return Why::NoSpace;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_READ_ONLY:
        return Why::NoPermission;
    case ERROR_DIRECTORY:
        return Why::IsFolder;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
        return Why::NotFound;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    // A ReplaceFileW that could not remove the old file is reported as the file being in use.
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return Why::InUse;
    case ERROR_FILE_TOO_LARGE:
        return Why::TooLarge;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return Why::Exists;
    case ERROR_FILENAME_EXCED_RANGE:
    // ERROR_BUFFER_OVERFLOW is the code Windows gives for a file name that is too long, so it
    // joins that case.
    case ERROR_BUFFER_OVERFLOW:
        return Why::NameTooLong;
    // This code is given when a chain of symbolic links cannot be resolved.
    case ERROR_CANT_RESOLVE_FILENAME:
        return Why::TooManyLinks;
    case ERROR_TOO_MANY_OPEN_FILES:
        return Why::TooManyOpenFiles;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return Why::NoMemory;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return Why::NotReady;
    case ERROR_BROKEN_PIPE:
    // A write to a pipe that is being closed gets ERROR_NO_DATA, so it counts as the receiver
    // having ended, like a broken pipe.
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return Why::ReceiverEnded;
    case ERROR_NOT_SAME_DEVICE:
        return Why::OtherDrive;
    default:
        return Why::InputOutput;
    }
}

} // namespace kerbo
