#pragma once

#include <string>
#include <windows.h>

namespace kerbo::detail {

// The last step of a replace: the new file, written, flushed and closed
// under its temporary name, takes the target's name. A program that opens
// either file in this moment is waited for (HeldFiles.h). Each returns 0,
// or the error; the old file then stands as it was.

// Over the old file with ReplaceFileW, which keeps the old file's
// attributes, security and streams; where that cannot be done but the new
// file may still be moved over the name, it is.
DWORD ReplaceOldFile(const std::wstring& target, const std::wstring& temporary);

// To a name that held no file when the save began: over whatever is there
// by now only with `overExisting`, else failing with a NameTaken error.
DWORD MoveToName(const std::wstring& temporary, const std::wstring& target, bool overExisting);

} // namespace kerbo::detail
