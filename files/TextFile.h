#pragma once

#include "conversion/LineList.h"
#include "files/FileErrors.h"

#include <cstdint>
#include <string>

namespace kerbo {

// Files of this size or more are not loaded.
inline constexpr std::int64_t kMaxFileSize = std::int64_t{1} << 31;

// Reads the whole file at `path` once and hands its bytes unchanged to
// SetText of `list`. While it reads, the file carries a shared advisory lock,
// taken before its size is looked at (InputFile); a file locked exclusively by
// someone else is not opened. On Windows it is opened with read sharing only,
// so a file another program writes is not opened. A file that reports size 0 (/proc) is read to its
// end; anything else that is no regular file (a FIFO, a device) is read as
// far as it holds bytes now, so that a window never waits for a writer.
// Fails with EFOpenError (cannot open: missing, a folder, locked),
// EReadError (the read fails or comes back short, or the file has 2 GiB or
// more); the list is then untouched.
void LoadTextFile(LineList& list, const std::string& path);

// The bytes LoadTextFile hands to the list, read the same way and failing
// the same way.
std::string ReadTextFile(const std::string& path);

// Writes exactly GetText of `list` to `path`, replacing an existing file, as
// OutputFile saves. Fails with EFCreateError or EWriteError; an old file is
// then unchanged and no new file is left behind.
void SaveTextFile(const LineList& list, const std::string& path);

} // namespace kerbo
