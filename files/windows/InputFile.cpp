#include "files/InputFile.h"

#include "files/OsCalls.h"
#include "files/WindowsText.h"

#include <algorithm>
#include <io.h>

namespace kerbo {

namespace {

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = os::Current().getFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

InputFile::InputFile(const std::string& path, Waiting waiting)
    : name_(path),
      waits_(waiting == Waiting::ForInput)
{
    const std::wstring wide = SystemName(path);
    if (path.empty())
        throw EFOpenError(path, ReasonForSystemError(ERROR_FILE_NOT_FOUND));
    // Read sharing only: nobody may write the file while it is read, and a
    // file that another program has open for writing is not opened.
    file_.Reset(os::Current().createFile(
        wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_.Valid()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED && IsFolder(wide))
            throw EFOpenError(path, ReasonForSystemError(ERROR_DIRECTORY));
        throw EFOpenError(path, ReasonForSystemError(error));
    }
    TakeLock();
}

InputFile::InputFile(int fd, std::string name)
    : name_(std::move(name)),
      file_(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), false)
{
    borrowed_ = true;
    if (!file_.Valid())
        throw EFOpenError(name_, ReasonForSystemError(ERROR_INVALID_HANDLE));
    TakeLock();
}

InputFile::~InputFile() = default;

// On Windows the lock is the sharing mode of the open (read sharing only),
// held for as long as the handle: nothing is left to take here, only what the
// file is and how much of it is left are looked at.
void InputFile::TakeLock()
{
    regular_ = ::GetFileType(file_.Get()) == FILE_TYPE_DISK;
    if (!regular_)
        return;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file_.Get(), &info)) {
        // A handed-over handle that says nothing about itself (Wine's for a
        // file redirected by the Linux shell) is read as a stream, to its end.
        if (borrowed_) {
            regular_ = false;
            return;
        }
        throw EFOpenError(name_, ReasonForSystemError(::GetLastError()));
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        throw EFOpenError(name_, ReasonForSystemError(ERROR_DIRECTORY));
    identity_ = FileIdentity{info.dwVolumeSerialNumber,
                             (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    const std::int64_t size = (std::int64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    LARGE_INTEGER position{};
    if (!::SetFilePointerEx(file_.Get(), LARGE_INTEGER{}, &position, FILE_CURRENT))
        position.QuadPart = 0;
    size_ = size > position.QuadPart ? size - position.QuadPart : 0;
    left_ = size_;
}

std::size_t InputFile::ReadSome(char* buffer, std::size_t size)
{
    if (!regular_ && !waits_ && ::GetFileType(file_.Get()) == FILE_TYPE_PIPE) {
        // A window never waits for a writer: only what the pipe holds now.
        DWORD available = 0;
        if (!::PeekNamedPipe(file_.Get(), nullptr, 0, nullptr, &available, nullptr) || available == 0)
            return 0;
        size = std::min<std::size_t>(size, available);
    }
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
    DWORD got = 0;
    if (os::Current().readFile(file_.Get(), buffer, count, &got, nullptr))
        return got;
    const DWORD error = ::GetLastError();
    // The writer of a pipe has gone: its end.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
        return 0;
    throw EReadError(name_, ReasonForSystemError(error));
}

} // namespace kerbo
