/*
 * Tells whether a path names an existing file that is neither a folder nor a device, from its
 * attributes alone.
 */
#include "files/FileKind.h"

#include "files/OsCalls.h"
#include "files/WindowsText.h"

namespace kerbo {

bool IsRegularFile(const std::string& path)
{
    const DWORD attributes = os::Current().getFileAttributes(SystemName(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

} // namespace kerbo
