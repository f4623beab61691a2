/*
 * Gives a finished temporary file the target's name, trying each step again while another program
 * briefly holds a file. ReplaceOldFile probes that the target may be deleted and then calls
 * ReplaceFileW. It falls back to a plain move only for the errors ReplaceLeavesAMove lists. Every
 * move passes MOVEFILE_WRITE_THROUGH, so it has reached the disk before 0 is returned.
 */
#include "files/windows/PutInPlace.h"

#include "files/OsCalls.h"
#include "files/windows/HeldFiles.h"
#include "files/windows/SaveErrors.h"

namespace kerbo::detail {

namespace {

constexpr DWORD kThrough = MOVEFILE_WRITE_THROUGH;

DWORD Moved(const std::wstring& temporary, const std::wstring& target, DWORD flags)
{
    const bool moved = RetriedWhileHeld(
        target, [&] { return os::Current().moveFileEx(temporary.c_str(), target.c_str(), flags) != 0; });
    // A failed last try gives LastFailure's code, never 0, so a move that did not happen cannot
    // read as done.
    return moved ? 0 : LastFailure();
}

// ReplaceFileW needs to delete the old file: whether a program that holds it
// allows that is asked before each try. (Wine's ReplaceFileW leaves a file
// "rfXXXX.tmp" behind for every try such a hold makes fail.)
bool Deletable(const std::wstring& name)
{
    // Every share mode is granted here, so a sharing violation means another open handle refuses
    // deletion; the probe handle is closed at once.
    const HANDLE probe = os::Current().createFile(name.c_str(),
                                                  DELETE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                  nullptr,
                                                  OPEN_EXISTING,
                                                  FILE_ATTRIBUTE_NORMAL,
                                                  nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(probe);
    return true;
}

} // namespace

DWORD ReplaceOldFile(const std::wstring& target, const std::wstring& temporary)
{
    const bool replaced = RetriedWhileHeld(target, [&]() -> bool {
        // Only a sharing violation ends this try early; any other probe failure still lets
        // ReplaceFileW run and report its own error.
        if (!Deletable(target) && ::GetLastError() == ERROR_SHARING_VIOLATION)
            return false;
        return os::Current().replaceFile(target.c_str(),
                                         temporary.c_str(),
                                         nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS,
                                         nullptr,
                                         nullptr) != 0;
    });
    if (replaced)
        return 0;
    const DWORD error = LastFailure();
    if (!ReplaceLeavesAMove(error))
        return error;
    return Moved(temporary, target, MOVEFILE_REPLACE_EXISTING | kThrough);
}

DWORD MoveToName(const std::wstring& temporary, const std::wstring& target, bool overExisting)
{
    return Moved(temporary, target, overExisting ? MOVEFILE_REPLACE_EXISTING | kThrough : kThrough);
}

} // namespace kerbo::detail
