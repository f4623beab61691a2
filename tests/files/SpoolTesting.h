#pragma once

// What the spool suites of both systems share: bytes that do not fit in
// memory, and reading them all back.

#include "files/Spool.h"

#include <string>

namespace kerbo::testing {

// More than memory holds, so a scratch file is made; no two blocks alike.
inline const std::string& BytesBeyondMemory()
{
    static const std::string bytes = [] {
        std::string made(std::size_t{3} << 20, '\0');
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = static_cast<char>(i * 7 + i / 4096);
        return made;
    }();
    return bytes;
}

inline std::string ReadBack(Spool& spool)
{
    std::string back;
    char buffer[70000];
    for (std::size_t got; (got = spool.Read(buffer, sizeof buffer)) != 0;)
        back.append(buffer, got);
    return back;
}

} // namespace kerbo::testing
