#include "files/InputFile.h"

#include <algorithm>

namespace kerbo {

std::size_t InputFile::Read(char* buffer, std::size_t size)
{
    // A stream, or a file whose size said nothing (/proc) or 0: to its end.
    if (!regular_ || size_ == 0)
        return ReadSome(buffer, size);
    if (left_ == 0)
        return 0;
    const std::size_t got = ReadSome(buffer, std::min(size, static_cast<std::size_t>(left_)));
    if (got == 0)
        throw EReadError(name_, kShortReadReason);
    left_ -= static_cast<std::int64_t>(got);
    return got;
}

} // namespace kerbo
