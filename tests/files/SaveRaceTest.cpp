// Saves raced by another program that swaps what a name is while the save
// runs: whatever is swapped in, nothing is written through a link that must
// not be followed, and nothing but the file the save opened is written.

#include "FileTesting.h"
#include "files/OutputFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kerbo {
namespace {

constexpr OutputFile::IfExists kReplace = OutputFile::IfExists::Replace;
constexpr OutputFile::IfExists kRefuse = OutputFile::IfExists::Refuse;

using namespace kerbo::testing;

constexpr int kRuns = 1000;
const std::string kOld = "alt, und länger als jede neue Route\n";

// Two names whose entries another user's program exchanges; the save goes to
// `target`, and `untouched` must keep its bytes whatever it saw.
struct RaceCase {
    const char* name;
    bool sticky;        // in a sticky world-writable folder (else in one's own)
    const char* first;  // "fifo", "file", "folder" or "link": what is at `swapped[0]`
    const char* second; // the same for `swapped[1]`
    OutputFile::IfExists ifExists;
    const char* target;    // relative to the race's folder
    const char* untouched; // relative to the test's folder
};

constexpr RaceCase kCases[] = {
    {"a FIFO and a stranger's link to root's file", true, "fifo", "link", kRefuse, "q.rte", "opfer.rte"},
    {"a stranger's file and his link to a file with two names",
     true,
     "file",
     "link",
     kReplace,
     "q.rte",
     "opfer.rte"},
    {"a FIFO and a regular file in one's own folder", false, "fifo", "file", kRefuse, "q.rte", "opfer.rte"},
    {"a stranger's folder and his link to another folder",
     true,
     "folder",
     "link",
     kReplace,
     "q.rte/route.rte",
     "woanders/route.rte"},
};

class SaveRaceTest : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        fs::permissions(dir_, fs::perms(0755));
        fs::create_directory(Path("woanders"));
        WriteBytes(Path("woanders/route.rte"), kOld);
        WriteBytes(Path("opfer.rte"), kOld);
        fs::create_hard_link(Path("opfer.rte"), Path("opfer2.rte"));
    }

    // Makes the race's folder and the two entries, as the user nobody.
    void Prepare(const RaceCase& c)
    {
        folder_ = c.sticky ? Path("tmp") : Path("eigen");
        fs::create_directory(folder_);
        fs::permissions(folder_, fs::perms(c.sticky ? 01777 : 0755));
        const char* kinds[] = {c.first, c.second};
        const char* names[] = {"q.rte", "q.alt"};
        for (int i = 0; i < 2; ++i) {
            const fs::path entry = folder_ / names[i];
            const std::string kind = kinds[i];
            if (kind == "fifo")
                ASSERT_EQ(::mkfifo(entry.c_str(), 0666), 0);
            else if (kind == "file")
                WriteBytes(entry, kOld);
            else if (kind == "folder")
                fs::create_directory(entry);
            else
                fs::create_symlink(std::string(c.target).find('/') != std::string::npos ? Path("woanders")
                                                                                        : Path("opfer.rte"),
                                   entry);
            if (c.sticky && ::lchown(entry.c_str(), kNobody, kNobody) != 0)
                GTEST_SKIP() << "cannot give files to another user here";
        }
        if (std::string(c.first) == "fifo") {
            // A reader, so that the FIFO takes what is written.
            reader_ = ::open((folder_ / "q.rte").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader_, 0);
        }
    }

    void TearDown() override
    {
        if (reader_ >= 0)
            ::close(reader_);
        FileTest::TearDown();
    }

    // One save, allowed to fail; false when it wrote where it must not.
    bool SaveOnce(const RaceCase& c)
    {
        // Flushing to disk plays no part in the race and would take most of its time.
        Injected<int (*)(int)> noFlush(&os::Calls::fsync, [](int) { return 0; });
        try {
            OutputFile file((folder_ / c.target).string(), c.ifExists);
            file.Write("neu\r\n");
            file.Commit();
        } catch (const FileError&) {
        }
        if (reader_ >= 0) {
            char drain[4096];
            while (::read(reader_, drain, sizeof drain) > 0) {}
        }
        return ReadBytes(Path(c.untouched)) == kOld && (c.sticky || IsFileWithOldText(c));
    }

    // In one's own folder, the regular file is never written over without
    // replace, under whichever name it is now.
    bool IsFileWithOldText(const RaceCase&) const
    {
        for (const char* name : {"q.rte", "q.alt"}) {
            // Looked at through what was opened: the names keep moving.
            const int fd = ::open((folder_ / name).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
            struct stat info {};
            std::string text(kOld.size() + 16, '\0');
            const bool regular = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
            const ssize_t got = regular ? ::pread(fd, text.data(), text.size(), 0) : 0;
            if (fd >= 0)
                ::close(fd);
            if (regular &&
                std::string_view(text.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0))) != kOld)
                return false;
        }
        return true;
    }

    void Exchange() const
    {
        ::renameat2(
            AT_FDCWD, (folder_ / "q.rte").c_str(), AT_FDCWD, (folder_ / "q.alt").c_str(), RENAME_EXCHANGE);
    }

    fs::path folder_;
    int reader_ = -1;
};

TEST_F(SaveRaceTest, AnotherProgramSwappingTheNameNeverRedirectsTheSave)
{
    for (const RaceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Prepare(c);
        if (HasFatalFailure() || IsSkipped())
            return;
        int wrong = 0;
        {
            const Repeater swapper([&] { Exchange(); });
            for (int run = 0; run < kRuns; ++run)
                wrong += SaveOnce(c) ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0) << "of " << kRuns << " saves wrote where they must not";
        if (reader_ >= 0)
            ::close(reader_);
        reader_ = -1;
        fs::remove_all(folder_);
        WriteBytes(Path("woanders/route.rte"), kOld);
        WriteBytes(Path("opfer.rte"), kOld);
    }
}

// The swap made certain: between any two system calls of the seam the save
// makes, the name is exchanged once.
int swapAtCall = 0;
int callsSeen = 0;
const fs::path* swapFolder = nullptr;

int OpenAfterASwap(int folder, const char* name, int flags, mode_t mode)
{
    if (++callsSeen == swapAtCall)
        ::renameat2(AT_FDCWD,
                    (*swapFolder / "q.rte").c_str(),
                    AT_FDCWD,
                    (*swapFolder / "q.alt").c_str(),
                    RENAME_EXCHANGE);
    return ::openat(folder, name, flags, mode);
}

TEST_F(SaveRaceTest, ANameSwappedBeforeAnyOpenNeverRedirectsTheSave)
{
    for (const RaceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Prepare(c);
        if (HasFatalFailure() || IsSkipped())
            return;
        swapFolder = &folder_;
        for (swapAtCall = 1; swapAtCall <= 24; ++swapAtCall) {
            SCOPED_TRACE("swapped before open call " + std::to_string(swapAtCall));
            callsSeen = 0;
            for (const bool startSwapped : {false, true}) {
                if (startSwapped)
                    Exchange();
                Injected<OpenCall> open(&os::Calls::open, OpenAfterASwap);
                EXPECT_TRUE(SaveOnce(c));
                callsSeen = 0;
            }
        }
        if (reader_ >= 0)
            ::close(reader_);
        reader_ = -1;
        fs::remove_all(folder_);
        WriteBytes(Path("woanders/route.rte"), kOld);
        WriteBytes(Path("opfer.rte"), kOld);
    }
}

// The file the save decided to replace is the one replaced, or none: names
// exchanged by another program right before the final step, once for
// certain, and then all the time.
using RenameCall = int (*)(int, const char*, int, const char*);

int ExchangeAfterASwap(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (++callsSeen == 1)
        ::renameat2(AT_FDCWD,
                    (*swapFolder / "q.rte").c_str(),
                    AT_FDCWD,
                    (*swapFolder / "q.alt").c_str(),
                    RENAME_EXCHANGE);
    return ::renameat2(fromFolder, from, toFolder, to, RENAME_EXCHANGE);
}

class DecidedFileTest : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        WriteBytes(Path("q.rte"), kOld);
        WriteBytes(Path("q.alt"), "ein anderes Programm");
    }

    // Whether the file held open as `fd` still has a name.
    static bool Named(int fd)
    {
        struct stat info {};
        return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
    }
};

TEST_F(DecidedFileTest, ANameSwappedBeforeTheLastStepIsGivenBack)
{
    const fs::path folder = dir_;
    swapFolder = &folder;
    callsSeen = 0;
    Injected<RenameCall> exchange(&os::Calls::exchange, ExchangeAfterASwap);
    try {
        OutputFile out(Path("q.rte").string(), kReplace);
        out.Write("neu\r\n");
        out.Commit();
        ADD_FAILURE() << "replaced a file that was not decided on";
    } catch (const EWriteError& error) {
        EXPECT_STREQ(error.what(), "Stream-Write-Fehler");
        EXPECT_EQ(error.Reason(), "wurde während des Speicherns von einem anderen Programm ausgetauscht");
    }
    EXPECT_EQ(ReadBytes(Path("q.rte")), "ein anderes Programm");
    EXPECT_EQ(ReadBytes(Path("q.alt")), kOld);
    EXPECT_EQ(Entries(), (std::set<std::string>{"q.alt", "q.rte"}));
}

TEST_F(DecidedFileTest, OnlyTheFileDecidedOnIsEverReplaced)
{
    Injected<int (*)(int)> noFlush(&os::Calls::fsync, [](int) { return 0; });
    // The two files, held open to tell them apart whatever their names.
    int files[2] = {::open(Path("q.rte").c_str(), O_RDONLY | O_CLOEXEC),
                    ::open(Path("q.alt").c_str(), O_RDONLY | O_CLOEXEC)};
    ASSERT_GE(files[0], 0);
    ASSERT_GE(files[1], 0);
    int replaced = 0;
    int refused = 0;
    int wrong = 0;
    {
        const Repeater swapper([&] {
            ::renameat2(AT_FDCWD, Path("q.rte").c_str(), AT_FDCWD, Path("q.alt").c_str(), RENAME_EXCHANGE);
        });
        for (int run = 0; run < kRuns; ++run) {
            std::optional<FileIdentity> decided;
            try {
                OutputFile out(Path("q.rte").string(), kReplace);
                decided = out.Identity();
                out.Write("neu\r\n");
                out.Commit();
                ++replaced;
            } catch (const FileError&) {
                ++refused;
            }
            for (int& fd : files) {
                if (Named(fd))
                    continue;
                if (DescriptorIdentity(fd) != decided)
                    ++wrong;
                // The new file took its place: hold that one from now on.
                ::close(fd);
                fd = -1;
                const int other = fd == files[0] ? files[1] : files[0];
                while (fd < 0) {
                    for (const char* name : {"q.rte", "q.alt"}) {
                        const int candidate = ::open(Path(name).c_str(), O_RDONLY | O_CLOEXEC);
                        if (candidate >= 0 && DescriptorIdentity(candidate) != DescriptorIdentity(other) &&
                            fd < 0)
                            fd = candidate;
                        else if (candidate >= 0)
                            ::close(candidate);
                    }
                }
            }
        }
    }
    ::close(files[0]);
    ::close(files[1]);
    EXPECT_EQ(wrong, 0) << "of " << kRuns << " saves replaced a file that was not decided on";
    EXPECT_EQ(replaced + refused, kRuns);
    std::cout << kRuns << " saves under swapping names: " << replaced << " replaced the file decided on, "
              << refused << " refused, " << wrong << " replaced another file\n";
}

} // namespace
} // namespace kerbo
