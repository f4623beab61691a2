#include "FileTesting.h"
#include "files/OutputFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kerbo {
namespace {

using namespace kerbo::testing;

// Where the folder has unnamed temporary files and where it has not: every
// save must behave the same in both.
struct Variant {
    const char* name;
    bool unnamed;
};
constexpr Variant kVariants[] = {{"unnamed temporary file", true}, {"named temporary file", false}};

class OutputFileTest : public FileTest {
protected:
    std::string Save(const std::string& name, const std::string& text, bool replace)
    {
        OutputFile file(Path(name).string(), replace);
        file.Write(text.substr(0, 2));
        file.Write(text.substr(2));
        file.Commit();
        return ReadBytes(Path(name));
    }
};

TEST_F(OutputFileTest, WritesInPiecesAndPutsTheTextInPlaceOnCommit)
{
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        Injected<OpenCall> open(&os::Calls::open, v.unnamed ? os::Current().open : OpenWithoutTmpFile);
        EXPECT_EQ(Save("neu.rte", "-|-|\r\n", false), "-|-|\r\n");
        EXPECT_EQ(Save("neu.rte", "ersetzt", true), "ersetzt");
        EXPECT_EQ(Entries(), std::set<std::string>{"neu.rte"});
        fs::remove(Path("neu.rte"));
    }
}

TEST_F(OutputFileTest, WithoutCommitTheOldFileStaysWholeAndNothingIsLeft)
{
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        Injected<OpenCall> open(&os::Calls::open, v.unnamed ? os::Current().open : OpenWithoutTmpFile);
        WriteBytes(Path("alt.rte"), "alt");
        {
            OutputFile replacing(Path("alt.rte").string(), true);
            replacing.Write("neu");
            OutputFile creating(Path("frisch.rte").string(), false);
            creating.Write("neu");
        }
        EXPECT_EQ(ReadBytes(Path("alt.rte")), "alt");
        EXPECT_EQ(Entries(), std::set<std::string>{"alt.rte"});
    }
}

TEST_F(OutputFileTest, WithoutReplaceNothingIsEverReplaced)
{
    using RenameCall = int (*)(int, const char*, int, const char*);
    const struct {
        const char* name;
        OpenCall open;
        RenameCall renameNoReplace;
    } cases[] = {
        {"unnamed temporary file", os::Current().open, os::Current().renameNoReplace},
        {"named temporary file", OpenWithoutTmpFile, os::Current().renameNoReplace},
        {"a file system without RENAME_NOREPLACE",
         OpenWithoutTmpFile,
         [](int, const char*, int, const char*) { return errno = EINVAL, -1; }},
    };
    const fs::path target = Path("tour.rte");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Injected<OpenCall> open(&os::Calls::open, c.open);
        Injected<RenameCall> rename(&os::Calls::renameNoReplace, c.renameNoReplace);

        // Another run creates the name while this one writes.
        {
            OutputFile file(target.string(), false);
            file.Write("meins");
            WriteBytes(target, "fremd");
            try {
                file.Commit();
                ADD_FAILURE() << "replaced a file that appeared meanwhile";
            } catch (const EFileExists& error) {
                EXPECT_EQ(error.Path(), target.string());
                EXPECT_EQ(error.Reason(), "existiert bereits");
            }
        }
        EXPECT_EQ(ReadBytes(target), "fremd");
        EXPECT_EQ(Entries(), std::set<std::string>{"tour.rte"});

        // An existing name is refused at once.
        EXPECT_THROW(OutputFile(target.string(), false), EFileExists);
        EXPECT_EQ(ReadBytes(target), "fremd");
        fs::remove(target);
        EXPECT_EQ(Save("tour.rte", "meins", false), "meins");
        fs::remove(target);
    }
}

TEST_F(OutputFileTest, ADanglingLinkIsAnExistingNameAndStaysALink)
{
    fs::create_directory(Path("unter"));
    const struct {
        const char* link;
        const char* points;
        const char* created;
    } cases[] = {
        {"los.rte", "ziel.rte", "ziel.rte"},
        {"tief.rte", "unter/ziel.rte", "unter/ziel.rte"},
        {"absolut.rte", nullptr, "unter/absolut.rte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = Path(c.link);
        fs::create_symlink(c.points ? fs::path(c.points) : Path(c.created), link);
        EXPECT_THROW(OutputFile(link.string(), false), EFileExists);
        EXPECT_FALSE(fs::exists(Path(c.created)));

        EXPECT_EQ(Save(c.link, "neu", true), "neu");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadBytes(Path(c.created)), "neu");
    }
}

TEST_F(OutputFileTest, InAStickyFolderOnlyLinksTheKernelWouldFollowAreFollowed)
{
    fs::permissions(dir_, fs::perms(0755));
    const fs::path folder = Path("tmp");
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(01777));
    const uid_t me = ::geteuid();
    const uid_t other = me == kNobody ? 0 : kNobody;
    const struct {
        const char* name;
        uid_t linkOwner;
        uid_t folderOwner;
        bool followed;
    } cases[] = {
        {"a stranger's link", other, me, false},
        {"my own link", me, me, true},
        {"the folder owner's link", other, other, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path victim = folder / "opfer.rte";
        const fs::path link = folder / "link.rte";
        WriteBytes(victim, "alt");
        fs::create_symlink(victim, link);
        if (::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)) != 0 ||
            ::chown(folder.c_str(), c.folderOwner, static_cast<gid_t>(-1)) != 0)
            GTEST_SKIP() << "cannot give files to another user here";
        if (c.followed) {
            OutputFile file(link.string(), true);
            file.Write("neu");
            file.Commit();
            EXPECT_EQ(ReadBytes(victim), "neu");
        } else {
            try {
                OutputFile file(link.string(), true);
                ADD_FAILURE() << "followed a stranger's link";
            } catch (const EFCreateError& error) {
                EXPECT_EQ(error.Path(), link.string());
                EXPECT_EQ(error.Reason(), "keine Berechtigung");
            }
            EXPECT_EQ(ReadBytes(victim), "alt");
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(Entries(folder), (std::set<std::string>{"link.rte", "opfer.rte"}));
        fs::remove(link);
        fs::remove(victim);
    }
}

// The signal the injected write sends to its own process part-way through,
// and the call that sends it.
int interruption = 0;
int interruptedCall = 3;

ssize_t InterruptedWrite(int fd, const void* buffer, size_t count)
{
    static int calls = 0;
    if (++calls == interruptedCall)
        ::kill(::getpid(), interruption);
    return ::write(fd, buffer, std::min<size_t>(count, 4096));
}

TEST_F(OutputFileTest, AnInterruptedSaveLeavesTheOldFileAndNothingElse)
{
    const std::string old = "alte Route\r\n";
    const std::string large(1 << 20, 'n');
    const struct {
        int signal;
        bool unnamed;
    } cases[] = {
        {SIGINT, true},
        {SIGTERM, true},
        {SIGHUP, true},
        {SIGKILL, true},
        {SIGINT, false},
        {SIGTERM, false},
        {SIGHUP, false},
    };
    for (const auto& c : cases) {
        for (const bool replace : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.unnamed ? ", unnamed" : ", named") +
                         (replace ? ", replacing" : ", new"));
            if (replace)
                WriteBytes(Path("alt.rte"), old);
            else
                fs::remove(Path("alt.rte"));
            const Ending ending = InChild([&] {
                interruption = c.signal;
                Injected<OpenCall> open(&os::Calls::open,
                                        c.unnamed ? os::Current().open : OpenWithoutTmpFile);
                Injected<ssize_t (*)(int, const void*, size_t)> slow(&os::Calls::write, InterruptedWrite);
                OutputFile file(Path("alt.rte").string(), replace);
                file.Write(large);
                file.Commit();
                return 0;
            });
            EXPECT_EQ(ending.signal, c.signal) << "ended by its signal";
            if (replace) {
                EXPECT_EQ(ReadBytes(Path("alt.rte")), old);
                EXPECT_EQ(Entries(), std::set<std::string>{"alt.rte"});
            } else {
                EXPECT_EQ(Entries(), std::set<std::string>{});
            }
        }
    }
}

TEST_F(OutputFileTest, AnInterruptedSaveInPlaceLeavesTheOldTextOrTheNewOneWhole)
{
    const std::string old = "alte Route\r\n";
    const std::string large(1 << 20, 'n');
    const struct {
        const char* name;
        int call;
        bool finished;
    } cases[] = {
        {"while the text is gathered", 3, false},
        {"while the file is written over", (1 << 20) / 4096 + 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("a.rte"), old);
        fs::create_hard_link(Path("a.rte"), Path("b.rte"));
        const Ending ending = InChild([&] {
            interruption = SIGTERM;
            interruptedCall = c.call;
            Injected<ssize_t (*)(int, const void*, size_t)> slow(&os::Calls::write, InterruptedWrite);
            OutputFile file(Path("a.rte").string(), true);
            file.Write(large);
            file.Commit();
            return 0;
        });
        EXPECT_EQ(ending.signal, SIGTERM);
        EXPECT_EQ(ReadBytes(Path("b.rte")), c.finished ? large : old);
        EXPECT_EQ(Entries(), (std::set<std::string>{"a.rte", "b.rte"}));
        fs::remove(Path("a.rte"));
        fs::remove(Path("b.rte"));
    }
}

TEST_F(OutputFileTest, SignalHandlersAreOursOnlyWhileATemporaryFileHasAName)
{
    // An ignored hang-up (nohup) stays ignored: the save completes.
    const Ending ending = InChild([&] {
        std::signal(SIGHUP, SIG_IGN);
        interruption = SIGHUP;
        Injected<OpenCall> open(&os::Calls::open, OpenWithoutTmpFile);
        Injected<ssize_t (*)(int, const void*, size_t)> slow(&os::Calls::write, InterruptedWrite);
        OutputFile file(Path("tour.rte").string(), true);
        file.Write(std::string(1 << 16, 'n'));
        file.Commit();
        struct sigaction now {};
        ::sigaction(SIGHUP, nullptr, &now);
        return now.sa_handler == SIG_IGN ? 0 : 1;
    });
    EXPECT_EQ(ending.code, 0);
    EXPECT_EQ(fs::file_size(Path("tour.rte")), 1u << 16);

    // Installed while the save runs, the earlier ones back after it.
    const auto handler = [](int signal) {
        struct sigaction now {};
        ::sigaction(signal, nullptr, &now);
        return now.sa_handler;
    };
    const auto before = handler(SIGTERM);
    {
        Injected<OpenCall> open(&os::Calls::open, OpenWithoutTmpFile);
        OutputFile file(Path("tour.rte").string(), true);
        EXPECT_NE(handler(SIGTERM), before);
        EXPECT_NE(handler(SIGINT), before);
        file.Write("neu");
        file.Commit();
        EXPECT_EQ(handler(SIGTERM), before);
    }
    EXPECT_EQ(handler(SIGTERM), before);
    EXPECT_EQ(handler(SIGINT), before);
}

TEST_F(OutputFileTest, AnOpenDescriptorIsWrittenAndStaysOpen)
{
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    {
        OutputFile out(pipe[1], "-");
        out.Write("-|-|");
        out.Write("\r\n");
        out.Commit();
    }
    ASSERT_EQ(::write(pipe[1], "!", 1), 1) << "still open";
    ::close(pipe[1]);
    std::string got(16, '\0');
    got.resize(static_cast<std::size_t>(::read(pipe[0], got.data(), got.size())));
    ::close(pipe[0]);
    EXPECT_EQ(got, "-|-|\r\n!");

    const int full = ::open("/dev/full", O_WRONLY);
    if (full >= 0) {
        OutputFile out(full, "-");
        try {
            out.Write("-|-|\r\n");
            ADD_FAILURE() << "no error for a full disk";
        } catch (const EWriteError& error) {
            EXPECT_STREQ(error.what(), "Stream-Write-Fehler");
            EXPECT_EQ(error.Reason(), "kein Speicherplatz mehr");
        }
        ::close(full);
    }
}

TEST_F(OutputFileTest, TheIdentityOfATargetFollowsLinks)
{
    WriteBytes(Path("liste.txt"), "x");
    fs::create_symlink("liste.txt", Path("link.rte"));
    fs::create_hard_link(Path("liste.txt"), Path("zweit.rte"));
    const auto identity = TargetIdentity(Path("liste.txt").string());
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(TargetIdentity(Path("link.rte").string()), identity);
    EXPECT_EQ(TargetIdentity(Path("zweit.rte").string()), identity);
    EXPECT_FALSE(TargetIdentity(Path("fehlt.rte").string()).has_value());
    const int fd = ::open(Path("liste.txt").c_str(), O_RDONLY);
    EXPECT_EQ(DescriptorIdentity(fd), identity);
    ::close(fd);
}

} // namespace
} // namespace kerbo
