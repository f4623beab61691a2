/*
 * Writes a whole byte range through the system-call seam, one piece after another.
 */
#include "files/windows/WriteAll.h"

#include "files/OsCalls.h"

#include <algorithm>
#include <cstddef>

namespace kerbo::detail {

bool WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        // At most 1 GiB per call, so the count always fits a DWORD; a short write leaves the rest
        // for the next pass.
        const DWORD count = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        DWORD put = 0;
        if (!os::Current().writeFile(file, bytes.data(), count, &put, nullptr))
            return false;
        // A write that takes nothing would loop forever, so it becomes a failure.
        if (put == 0) {
            ::SetLastError(ERROR_GEN_FAILURE);
            return false;
        }
        bytes.remove_prefix(put);
    }
    return true;
}

} // namespace kerbo::detail
