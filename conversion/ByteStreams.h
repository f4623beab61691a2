#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kerbo {

// Where a conversion's bytes come from: a file or a pipe read block by
// block, or bytes already in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // The next bytes, at most `size` and BlockSize(), into `to`; 0 at the end.
    virtual std::size_t Read(char* to, std::size_t size) = 0;
    virtual std::size_t BlockSize() const = 0;
    // Whether every byte is there to be read without waiting, as in a
    // regular file: reading may stop before the end, and may go on in
    // another thread. A pipe is read to its end, so that its writer is not
    // cut off, and at its own pace.
    virtual bool IsRegular() const = 0;
};

// Where a conversion's text goes.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};

struct Converted {
    std::uint64_t points = 0; // route points made
    std::uint64_t faults = 0; // values or lines found wrong
};

} // namespace kerbo
