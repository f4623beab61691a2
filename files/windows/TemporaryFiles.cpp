/*
 * Creates a uniquely named file in a folder and finds the user's temporary folder. CREATE_NEW
 * makes a name clash fail. Only a clash leads to another name, with at most 100 tries.
 */
#include "files/windows/TemporaryFiles.h"

#include "files/OsCalls.h"
#include "files/ScratchFile.h"
#include "files/WindowsText.h"

#include <cstdint>
#include <iterator>

namespace kerbo::detail {

bool SetDeletedOnClose(HANDLE file, bool deleted)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

HANDLE CreateTemporaryIn(const std::string& folder, DWORD access, std::string& name, bool& deletedOnClose)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Mixes the tick count, the process id and a counter raised on every try, so the value
        // changes even within one tick.
        std::uint64_t value = ::GetTickCount64() ^ (std::uint64_t{::GetCurrentProcessId()} << 16) ^
                              (++counter * std::uint64_t{2654435761u});
        name = folder + ".kerbo-";
        for (int i = 0; i < 6; ++i) {
            // Each step takes one base-36 digit of the value, low digits first, from the 36
            // characters of kLetters (its size less the final zero).
            name += kLetters[value % (sizeof kLetters - 1)];
            value /= sizeof kLetters - 1;
        }
        const HANDLE file = os::Current().createFile(SystemName(name).c_str(),
                                                     access | DELETE,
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
        // Any error but an existing name ends the search, with that error left in GetLastError for
        // the caller.
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace kerbo::detail

namespace kerbo {

// With its final "\".
std::string TemporaryFolder()
{
    wchar_t folder[MAX_PATH + 2] = {};
    const DWORD size = ::GetTempPathW(static_cast<DWORD>(std::size(folder)), folder);
    // A result of 0 is a failure, and one at least the buffer's size is the length the path would
    // need; both give an empty string.
    return size == 0 || size >= std::size(folder) ? std::string() : ToUtf8(std::wstring_view(folder, size));
}

} // namespace kerbo
