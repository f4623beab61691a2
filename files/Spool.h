#pragma once

#include "conversion/ByteStreams.h"
#include "files/ScratchFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kerbo {

// Bytes kept for later, read back once in the order they came: in memory up
// to a mebibyte, beyond that in a ScratchFile, so memory stays small
// whatever the size. It holds what cannot be let go yet: the start of a
// file whose kind is not known, the text for a target that cannot take it
// back before the whole file is known to be good, the points of a kind that
// may still be chosen.
class Spool {
public:
    // The scratch file goes into `folder` (the target's, so the disk the
    // user chose has to have the room), or into TemporaryFolder().
    Spool() = default;
    explicit Spool(std::string folder) : folder_(std::move(folder)) {}
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // Fails with EWriteError ("Zwischenspeicher in FOLDER") when the
    // scratch file cannot be made or written.
    void Append(std::string_view bytes);

    // Up to `size` of the bytes not yet read back; 0 at their end.
    std::size_t Read(char* buffer, std::size_t size);

    bool Empty() const { return size_ == 0; }
    std::uint64_t Size() const { return size_; }

    // Forgets everything.
    void Clear();

private:
    static constexpr std::size_t kInMemory = std::size_t{1} << 20;

    std::optional<std::string> folder_;
    std::string memory_;
    std::unique_ptr<ScratchFile> file_;
    std::uint64_t size_ = 0;
    std::uint64_t read_ = 0;
};

// Everything in `spool` that is not read back yet to `sink`.
void Pass(Spool& spool, ByteSink& sink);

} // namespace kerbo
