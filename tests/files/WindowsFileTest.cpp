// Loading and saving with Windows' own sharing rules: another program's open
// handle keeps a load or a save out, and a failed save leaves the old file.

#include "Bytes.h"
#include "DiskFull.h"
#include "OtherHandle.h"
#include "RawList.h"
#include "WindowsFiles.h"
#include "files/FileErrors.h"
#include "files/FileIdentity.h"
#include "files/OsCalls.h"
#include "files/OutputFile.h"
#include "files/TextFile.h"
#include "files/WindowsText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <windows.h>

namespace kerbo::testing {
namespace {

// kReplace lets an OutputFile write over an existing name, while kRefuse makes its constructor
// throw EFileExists when the name already exists, as the refusal test below expects.
constexpr OutputFile::IfExists kReplace = OutputFile::IfExists::Replace;
constexpr OutputFile::IfExists kRefuse = OutputFile::IfExists::Refuse;

namespace fs = std::filesystem;

// A read-only file, writable again when the test ends, so its folder can go.
class ReadOnly {
public:
    explicit ReadOnly(fs::path path) : path_(std::move(path))
    {
        // SetFileAttributesW returns nonzero on success, so set_ records whether the file really
        // became read-only, and the test asserts that before relying on it.
        set_ = ::SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY) != 0;
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    // The attributes are reset even when setting them failed, so the temporary folder can still be
    // removed afterwards.
    ~ReadOnly() { ::SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL); }
    bool Set() const { return set_; }

private:
    fs::path path_;
    bool set_ = false;
};

// Sends all 256 byte values, then CR LF, a lone LF, a lone CR and 0x1A, then all 256 again (517
// bytes), so any text-mode translation on saving or loading would change the result.
std::string EveryByte()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes + "\r\n\n\r\x1a" + bytes;
}

// The name is built as UTF-8 from a wide string, and fs::exists checks the same wide name, so a
// wrongly converted name would leave no file there.
TEST_F(WindowsFileTest, BytesComeBackUnchangedUnderANameWithUmlauts)
{
    const std::string path = PathOf(L"Wegpunkte \u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df.txt");
    SaveTextFile(RawList(EveryByte()), path);
    EXPECT_TRUE(fs::exists(folder_ / L"Wegpunkte \u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df.txt"));
    RawList loaded;
    LoadTextFile(loaded, path);
    EXPECT_EQ(loaded.GetText(), EveryByte());
    // Exactly one entry means the save left no temporary file beside the target.
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(WindowsFileTest, AFileAnotherProgramWritesIsNotLoaded)
{
    const std::string path = PathOf(L"liste.txt");
    WriteBytes(folder_ / L"liste.txt", "Kopf\r\n");
    // The other handle has write access and shares only reading, so the load's open is expected to
    // fail with a sharing violation.
    const OtherHandle writer(folder_ / L"liste.txt", GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_TRUE(writer.Open());
    RawList list("vorher");
    try {
        LoadTextFile(list, path);
        FAIL() << "loaded a file being written";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(std::string(error.what()), "Datei " + path + " kann nicht geöffnet werden");
        EXPECT_EQ(error.Reason(), "wird von einem anderen Programm benutzt");
    }
    // A failed load must leave the list's earlier text in place.
    EXPECT_EQ(list.GetText(), "vorher");
}

TEST_F(WindowsFileTest, AFileAnotherProgramOnlyReadsIsLoaded)
{
    const std::string path = PathOf(L"liste.txt");
    WriteBytes(folder_ / L"liste.txt", "Kopf\r\n");
    // This handle shares only reading, so the load succeeds only if it asks for read access alone.
    const OtherHandle reader(folder_ / L"liste.txt", GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.Open());
    RawList list;
    LoadTextFile(list, path);
    EXPECT_EQ(list.GetText(), "Kopf\r\n");
}

TEST_F(WindowsFileTest, ATargetAnotherProgramHoldsOpenIsNotSavedAndStaysUnchanged)
{
    const std::string path = PathOf(L"route.rte");
    WriteBytes(folder_ / L"route.rte", "alt\r\n");
    {
        // The other handle shares read, write and delete and still blocks the save, so the save's
        // open must not share reading. The braces close the handle before the file is read back.
        const OtherHandle reader(
            folder_ / L"route.rte", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_TRUE(reader.Open());
        try {
            SaveTextFile(RawList("neu\r\n"), path);
            FAIL() << "saved over a file held open";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(std::string(error.what()), "Datei " + path + " kann nicht erstellt werden");
            EXPECT_EQ(error.Reason(), "wird von einem anderen Programm benutzt");
        }
    }
    EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "alt\r\n");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(WindowsFileTest, NobodyOpensTheTargetWhileItIsSaved)
{
    const std::string path = PathOf(L"route.rte");
    WriteBytes(folder_ / L"route.rte", "alt\r\n");
    OutputFile file(path, kReplace);
    file.Write("neu\r\n");
    // While the OutputFile is open and not yet committed, even a fully sharing reader cannot open
    // the target.
    EXPECT_FALSE(OtherHandle(folder_ / L"route.rte",
                             GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)
                     .Open());
    file.Commit();
    EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "neu\r\n");
}

// The expected reason is the one for a full disk, and afterwards the old text and a single file
// must remain.
TEST_F(WindowsFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const std::string path = PathOf(L"route.rte");
    WriteBytes(folder_ / L"route.rte", "alt\r\n");
    {
        const DiskFull full;
        try {
            SaveTextFile(RawList("neu\r\n"), path);
            FAIL() << "a failed write was not reported";
        } catch (const EWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Stream-Write-Fehler");
            EXPECT_EQ(error.Reason(), "kein Speicherplatz mehr");
        }
    }
    EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "alt\r\n");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(WindowsFileTest, ReplacingAndCreatingPutTheWholeTextInPlace)
{
    const std::string existing = PathOf(L"alt.rte");
    // A 100000-byte file replaced by 5 bytes shows that the old end is cut off, not just
    // overwritten from the start.
    WriteBytes(folder_ / L"alt.rte", std::string(100000, 'a'));
    SaveTextFile(RawList("neu\r\n"), existing);
    EXPECT_EQ(ReadBytes(folder_ / L"alt.rte"), "neu\r\n");
    // Qt hands out names with "/".
    SaveTextFile(RawList("wieder\r\n"), ToUtf8(folder_.generic_wstring()) + "/alt.rte");
    EXPECT_EQ(ReadBytes(folder_ / L"alt.rte"), "wieder\r\n");
    // kRefuse still creates a name that does not exist yet.
    OutputFile created(PathOf(L"neu.rte"), kRefuse);
    created.Write("erst\r\n");
    created.Commit();
    EXPECT_EQ(ReadBytes(folder_ / L"neu.rte"), "erst\r\n");
    // The two entries are alt.rte and neu.rte, so no temporary file was left.
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(WindowsFileTest, WithoutReplaceAnExistingNameIsRefused)
{
    const std::string path = PathOf(L"route.rte");
    WriteBytes(folder_ / L"route.rte", "alt\r\n");
    EXPECT_THROW(OutputFile(path, kRefuse), EFileExists);
    EXPECT_EQ(ReadBytes(folder_ / L"route.rte"), "alt\r\n");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(WindowsFileTest, TargetsThatCannotBeSavedGiveTheirReason)
{
    fs::create_directories(folder_ / L"Ordner.rte");
    WriteBytes(folder_ / L"schreibgeschützt.rte", "alt\r\n");
    // The ReadOnly object keeps the file read-only for every case and clears the attribute when
    // the test ends.
    const ReadOnly readOnly(folder_ / L"schreibgeschützt.rte");
    ASSERT_TRUE(readOnly.Set());
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {PathOf(L"Ordner.rte"), "ist ein Ordner"},
        {PathOf(L"schreibgeschützt.rte"), "keine Berechtigung"},
        {PathOf(L"fehlt\\route.rte"), "Datei nicht gefunden"},
    };
    for (const Case& c : cases) {
        try {
            SaveTextFile(RawList("neu\r\n"), c.path);
            ADD_FAILURE() << c.path << " was saved";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(std::string(error.what()), "Datei " + c.path + " kann nicht erstellt werden");
            EXPECT_EQ(error.Reason(), c.reason) << c.path;
        }
    }
    EXPECT_EQ(ReadBytes(folder_ / L"schreibgeschützt.rte"), "alt\r\n");
    // The two entries are the folder Ordner.rte and the read-only file.
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(WindowsFileTest, TheNullDeviceIsWrittenDirectly)
{
    // NUL is a device name and not a file in the test folder, so no temporary file may appear
    // there.
    SaveTextFile(RawList("neu\r\n"), "NUL");
    EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(WindowsFileTest, LoadingAFolderOrAMissingFileGivesItsReason)
{
    fs::create_directories(folder_ / L"Ordner");
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {PathOf(L"Ordner"), "ist ein Ordner"},
        {PathOf(L"fehlt.txt"), "Datei nicht gefunden"},
    };
    for (const Case& c : cases) {
        RawList list;
        try {
            LoadTextFile(list, c.path);
            ADD_FAILURE() << c.path << " was loaded";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Reason(), c.reason) << c.path;
        }
    }
}

TEST_F(WindowsFileTest, OneFileHasOneIdentityWhateverItsName)
{
    WriteBytes(folder_ / L"eins.txt", "1");
    WriteBytes(folder_ / L"zwei.txt", "2");
    const auto one = TargetIdentity(PathOf(L"eins.txt"));
    ASSERT_TRUE(one);
    // The "." part must resolve to the same file, so identity is compared by file and not by
    // spelling.
    EXPECT_EQ(TargetIdentity(ToUtf8((folder_ / L"." / L"eins.txt").wstring())), one);
    EXPECT_NE(TargetIdentity(PathOf(L"zwei.txt")), one);
    // A missing file yields an identity that tests false.
    EXPECT_FALSE(TargetIdentity(PathOf(L"fehlt.txt")));
}

} // namespace
} // namespace kerbo::testing
