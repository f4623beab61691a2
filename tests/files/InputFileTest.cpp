/*
 * Tests InputFile, which opens a list by name or wraps an already open descriptor, reads it in
 * blocks the caller sizes, and reports its size, whether it is regular, and its identity. The
 * files are written under the fixture's folder through Path and WriteBytes. Each test then checks
 * the object from outside: what it reads, the EFOpenError it throws (path as given, plus a
 * reason), and its lock, seen through flock or LockHolder from a second open of the same file. The
 * sticky-folder test walks the shared StickyLinkCases table, which says for each pair of link
 * owner and folder owner whether a link may be followed.
 */
#include "FileTesting.h"
#include "files/InputFile.h"

#include <gtest/gtest.h>

#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace kerbo {
namespace {

using namespace kerbo::testing;

// Adds nothing to FileTest; the folder, Path and the byte helpers come from there.
class InputFileTest : public FileTest {};

// Calls Read until it returns zero and appends only the bytes it returned. A short last block is
// therefore not padded with the buffer's stale tail: 26 bytes in blocks of 4 end with a block of
// 2.
std::string ReadInBlocks(InputFile& file, std::size_t block)
{
    std::string text;
    std::string buffer(block, '\0');
    while (const std::size_t got = file.Read(buffer.data(), buffer.size()))
        text.append(buffer, 0, got);
    return text;
}

TEST_F(InputFileTest, ReadsInBlocksUpToItsEnd)
{
    const std::string text = "Kopf\r\n48,1\t11,2\r\n47,9\t12,0";
    WriteBytes(Path("liste.txt"), text);
    // The 26-byte text gives a call per byte at block size 1, a last block of 2 bytes at 3, and a
    // single call at 4096. Each size opens the file anew.
    for (const std::size_t block : {1u, 3u, 4096u}) {
        SCOPED_TRACE(block);
        InputFile file(Path("liste.txt").string());
        EXPECT_TRUE(file.IsRegular());
        EXPECT_EQ(file.Size(), static_cast<std::int64_t>(text.size()));
        EXPECT_EQ(ReadInBlocks(file, block), text);
        // The identity must be that of the file the name leads to, so the object reads the file it
        // was asked for.
        EXPECT_EQ(file.Identity(), TargetIdentity(Path("liste.txt").string()));
    }
}

// A descriptor passed in as "-" gets the same lock check as a named file. The error names it "-",
// not a path.
TEST_F(InputFileTest, StandardInputThatIsAFileIsCheckedAsANamedOne)
{
    const fs::path file = Path("liste.txt");
    WriteBytes(file, "Kopf\r\n48,1\t11,2\r\n");
    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    {
        // The exclusive lock is held in this thread for the whole try, so the constructor must
        // fail rather than wait; waiting would hang the test.
        LockHolder writer(file, LOCK_EX);
        ASSERT_TRUE(writer.Locked());
        try {
            InputFile input(fd, "-");
            ADD_FAILURE() << "no error for a locked standard input";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Path(), "-");
            EXPECT_EQ(error.Reason(), "wird von einem anderen Programm benutzt");
        }
    }
    // Read from where the descriptor stands, as the shell left it.
    ASSERT_EQ(::lseek(fd, 6, SEEK_SET), 6);
    {
        InputFile input(fd, "-");
        // The size counts from where the descriptor stands: 17 bytes in the file minus the offset
        // of 6 gives 11. The read likewise starts after "Kopf\r\n".
        EXPECT_EQ(input.Size(), 11);
        EXPECT_EQ(ReadInBlocks(input, 4), "48,1\t11,2\r\n");
    }
    ::close(fd);
}

// A list is reached as a save's target is: in a sticky world-writable
// folder a link is followed only where the kernel's protected-symlinks rule
// would follow it, at the end of the path and on the way.
TEST_F(InputFileTest, InAStickyFolderOnlyLinksTheKernelWouldFollowAreFollowed)
{
    // The sticky folder holds two links: one to a 0600 file, and one to a folder that holds a file
    // of the same name.
    const fs::path folder = MakeStickyFolder(dir_);
    fs::create_directory(Path("woanders"));
    WriteBytes(Path("geheim.txt"), "geheim");
    WriteBytes(Path("woanders/liste.txt"), "geheim");
    fs::permissions(Path("geheim.txt"), fs::perms(0600));
    fs::create_symlink(Path("geheim.txt"), folder / "liste.txt");
    fs::create_symlink(Path("woanders"), folder / "ordner");
    for (const StickyLinkCase& c : StickyLinkCases()) {
        SCOPED_TRACE(c.name);
        for (const char* link : {"liste.txt", "ordner"}) {
            // Both links and the folder go to the owners the case names. Where chown is refused,
            // as for a user who is not root, the test is skipped rather than failed.
            if (::lchown((folder / link).c_str(), c.linkOwner, static_cast<gid_t>(-1)) != 0 ||
                ::chown(folder.c_str(), c.folderOwner, static_cast<gid_t>(-1)) != 0)
                GTEST_SKIP() << "cannot give files to another user here";
        }
        // The second path crosses the "ordner" link midway, so the rule is checked on the way
        // through the path as well as at its end.
        for (const fs::path& list : {folder / "liste.txt", folder / "ordner" / "liste.txt"}) {
            SCOPED_TRACE(list);
            if (c.followed) {
                InputFile file(list.string());
                EXPECT_EQ(ReadInBlocks(file, 4096), "geheim");
                continue;
            }
            // A link that may not be followed must end the constructor with the path as given and
            // the permission reason; nothing is read.
            try {
                InputFile file(list.string());
                ADD_FAILURE() << "followed a stranger's link";
            } catch (const EFOpenError& error) {
                EXPECT_EQ(error.Path(), list.string());
                EXPECT_EQ(error.Reason(), "keine Berechtigung");
            }
        }
    }
}

// While the object lives, an exclusive non-blocking flock from a second open file description must
// fail. After its scope ends, the same lock must succeed, so the shared lock lasts exactly as long
// as the object.
TEST_F(InputFileTest, HoldsItsSharedLockWhileItLives)
{
    WriteBytes(Path("liste.txt"), "Kopf\r\n");
    {
        InputFile file(Path("liste.txt").string());
        const int other = ::open(Path("liste.txt").c_str(), O_RDONLY);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "a writer who locks keeps out";
        ::close(other);
    }
    const int other = ::open(Path("liste.txt").c_str(), O_RDONLY);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

// A descriptor that is a regular file is locked for the object's life, but it is not closed with
// it.
TEST_F(InputFileTest, AnOpenDescriptorIsLockedWhenItIsAFileAndStaysOpen)
{
    WriteBytes(Path("liste.txt"), "Kopf\r\n");
    const int fd = ::open(Path("liste.txt").c_str(), O_RDONLY);
    {
        InputFile file(fd, "-");
        EXPECT_EQ(file.Name(), "-");
        EXPECT_TRUE(file.IsRegular());
        EXPECT_EQ(file.Size(), 6);
        // LOCK_NB turns the conflict with the held shared lock into a failure the test can see,
        // instead of a wait.
        LockHolder writer(Path("liste.txt"), LOCK_EX | LOCK_NB);
        EXPECT_FALSE(writer.Locked());
        EXPECT_EQ(ReadInBlocks(file, 2), "Kopf\r\n");
    }
    LockHolder writer(Path("liste.txt"), LOCK_EX | LOCK_NB);
    EXPECT_TRUE(writer.Locked()) << "the lock ends with the object";
    // lseek succeeds only on an open descriptor, so the destructor left the caller's descriptor
    // open.
    EXPECT_EQ(::lseek(fd, 0, SEEK_SET), 0) << "still open";
    ::close(fd);

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ASSERT_EQ(::write(pipe[1], "abc", 3), 3);
    ::close(pipe[1]);
    InputFile stream(pipe[0], "-");
    EXPECT_FALSE(stream.IsRegular());
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(ReadInBlocks(stream, 2), "abc");
    ::close(pipe[0]);

    try {
        // Path("") names the fixture's folder itself, which must be refused with the reason for a
        // folder.
        InputFile folder(Path("").string());
        ADD_FAILURE() << "a folder was opened";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Reason(), "ist ein Ordner");
    }
}

} // namespace
} // namespace kerbo
