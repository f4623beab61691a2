#pragma once

// The errors a save answers with another way to the same end instead of
// failing: each is a question about one failed call, so the save reads as
// the decision it makes. (Whether a failure may be a brief hold, answered by
// trying again, is asked in HeldFiles.h.)

#include <windows.h>

namespace kerbo::detail {

// Creating the new file beside the target failed because the folder takes
// no new file from us, although the target itself may be written: it is
// written in place.
bool FolderRefusesNewFile(DWORD error);

// Setting a file's allocation failed because the file system reserves no
// room that way: the end is moved out instead.
bool NoAllocationWithoutEnd(DWORD error);

// ReplaceFileW failed in a way that leaves the new file to be moved over
// the name: the file system cannot replace, or the old file is gone already
// while the new one kept its name. After any other failure the old file
// stands and the save fails.
bool ReplaceLeavesAMove(DWORD error);

// A move failed because the name is taken (a file appeared there).
bool NameTaken(DWORD error);

// The error of the call that just failed, never ERROR_SUCCESS: a step that
// failed must not read as done.
DWORD LastFailure();

} // namespace kerbo::detail
