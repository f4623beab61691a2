#pragma once

#include <string>
#include <windows.h>

namespace kerbo::detail {

// Whether `file` goes when its last handle closes; false where the file
// system cannot say so.
bool SetDeletedOnClose(HANDLE file, bool deleted);

// Opens a new file under a short name that fits beside any legal target name
// in `folder` (a path that ends in a separator, or ""), opened by nobody
// else, deleted when its last handle closes where the file system allows
// (`deletedOnClose`); sets `name` to it. INVALID_HANDLE_VALUE, with the
// error in GetLastError, where none can be made.
HANDLE CreateTemporaryIn(const std::string& folder, DWORD access, std::string& name, bool& deletedOnClose);

} // namespace kerbo::detail
