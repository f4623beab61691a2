#include "files/OutputFile.h"

#include "files/FileNames.h"
#include "files/OsCalls.h"
#include "files/ScratchFile.h"
#include "files/WindowsText.h"
#include "files/windows/HeldFiles.h"
#include "files/windows/TemporaryFiles.h"

#include <algorithm>
#include <io.h>
#include <memory>

namespace kerbo {

namespace {

using detail::CreateTemporaryIn;
using detail::RetriedWhileHeld;
using detail::SetDeletedOnClose;

std::string Reason(DWORD error)
{
    return ReasonForSystemError(error);
}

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
    const DWORD error = ::GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION &&
        error != ERROR_CALL_NOT_IMPLEMENTED)
        return false;
    return SetEnd(file, size);
}

bool WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD count = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        DWORD put = 0;
        if (!os::Current().writeFile(file, bytes.data(), count, &put, nullptr))
            return false;
        if (put == 0) {
            ::SetLastError(ERROR_GEN_FAILURE);
            return false;
        }
        bytes.remove_prefix(put);
    }
    return true;
}

// ReplaceFileW needs to delete the old file: whether a program that holds it
// allows that is asked before each try. (Wine's ReplaceFileW leaves a file
// "rfXXXX.tmp" behind for every try such a hold makes fail.)
bool Deletable(const std::wstring& name)
{
    const HANDLE probe = os::Current().createFile(name.c_str(),
                                                  DELETE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                  nullptr,
                                                  OPEN_EXISTING,
                                                  FILE_ATTRIBUTE_NORMAL,
                                                  nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(probe);
    return true;
}

} // namespace

OutputFile::OutputFile(const std::string& path, bool replace) : name_(path), replace_(replace)
{
    if (path.empty())
        throw EFCreateError(path, Reason(ERROR_FILE_NOT_FOUND));
    systemName_ = SystemName(path);
    const DWORD attributes = os::Current().getFileAttributes(systemName_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw EFCreateError(path, Reason(ERROR_DIRECTORY));
    // Windows refuses write access to a read-only file; said here as well,
    // since Wine running as root lets it be opened.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DEVICE)) {
        if (!replace_)
            throw EFileExists(path);
        throw EFCreateError(path, Reason(ERROR_ACCESS_DENIED));
    }
    // Whatever is there is opened without sharing: none may open it until the
    // save is done. A program that holds it for a moment is waited for; one
    // that holds it longer makes the save fail here.
    RetriedWhileHeld(systemName_, [&] {
        target_.Reset(os::Current().createFile(systemName_.c_str(),
                                               GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                               0,
                                               nullptr,
                                               OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL,
                                               nullptr));
        return target_.Valid();
    });
    if (target_.Valid()) {
        if (::GetFileType(target_.Get()) != FILE_TYPE_DISK) {
            // A device (NUL, CON) or a pipe: written where it stands.
            out_.Reset(target_.Release());
            return;
        }
        if (!replace_)
            throw EFileExists(path);
        targetExists_ = true;
        // A replace would split the file from its other names: written in
        // place, where every name sees the new text.
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(target_.Get(), &info) && info.nNumberOfLinks > 1) {
            StartInPlace();
            return;
        }
    } else {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            if (!replace_ && attributes != INVALID_FILE_ATTRIBUTES)
                throw EFileExists(path);
            throw EFCreateError(path, Reason(error));
        }
    }
    mode_ = Mode::Replace;
    std::string temporary;
    const HANDLE file =
        CreateTemporaryIn(FolderPart(path, PathStyle::Windows), GENERIC_WRITE, temporary, deletedOnClose_);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A folder where the user may write the file but not create one:
        // the file is written where it stands.
        if (error == ERROR_ACCESS_DENIED && targetExists_) {
            StartInPlace();
            return;
        }
        throw EFCreateError(path, Reason(error));
    }
    temporary_.Set(temporary);
    out_.Reset(file);
}

OutputFile::OutputFile(int fd, std::string name)
    : name_(std::move(name)),
      out_(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), false)
{
}

OutputFile::~OutputFile()
{
    // The temporary file is opened without sharing: closed first, it can go.
    out_.Close();
    temporary_.Remove();
}

// The text is gathered first, in a file of the user's temporary folder (or
// in memory where none can be made), so that its size is known before the
// target changes.
void OutputFile::StartInPlace()
{
    mode_ = Mode::InPlace;
    std::string staging;
    const std::string folder = TemporaryFolder();
    const HANDLE file =
        folder.empty() ? INVALID_HANDLE_VALUE
                       : CreateTemporaryIn(folder, GENERIC_READ | GENERIC_WRITE, staging, deletedOnClose_);
    if (file == INVALID_HANDLE_VALUE) {
        stagedInMemory_ = true;
        return;
    }
    if (!deletedOnClose_)
        temporary_.Set(staging);
    out_.Reset(file);
}

void OutputFile::Write(std::string_view bytes)
{
    if (failed_ || committed_)
        throw EWriteError(name_, Reason(ERROR_GEN_FAILURE));
    if (stagedInMemory_) {
        staged_.append(bytes);
        written_ += bytes.size();
        return;
    }
    if (!out_.Valid())
        throw EWriteError(name_, Reason(ERROR_INVALID_HANDLE));
    if (!WriteAll(out_.Get(), bytes)) {
        failed_ = true;
        throw EWriteError(name_, Reason(::GetLastError()));
    }
    written_ += bytes.size();
}

void OutputFile::Commit()
{
    if (failed_ || committed_)
        throw EWriteError(name_, Reason(ERROR_GEN_FAILURE));
    if (mode_ == Mode::Replace)
        CommitReplace();
    else if (mode_ == Mode::InPlace)
        CommitInPlace();
    committed_ = true;
}

void OutputFile::CommitReplace()
{
    failed_ = true; // until the last step succeeds
    if (deletedOnClose_ && !SetDeletedOnClose(out_.Get(), false))
        throw EWriteError(name_, Reason(::GetLastError()));
    if (!os::Current().flushFileBuffers(out_.Get()))
        throw EWriteError(name_, Reason(::GetLastError()));
    out_.Close();
    const std::wstring temporary = SystemName(temporary_.Path());
    // ReplaceFileW keeps the old file's attributes, security and streams; it
    // opens the target itself, so our hold on it ends here. A program that
    // opens either file in this moment is waited for, as at the start.
    target_.Close();
    constexpr DWORD kThrough = MOVEFILE_WRITE_THROUGH;
    const auto move = [&](DWORD flags) {
        return RetriedWhileHeld(systemName_, [&] {
            return os::Current().moveFileEx(temporary.c_str(), systemName_.c_str(), flags);
        });
    };
    if (targetExists_) {
        const bool replaced = RetriedWhileHeld(systemName_, [&]() -> bool {
            if (!Deletable(systemName_) && ::GetLastError() == ERROR_SHARING_VIOLATION)
                return false;
            return os::Current().replaceFile(systemName_.c_str(),
                                             temporary.c_str(),
                                             nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS,
                                             nullptr,
                                             nullptr) != 0;
        });
        if (!replaced) {
            const DWORD error = ::GetLastError();
            // Where the file system cannot replace, or the replaced file is
            // already gone while the new one kept its name, the new file is
            // moved over the name; for any other failure the old file stands.
            const bool movable = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                                 error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 ||
                                 error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
                                 error == ERROR_INVALID_PARAMETER;
            if (!movable)
                throw EWriteError(name_, Reason(error));
            if (!move(MOVEFILE_REPLACE_EXISTING | kThrough))
                throw EWriteError(name_, Reason(::GetLastError()));
        }
    } else if (!move(replace_ ? MOVEFILE_REPLACE_EXISTING | kThrough : kThrough)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            throw EFileExists(name_);
        throw EWriteError(name_, Reason(error));
    }
    temporary_.Forget();
    failed_ = false;
}

// Room first, so that a full disk leaves the old text whole; then the text
// from the start, the end cut behind it, and the whole flushed.
void OutputFile::CommitInPlace()
{
    failed_ = true; // until the last step succeeds
    const HANDLE target = target_.Get();
    const auto fail = [&] { throw EWriteError(name_, Reason(::GetLastError())); };
    const std::int64_t size = static_cast<std::int64_t>(written_);
    if (!Reserve(target, size) || !Rewind(target))
        fail();
    if (stagedInMemory_) {
        if (!WriteAll(target, staged_))
            fail();
    } else {
        if (!Rewind(out_.Get()))
            fail();
        constexpr DWORD kBlock = 1 << 16;
        const std::unique_ptr<char[]> block(new char[kBlock]);
        for (;;) {
            DWORD got = 0;
            if (!os::Current().readFile(out_.Get(), block.get(), kBlock, &got, nullptr))
                fail();
            if (got == 0)
                break;
            if (!WriteAll(target, std::string_view(block.get(), got)))
                fail();
        }
    }
    if (!SetEnd(target, size) || !os::Current().flushFileBuffers(target))
        fail();
    failed_ = false;
}

} // namespace kerbo
