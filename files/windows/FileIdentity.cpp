/*
 * Identifies a Windows file by its volume serial number and 64-bit file index. The file is found
 * either from a path, opened briefly with no access rights, or from a C runtime descriptor's
 * handle. Both give nullopt where no handle or file information can be had.
 */
#include "files/FileIdentity.h"

#include "files/OsCalls.h"
#include "files/WindowsText.h"

#include <io.h>
#include <windows.h>

namespace kerbo {

namespace {

std::optional<FileIdentity> IdentityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (file == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(file, &info))
        return std::nullopt;
    // The high half is shifted into the upper 32 bits: high 1 and low 2 give 0x100000002.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

} // namespace

std::optional<FileIdentity> TargetIdentity(const std::string& path)
{
    // No access asked for and every sharing allowed: looking never disturbs
    // another program. Backup semantics let folders be opened too.
    const HANDLE file = os::Current().createFile(SystemName(path).c_str(),
                                                 0,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                 nullptr,
                                                 OPEN_EXISTING,
                                                 FILE_FLAG_BACKUP_SEMANTICS,
                                                 nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<FileIdentity> identity = IdentityOf(file);
    ::CloseHandle(file);
    return identity;
}

std::optional<FileIdentity> DescriptorIdentity(int fd)
{
    // An invalid descriptor gives INVALID_HANDLE_VALUE, which IdentityOf turns into nullopt.
    return IdentityOf(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
}

} // namespace kerbo
