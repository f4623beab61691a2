/*
 * Fills one shared table with the real Windows functions that file code reaches through
 * os::Current().
 */
#include "files/OsCalls.h"

namespace kerbo::os {

Calls& Current()
{
    static Calls calls{
        ::CreateFileW,
        ::ReadFile,
        ::WriteFile,
        ::FlushFileBuffers,
        ::ReplaceFileW,
        ::MoveFileExW,
        ::GetFileAttributesW,
        ::SetFileInformationByHandle,
        ::Sleep,
    };
    return calls;
}

} // namespace kerbo::os
