#pragma once

// Virus scanners, the search indexer and sync clients open a file for a few
// milliseconds, a freshly closed one above all. Such a brief hold makes an
// open or a replace fail once; tried again a moment later it succeeds.

#include "files/OsCalls.h"

#include <string>

namespace kerbo::detail {

// Whether `error`, met by a call on the file `name`, may be such a hold: a
// sharing or lock violation, a replaced file that could not be removed, or
// access denied to a name that is neither read-only nor a folder (a file
// still being deleted says so too). Leaves GetLastError as it was.
bool MayBeBriefHold(DWORD error, const std::wstring& name);

// The waits between the tries, about a second in all: a hold that lasts
// longer is another program's use of the file, and reported.
inline constexpr DWORD kHoldWaits[] = {10, 20, 40, 80, 150, 200, 250, 250};

// Calls `call` (true: success, false: failed with GetLastError) until it
// succeeds, fails for another reason, or the waits are used up.
template <class Call>
bool RetriedWhileHeld(const std::wstring& name, Call call)
{
    for (const DWORD wait : kHoldWaits) {
        if (call())
            return true;
        if (!MayBeBriefHold(::GetLastError(), name))
            return false;
        os::Current().sleep(wait);
    }
    return call();
}

} // namespace kerbo::detail
