#include "files/Spool.h"

#include "files/FileErrors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace kerbo {
namespace {

constexpr const char* kName = "Zwischenspeicher";

} // namespace

void Spool::Append(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (!file_ && memory_.size() + bytes.size() <= kInMemory) {
        memory_.append(bytes);
        size_ += bytes.size();
        return;
    }
    if (!file_) {
        file_.reset(std::tmpfile());
        if (!file_ || std::fwrite(memory_.data(), 1, memory_.size(), file_.get()) != memory_.size())
            throw EWriteError(kName, errno);
        memory_.clear();
        memory_.shrink_to_fit();
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        throw EWriteError(kName, errno);
    size_ += bytes.size();
}

std::size_t Spool::Read(char* buffer, std::size_t size)
{
    if (!reading_) {
        reading_ = true;
        if (file_ && (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0))
            throw EReadError(kName, errno);
    }
    if (read_ >= size_)
        return 0;
    std::size_t count = 0;
    if (file_) {
        count = std::fread(buffer, 1, size, file_.get());
        if (count == 0)
            throw EReadError(kName, errno);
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
    reading_ = false;
}

void Pass(Spool& spool, ByteSink& sink)
{
    constexpr std::size_t kSize = std::size_t{128} << 10;
    const std::unique_ptr<char[]> buffer(new char[kSize]);
    for (std::size_t size; (size = spool.Read(buffer.get(), kSize)) != 0;)
        sink.Write(std::string_view(buffer.get(), size));
}

} // namespace kerbo
