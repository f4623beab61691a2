/*
 * Keeps bytes in memory until the total would pass one mebibyte, then moves them to a scratch file
 * and appends there; Read hands them back in order, never past the count appended.
 */
#include "files/Spool.h"

#include "files/FileErrors.h"

#include <algorithm>
#include <cstring>

namespace kerbo {

void Spool::Append(std::string_view bytes)
{
    if (bytes.empty())
        return;
    // Exactly 1 MiB still fits; one byte more first moves everything already held into the file,
    // so the order stays.
    if (!file_ && memory_.size() + bytes.size() <= kInMemory) {
        memory_.append(bytes);
        size_ += bytes.size();
        return;
    }
    if (!file_) {
        file_ = std::make_unique<ScratchFile>(folder_ ? *folder_ : TemporaryFolder());
        file_->Write(memory_);
        memory_.clear();
        memory_.shrink_to_fit();
    }
    file_->Write(bytes);
    size_ += bytes.size();
}

std::size_t Spool::Read(char* buffer, std::size_t size)
{
    if (read_ >= size_)
        return 0;
    std::size_t count = 0;
    if (file_) {
        count = file_->Read(buffer, std::min<std::uint64_t>(size, size_ - read_));
        // The file ending before the appended count is a short read, not an end.
        if (count == 0)
            throw EReadError(file_->Name(), kShortReadReason);
    } else {
        count = std::min<std::size_t>(size, memory_.size() - static_cast<std::size_t>(read_));
        std::memcpy(buffer, memory_.data() + read_, count);
    }
    read_ += count;
    return count;
}

void Spool::Clear()
{
    memory_.clear();
    file_.reset();
    size_ = 0;
    read_ = 0;
}

void Pass(Spool& spool, ByteSink& sink)
{
    // Copies in 128 KiB heap blocks until Read reports the end.
    constexpr std::size_t kSize = std::size_t{128} << 10;
    const std::unique_ptr<char[]> buffer(new char[kSize]);
    for (std::size_t size; (size = spool.Read(buffer.get(), kSize)) != 0;)
        sink.Write(std::string_view(buffer.get(), size));
}

} // namespace kerbo
