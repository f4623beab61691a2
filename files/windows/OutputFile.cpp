#include "files/OutputFile.h"

#include "files/FileNames.h"
#include "files/OsCalls.h"
#include "files/WindowsText.h"

#include <algorithm>
#include <io.h>

namespace kerbo {

namespace {

std::string FolderOf(const std::string& path)
{
    const std::string name = FileNamePart(path, PathStyle::Windows);
    return path.substr(0, path.size() - name.size());
}

std::string Reason(DWORD error)
{
    return ReasonForSystemError(error);
}

// The full name with "\\" only: Wine's ReplaceFileW fails on relative names
// with "/" (ERROR_DIRECTORY) that Windows takes.
std::wstring FullName(const std::string& path)
{
    const std::wstring wide = ToWide(path);
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return wide;
    std::wstring full(size, L'\0');
    const DWORD used = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (used == 0 || used >= size)
        return wide;
    full.resize(used);
    return full;
}

bool SetDeletedOnClose(HANDLE file, bool deleted)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Opens a new file under a short name that fits beside any legal target name
// in `folder`, opened by nobody else; sets `name` to it.
HANDLE CreateTemporaryIn(const std::string& folder, std::string& name, bool& deletedOnClose)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t value = ::GetTickCount64() ^ (std::uint64_t{::GetCurrentProcessId()} << 16) ^
                              (++counter * std::uint64_t{2654435761u});
        name = folder + ".kerbo-";
        for (int i = 0; i < 6; ++i) {
            name += kLetters[value % (sizeof kLetters - 1)];
            value /= sizeof kLetters - 1;
        }
        const HANDLE file = os::Current().createFile(ToWide(name).c_str(),
                                                     GENERIC_WRITE | DELETE,
                                                     0,
                                                     nullptr,
                                                     CREATE_NEW,
                                                     FILE_ATTRIBUTE_NORMAL,
                                                     nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            // Deleted when its last handle closes, however the process ends,
            // until Commit takes that back; where the file system cannot,
            // the name is removed as usual.
            deletedOnClose = SetDeletedOnClose(file, true);
            return file;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

OutputFile::OutputFile(const std::string& path, bool replace) : name_(path), replace_(replace)
{
    if (path.empty())
        throw EFCreateError(path, Reason(ERROR_FILE_NOT_FOUND));
    const std::wstring wide = ToWide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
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
    // Whatever is there is opened without sharing: a file that another
    // program holds open fails here, and none may open it until the save is
    // done. A read-only file refuses the write access.
    target_.Reset(os::Current().createFile(
        wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (target_.Valid()) {
        if (::GetFileType(target_.Get()) != FILE_TYPE_DISK) {
            // A device (NUL, CON) or a pipe: written where it stands.
            out_.Reset(target_.Release());
            return;
        }
        if (!replace_)
            throw EFileExists(path);
        targetExists_ = true;
    } else {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            if (!replace_ && attributes != INVALID_FILE_ATTRIBUTES)
                throw EFileExists(path);
            throw EFCreateError(path, Reason(error));
        }
    }
    mode_ = Mode::Replace;
    // Holds nothing on Windows; kept so that both systems name the same steps.
    [[maybe_unused]] detail::SignalsHeld held;
    std::string temporary;
    const HANDLE file = CreateTemporaryIn(FolderOf(path), temporary, deletedOnClose_);
    if (file == INVALID_HANDLE_VALUE)
        throw EFCreateError(path, Reason(::GetLastError()));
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

void OutputFile::Write(std::string_view bytes)
{
    if (failed_ || committed_)
        throw EWriteError(name_, Reason(ERROR_GEN_FAILURE));
    if (!out_.Valid())
        throw EWriteError(name_, Reason(ERROR_INVALID_HANDLE));
    while (!bytes.empty()) {
        const DWORD count = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        DWORD put = 0;
        if (!os::Current().writeFile(out_.Get(), bytes.data(), count, &put, nullptr) || put == 0) {
            failed_ = true;
            throw EWriteError(
                name_, Reason(put == 0 && ::GetLastError() == 0 ? ERROR_GEN_FAILURE : ::GetLastError()));
        }
        bytes.remove_prefix(put);
    }
}

void OutputFile::Commit()
{
    if (failed_ || committed_)
        throw EWriteError(name_, Reason(ERROR_GEN_FAILURE));
    if (mode_ == Mode::Replace)
        CommitReplace();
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
    const std::wstring target = FullName(name_);
    const std::wstring temporary = FullName(temporary_.Path());
    // ReplaceFileW keeps the old file's attributes, security and streams; it
    // opens the target itself, so our hold on it ends here.
    target_.Close();
    constexpr DWORD kThrough = MOVEFILE_WRITE_THROUGH;
    if (targetExists_) {
        if (!os::Current().replaceFile(target.c_str(),
                                       temporary.c_str(),
                                       nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS,
                                       nullptr,
                                       nullptr)) {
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
            if (!os::Current().moveFileEx(
                    temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | kThrough))
                throw EWriteError(name_, Reason(::GetLastError()));
        }
    } else {
        const DWORD flags = replace_ ? MOVEFILE_REPLACE_EXISTING | kThrough : kThrough;
        if (!os::Current().moveFileEx(temporary.c_str(), target.c_str(), flags)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
                throw EFileExists(name_);
            throw EWriteError(name_, Reason(error));
        }
    }
    temporary_.Forget();
    failed_ = false;
}

} // namespace kerbo
