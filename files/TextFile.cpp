#include "files/TextFile.h"

#include "files/InputFile.h"
#include "files/OutputFile.h"

#include <string_view>

namespace kerbo {

namespace {

// Reads up to the end of a stream whose size is not known beforehand (a
// FIFO, a terminal, a /proc file that reports size 0).
std::string ReadToEnd(InputFile& file)
{
    std::string text;
    std::size_t used = 0;
    for (;;) {
        if (text.size() - used < 65536)
            text.resize(text.size() < 65536 ? 131072 : text.size() * 2);
        const std::size_t got = file.Read(text.data() + used, text.size() - used);
        if (got == 0)
            break;
        used += got;
        if (static_cast<std::int64_t>(used) >= kMaxFileSize)
            throw EReadError::TooLarge(file.Name());
    }
    text.resize(used);
    return text;
}

// The whole file, as large as it was when the lock was taken.
std::string ReadWhole(InputFile& file)
{
    if (!file.IsRegular() || file.Size() == 0)
        return ReadToEnd(file);
    if (file.Size() >= kMaxFileSize)
        throw EReadError::TooLarge(file.Name());
    std::string text(static_cast<std::size_t>(file.Size()), '\0');
    for (std::size_t used = 0; used < text.size();) {
        const std::size_t got = file.Read(text.data() + used, text.size() - used);
        if (got == 0)
            throw EReadError(file.Name(), kShortReadReason);
        used += got;
    }
    return text;
}

} // namespace

std::string ReadTextFile(const std::string& path)
{
    InputFile file(path, InputFile::Waiting::Never);
    return ReadWhole(file);
}

void LoadTextFile(LineList& list, const std::string& path)
{
    list.TakeText(ReadTextFile(path));
}

void SaveTextFile(const LineList& list, const std::string& path)
{
    OutputFile file(path, OutputFile::IfExists::Replace);
    std::string buffer;
    file.Write(list.TextView(buffer));
    file.Commit();
}

} // namespace kerbo
