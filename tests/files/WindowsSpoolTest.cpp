// Bytes that wait on Windows: in a scratch file beside the target, else in
// the user's temporary folder (GetTempPathW, never a drive's root); each
// step can fail, through the seam, and says where.

#include "files/FileErrors.h"
#include "files/ScratchFile.h"
#include "files/Spool.h"

#include "SpoolTesting.h"
#include "WindowsFiles.h"

#include <string>

namespace kerbo::testing {
namespace {

const std::string& kBytes = BytesBeyondMemory();

// While the swap is in scope, only CREATE_NEW opens are refused with ERROR_ACCESS_DENIED; every
// other disposition reaches the real CreateFileW, so the scratch file alone cannot be made.
HANDLE WINAPI RefusingNewFiles(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE model)
{
    if (disposition == CREATE_NEW) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return ::CreateFileW(name, access, share, security, disposition, flags, model);
}

// Every write fails with ERROR_DISK_FULL, so the first write of Append already throws.
BOOL WINAPI WritingToAFullDisk(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED)
{
    ::SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

BOOL WINAPI ReadingFails(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED)
{
    ::SetLastError(ERROR_READ_FAULT);
    return FALSE;
}

TEST_F(WindowsFileTest, SpoolBesideTheTargetAndBack)
{
    {
        Spool spool(PathOf(L""));
        spool.Append(kBytes);
        EXPECT_TRUE(ReadBack(spool) == kBytes);
        // The scratch file exists only while the spool lives; leaving the block closes it and the
        // next check finds the folder empty.
        EXPECT_EQ(FilesInFolder(), 1u); // the scratch file, deleted on close
    }
    EXPECT_EQ(FilesInFolder(), 0u);
    // The user's temporary folder is never a drive's root.
    const std::string temporary = kerbo::TemporaryFolder();
    // A drive root such as "C:\" has three characters, so a longer path cannot be a root.
    EXPECT_GT(temporary.size(), 3u) << temporary;
    // Without a folder the spool goes to the user's temporary folder.
    Spool standardOutput;
    standardOutput.Append(kBytes);
    EXPECT_TRUE(ReadBack(standardOutput) == kBytes);
}

TEST_F(WindowsFileTest, SpoolStepsFailNamingTheirFolder)
{
    const std::string folder = PathOf(L"");
    {
        const Swapped<&os::Calls::createFile> refused(RefusingNewFiles);
        Spool spool(folder);
        try {
            spool.Append(kBytes);
            ADD_FAILURE() << "no scratch file, no failure";
        } catch (const EWriteError& error) {
            // The refusal hits both places, so the error names the temporary folder: the second
            // place tried, not the folder given.
            EXPECT_EQ(error.Path(), "Zwischenspeicher in " + kerbo::TemporaryFolder());
            EXPECT_EQ(error.Reason(), ReasonForSystemError(ERROR_ACCESS_DENIED));
        }
    }
    {
        const Swapped<&os::Calls::writeFile> full(WritingToAFullDisk);
        Spool spool(folder);
        try {
            spool.Append(kBytes);
            ADD_FAILURE() << "a full disk, no failure";
        } catch (const EWriteError& error) {
            // A failed write names the folder given, so no other place was tried after it.
            EXPECT_EQ(error.Path(), "Zwischenspeicher in " + folder);
            EXPECT_EQ(error.Reason(), "kein Speicherplatz mehr");
        }
    }
    Spool spool(folder);
    spool.Append(kBytes);
    // Swapped after Append so only reading fails; declared after the spool, it is undone before
    // the spool closes.
    const Swapped<&os::Calls::readFile> failing(ReadingFails);
    char buffer[100];
    try {
        spool.Read(buffer, sizeof buffer);
        ADD_FAILURE() << "a failed read, no failure";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Path(), "Zwischenspeicher in " + folder);
    }
}

} // namespace
} // namespace kerbo::testing
