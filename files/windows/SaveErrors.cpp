/*
 * Sorts Windows error codes into the fallbacks a save takes; each answer is a plain comparison
 * with no side effect.
 */
#include "files/windows/SaveErrors.h"

namespace kerbo::detail {

bool FolderRefusesNewFile(DWORD error)
{
    // Only access denied counts; any other error in creating the temporary file makes the save
    // fail.
    return error == ERROR_ACCESS_DENIED;
}

bool NoAllocationWithoutEnd(DWORD error)
{
    switch (error) {
    case ERROR_INVALID_PARAMETER:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_CALL_NOT_IMPLEMENTED:
        return true;
    default:
        return false;
    }
}

bool ReplaceLeavesAMove(DWORD error)
{
    switch (error) {
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_PARAMETER:
        return true;
    default:
        return false;
    }
}

bool NameTaken(DWORD error)
{
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

DWORD LastFailure()
{
    const DWORD error = ::GetLastError();
    // A failed call that left no error code still yields ERROR_GEN_FAILURE, since callers take 0
    // as success.
    return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

} // namespace kerbo::detail
