#include "files/windows/InPlaceWrite.h"

#include "files/OsCalls.h"
#include "files/ScratchFile.h"
#include "files/windows/SaveErrors.h"
#include "files/windows/TemporaryFiles.h"
#include "files/windows/WriteAll.h"

#include <memory>

namespace kerbo::detail {

namespace {

std::int64_t SizeOf(HANDLE file)
{
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(file, &size) ? size.QuadPart : -1;
}

bool SetEnd(HANDLE file, std::int64_t size)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    return os::Current().setFileInformation(file, FileEndOfFileInfo, &end, sizeof end) != 0;
}

bool Rewind(HANDLE file)
{
    return ::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN) != 0;
}

// Makes room for `size` bytes in `file` before a byte of it changes, so that
// a full disk fails here. Where the file system reserves no room without
// changing the end, the end is moved out instead (the bytes before it stay).
bool Reserve(HANDLE file, std::int64_t size)
{
    if (size <= SizeOf(file))
        return true;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = size;
    if (os::Current().setFileInformation(file, FileAllocationInfo, &allocation, sizeof allocation))
        return true;
    if (!NoAllocationWithoutEnd(::GetLastError()))
        return false;
    return SetEnd(file, size);
}

} // namespace

InPlaceWrite::InPlaceWrite()
{
    const std::string folder = TemporaryFolder();
    std::string name;
    bool deletedOnClose = false;
    staging_.Reset(folder.empty()
                       ? INVALID_HANDLE_VALUE
                       : CreateTemporaryIn(folder, GENERIC_READ | GENERIC_WRITE, name, deletedOnClose));
    if (staging_.Valid() && !deletedOnClose)
        name_.Set(name);
}

InPlaceWrite::~InPlaceWrite()
{
    // The staging file is opened without sharing: closed first, it can go.
    staging_.Close();
    name_.Remove();
}

bool InPlaceWrite::Write(std::string_view bytes)
{
    if (!staging_.Valid())
        staged_.append(bytes);
    else if (!WriteAll(staging_.Get(), bytes))
        return false;
    size_ += bytes.size();
    return true;
}

DWORD InPlaceWrite::CopyOver(HANDLE target)
{
    const std::int64_t size = static_cast<std::int64_t>(size_);
    if (!Reserve(target, size) || !Rewind(target))
        return LastFailure();
    if (!staging_.Valid()) {
        if (!WriteAll(target, staged_))
            return LastFailure();
    } else {
        if (!Rewind(staging_.Get()))
            return LastFailure();
        constexpr DWORD kBlock = 1 << 16;
        const std::unique_ptr<char[]> block(new char[kBlock]);
        for (;;) {
            DWORD got = 0;
            if (!os::Current().readFile(staging_.Get(), block.get(), kBlock, &got, nullptr))
                return LastFailure();
            if (got == 0)
                break;
            if (!WriteAll(target, std::string_view(block.get(), got)))
                return LastFailure();
        }
    }
    if (!SetEnd(target, size) || !os::Current().flushFileBuffers(target))
        return LastFailure();
    return 0;
}

} // namespace kerbo::detail
