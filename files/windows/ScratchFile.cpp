/*
 * Keeps a scratch file that is written in full and then read back from its start. It is made in
 * the given folder, or in the user's temporary folder when that fails, and opened without sharing.
 * It goes with the ScratchFile: by the file system on close, or by name otherwise. The first Read
 * rewinds once, and later reads go on from there.
 */
#include "files/ScratchFile.h"

#include "files/Descriptor.h"
#include "files/FileErrors.h"
#include "files/OsCalls.h"
#include "files/SaveSignals.h"
#include "files/windows/TemporaryFiles.h"
#include "files/windows/WriteAll.h"

#include <algorithm>

namespace kerbo {

struct ScratchFile::File {
    ~File()
    {
        // Opened without sharing: closed first, its name can go.
        handle.Close();
        // The name is only set where delete-on-close failed, so Remove does nothing for a file the
        // system already dropped.
        name.Remove();
    }
    detail::Handle handle;
    detail::TemporaryName name; // where the file system cannot delete it on close
};

std::string ScratchName(const std::string& folder)
{
    // The label that error messages show; an empty folder shows as ".".
    return "Zwischenspeicher in " + (folder.empty() ? std::string(".") : folder);
}

namespace {

// `folder` ready to have a file name appended.
std::string WithSeparator(const std::string& folder)
{
    // A trailing ':' is kept as it is, so a bare drive such as C: gets a name relative to that
    // drive's current folder.
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/' || folder.back() == ':')
        return folder;
    return folder + '\\';
}

bool MakeIn(const std::string& folder, ScratchFile::File& file)
{
    std::string name;
    bool deletedOnClose = false;
    file.handle.Reset(
        detail::CreateTemporaryIn(WithSeparator(folder), GENERIC_READ | GENERIC_WRITE, name, deletedOnClose));
    if (!file.handle.Valid())
        return false;
    if (!deletedOnClose)
        file.name.Set(name);
    return true;
}

} // namespace

ScratchFile::ScratchFile(const std::string& folder) : file_(std::make_unique<File>())
{
    std::string at = folder;
    bool made = MakeIn(at, *file_);
    // A second try is made only where a temporary folder is known and differs from the first
    // folder; the label then names that folder.
    if (!made && at != TemporaryFolder() && !TemporaryFolder().empty()) {
        at = TemporaryFolder();
        made = MakeIn(at, *file_);
    }
    name_ = ScratchName(at);
    if (!made)
        throw EWriteError(name_, ReasonForSystemError(::GetLastError()));
}

ScratchFile::~ScratchFile() = default;

void ScratchFile::Write(std::string_view bytes)
{
    if (!detail::WriteAll(file_->handle.Get(), bytes))
        throw EWriteError(name_, ReasonForSystemError(::GetLastError()));
}

std::size_t ScratchFile::Read(char* to, std::size_t size)
{
    if (!reading_) {
        reading_ = true;
        if (!::SetFilePointerEx(file_->handle.Get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN))
            throw EReadError(name_, ReasonForSystemError(::GetLastError()));
    }
    DWORD got = 0;
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
    if (!os::Current().readFile(file_->handle.Get(), to, count, &got, nullptr))
        throw EReadError(name_, ReasonForSystemError(::GetLastError()));
    return got;
}

} // namespace kerbo
