#pragma once

#include "cli/Spool.h"
#include "conversion/InputKind.h"
#include "files/InputFile.h"

#include <memory>
#include <string_view>

namespace kerbo::cli {

// The blocks of one DATEI. Telling its kind may take bytes from the file
// before the conversion starts; those come again, first, so every conversion
// sees the file from its start, a pipe's included.
class Source {
public:
    Source(InputFile& in, std::size_t blockSize) : in_(in), size_(blockSize), block_(new char[blockSize]) {}

    // Reads as far as the content needs to tell its kind.
    InputKind Sniff();

    // The next block; empty at the end.
    std::string_view Next();

    // The next bytes, at most a block's and `size`, into `to`; 0 at the end.
    std::size_t Read(char* to, std::size_t size);

    std::size_t BlockSize() const { return size_; }

    const InputFile& File() const { return in_; }

private:
    InputFile& in_;
    std::size_t size_;
    std::unique_ptr<char[]> block_;
    Spool replay_;
};

} // namespace kerbo::cli
