/*
 * Judges from an error code and the file's attributes whether a failed call may be a brief hold
 * that is worth retrying.
 */
#include "files/windows/HeldFiles.h"

namespace kerbo::detail {

bool MayBeBriefHold(DWORD error, const std::wstring& name)
{
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return true;
    case ERROR_ACCESS_DENIED: {
        // A read-only file or a folder refuses for good.
        const DWORD attributes = os::Current().getFileAttributes(name.c_str());
        ::SetLastError(error);
        // A name whose attributes cannot be read still counts as possibly held.
        return attributes == INVALID_FILE_ATTRIBUTES ||
               !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    }
    default:
        return false;
    }
}

} // namespace kerbo::detail
