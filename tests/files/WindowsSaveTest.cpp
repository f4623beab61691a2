// Saving on Windows as users' machines meet it: scanners that hold a file
// for a moment, paths of 260 characters and more, and files that must be
// written where they stand (other hard links, a folder that refuses new files).

#include "Bytes.h"
#include "OtherHandle.h"
#include "RawList.h"
#include "WindowsFiles.h"
#include "files/FileErrors.h"
#include "files/FileIdentity.h"
#include "files/OutputFile.h"
#include "files/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kerbo::testing {
namespace {

// What the seam's replacements below count and record; reset by each test.
struct Seen {
    int failuresLeft = 0; // calls still to fail
    DWORD error = 0;      // with this error
    int calls = 0;
    DWORD waited = 0; // milliseconds asked of sleep
    std::vector<std::wstring> names;
};
Seen seen;

// The next `failures` calls (-1: every call) fail with `error`.
void Refuse(int failures, DWORD error)
{
    seen = Seen{};
    seen.failuresLeft = failures;
    seen.error = error;
}

void WINAPI CountWait(DWORD milliseconds)
{
    seen.waited += milliseconds;
}

bool FailNow()
{
    ++seen.calls;
    if (seen.failuresLeft == 0)
        return false;
    if (seen.failuresLeft > 0)
        --seen.failuresLeft;
    ::SetLastError(seen.error);
    return true;
}

// Which of the three calls a program's brief hold makes fail.
enum class Refused { TargetOpen, Replace, Move };

HANDLE WINAPI OpenRefusingTarget(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE model)
{
    // The target's own open: for writing, an existing name.
    if (disposition == OPEN_EXISTING && (access & GENERIC_WRITE) && FailNow())
        return INVALID_HANDLE_VALUE;
    return ::CreateFileW(name, access, share, security, disposition, flags, model);
}

BOOL WINAPI RefusingReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                            LPVOID exclude, LPVOID reserved)
{
    if (FailNow())
        return FALSE;
    return ::ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
}

BOOL WINAPI RefusingMove(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    if (FailNow())
        return FALSE;
    return ::MoveFileExW(from, to, flags);
}

class WindowsSaveTest : public WindowsFileTest {
protected:
    void SetUp() override
    {
        WindowsFileTest::SetUp();
        seen = Seen{};
    }

    // Saves `text` to `name` in the folder, with the one call refused as
    // `seen` says; the waits are counted, not waited.
    void SaveRefused(Refused refused, const std::wstring& name, const std::string& text)
    {
        const Swapped<&os::Calls::sleep> wait(CountWait);
        const Swapped<&os::Calls::createFile> open(refused == Refused::TargetOpen ? OpenRefusingTarget
                                                                                  : os::Current().createFile);
        const Swapped<&os::Calls::replaceFile> replace(
            refused == Refused::Replace ? RefusingReplace : os::Current().replaceFile);
        const Swapped<&os::Calls::moveFileEx> move(refused == Refused::Move ? RefusingMove
                                                                            : os::Current().moveFileEx);
        SaveTextFile(RawList(text), PathOf(name));
    }
};

const DWORD kBriefHolds[] = {
    ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_ACCESS_DENIED, ERROR_UNABLE_TO_REMOVE_REPLACED};

TEST_F(WindowsSaveTest, ABriefHoldOfTheTargetOrTheNewFileIsWaitedFor)
{
    for (const Refused refused : {Refused::TargetOpen, Refused::Replace, Refused::Move}) {
        for (const DWORD error : kBriefHolds) {
            // ReplaceFileW meets an existing target, MoveFileExW a new name.
            const bool existing = refused != Refused::Move;
            if (existing)
                WriteBytes(folder_ / L"route.rte", "alt\r\n");
            Refuse(3, error);
            SaveRefused(refused, L"route.rte", "neu\r\n");
            EXPECT_EQ(seen.calls, 4) << static_cast<int>(refused) << " " << error;
            EXPECT_GT(seen.waited, 0u);
            EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "neu\r\n");
            EXPECT_EQ(FilesInFolder(), 1u);
            fs::remove(folder_ / L"route.rte");
        }
    }
}

TEST_F(WindowsSaveTest, AHoldThatLastsFailsAfterAboutASecondAndKeepsTheOldFile)
{
    struct Case {
        Refused refused;
        const char* kind;
        const char* message;
    };
    const Case cases[] = {
        {Refused::TargetOpen, "EFCreateError", "kann nicht erstellt werden"},
        {Refused::Replace, "EWriteError", "Stream-Write-Fehler"},
    };
    for (const Case& c : cases) {
        for (const DWORD error : kBriefHolds) {
            WriteBytes(folder_ / L"route.rte", "alt\r\n");
            Refuse(-1, error);
            try {
                SaveRefused(c.refused, L"route.rte", "neu\r\n");
                ADD_FAILURE() << "saved over a file held for good";
            } catch (const FileError& failure) {
                EXPECT_EQ(failure.Kind(), c.kind);
                EXPECT_NE(std::string(failure.what()).find(c.message), std::string::npos) << failure.what();
            }
            EXPECT_GE(seen.waited, 900u);
            EXPECT_LE(seen.waited, 1100u);
            EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "alt\r\n");
            EXPECT_EQ(FilesInFolder(), 1u) << "a temporary file was left";
        }
    }
}

TEST_F(WindowsSaveTest, OtherRefusalsAreReportedAtOnce)
{
    WriteBytes(folder_ / L"route.rte", "alt\r\n");
    for (const DWORD error : {ERROR_DISK_FULL, ERROR_WRITE_PROTECT, ERROR_FILE_CORRUPT}) {
        Refuse(1, error);
        EXPECT_THROW(SaveRefused(Refused::Replace, L"route.rte", "neu\r\n"), EWriteError);
        EXPECT_EQ(seen.calls, 1) << error;
        EXPECT_EQ(seen.waited, 0u);
    }
    EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "alt\r\n");
    EXPECT_EQ(FilesInFolder(), 1u);
}

// A file system that cannot replace (FAT on a card reader, some network
// shares) says so in several ways; the new file is then moved over the name.
TEST_F(WindowsSaveTest, WhereReplacingIsNotSupportedTheNewFileIsMovedOverTheName)
{
    for (const DWORD error :
         {ERROR_NOT_SUPPORTED, ERROR_INVALID_FUNCTION, ERROR_UNABLE_TO_MOVE_REPLACEMENT}) {
        WriteBytes(folder_ / L"route.rte", "alt\r\n");
        Refuse(-1, error);
        SaveRefused(Refused::Replace, L"route.rte", "neu\r\n");
        EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "neu\r\n") << error;
        EXPECT_EQ(FilesInFolder(), 1u) << error;
    }
}

const DWORD kShareModes[] = {0,
                             FILE_SHARE_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};

TEST_F(WindowsSaveTest, ATargetHeldFor300MillisecondsIsSaved)
{
    for (const DWORD share : kShareModes) {
        WriteBytes(folder_ / L"route.rte", "alt\r\n");
        const HeldFor scanner(folder_ / L"route.rte", share, 300);
        ASSERT_TRUE(scanner.Open());
        SaveTextFile(RawList("neu\r\n"), PathOf(L"route.rte"));
        EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "neu\r\n") << share;
        EXPECT_EQ(FilesInFolder(), 1u);
    }
}

TEST_F(WindowsSaveTest, ATargetHeldFor3SecondsIsNotSavedAndStaysUnchanged)
{
    for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}}) {
        WriteBytes(folder_ / L"route.rte", "alt\r\n");
        {
            const HeldFor holder(folder_ / L"route.rte", share, 3000);
            ASSERT_TRUE(holder.Open());
            try {
                SaveTextFile(RawList("neu\r\n"), PathOf(L"route.rte"));
                ADD_FAILURE() << "saved over a file held open";
            } catch (const EFCreateError& error) {
                EXPECT_EQ(std::string(error.what()),
                          "Datei " + PathOf(L"route.rte") + " kann nicht erstellt werden");
                EXPECT_EQ(error.Reason(), "wird von einem anderen Programm benutzt");
            }
        }
        EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "alt\r\n");
        EXPECT_EQ(FilesInFolder(), 1u);
    }
}

// The file that the replace below is about to put in place, or replace, held
// by another program from the first try on.
struct Holding {
    bool replacement = true; // the new file, else the target
    DWORD share = 0;
    DWORD milliseconds = 0;
    std::unique_ptr<HeldFor> holder;
};
Holding holding;

void Hold(bool replacement, DWORD share, DWORD milliseconds)
{
    holding.holder.reset();
    holding.replacement = replacement;
    holding.share = share;
    holding.milliseconds = milliseconds;
}

BOOL WINAPI ReplaceWhileHeld(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                             LPVOID exclude, LPVOID reserved)
{
    if (!holding.holder)
        holding.holder = std::make_unique<HeldFor>(
            holding.replacement ? replacement : replaced, holding.share, holding.milliseconds);
    return ::ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
}

TEST_F(WindowsSaveTest, AHoldBetweenWritingAndReplacingIsWaitedFor)
{
    for (const bool replacement : {true, false}) {
        for (const DWORD share : kShareModes) {
            WriteBytes(folder_ / L"route.rte", "alt\r\n");
            Hold(replacement, share, 300);
            {
                const Swapped<&os::Calls::replaceFile> replace(ReplaceWhileHeld);
                SaveTextFile(RawList("neu\r\n"), PathOf(L"route.rte"));
            }
            ASSERT_TRUE(holding.holder && holding.holder->Open());
            holding.holder.reset();
            EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "neu\r\n") << replacement << " " << share;
            // Wine's ReplaceFileW moves a held target aside under a name
            // "rfXXXX.tmp" first and leaves that file when the move fails;
            // Windows makes no such file.
            std::size_t wines = 0;
            for (const auto& entry : fs::directory_iterator(folder_))
                wines += entry.path().filename().wstring().starts_with(L"rf");
            EXPECT_LE(wines, replacement ? 0u : 1u);
            EXPECT_EQ(FilesInFolder() - wines, 1u);
            for (const auto& entry : fs::directory_iterator(folder_))
                if (entry.path().filename().wstring().starts_with(L"rf"))
                    fs::remove(entry.path());
        }
    }
}

TEST_F(WindowsSaveTest, ANewFileHeldFor3SecondsFailsTheSaveAndGoes)
{
    // The share mode of scanners, which lets the file be deleted meanwhile.
    WriteBytes(folder_ / L"route.rte", "alt\r\n");
    Hold(true, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 3000);
    {
        const Swapped<&os::Calls::replaceFile> replace(ReplaceWhileHeld);
        EXPECT_THROW(SaveTextFile(RawList("neu\r\n"), PathOf(L"route.rte")), EWriteError);
    }
    holding.holder.reset();
    EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "alt\r\n");
    EXPECT_EQ(FilesInFolder(), 1u) << "a temporary file was left";
}

// --- Long paths

HANDLE WINAPI OpenNoting(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                         DWORD disposition, DWORD flags, HANDLE model)
{
    seen.names.emplace_back(name);
    return ::CreateFileW(name, access, share, security, disposition, flags, model);
}

BOOL WINAPI ReplaceNoting(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                          LPVOID reserved)
{
    seen.names.emplace_back(replaced);
    seen.names.emplace_back(replacement);
    return ::ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
}

BOOL WINAPI MoveNoting(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    seen.names.emplace_back(from);
    seen.names.emplace_back(to);
    return ::MoveFileExW(from, to, flags);
}

DWORD WINAPI AttributesNoting(LPCWSTR name)
{
    seen.names.emplace_back(name);
    return ::GetFileAttributesW(name);
}

// A path of exactly `length` characters in `folder`, in folders of at most
// 200 characters each, which are made. Its last name is short, so that the
// temporary file beside it is past the limit too.
std::wstring LongPath(const fs::path& folder, std::size_t length)
{
    constexpr std::size_t kLastName = 20; // "\" and at least 15 letters and ".rte"
    std::wstring path = folder.wstring();
    for (wchar_t letter = L'a'; path.size() + 1 + kLastName < length; ++letter) {
        const std::size_t room = std::min<std::size_t>(200, length - path.size() - 1 - kLastName);
        path += L'\\' + std::wstring(room, letter);
        ::CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
    }
    const std::size_t rest = length - path.size() - 1 - 4; // "\", ".rte"
    return path + L'\\' + std::wstring(rest, L'r') + L".rte";
}

TEST_F(WindowsSaveTest, EveryCallGetsLongPathsWithTheirPrefix)
{
    for (const std::size_t length : {std::size_t{300}, std::size_t{1000}}) {
        const std::wstring route = LongPath(folder_, length);
        ASSERT_EQ(route.size(), length);
        // As Qt hands it out: with "/".
        std::string path = ToUtf8(route);
        std::replace(path.begin(), path.end(), '\\', '/');
        seen = Seen{};
        {
            const Swapped<&os::Calls::createFile> open(OpenNoting);
            const Swapped<&os::Calls::replaceFile> replace(ReplaceNoting);
            const Swapped<&os::Calls::moveFileEx> move(MoveNoting);
            const Swapped<&os::Calls::getFileAttributes> attributes(AttributesNoting);
            SaveTextFile(RawList("erst\r\n"), path); // a new name: MoveFileExW
            SaveTextFile(RawList("neu\r\n"), path);  // replaced: ReplaceFileW
            RawList loaded;
            LoadTextFile(loaded, path);
            EXPECT_EQ(loaded.GetText(), "neu\r\n");
            EXPECT_TRUE(TargetIdentity(path));
            try {
                LoadTextFile(loaded, path + ".fehlt");
                ADD_FAILURE() << "a missing file was loaded";
            } catch (const EFOpenError& error) {
                // The message names the path as it was given.
                EXPECT_EQ(std::string(error.what()), "Datei " + path + ".fehlt kann nicht geöffnet werden");
            }
        }
        ASSERT_GE(seen.names.size(), 8u);
        for (const std::wstring& name : seen.names) {
            EXPECT_TRUE(name.starts_with(L"\\\\?\\")) << ToUtf8(name);
            EXPECT_EQ(name.find(L'/'), std::wstring::npos) << ToUtf8(name);
            EXPECT_GT(name.size(), std::size_t{MAX_PATH}) << ToUtf8(name);
        }
        EXPECT_EQ(ReadBytes(L"\\\\?\\" + route), "neu\r\n");
    }
}

TEST_F(WindowsSaveTest, NamesForTheSystemAreFullAndPrefixed)
{
    const std::wstring folder = folder_.wstring();
    const struct {
        std::string path;
        std::wstring name;
    } cases[] = {
        {ToUtf8(folder) + "/a/../b/./c.rte", L"\\\\?\\" + folder + L"\\b\\c.rte"},
        {"\\\\server\\share\\d.rte", L"\\\\?\\UNC\\server\\share\\d.rte"},
        {"\\\\?\\C:\\schon\\so.rte", L"\\\\?\\C:\\schon\\so.rte"},
        {"NUL", L"\\\\.\\NUL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemName(c.path), c.name) << c.path;
}

// --- Written in place

// CREATE_NEW refused in the test's folder, as a folder does where the user
// may write a file but not create one.
std::wstring refusingFolder;

HANDLE WINAPI OpenInRefusingFolder(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                   DWORD disposition, DWORD flags, HANDLE model)
{
    if (disposition == CREATE_NEW && std::wstring_view(name).starts_with(refusingFolder)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return ::CreateFileW(name, access, share, security, disposition, flags, model);
}

// What the replacement of SetFileInformationByHandle below refuses: the
// room a write in place makes (with `endToo` its end as well), with `error`.
struct {
    bool endToo = false;
    DWORD error = 0;
} refusedRoom;

BOOL WINAPI RefusingRoom(HANDLE file, FILE_INFO_BY_HANDLE_CLASS what, LPVOID info, DWORD size)
{
    if (what == FileAllocationInfo || (refusedRoom.endToo && what == FileEndOfFileInfo)) {
        ::SetLastError(refusedRoom.error);
        return FALSE;
    }
    return ::SetFileInformationByHandle(file, what, info, size);
}

TEST_F(WindowsSaveTest, AFolderThatRefusesNewFilesGetsTheFileWrittenInPlace)
{
    const std::string path = PathOf(L"route.rte");
    WriteBytes(folder_ / L"route.rte", "alt\r\n");
    const auto before = TargetIdentity(path);
    for (const bool staged : {true, false}) {
        // Without a staging file anywhere the text waits in memory.
        refusingFolder = staged ? SystemName(PathOf(L"")) : L"";
        const Swapped<&os::Calls::createFile> open(OpenInRefusingFolder);
        const std::string longer(300000, 'x');
        SaveTextFile(RawList(longer), path);
        EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), longer);
        SaveTextFile(RawList("kurz\r\n"), path);
        EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "kurz\r\n");
        EXPECT_EQ(TargetIdentity(path), before) << "the file was replaced";
        EXPECT_EQ(FilesInFolder(), 1u);
        // A new name cannot be made there.
        try {
            SaveTextFile(RawList("neu\r\n"), PathOf(L"neu.rte"));
            ADD_FAILURE() << "a new file was created";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Reason(), "keine Berechtigung");
        }
    }
}

// The room for the new text is made before a byte changes: a full disk
// fails there, and a file system that reserves no room has its end moved out.
TEST_F(WindowsSaveTest, InPlaceTheRoomIsMadeFirst)
{
    const struct {
        const char* name;
        bool endToo;
        DWORD error;
        const char* reason; // "" where the save succeeds
    } cases[] = {
        {"a full disk", true, ERROR_DISK_FULL, "kein Speicherplatz mehr"},
        {"no reservation", false, ERROR_INVALID_PARAMETER, ""},
    };
    const std::string path = PathOf(L"route.rte");
    const std::string text = "viel mehr als vorher\r\n";
    refusingFolder = SystemName(PathOf(L""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(folder_ / L"route.rte", "alt\r\n");
        refusedRoom = {c.endToo, c.error};
        const Swapped<&os::Calls::createFile> open(OpenInRefusingFolder);
        const Swapped<&os::Calls::setFileInformation> reserve(RefusingRoom);
        std::string reason;
        try {
            SaveTextFile(RawList(text), path);
        } catch (const EWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Stream-Write-Fehler");
            reason = error.Reason();
        }
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), *c.reason ? "alt\r\n" : text);
        EXPECT_EQ(FilesInFolder(), 1u);
    }
}

TEST_F(WindowsSaveTest, AFileWithOtherHardLinksStaysOneFile)
{
    WriteBytes(folder_ / L"route.rte", "alt\r\n");
    ASSERT_TRUE(::CreateHardLinkW(
        (folder_ / L"zweiter Name.rte").c_str(), (folder_ / L"route.rte").c_str(), nullptr));
    const auto before = TargetIdentity(PathOf(L"route.rte"));
    for (const std::string& text : {std::string(200000, 'n'), std::string("kurz\r\n")}) {
        SaveTextFile(RawList(text), PathOf(L"route.rte"));
        EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), text);
        EXPECT_EQ(ReadBytes(folder_ / L"zweiter Name.rte"), text);
    }
    EXPECT_EQ(TargetIdentity(PathOf(L"zweiter Name.rte")), before);
    EXPECT_EQ(FilesInFolder(), 2u);
}

} // namespace
} // namespace kerbo::testing
