#pragma once

#include "conversion/ByteStreams.h"
#include "conversion/InputKind.h"
#include "files/InputFile.h"
#include "files/Spool.h"

#include <memory>
#include <string>
#include <string_view>

namespace kerbo::cli {

// The blocks of one DATEI. Telling its kind may take bytes from the file
// before the conversion starts; those come again, first, so every conversion
// sees the file from its start, a pipe's included.
class Source : public ByteSource {
public:
    // The bytes read ahead wait in `stagingFolder` beyond a mebibyte.
    Source(InputFile& in, std::size_t blockSize, const std::string& stagingFolder)
        : in_(in),
          size_(blockSize),
          block_(new char[blockSize]),
          replay_(stagingFolder)
    {
    }

    // Reads as far as the content needs to tell its kind.
    InputKind Sniff();

    std::size_t Read(char* to, std::size_t size) override;
    std::size_t BlockSize() const override { return size_; }
    bool IsRegular() const override { return in_.IsRegular(); }

private:
    InputFile& in_;
    std::size_t size_;
    std::unique_ptr<char[]> block_;
    Spool replay_;
};

} // namespace kerbo::cli
