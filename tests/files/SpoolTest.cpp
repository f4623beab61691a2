// Bytes that wait: in memory up to a mebibyte, then in a scratch file in the
// folder given (the target's), else in TMPDIR; each step can fail, through
// the seam, and says where.

#include "files/FileErrors.h"
#include "files/OsCalls.h"
#include "files/Spool.h"

#include "FileTesting.h"
#include "SpoolTesting.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kerbo::testing {
namespace {

namespace fs = std::filesystem;

using ReadCall = ssize_t (*)(int, void*, size_t);
using WriteCall = ssize_t (*)(int, const void*, size_t);

// More than memory holds, so a scratch file is made.
const std::string& kBytes = BytesBeyondMemory();

// Counts every entry of a folder, files and subfolders alike, without descending into them.
std::size_t Entries(const fs::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

// Gives each test two fresh folders: target_ stands for the folder of the file being saved, and
// temporary_ is installed as TMPDIR, so a scratch file made there lands where the test can count
// it.
class SpoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(target_);
        fs::create_directory(temporary_);
        // Both the old value and whether TMPDIR was set at all are kept, because an empty value
        // and an unset variable differ; TearDown restores exactly one of the two.
        const char* old = std::getenv("TMPDIR");
        oldTmpdir_ = old ? old : "";
        hadTmpdir_ = old != nullptr;
        ::setenv("TMPDIR", temporary_.c_str(), 1);
    }
    void TearDown() override
    {
        if (hadTmpdir_)
            ::setenv("TMPDIR", oldTmpdir_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    // Must stay declared before target_ and temporary_, which are built from its path during
    // member initialization.
    TemporaryFolder folder_{"kerbo-spool-"};
    fs::path target_ = folder_.Path() / "ziel";
    fs::path temporary_ = folder_.Path() / "tmp";
    std::string oldTmpdir_;
    bool hadTmpdir_ = false;
};

// A full disk: every write of a regular file fails.
ssize_t WriteToFullDisk(int fd, const void* buffer, size_t count)
{
    struct stat file {};
    // Only regular files fail, so writes to pipes or terminals still go through; errno is set
    // before returning -1, as the real call does.
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, buffer, count);
}

ssize_t ReadFailing(int, void*, size_t)
{
    errno = EIO;
    return -1;
}

int OpenRefusingFiles(int folder, const char* name, int flags, mode_t mode)
{
    // O_TMPFILE includes the directory flag bits, so the whole mask is compared; unnamed and named
    // creation are both refused while opens of existing paths pass.
    if ((flags & O_TMPFILE) == O_TMPFILE || (flags & O_CREAT)) {
        errno = EACCES;
        return -1;
    }
    return ::openat(folder, name, flags, mode);
}

TEST_F(SpoolTest, BesideTheTargetAndBack)
{
    // Runs once with the current open call and once with OpenWithoutTmpFile, so both ways of
    // making the scratch file are covered.
    for (const OpenCall open : {os::Current().open, &OpenWithoutTmpFile}) {
        const Injected<OpenCall> opened(&os::Calls::open, open);
        Spool spool(target_.string());
        // A first append of 1000 bytes and a second of the rest must come back as one unbroken
        // sequence.
        spool.Append(std::string_view(kBytes).substr(0, 1000));
        spool.Append(std::string_view(kBytes).substr(1000));
        EXPECT_TRUE(ReadBack(spool) == kBytes);
        spool.Clear();
        // The scratch file never had a name, or lost it at once.
        EXPECT_EQ(Entries(target_), 0u);
        EXPECT_EQ(Entries(temporary_), 0u);
    }
}

TEST_F(SpoolTest, WhereNoFileCanBeMadeBesideTheTarget)
{
    // The folder "fehlt" is never created, yet the spool must still keep and return every byte;
    // the default-constructed spool after it uses TMPDIR.
    Spool spool((folder_.Path() / "fehlt").string());
    spool.Append(kBytes);
    EXPECT_TRUE(ReadBack(spool) == kBytes);
    Spool standardOutput; // TMPDIR
    standardOutput.Append(kBytes);
    EXPECT_TRUE(ReadBack(standardOutput) == kBytes);
}

TEST_F(SpoolTest, EachStepFailsNamingItsFolder)
{
    {
        const Injected<OpenCall> refused(&os::Calls::open, OpenRefusingFiles);
        Spool spool(target_.string());
        try {
            spool.Append(kBytes);
            ADD_FAILURE() << "no scratch file, no failure";
        } catch (const EWriteError& error) {
            // Creation is refused everywhere, and the error names the TMPDIR folder, not the
            // target's.
            EXPECT_EQ(error.Path(), "Zwischenspeicher in " + temporary_.string());
            EXPECT_EQ(error.Reason(), ReasonFor(EACCES));
        }
    }
    {
        const Injected<WriteCall> written(&os::Calls::write, WriteToFullDisk);
        Spool spool(target_.string());
        try {
            spool.Append(kBytes);
            ADD_FAILURE() << "a full disk, no failure";
        } catch (const EWriteError& error) {
            EXPECT_EQ(error.Path(), "Zwischenspeicher in " + target_.string());
            EXPECT_EQ(error.Reason(), "kein Speicherplatz mehr");
        }
    }
    {
        Spool spool(target_.string());
        spool.Append(kBytes);
        // Injected only after Append, so the scratch file is written with the real write and just
        // the reading back fails.
        const Injected<ReadCall> read(&os::Calls::read, ReadFailing);
        char buffer[100];
        try {
            spool.Read(buffer, sizeof buffer);
            ADD_FAILURE() << "a failed read, no failure";
        } catch (const EReadError& error) {
            EXPECT_EQ(error.Path(), "Zwischenspeicher in " + target_.string());
            EXPECT_EQ(error.Reason(), ReasonFor(EIO));
        }
    }
    // Within memory nothing can fail.
    const Injected<OpenCall> refused(&os::Calls::open, OpenRefusingFiles);
    Spool small(target_.string());
    small.Append("klein");
    char buffer[10];
    // Five bytes fit in memory, so the refused opens never matter and Read returns all five into
    // the ten-byte buffer.
    EXPECT_EQ(small.Read(buffer, sizeof buffer), 5u);
}

} // namespace
} // namespace kerbo::testing
